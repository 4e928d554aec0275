/*
 * Checks the persona, term list and company text that the store assembles for translation, mainly
 * at their limits and with blank input. Each test edits the selected profile, the scripted
 * briefing or the seeded company, then compares the result of translationBackground() with exact
 * text.
 */
#include <gtest/gtest.h>

#include "interview/persona/assist_profile_store.h"
#include "interview/reply/reply_assist_store.h"
#include "interview/reply/reply_assist_store_test_fixture.h"
#include "model/japanese_level.h"
#include "support/qt_printing.h"

namespace orvane {
namespace {

using test::u8;

// A briefing whose answers are plain fields. The limit passed to companyBackground() is ignored,
// so the store's own cut is what a long background meets.
class ScriptedBriefing : public DisabledBriefingCapture {
 public:
  QStringList recognitionHotwords() const override { return hotwords; }
  QString companyBackground(const QString&, int) const override { return background; }

  QStringList hotwords;
  QString background;
};

class TranslationBackgroundTest : public test::ReplyAssistStoreTest {
 protected:
  // The fixture holds a pointer, so a field a test sets later, even after open(), still reaches
  // the store.
  TranslationBackgroundTest() { briefing = &scriptedBriefing; }

  void editPersona(const std::function<void(AssistProfile&)>& edit) {
    AssistProfile profile = profiles.library().selectedProfile();
    edit(profile);
    profiles.updateProfile(profile);
    // Shows that the edit was kept unaltered. A fatal failure here leaves only this helper, and
    // the calling test runs on.
    ASSERT_EQ(profiles.library().selectedProfile(), profile);
  }

  static QList<ASRGlossaryEntry> glossary(const QStringList& terms) {
    QList<ASRGlossaryEntry> entries;
    for (const QString& term : terms) entries.append({term, {}});
    return entries;
  }

  ScriptedBriefing scriptedBriefing;
};

TEST_F(TranslationBackgroundTest, PersonaJoinsItsNonEmptyPartsAndIsCut) {
  defaults->set(QString::fromLatin1(kJapaneseLevelKey), u8("N3"));
  editPersona([](AssistProfile& p) {
    p.identity = u8("  \n");
    p.persona = QString();
    p.strengths = {u8("粘り強さ"), u8("協調性")};
    p.languageLevel = u8("日语 N1 商务");
  });
  const QString level = languageLevelText(u8("日语 N1 商务"), JapaneseLevel::n3);
  ASSERT_FALSE(level.isEmpty());
  // The blank identity and empty persona leave no stray separator: the text starts directly with
  // the strengths.
  EXPECT_EQ(open().translationBackground().persona, u8("粘り強さ、協調性；") + level.trimmed());

  // Identity comes first, so its 1300 letters push the strengths and level past the cut and
  // exactly 1200 letters remain.
  editPersona([](AssistProfile& p) { p.identity = QString(1300, QLatin1Char('x')); });
  const QString persona = store->translationBackground().persona;
  EXPECT_EQ(persona, QString(1200, QLatin1Char('x')));
}

TEST_F(TranslationBackgroundTest, TermsDropCaseDuplicatesLongTermsAndStopAtOneHundred) {
  struct Case {
    const char* name;
    QStringList glossaryTerms;
    std::optional<QString> company;
    QStringList hotwords;
    QStringList expected;
  };
  QStringList many;
  for (int i = 0; i < 150; ++i) many.append(u8("用語%1").arg(i));
  const QString eighty(80, QLatin1Char('a'));
  // In the first case the 81-letter term is dropped and the 80-letter one stays, while "REACT" and
  // "a社" fall to the earlier "React" and "A社". In the second, the glossary alone fills the list,
  // so neither the company nor "Go" gets in.
  const Case cases[] = {
      {"case duplicates",
       {u8("Kubernetes"), u8("kubernetes"), u8(" React "), eighty + QLatin1Char('b'), eighty},
       u8("A社"),
       {u8("REACT"), u8("a社"), u8("Go")},
       {u8("Kubernetes"), u8("React"), eighty, u8("A社"), u8("Go")}},
      {"150 glossary terms", many, u8("A社"), {u8("Go")}, many.mid(0, 100)},
      {"blank company", {u8("Rust")}, u8("   "), {}, {u8("Rust")}},
  };
  for (const Case& c : cases) {
    editPersona([&](AssistProfile& p) { p.asrGlossary = glossary(c.glossaryTerms); });
    scriptedBriefing.hotwords = c.hotwords;
    if (c.company) seedCompany(*c.company);
    EXPECT_EQ(open().translationBackground().terms, c.expected) << c.name;
  }
}

TEST_F(TranslationBackgroundTest, CompanyTextCarriesTheNotesAndBriefingAndIsCut) {
  seedCompany(u8("  "));
  EXPECT_EQ(open().translationBackground().company, QString()) << "a blank company";

  seedCompany(u8("A社"));
  open();
  scheduler.runPending();
  const QString notes = store->interviewBank().companyNotes();
  // Without this check the comparison below could also pass with empty notes.
  ASSERT_TRUE(notes.contains(u8("本社は東京")));
  EXPECT_EQ(store->translationBackground().company, u8("公司：A社\n") + notes);

  // These 900 characters exceed the limit by themselves, however long the notes are.
  scriptedBriefing.background = QString(900, QChar(0x8bf4));
  const QString company = store->translationBackground().company;
  EXPECT_TRUE(company.startsWith(u8("公司：A社\n") + notes + u8("\n\n# 说明会纪要与专属面试稿\n")));
  // size() counts UTF-16 units while the cut counts graphemes, so this holds only for text with
  // one unit per grapheme.
  EXPECT_EQ(company.size(), 800);
}

}  // namespace
}  // namespace orvane
