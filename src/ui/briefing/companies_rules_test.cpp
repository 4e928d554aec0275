/*
 * Checks the rules behind the companies page without building the page itself: how stored
 * companies and bank names merge into one list, what a row says, how a removal runs, how a new
 * company gets its bank file and how the draft and persona controls are titled. The plain tests
 * pass hand-made companies to free functions. The flow tests share a fixture with real stores on
 * files and lambdas in place of the reply assistant, so that a test can read back both files and
 * selections. In a removal test prepareAcme() has to come before begin(), because it creates the
 * files and selections that the removal is measured against.
 */
#include "ui/briefing/companies_rules.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include "interview/persona/assist_profile_store.h"
#include "interview/records/company_removal_briefings.h"
#include "interview/records/missed_question_store.h"
#include "model/company_key.h"
#include "model/text/ui_text_bank.h"
#include "model/text/ui_text_companies.h"
#include "support/recording_trash.h"
#include "support/ui_language.h"
#include "ui/briefing/briefing_page_test_fixture.h"
#include "ui/briefing/companies_test_fixture.h"
#include "ui/windows/workbench_model.h"

namespace orvane {
namespace {

using test::u8;

// The key comes from normalizedCompanyKey(), so a bank name that normalizes to the same key merges
// with this company. With no records the entry still counts as having a briefing.
BriefingStore::Company company(const QString& name) {
  return {.key = normalizedCompanyKey(name), .name = name, .records = {}};
}

// In the first case 株式会社ACME shares the key of ACME, so the store's name stays and ソニー alone is
// added from the bank: {true, false}. The no-company label is dropped when it is the one of the
// current language: 未指定公司 goes under zh_CN but is an ordinary name under en. In the last case
// (株)ミライ and ミライ share a key and the first spelling wins.
TEST(CompaniesEntriesTest, MergesBothSourcesByKeyAndDropsTheNoCompanyLabel) {
  struct Case {
    const char* language;
    QList<BriefingStore::Company> companies;
    QStringList bank;
    QStringList names;  // of the entries, in order
    QList<bool> hasBriefing;
  };
  const QList<Case> cases = {
      {"en",
       {company(u8("ACME"))},
       {u8("株式会社ACME"), u8("ソニー")},
       {u8("ACME"), u8("ソニー")},
       {true, false}},
      {"zh_CN", {company(u8("未指定公司")), company(u8("B社"))}, {}, {u8("B社")}, {true}},
      {"en", {company(u8("未指定公司"))}, {}, {u8("未指定公司")}, {true}},
      {"en", {company(u8("No company"))}, {}, {}, {}},
      {"en",
       {},
       {u8("(株)ミライ"), u8("ミライ"), u8("アサヒ")},
       {u8("(株)ミライ"), u8("アサヒ")},
       {false, false}},
  };
  for (const Case& c : cases) {
    // Named, so that it lives until the end of the iteration; a temporary would be gone before
    // entries() looks up the no-company label.
    const test::UiLanguage language(c.language);
    const QList<CompanyEntry> entries = companies_page::entries(c.companies, c.bank);
    QStringList names;
    QList<bool> briefings;
    for (const CompanyEntry& entry : entries) {
      names.append(entry.name);
      briefings.append(entry.briefing.has_value());
    }
    EXPECT_EQ(names, c.names) << c.language << " " << c.names.join(u',').toStdString();
    EXPECT_EQ(briefings, c.hasBriefing) << c.names.join(u',').toStdString();
  }
}

// A company's row counts its briefings and dates the latest the interface language's way.
TEST(CompaniesEntriesTest, TheSubtitleCountsAndDatesInTheInterfaceLanguage) {
  BriefingStore::Company acme = company(u8("ACME"));
  const QDateTime ended(QDate(2026, 12, 17), QTime(10, 50));
  BriefingRecord record;
  // The segment runs from 10:40 to 10:50, so its start and its end give the same day.
  record.segments = {
      BriefingSegment{QUuid::createUuid(), ended.addSecs(-600), ended, u"x"_qs, u"live"_qs}};
  acme.records = {record};
  // The entry holds a copy of acme, which is why the record appended further down needs a new
  // entry to be seen.
  const CompanyEntry entry{.key = acme.key, .name = acme.name, .briefing = acme};
  const struct {
    const char* language;
    const char* subtitle;
  } rows[] = {{"en-US", "1 briefing · Dec 17"},
              {"ko-KR", "설명회 1회 · 12월 17일"},
              {"ja-JP", "説明会 1 回 · 12月17日"},
              {"zh-CN", "1 场说明会 · 12月17日"},
              {"zh-TW", "1 場說明會 · 12月17日"}};
  for (const auto& row : rows) {
    const test::UiLanguage language(row.language);
    EXPECT_EQ(companies_page::subtitle(entry), u8(row.subtitle)) << row.language;
  }
  // The same record twice: the count becomes 2 and the English noun plural, while the latest day
  // stays Dec 17.
  acme.records.append(record);
  const test::UiLanguage english("en-US");
  EXPECT_EQ(companies_page::subtitle({.key = acme.key, .name = acme.name, .briefing = acme}),
            u8("2 briefings · Dec 17"));
}

// Store companies come before bank-only ones, so ACME is row 0 and ソニー row 1. The lookup goes by
// key, and a key without a row gives row 0, as no key does.
TEST(CompaniesEntriesTest, AStaleKeyShowsTheFirstRowWithoutWritingTheSelection) {
  const QList<CompanyEntry> entries =
      companies_page::entries({company(u8("ACME"))}, {u8("ソニー")});
  // Both rows are indexed below, so a wrong size has to end the test here.
  ASSERT_EQ(entries.size(), 2);
  EXPECT_EQ(companies_page::shownEntry(entries, u8("gone"))->name, u8("ACME"));
  EXPECT_EQ(companies_page::shownEntry(entries, std::nullopt)->name, u8("ACME"));
  EXPECT_EQ(companies_page::shownEntry(entries, normalizedCompanyKey(u8("ソニー")))->name,
            u8("ソニー"));
  // An empty list has no first row to fall back on, so nothing is shown whatever the key.
  EXPECT_FALSE(companies_page::shownEntry({}, u8("ACME")).has_value());
  const auto shown = companies_page::shownEntry(entries, u8("gone"));
  // The highlight follows the entry that is shown and not the stored key: "gone" matches no row,
  // yet row 0 is lit.
  EXPECT_TRUE(companies_page::isHighlighted(entries[0], shown, false));
  EXPECT_FALSE(companies_page::isHighlighted(entries[1], shown, false));
  EXPECT_FALSE(companies_page::isHighlighted(entries[0], shown, true))
      << "no row is highlighted while the form is open";
}

class CompaniesFlowTest : public test::BriefingPageTest {
 protected:
  // briefings_ wraps the store_ of the base fixture, which is built before the members of this
  // class.
  CompaniesFlowTest()
      : workbench_(*defaults_, scheduler_),
        profiles_(path(u"data/profiles.json"_qs), scheduler_),
        missed_(path(u"data/interview-missed.json"_qs), scheduler_),
        briefings_(store_),
        trash_(path(u"trash"_qs)) {}

  // The lambdas capture this, so what the flow sets or reloads lands in interviewCompany_ and
  // reloads_, where the tests look for it.
  CompaniesAssist assist() {
    return CompaniesAssist{
        .bankCompanies = [] { return QStringList(); },
        .interviewCompany = [this] { return interviewCompany_; },
        .setInterviewCompany = [this](const std::optional<QString>& c) { interviewCompany_ = c; },
        .reloadInterviewBank = [this] { ++reloads_; }};
  }

  // Built at the first call and then kept, because the inventory and the error have to carry over
  // from begin() to perform() and on to a second attempt.
  CompanyRemovalFlow& flow() {
    if (!flow_) {
      flow_ = std::make_unique<CompanyRemovalFlow>(CompanyRemovalFlow::Dependencies{
          .briefings = briefings_,
          .missed = missed_,
          .profiles = profiles_,
          .workbench = workbench_,
          .ui = ui_,
          .assist = assist(),
          .bankFolder = [this] { return path(u"bank"_qs); },
          .debriefRoot = [this] { return path(u"meetings"_qs); },
          .services = {.moveToTrash = trash_.mover(), .temporaryFolder = path(u"tmp"_qs)}});
    }
    return *flow_;
  }

  // ACME with a bank file, three records, a draft, a missed question and a debrief folder;
  // two records of Globex beside it.
  void prepareAcme() {
    // Bank files lie in 题库 below the bank folder, so the flow is given path("bank") and not the
    // folder of this file.
    writeFile(u8("bank/题库/ACME.md"), "**Q1. 自己紹介**\n> 山田です。\n");
    // 5 + i puts the three records on 5, 6 and 7 March.
    for (int i = 0; i < 3; ++i) {
      acme_.append(addRecord(u8("ACME"), u8("説明 ") + QString::number(i),
                             QDateTime(QDate(2025, 3, 5 + i), QTime(10, 0))));
    }
    // This record must outlast the removal of ACME; its id tells which one was kept.
    globex_ = addRecord(u8("Globex"), u8("別の会社"));
    store_.saveDraft(CompanyInterviewDraft{.company = u8("ACME"), .items = {}, .updatedAt = {}});
    missed_.record(u8("逆質問はありますか"), u8("ACME"), u"s1"_qs,
                   QDateTime(QDate(2025, 3, 9), QTime(9, 0)));
    writeFile(u8("meetings/ACME/一次面接.md"), "r1");
    // The temporaryFolder of the flow's services, made here so that it exists before the first
    // perform().
    QDir().mkpath(path(u"tmp"_qs));
    // Another spelling than the ACME that is removed: a plain comparison of names would leave this
    // selection in place, one by normalized key clears it.
    interviewCompany_ = u8("株式会社ACME");
    workbench_.setStudioCompany(u8("ACME"));
    ui_.setSelectedCompanyKey(normalizedCompanyKey(u8("ACME")));
    profile_ = profiles_.library().profiles.first().id;
    profiles_.bindCompany(u8("ACME"), profile_);
  }

  WorkbenchModel workbench_;
  AssistProfileStore profiles_;
  MissedQuestionStore missed_;
  test::StoreBriefings briefings_;
  test::RecordingTrash trash_;
  // Empty until flow() is called. Declared below the stores and the trash it refers to, so it is
  // destroyed before them.
  std::unique_ptr<CompanyRemovalFlow> flow_;
  std::optional<QString> interviewCompany_;
  int reloads_ = 0;
  QList<QUuid> acme_;
  QUuid globex_;
  QUuid profile_;
  QList<QUuid> flowRecordIds_;
};

// The expected order is the bank file at 0, the records at 1 to 3, the draft at 4, the missed
// questions at 5 and the debrief folder at 6: 1 + 3 + 1 + 1 + 1 = 7 moves.
TEST_F(CompaniesFlowTest, ARemovalMovesInOrderAndClearsEverySelectionThatNamesTheCompany) {
  const test::UiLanguage language("en");
  prepareAcme();
  flow().begin(u8("ACME"));
  ASSERT_TRUE(flow().removal().has_value());
  // Copied before perform(), since a removal that succeeds drops its inventory.
  flowRecordIds_ = flow().removal()->recordIds;

  flow().perform();

  ASSERT_EQ(trash_.paths().size(), 7);
  EXPECT_EQ(trash_.paths()[0], path(u8("bank/题库/ACME.md")));
  const QList<QUuid> ids = flowRecordIds_;
  ASSERT_EQ(ids.size(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(trash_.paths()[1 + i], store_.recordUrl(ids[i]));
  // Compared as sets: the moves follow the order of the inventory, which need not be the order in
  // which the records were added.
  EXPECT_EQ(QSet<QUuid>(ids.begin(), ids.end()), QSet<QUuid>(acme_.begin(), acme_.end()));
  EXPECT_EQ(trash_.paths()[4], store_.draftUrl(u8("ACME")));
  EXPECT_TRUE(trash_.paths()[5].endsWith(u8(" 没准备到的题.json")));
  EXPECT_EQ(trash_.paths()[6], path(u8("meetings/ACME")));

  EXPECT_FALSE(interviewCompany_.has_value());
  EXPECT_FALSE(workbench_.studioCompany().has_value());
  EXPECT_FALSE(profiles_.library().companyBindings.contains(u8("ACME")));
  EXPECT_EQ(reloads_, 1);
  EXPECT_FALSE(ui_.selectedCompanyKey().has_value());
  EXPECT_EQ(ui_.notice(), BriefingUI::Notice::ofCompanies(UIText::movedToTrash(u8("ACME"))));
  EXPECT_FALSE(flow().removal().has_value());
  // One record left means that the store forgot ACME's three and did not merely lose their files.
  ASSERT_EQ(store_.records().size(), 1);
  EXPECT_EQ(store_.records()[0].id, globex_);
}

TEST_F(CompaniesFlowTest, AFailureAtTheDraftKeepsThePageAndASecondConfirmationFinishes) {
  const test::UiLanguage language("en");
  prepareAcme();
  flow().begin(u8("ACME"));
  // The bank file and the three records are moves 1 to 4, so the fifth is the draft: the attempt
  // stops with four things already moved.
  trash_.failAt(5);
  flow().perform();

  ASSERT_TRUE(flow().error().has_value());
  EXPECT_TRUE(flow().error()->startsWith(u"Not saved: "_qs)) << flow().error()->toStdString();
  EXPECT_TRUE(flow().removal().has_value()) << "the page stays open";
  // The clean-up waits for the last move, so a partial removal leaves each selection, the notice
  // and the bank reload untouched.
  EXPECT_EQ(interviewCompany_, u8("株式会社ACME"));
  EXPECT_EQ(workbench_.studioCompany(), u8("ACME"));
  EXPECT_EQ(ui_.selectedCompanyKey(), normalizedCompanyKey(u8("ACME")));
  EXPECT_FALSE(ui_.notice().has_value());
  EXPECT_EQ(reloads_, 0);

  // No new begin(): the second attempt works from the inventory that was kept and has the draft,
  // the missed questions and the debrief folder left, 4 + 3 = 7.
  flow().perform();
  EXPECT_FALSE(flow().removal().has_value());
  EXPECT_FALSE(ui_.selectedCompanyKey().has_value());
  EXPECT_FALSE(QFileInfo::exists(store_.draftUrl(u8("ACME"))));
  EXPECT_FALSE(QFileInfo::exists(path(u8("meetings/ACME"))));
  EXPECT_TRUE(missed_.itemsForCompany(u8("ACME")).isEmpty());
  EXPECT_EQ(trash_.moved().size(), 7) << "each of the seven moved once";
}

// The counterpart of the clean-up test: selections that name ACME must survive the removal of
// Globex, and ACME's three records stay in the store.
TEST_F(CompaniesFlowTest, RemovingAnotherCompanyKeepsTheSelection) {
  const test::UiLanguage language("en");
  prepareAcme();
  flow().begin(u8("Globex"));
  EXPECT_EQ(flow().removal()->recordIds, QList<QUuid>{globex_});
  flow().perform();
  EXPECT_EQ(ui_.selectedCompanyKey(), normalizedCompanyKey(u8("ACME")));
  EXPECT_EQ(interviewCompany_, u8("株式会社ACME"));
  EXPECT_EQ(workbench_.studioCompany(), u8("ACME"));
  EXPECT_EQ(store_.records().size(), 3);
  EXPECT_EQ(ui_.notice(), BriefingUI::Notice::ofCompanies(UIText::movedToTrash(u8("Globex"))));
}

TEST_F(CompaniesFlowTest, CancelClosesAndTheNextBeginClearsTheError) {
  const test::UiLanguage language("en");
  prepareAcme();
  flow().begin(u8("ACME"));
  // The first move is the bank file, so this attempt fails before anything has gone.
  trash_.failAt(1);
  flow().perform();
  ASSERT_TRUE(flow().error().has_value());
  flow().cancel();
  EXPECT_FALSE(flow().removal().has_value());
  flow().begin(u8("ACME"));
  EXPECT_FALSE(flow().error().has_value());
}

class NewCompanyTest : public CompaniesFlowTest {
 protected:
  // Creating mode is switched on first, so that a test can tell success, which leaves it, from
  // failure, which stays in it.
  std::expected<void, CompanyBankFileError> create(const QString& name, const QString& notes = {}) {
    workbench_.setCreatingCompany(true);
    return NewCompanyCreation{
        .bankFolder = path(u"bank"_qs), .assist = assist(), .workbench = workbench_, .ui = ui_}
        .create(name, {}, {}, notes);
  }
};

TEST_F(NewCompanyTest, CreatesTheBankFileAndOpensTheCompany) {
  ASSERT_TRUE(create(u8("A/B:C")));
  EXPECT_TRUE(QFileInfo::exists(path(u8("bank/题库/A／B：C.md"))));
  // The key is that of the name as filed, with the full-width characters, so that the selection
  // finds the company of the new file.
  EXPECT_EQ(ui_.selectedCompanyKey(), normalizedCompanyKey(u8("A／B：C")));
  EXPECT_FALSE(workbench_.isCreatingCompany());
  EXPECT_EQ(reloads_, 1);

  // 81 characters are one too many: the file gets the first 80, and none is written under the full
  // name.
  ASSERT_TRUE(create(QString(81, u'x')));
  EXPECT_TRUE(QFileInfo::exists(path(u8("bank/题库/") + QString(80, u'x') + u".md"_qs)));
  EXPECT_FALSE(QFileInfo::exists(path(u8("bank/题库/") + QString(81, u'x') + u".md"_qs)));

  // The notes lose their outer spaces and line break and end in a single newline. The empty
  // requirements and briefing notes leave no heading behind.
  ASSERT_TRUE(create(u8("ノート社"), u8("  一次は来週  \n")));
  EXPECT_EQ(readFile(u8("bank/题库/ノート社.md")), u8("## 备注\n\n一次は来週\n").toUtf8());
}

// Spaces and a null string both count as no name. The path-like name is refused for its first
// character, so its hint is the one for "." and says nothing of slashes.
TEST_F(NewCompanyTest, ABadNameLeavesTheFormOpenAndSaysWhy) {
  const test::UiLanguage language("en");
  const struct {
    QString name;
    QString hint;
  } cases[] = {
      {u"   "_qs, u"Enter a company name first."_qs},
      {QString(), u"Enter a company name first."_qs},
      {u"."_qs, u"A company name cannot begin with \".\"."_qs},
      {u".."_qs, u"A company name cannot begin with \".\"."_qs},
      {u"../../evil/../Co/Ltd .."_qs, u"A company name cannot begin with \".\"."_qs},
      {u"Acme\nCorp"_qs, u"A company name cannot hold line breaks, tabs or control characters."_qs},
      {u"Acme\tCorp"_qs, u"A company name cannot hold line breaks, tabs or control characters."_qs},
  };
  for (const auto& c : cases) {
    const auto created = create(c.name);
    ASSERT_FALSE(created) << c.name.toStdString();
    EXPECT_EQ(created.error().localizedDescription(), c.hint) << c.name.toStdString();
    EXPECT_TRUE(workbench_.isCreatingCompany());
  }
  // A successful create() makes the bank folder itself, so its absence shows that no refused name
  // got as far as the disk.
  EXPECT_FALSE(QDir(path(u"bank"_qs)).exists()) << "nothing written";

  // A file where the bank's folder belongs: the file system's reason.
  writeFile(u"bank"_qs, "in the way");
  const auto blocked = create(u"Acme"_qs);
  ASSERT_FALSE(blocked);
  EXPECT_EQ(blocked.error().kind, CompanyBankFileError::Kind::fileSystem);
  // Just the start is compared, because the rest comes from the file system.
  EXPECT_TRUE(blocked.error().localizedDescription().startsWith(
      u"The company's question bank file could not be created: "_qs))
      << blocked.error().localizedDescription().toStdString();
}

TEST_F(NewCompanyTest, ALongNameIsSaidToBeShortenedBeforeItIsCut) {
  const test::UiLanguage language("en");
  // U+682A takes 3 bytes in UTF-8, so 90 of them are 270 bytes. They are cut to 75 characters, 225
  // bytes, before the limit of 80 characters comes into play.
  const QString kanji(90, QChar(0x682A));
  const QString widened =
      u"A file name cannot hold “/” or “:”: the name will keep them as the full-width “／” and “：”."_qs;
  // The name is trimmed before it is measured: 2 + 80 + 2 typed characters still fit. "A/" with
  // 300 letters gets both notes, the widening first. ".hidden" with 100 letters is long as well
  // but gets none, since it will not become a file name.
  const struct {
    const char* what;
    QString name;
    std::optional<QString> note;
  } cases[] = {
      {"short", u"Acme"_qs, std::nullopt},
      {"80 characters fit", QString(80, u'a'), std::nullopt},
      {"80 with spaces around", u"  "_qs + QString(80, u'a') + u" \n"_qs, std::nullopt},
      {"a slash is widened", u"A/B"_qs, widened},
      {"so is a colon", u"A:B"_qs, widened},
      {"a full-width slash stays", u"A／B"_qs, std::nullopt},
      {"widened and cut", u"A/"_qs + QString(300, u'a'),
       widened +
           u"\nToo long for a file name: the name will be kept as its first 80 characters."_qs},
      {"300 characters", QString(300, u'a'),
       u"Too long for a file name: the name will be kept as its first 80 characters."_qs},
      {"kanji past the byte room", kanji,
       u"Too long for a file name: the name will be kept as its first 75 characters."_qs},
      {"empty", QString(), std::nullopt},
      {"refused", u".hidden"_qs + QString(100, u'a'), std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NewCompanyCreation::shorteningNote(c.name), c.note) << c.what;
  }
}

// Creating a company whose file is already there opens it and succeeds; the notes typed into the
// form are not added to the file.
TEST_F(NewCompanyTest, AnExistingFileKeepsItsContent) {
  EXPECT_EQ(reloads_, 0);
  EXPECT_FALSE(ui_.selectedCompanyKey().has_value());

  writeFile(u8("bank/题库/ソニー.md"), "kept");
  ASSERT_TRUE(create(u8("ソニー"), u8("new notes")));
  EXPECT_EQ(readFile(u8("bank/题库/ソニー.md")), "kept");
  EXPECT_EQ(ui_.selectedCompanyKey(), normalizedCompanyKey(u8("ソニー")));
}

TEST_F(CompaniesFlowTest, TheDraftTitleFollowsTheDraftRevisionAndIgnoresACorruptFile) {
  const QUuid id = addRecord(u8("ACME"), u8("説明"));
  // Asks the store anew at each call, so the entry carries the records of that moment. Index 0 is
  // ACME, index 1 the bank-only ソニー.
  auto entryOf = [this] { return companies_page::entries(store_.companies(), {u8("ソニー")}); };
  company_detail::DraftTitle title;
  const QList<CompanyEntry> bankOnly = entryOf();
  EXPECT_FALSE(title.title(store_, bankOnly[1]).has_value()) << "a bank-only company: the hint";
  EXPECT_FALSE(title.title(store_, bankOnly[0]).has_value()) << "no minutes yet: the hint";

  BriefingRecord record = *store_.record(id);
  // Empty minutes are enough: what counts is that they are set, not what they say.
  record.minutes = BriefingMinutes{};
  store_.upsert(record);
  EXPECT_EQ(title.title(store_, entryOf()[0]), UIText::draftFromMinutes());
  const int reads = title.reads();
  EXPECT_EQ(title.title(store_, entryOf()[0]), UIText::draftFromMinutes());
  EXPECT_EQ(title.reads(), reads) << "an unchanged evaluation reads no file";

  // Saving through the store changes its draft revision, which makes the title read the draft
  // again.
  store_.saveDraft(CompanyInterviewDraft{.company = u8("ACME"), .items = {}, .updatedAt = {}});
  EXPECT_EQ(title.title(store_, entryOf()[0]), UIText::draftViewOrUpdate());

  QFile corrupt(store_.draftUrl(u8("ACME")));
  ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly | QIODevice::Truncate));
  corrupt.write("{not json");
  corrupt.close();
  // A new DraftTitle has nothing cached and must read the file, while the old one may still answer
  // from its cache: QFile wrote past the store. A draft that cannot be parsed counts as none.
  company_detail::DraftTitle fresh;
  EXPECT_EQ(fresh.title(store_, entryOf()[0]), UIText::draftFromMinutes());
}

TEST_F(CompaniesFlowTest, ThePersonaMenuNamesTheBindingOrWhatItFollows) {
  const AssistProfileLibrary& library = profiles_.library();
  // Both variants are copies, so the library of the store keeps its own default and bindings.
  AssistProfileLibrary noDefault = library;
  noDefault.defaultID.reset();
  EXPECT_EQ(company_detail::followTitle(noDefault), UIText::followCurrentProfile());
  AssistProfileLibrary withDefault = library;
  withDefault.defaultID = library.profiles.first().id;
  EXPECT_EQ(company_detail::followTitle(withDefault),
            UIText::followDefaultProfile(library.profiles.first().displayName()));
  // Bound under the normalized key and asked for as 株式会社ACME, which has the same key. Globex has
  // no binding, so its label is the follow title.
  withDefault.companyBindings.insert(normalizedCompanyKey(u8("ACME")), library.profiles.last().id);
  EXPECT_EQ(company_detail::menuLabel(withDefault, u8("株式会社ACME")),
            library.profiles.last().displayName());
  EXPECT_EQ(company_detail::menuLabel(withDefault, u8("Globex")),
            company_detail::followTitle(withDefault));
}

}  // namespace
}  // namespace orvane
