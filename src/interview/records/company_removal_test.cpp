/*
 * Runs company removal against real files in a temporary folder and Qt's real Trash, which an
 * environment variable redirects into that folder. FolderBriefings plays the briefing store, and
 * services() logs each move and can make a chosen one fail. prepareMirai() stores one company
 * under several spellings beside a second company that must survive. The tests take an inventory,
 * perform it, and then compare the logged moves, the files on disk and what the stores still hold.
 */
#include "interview/records/company_removal.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include "foundation/scheduler.h"
#include "interview/records/company_removal_briefings.h"
#include "interview/records/missed_question_store.h"
#include "platform/desktop/qt_trash.h"
#include "support/qt_printing.h"
#include "support/temp_dir.h"

namespace orvane {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// Fixed, so the recorded questions do not depend on when the test runs.
const QDateTime kMorning(QDate(2026, 5, 1), QTime(9, 30, 15), QTimeZone::utc());

// Keeps records in memory and only computes paths; a test has to write the files itself, which
// lets a record exist without its file. The public members are there for tests to fill and
// inspect.
class FolderBriefings final : public CompanyRemovalBriefings {
 public:
  explicit FolderBriefings(QString folder) : folder_(std::move(folder)) {}

  QList<Record> records() const override { return records_; }
  QString recordPath(const QUuid& id) const override {
    return folder_ + u"/records/"_qs + id.toString(QUuid::WithoutBraces) + u".json"_qs;
  }
  // Uses the spelling as given, without normalizing it: the draft saved for "株式会社ミライ" is not found
  // when the company is asked for as "ミライ".
  std::optional<QString> draftPath(const QString& company) const override {
    return folder_ + u"/drafts/"_qs + company + u".md"_qs;
  }
  void forgetRecords(const QSet<QUuid>& ids) override {
    // Ids add up over several calls, so after a retry the set covers both attempts.
    forgotten_.unite(ids);
    records_.removeIf([&](const Record& record) { return ids.contains(record.id); });
  }

  QList<Record> records_;
  QSet<QUuid> forgotten_;

 private:
  QString folder_;
};

// Points the freedesktop Trash into the test folder; the process environment, which Qt reads.
class ScopedDataHome {
 public:
  // The flag is kept beside the old value because qgetenv gives an empty array both for an unset
  // variable and for an empty one.
  explicit ScopedDataHome(const QString& folder)
      : hadValue_(qEnvironmentVariableIsSet("XDG_DATA_HOME")), previous_(qgetenv("XDG_DATA_HOME")) {
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder));
  }
  ~ScopedDataHome() {
    if (hadValue_) {
      qputenv("XDG_DATA_HOME", previous_);
    } else {
      // Setting an empty value instead would leave the variable defined for later tests in this
      // process.
      qunsetenv("XDG_DATA_HOME");
    }
  }
  ScopedDataHome(const ScopedDataHome&) = delete;
  ScopedDataHome& operator=(const ScopedDataHome&) = delete;

 private:
  bool hadValue_;
  QByteArray previous_;
};

class CompanyRemovalTest : public test::TempDirTest {
 protected:
  // home serves as the user's data folder, which holds the Trash, and tmp as the place where
  // exports are written.
  void SetUp() override {
    QDir().mkpath(path(u"home"_qs));
    QDir().mkpath(path(u"tmp"_qs));
  }

  // Every move in order; the move numbered `failAt_` (from 1) fails.
  CompanyRemoval::Services services() {
    return CompanyRemoval::Services{
        .moveToTrash = [this](const QString& file) -> std::expected<void, files::FileError> {
          // Logged before the failure check, so a refused move is counted too: with failAt_ at 3,
          // moves_ ends with three entries although two files moved.
          moves_.append(file);
          if (moves_.size() == failAt_) {
            return std::unexpected(files::FileError{.kind = files::FileError::Kind::other,
                                                    .sysErrno = 0,
                                                    .path = file,
                                                    .detail = u"refused"_qs});
          }
          // Guards the redirection, so that a test does not fill the Trash of the person running
          // it unnoticed.
          EXPECT_EQ(qgetenv("XDG_DATA_HOME"), QFile::encodeName(path(u"home"_qs)));
          return platform::QtTrash().moveToTrash(file);
        },
        .temporaryFolder = path(u"tmp"_qs),
    };
  }

  // The freedesktop layout keeps trashed items under Trash/files. The original name holds as long
  // as no item of that name was trashed before.
  QString trashed(const QString& name) const { return path(u"home/Trash/files/"_qs + name); }

  // The company ミライ with a bank file, two records (one file already gone), a draft, two
  // missed questions and a debrief folder with two reports.
  void prepareMirai() {
    // The bank uses the short name, while the draft and the debrief folder use "株式会社ミライ" and one
    // missed question "(株)ミライ". All of them must be recognised as one company.
    writeFile(
        u8("bank/题库/ミライ.md"),
        u8("# ミライ 题库\n\n**Q1. 自己紹介**\n> 山田です。\n\n**Q2. 志望動機**\n> 理念です。\n")
            .toUtf8());
    writeFile(u8("bank/题库/アサヒ.md"), u8("**Q1. 強み**\n> 粘り強さ\n").toUtf8());
    kept_ = QUuid::createUuid();
    present_ = QUuid::createUuid();
    gone_ = QUuid::createUuid();
    // The trailing space in the last entry checks that records are matched by key, not by exact
    // text. gone_ gets no file below, and the list order decides the order of recordIds.
    briefings_.records_ = {{present_, u8("ミライ")}, {kept_, u8("アサヒ")}, {gone_, u8("ミライ ")}};
    writeFile(u"briefing/records/"_qs + present_.toString(QUuid::WithoutBraces) + u".json"_qs,
              "{}");
    writeFile(u8("briefing/drafts/株式会社ミライ.md"), "draft");
    missed_.record(u8("自己紹介をお願いします"), u8("ミライ"), u"s1"_qs, kMorning);
    missed_.record(u8("逆質問はありますか"), u8("アサヒ"), u"s1"_qs, kMorning);
    missed_.record(u8("志望動機を教えてください"), u8("(株)ミライ"), u"s2"_qs, kMorning);
    writeFile(u8("meetings/株式会社ミライ/一次面接.md"), "r1");
    writeFile(u8("meetings/株式会社ミライ/二次面接.md"), "r2");
    // Not a report, so it is left out of debriefReportCount, yet it must travel with the folder.
    writeFile(u8("meetings/株式会社ミライ/memo.txt"), "m");
  }

  CompanyRemoval::Inventory inventory(const QString& company) {
    return CompanyRemoval::inventory(company, briefings_, missed_, path(u"bank"_qs),
                                     path(u"meetings"_qs));
  }

  // Declared first, so the variable is set before the other members are built and restored after
  // they are destroyed.
  ScopedDataHome dataHome_{path(u"home"_qs)};
  // Has to come before missed_, whose constructor takes it.
  ManualScheduler scheduler_;
  FolderBriefings briefings_{path(u"briefing"_qs)};
  MissedQuestionStore missed_{path(u"data/interview-missed.json"_qs), scheduler_};
  QStringList moves_;
  // A size is never -1, so by default no move is refused.
  qsizetype failAt_ = -1;
  QUuid kept_;
  QUuid present_;
  QUuid gone_;
};

TEST_F(CompanyRemovalTest, EverythingOfTheCompanyGoesToTheTrashInOrder) {
  prepareMirai();
  const QString company = u8("株式会社ミライ");
  const CompanyRemoval::Inventory taken = inventory(company);
  EXPECT_EQ(taken, (CompanyRemoval::Inventory{
                       .company = company,
                       .key = u8("ミライ"),
                       .bankFile = path(u8("bank/题库/ミライ.md")),
                       .bankQuestionCount = 2,
                       .recordIds = {present_, gone_},
                       .draftFile = path(u8("briefing/drafts/株式会社ミライ.md")),
                       .missedCount = 2,
                       .debriefFolder = path(u8("meetings/株式会社ミライ")),
                       .debriefReportCount = 2,
                   }));
  // Copied before the removal takes these questions out of the store; the trashed file must hold
  // exactly this list.
  const QList<MissedQuestion> exported = missed_.itemsForCompany(company);

  ASSERT_TRUE(CompanyRemoval::perform(taken, briefings_, missed_, services()).has_value());

  // Two records but five moves: bank file, one record file, draft, export and debrief folder. The
  // record without a file causes no move.
  ASSERT_EQ(moves_.size(), 5);
  EXPECT_EQ(moves_[0], path(u8("bank/题库/ミライ.md")));
  EXPECT_EQ(moves_[1], briefings_.recordPath(present_));
  EXPECT_EQ(moves_[2], path(u8("briefing/drafts/株式会社ミライ.md")));
  EXPECT_EQ(QFileInfo(moves_[3]).fileName(), u8("株式会社ミライ 没准备到的题.json"));
  // The rest of the folder name is a random UUID, so only the prefix can be compared.
  EXPECT_TRUE(QFileInfo(moves_[3]).absolutePath().startsWith(path(u"tmp/orvane-removed-"_qs)));
  EXPECT_EQ(moves_[4], path(u8("meetings/株式会社ミライ")));

  EXPECT_EQ(readFile(u8("home/Trash/files/ミライ.md")).left(2), "# ");
  EXPECT_TRUE(QFileInfo::exists(trashed(present_.toString(QUuid::WithoutBraces) + u".json"_qs)));
  EXPECT_TRUE(QFileInfo::exists(trashed(u8("株式会社ミライ.md"))));
  EXPECT_EQ(readFile(u8("home/Trash/files/株式会社ミライ 没准备到的题.json")),
            MissedQuestion::encodeList(exported));
  // The two reports and memo.txt.
  EXPECT_EQ(QDir(trashed(u8("株式会社ミライ"))).entryList(QDir::Files).size(), 3);
  EXPECT_TRUE(QFileInfo::exists(path(u8("bank/题库/アサヒ.md"))));
  EXPECT_TRUE(QDir(path(u"tmp"_qs)).isEmpty()) << "no orvane-removed- folder stays";

  EXPECT_EQ(briefings_.forgotten_, (QSet<QUuid>{present_, gone_}))
      << "a record whose file was already gone is forgotten too";
  ASSERT_EQ(missed_.items().size(), 1);
  EXPECT_EQ(missed_.items()[0].company, u8("アサヒ"));
}

TEST_F(CompanyRemovalTest, TheExportIsMadeBesideTheTrashByDefault) {
  missed_.record(u8("自己紹介をお願いします"), u8("ミライ"), u"s1"_qs, kMorning);
  CompanyRemoval::Services defaults = services();
  // An empty folder makes perform() ask Qt for the generic data location, which follows
  // XDG_DATA_HOME and is therefore home in this test.
  defaults.temporaryFolder.clear();
  ASSERT_TRUE(
      CompanyRemoval::perform(inventory(u8("ミライ")), briefings_, missed_, defaults).has_value());
  ASSERT_EQ(moves_.size(), 1);
  EXPECT_TRUE(QFileInfo(moves_[0]).absolutePath().startsWith(path(u"home/orvane-removed-"_qs)));
  EXPECT_TRUE(QFileInfo::exists(trashed(u8("ミライ 没准备到的题.json"))));
  // Trash being the only entry shows that the export's own folder was removed again.
  EXPECT_EQ(QDir(path(u"home"_qs)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{u"Trash"_qs});
  EXPECT_TRUE(missed_.items().isEmpty());
}

TEST_F(CompanyRemovalTest, AFailedMoveOfTheDraftLeavesWhatFollowsUntouched) {
  prepareMirai();
  // The first two moves are the bank file and the one existing record file, so the third is the
  // draft.
  failAt_ = 3;
  const auto result =
      CompanyRemoval::perform(inventory(u8("株式会社ミライ")), briefings_, missed_, services());
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().detail, u"refused"_qs);
  EXPECT_EQ(moves_.size(), 3);
  EXPECT_TRUE(QFileInfo::exists(trashed(u8("ミライ.md"))));
  EXPECT_TRUE(QFileInfo::exists(trashed(present_.toString(QUuid::WithoutBraces) + u".json"_qs)));
  // The records were handled before the draft failed, so they are forgotten although the removal
  // as a whole reports an error.
  EXPECT_EQ(briefings_.forgotten_, (QSet<QUuid>{present_, gone_}));
  EXPECT_EQ(missed_.itemsForCompany(u8("ミライ")).size(), 2);
  EXPECT_TRUE(QFileInfo::exists(path(u8("briefing/drafts/株式会社ミライ.md"))));
  EXPECT_TRUE(QFileInfo::exists(path(u8("meetings/株式会社ミライ/一次面接.md"))));
}

TEST_F(CompanyRemovalTest, ASecondConfirmationFinishesWhatAFailedOneLeft) {
  prepareMirai();
  const CompanyRemoval::Inventory taken = inventory(u8("株式会社ミライ"));
  failAt_ = 3;
  ASSERT_FALSE(CompanyRemoval::perform(taken, briefings_, missed_, services()).has_value());
  // The refusal compares failAt_ with the size of this list, so both are reset before the second
  // attempt.
  moves_.clear();
  failAt_ = -1;

  // The same inventory: the bank file and the record are already in the Trash.
  ASSERT_TRUE(CompanyRemoval::perform(taken, briefings_, missed_, services()).has_value());
  // Draft, export and debrief folder. The inventory still lists the bank file and both record ids,
  // but their files are absent and get skipped.
  ASSERT_EQ(moves_.size(), 3);
  EXPECT_EQ(moves_[0], path(u8("briefing/drafts/株式会社ミライ.md")));
  EXPECT_EQ(moves_[2], path(u8("meetings/株式会社ミライ")));
  EXPECT_TRUE(QFileInfo::exists(trashed(u8("株式会社ミライ.md"))));
  EXPECT_FALSE(QFileInfo::exists(path(u8("meetings/株式会社ミライ"))));
  EXPECT_TRUE(missed_.itemsForCompany(u8("ミライ")).isEmpty());
  EXPECT_TRUE(QFileInfo::exists(path(u8("bank/题库/アサヒ.md"))));
}

TEST_F(CompanyRemovalTest, AFailedBankMoveChangesNothing) {
  prepareMirai();
  // The bank file is the first move, so nothing has been forgotten or exported when the removal
  // stops.
  failAt_ = 1;
  ASSERT_FALSE(CompanyRemoval::perform(inventory(u8("ミライ")), briefings_, missed_, services())
                   .has_value());
  EXPECT_TRUE(briefings_.forgotten_.isEmpty());
  EXPECT_EQ(missed_.items().size(), 3);
}

TEST_F(CompanyRemovalTest, AnExportThatCannotBeWrittenKeepsTheMissedQuestions) {
  prepareMirai();
  // No folder can be created below a plain file, so the export fails before anything of it is
  // written.
  writeFile(u"blocked"_qs, "a file where the temporary folder should be");
  CompanyRemoval::Services blocked = services();
  blocked.temporaryFolder = path(u"blocked"_qs);
  const CompanyRemoval::Inventory taken = inventory(u8("株式会社ミライ"));
  // Makes sure there was a debrief folder to move; otherwise its reports still being in place
  // would prove nothing.
  ASSERT_TRUE(taken.debriefFolder.has_value());
  const auto result = CompanyRemoval::perform(taken, briefings_, missed_, blocked);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(missed_.itemsForCompany(u8("ミライ")).size(), 2);
  EXPECT_TRUE(QFileInfo::exists(path(u8("meetings/株式会社ミライ/一次面接.md"))));
  EXPECT_EQ(moves_.size(), 3) << "bank file, the one record file and the draft";
  EXPECT_EQ(briefings_.forgotten_, (QSet<QUuid>{present_, gone_}));
}

TEST_F(CompanyRemovalTest, TheSharedDebriefFolderIsNeverMoved) {
  writeFile(u8("meetings/未分类/report.md"), "shared");
  // Besides the shared name itself, these are names that must not turn into a path: taken
  // literally, "." would be the whole meetings folder and ".." its parent.
  for (const char* company : {"未分类", "..", "  ", "."}) {
    const CompanyRemoval::Inventory taken = inventory(u8(company));
    EXPECT_EQ(taken.debriefFolder, std::nullopt) << company;
    EXPECT_EQ(taken.debriefReportCount, 0) << company;
    ASSERT_TRUE(CompanyRemoval::perform(taken, briefings_, missed_, services()).has_value());
  }
  EXPECT_TRUE(moves_.isEmpty());
  EXPECT_TRUE(QFileInfo::exists(path(u8("meetings/未分类/report.md"))));
}

TEST_F(CompanyRemovalTest, UnsafeBankNamesHaveNoBankFile) {
  // The files really exist, so a missing bankFile comes from the name being refused and not from
  // an absent file. "../outside" would lead from the bank folder to bank/outside.md.
  writeFile(u8("bank/题库/A:B.md"), "**Q1. x**\n> y\n");
  writeFile(u8("bank/题库/.hidden.md"), "**Q1. x**\n> y\n");
  writeFile(u8("bank/outside.md"), "**Q1. x**\n> y\n");
  for (const char* company : {"A:B", ".hidden", "../outside"}) {
    const CompanyRemoval::Inventory taken = inventory(u8(company));
    EXPECT_EQ(taken.bankFile, std::nullopt) << company;
    EXPECT_EQ(taken.bankQuestionCount, 0) << company;
  }
}

TEST_F(CompanyRemovalTest, ACompanyWithNothingStoredChangesNothing) {
  prepareMirai();
  const CompanyRemoval::Inventory taken = inventory(u8("ヒカリ"));
  // Comparing the whole struct with one that has only the name and key set catches anything
  // wrongly attributed to this company, including files of the other two.
  CompanyRemoval::Inventory empty;
  empty.company = u8("ヒカリ");
  empty.key = u8("ヒカリ");
  EXPECT_EQ(taken, empty);
  ASSERT_TRUE(CompanyRemoval::perform(taken, briefings_, missed_, services()).has_value());
  EXPECT_TRUE(moves_.isEmpty());
  EXPECT_TRUE(briefings_.forgotten_.isEmpty());
  EXPECT_EQ(missed_.items().size(), 3);
}

// Without a store, inventory() has no record ids to collect and no draft to look for.
TEST(NoCompanyRemovalBriefingsTest, HasNothingToRemove) {
  NoCompanyRemovalBriefings none;
  EXPECT_TRUE(none.records().isEmpty());
  EXPECT_EQ(none.draftPath(u8("ミライ")), std::nullopt);
}

}  // namespace
}  // namespace orvane
