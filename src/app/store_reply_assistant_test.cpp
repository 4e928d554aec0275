/*
 * Runs the assistant against real reply stores and a session store, and checks that a change on
 * one side shows on the other. The fixture writes a small question bank, sets the preferences,
 * builds the stores and wires the assistant to the session. The tests then change a persona, the
 * company, the card or the briefing, and read the result through the assistant or the session's
 * providers. Queued work is run by hand with runPending(), so a result that depends on it is
 * checked after that call.
 */
#include "app/store_reply_assistant.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/reply_assist_stores.h"
#include "briefing/briefing_session_controller.h"
#include "briefing/briefing_store.h"
#include "foundation/background.h"
#include "foundation/env.h"
#include "interview/bank/interview_bank.h"
#include "interview/persona/assist_profile_store.h"
#include "interview/reply/reply_assist_store.h"
#include "model/data_layout.h"
#include "model/japanese_level.h"
#include "model/text/ui_text_app.h"
#include "session/translation_session_store_test_fixture.h"
#include "support/fake_reading_service.h"
#include "support/qt_printing.h"

namespace orvane {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

class StoreReplyAssistantTest : public test::TranslationSessionStoreTest {
 protected:
  void SetUp() override {
    test::TranslationSessionStoreTest::SetUp();
    ASSERT_TRUE(data.isValid());
    const QString bank = data.path() + u8("/InterviewBank/题库");
    ASSERT_TRUE(QDir().mkpath(bank));
    QFile file(bank + u8("/A社.md"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One heading, one question and one quoted answer; the card test later looks for this exact
    // answer text among the entries.
    file.write(
        "# A社 题库\n\n## 面试常见问题 + 参考回答\n\n"
        "**Q1. 志望動機を教えてください**\n> A社の技術で人の役に立ちたいからです。\n\n");
    file.close();
    // The data folder and the company are set before the stores are built below, so the stores
    // start out with this bank and A社.
    standard->set(QString::fromLatin1(DataLayout::kDataFolderKey), data.path());
    standard->set(u8("orvane.interviewCompany"), u8("A社"));
    makeStore();
    // No router is given: the test that rewrites an answer installs its own call on the store
    // instead.
    stores = std::make_unique<ReplyAssistStores>(ReplyAssistStores::Dependencies{
        .scheduler = scheduler,
        .defaults = *standard,
        .readings = readings,
        .router = nullptr,
        .profilesFile = data.path() + u8("/assist-profiles.json"),
        .missedQuestionsFile = data.path() + u8("/interview-missed.json"),
        .pool = &pool,
        .briefingsDirectory = data.path() + u8("/Briefings")});
    // The assistant keeps a reference to the store and a pointer to the briefing, both owned by
    // `stores`, so it has to be destroyed before `stores`.
    assistant = std::make_unique<StoreReplyAssistant>(stores->store(), &stores->briefing());
    assistant->followSession(store.get());
    // No prepare step is needed here; the briefing test wires the session a second time with a
    // callback that counts.
    wireSessionProviders(*store, assistant.get(), nullptr);
    // Runs what the set-up queued, so that each test starts from a settled state.
    scheduler.runPending();
  }

  // Takes things down in reverse: the assistant lets go of the session first, then goes before the
  // stores it refers to, and the base fixture ends last. The check covers a SetUp() that stopped
  // at a failed assertion before the assistant was made.
  void TearDown() override {
    if (assistant) assistant->followSession(nullptr);
    assistant.reset();
    stores.reset();
    test::TranslationSessionStoreTest::TearDown();
  }

  // Unset from construction on, so a bank folder in the environment of whoever runs the tests
  // cannot replace the one SetUp() writes.
  env::ScopedOverride noBankFolder{InterviewBank::kFolderEnvironmentVariable, std::nullopt};
  QTemporaryDir data;
  test::FakeReadingService readings;
  BackgroundPool pool{scheduler};
  std::unique_ptr<ReplyAssistStores> stores;
  std::unique_ptr<StoreReplyAssistant> assistant;
};

TEST_F(StoreReplyAssistantTest, TheSessionsTranslationBackgroundIsTheSelectedPersonas) {
  AssistProfile persona = stores->profiles().library().selectedProfile();
  persona.identity = u8("東京の大学院生");
  persona.asrGlossary = {{u8("Kubernetes"), {u8("クバネティス")}}};
  stores->profiles().updateProfile(persona);

  const TranslationBackground background = store->translationBackgroundProvider();
  EXPECT_TRUE(background.persona.startsWith(u8("東京の大学院生；")))
      << background.persona.toStdString();
  // The glossary gives its proper term, not the misheard spelling beside it, and the company
  // follows the persona's terms.
  EXPECT_EQ(background.terms, QStringList({u8("Kubernetes"), u8("A社")}));
  EXPECT_TRUE(background.company.startsWith(u8("公司：A社\n")));
  EXPECT_EQ(store->sessionKindProvider(), CloudSessionKind::interview);
  EXPECT_TRUE(store->startPreparation(*store)) << "no briefing holds a start back";

  // The session's providers outlive the assistant, so calling one now must give the default and
  // not reach the destroyed object.
  assistant.reset();
  EXPECT_EQ(store->translationBackgroundProvider(), TranslationBackground::empty());
}

TEST_F(StoreReplyAssistantTest, TheTranslationBackgroundFollowsThePersonaSelection) {
  const QUuid first = stores->profiles().library().selectedProfile().id;
  AssistProfile sales = AssistProfile::blank(u8("営業"));
  sales.identity = u8("大阪の社会人");
  sales.persona = u8(" 営業五年\n");
  sales.strengths = {u8("交渉"), u8("分析")};
  sales.asrGlossary = {{u8("B社"), {u8("ビーシャ")}}};
  stores->profiles().addProfile(sales);
  // Adding a profile also selects it, which is how its id is read here; the assertion below relies
  // on that.
  const QUuid second = stores->profiles().library().selectedProfile().id;
  ASSERT_NE(second, first);
  stores->profiles().bindCompany(u8("B社"), second);
  // Back to the first persona, so that only the company switch below can bring the second one in.
  stores->profiles().select(first);
  ASSERT_FALSE(store->translationBackgroundProvider().persona.startsWith(u8("大阪の社会人")));

  // Switching the interview company selects the persona bound to it.
  stores->store().setInterviewCompany(u8("B社"));
  ASSERT_EQ(stores->profiles().library().selectedProfile().id, second);
  const QString level = languageLevelText(sales.languageLevel, JapaneseLevel::n2);
  // Identity, trimmed persona and strengths are joined by "；", with "、" between the strengths; the
  // blanks and the line break around 営業五年 are gone. The level is appended only when its text is
  // not blank.
  QString expected = u8("大阪の社会人；営業五年；交渉、分析");
  if (!level.trimmed().isEmpty()) expected += u8("；") + level.trimmed();
  TranslationBackground background = store->translationBackgroundProvider();
  EXPECT_EQ(background.persona.toStdString(), expected.toStdString());
  EXPECT_TRUE(background.company.startsWith(u8("公司：B社\n")));
  // B社 is both a glossary term and the company, yet is listed once.
  EXPECT_EQ(background.terms, QStringList{u8("B社")}) << "the company is the persona's term too";

  // Choosing another persona by hand changes what the translation is told at once.
  stores->profiles().select(first);
  background = store->translationBackgroundProvider();
  EXPECT_FALSE(background.persona.contains(u8("大阪の社会人")));
  EXPECT_EQ(background.persona, stores->store().translationBackground().persona);
}

TEST_F(StoreReplyAssistantTest, ShowsTheCardTheStoreShows) {
  const QString companyAnswer = u8("A社の技術で人の役に立ちたいからです。");
  EXPECT_EQ(assistant->shownAnswerText(), std::nullopt);
  const QList<AssistBankEntry> entries = assistant->bankEntries();
  ASSERT_GE(entries.size(), 2) << "the general bank and A社's entry";

  QSignalSpy answers(assistant.get(), &ReplyAssistant::answerChanged);
  std::optional<int> companyEntry;
  // Walks through the entries because the position of A社's entry is not fixed; its id is known
  // once its answer shows.
  for (const AssistBankEntry& entry : entries) {
    assistant->chooseBankEntry(entry.id);
    EXPECT_EQ(assistant->hitEntryId(), entry.id);
    ASSERT_TRUE(assistant->shownAnswerText().has_value()) << entry.id;
    if (assistant->shownAnswerText() == companyAnswer) companyEntry = entry.id;
  }
  EXPECT_TRUE(companyEntry.has_value()) << "A社's card showed its answer";
  // At least one signal for each choice; more are allowed.
  EXPECT_GE(answers.count(), entries.size());
  EXPECT_TRUE(assistant->heardQuestion().has_value());
}

TEST_F(StoreReplyAssistantTest, RegeneratesAndDeepensThroughTheStore) {
  QList<InterviewRewriteRequest::Kind> kinds;
  // Stands in for the model: it records which kind of request came and returns a different text
  // for each, so the card shows which one ran.
  stores->store().setRewriteCall(
      [&kinds](
          const InterviewRewriteRequest& request,
          const std::function<void(const ReplyOption&)>&) -> std::expected<ReplyOption, QString> {
        kinds.append(request.kind);
        ReplyOption option;
        option.ja = request.kind == InterviewRewriteRequest::Kind::deepen ? u8("深掘りした回答")
                                                                          : u8("書き直した回答");
        return option;
      });
  EXPECT_FALSE(assistant->canRegenerateAnswer()) << "no question on the card";
  assistant->chooseBankEntry(assistant->bankEntries().first().id);
  EXPECT_TRUE(assistant->canRegenerateAnswer());

  QSignalSpy answers(assistant.get(), &ReplyAssistant::answerChanged);
  assistant->regenerateAnswer();
  // The rewritten answer reaches the card only once the queued work has run.
  scheduler.runPending();
  EXPECT_EQ(assistant->shownAnswerText(), u8("書き直した回答"));
  EXPECT_EQ(assistant->rewritePhase().kind, AssistPhase::Kind::ready);
  EXPECT_FALSE(assistant->canRegenerateAnswer()) << "a finished rewrite is not redone";
  EXPECT_GT(answers.count(), 0);

  assistant->deepenAnswer();
  scheduler.runPending();
  EXPECT_EQ(assistant->shownAnswerText(), u8("深掘りした回答"));
  EXPECT_EQ(kinds, (QList<InterviewRewriteRequest::Kind>{InterviewRewriteRequest::Kind::answer,
                                                         InterviewRewriteRequest::Kind::deepen}));
}

TEST_F(StoreReplyAssistantTest, TheInterviewSwitchSetsTheMode) {
  QSignalSpy modes(assistant.get(), &ReplyAssistant::modeChanged);
  assistant->setMode(AssistMode::meeting);
  EXPECT_EQ(assistant->mode(), AssistMode::meeting);
  assistant->setMode(AssistMode::interview);
  EXPECT_EQ(assistant->mode(), AssistMode::interview);
  // One signal for each switch: to meeting, then back to interview.
  EXPECT_EQ(modes.count(), 2);
}

TEST_F(StoreReplyAssistantTest, ABriefingStartWithoutACompanyIsRefused) {
  int prepareSteps = 0;
  wireSessionProviders(*store, assistant.get(), [&prepareSteps] { ++prepareSteps; });
  EXPECT_FALSE(store->briefingModeProvider());
  EXPECT_EQ(store->sessionKindProvider(), CloudSessionKind::interview);

  QSignalSpy changes(assistant.get(), &ReplyAssistant::briefingChanged);
  stores->briefing().setEnabled(true);
  // Two blanks count as no company, so the start below is refused although a company was set.
  stores->briefing().setCompany(u"  "_qs);
  EXPECT_TRUE(store->briefingModeProvider());
  EXPECT_EQ(store->sessionKindProvider(), CloudSessionKind::briefing);
  EXPECT_FALSE(store->startPreparation(*store));
  EXPECT_EQ(store->statusMessage(), UIText::briefingNeedsCompanyMessage());
  EXPECT_EQ(prepareSteps, 1);

  stores->briefing().setCompany(u8("株式会社ACME"));
  stores->briefing().setPosition(u"Engineer"_qs);
  // Four changes so far: enabling, the blank company, the real company and the position.
  EXPECT_EQ(changes.count(), 4);
  EXPECT_TRUE(store->startPreparation(*store));
  EXPECT_EQ(store->recognitionHotwords, stores->briefing().recognitionHotwords());
  // The hotwords hold the bare name ACME, while the translation terms below keep the full
  // 株式会社ACME.
  EXPECT_TRUE(store->recognitionHotwords.contains(u"ACME"_qs));
  EXPECT_TRUE(store->recognitionHotwords.contains(u"Engineer"_qs));
  // Still one from the refused start: a start that goes ahead does not show the prepare step.
  EXPECT_EQ(prepareSteps, 1);
  const auto terms = store->translationBackgroundProvider().terms;
  EXPECT_TRUE(terms.contains(u8("株式会社ACME"))) << terms.join(u',').toStdString();
  EXPECT_TRUE(terms.contains(u"Engineer"_qs)) << terms.join(u',').toStdString();

  stores->briefing().setEnabled(false);
  EXPECT_FALSE(store->briefingModeProvider());
  EXPECT_EQ(changes.count(), 5);
}

TEST_F(StoreReplyAssistantTest, TheBriefingStoresItsCaptureInTheGivenFolder) {
  stores->briefing().setEnabled(true);
  stores->briefing().setCompany(u"ACME"_qs);
  // Lines are taken between beginCapture() and endCapture(); the record is looked for after the
  // capture has ended.
  stores->briefing().beginCapture();
  CaptionLine line;
  line.id = QUuid::createUuid();
  line.sourceText = u8("本日はご参加ありがとうございます");
  line.speaker = Speaker::other;
  line.isFinal = true;
  stores->briefing().ingest({line}, true);
  stores->briefing().endCapture();
  ASSERT_EQ(stores->briefings().records().size(), 1);
  EXPECT_EQ(stores->briefings().records()[0].company, u"ACME"_qs);
  EXPECT_EQ(stores->briefings().directory(), data.path() + u8("/Briefings"));
  // The record must also exist as a file, not just in the store's list.
  EXPECT_TRUE(
      QFileInfo::exists(stores->briefings().recordUrl(stores->briefings().records()[0].id)));
}

}  // namespace
}  // namespace orvane
