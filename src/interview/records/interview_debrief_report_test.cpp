/*
 * Pins the exact Markdown of a debrief report, the date and folder names that go with it, and what
 * saving leaves on disk. Tests take a debrief from structured() or fill one field by field, then
 * compare whole strings, so a lost blank line fails just like a wrong word. The fixture keeps
 * local time at Japan's during a test, because the report texts are in local time while the sample
 * moment is given in UTC. Saved reports go below the fixture's temporary folder.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTimeZone>
#include <ctime>

#include "interview/records/interview_debrief.h"
#include "support/qt_printing.h"
#include "support/temp_dir.h"

namespace orvane {
namespace {

using Status = InterviewQuestionStatus;

// Local time is Japan's (a POSIX rule, no zone database needed) while it lives.
class JapanTime {
 public:
  // Both members are read here, before the body overwrites TZ. The flag is kept beside the bytes
  // because qgetenv gives empty bytes for an unset variable as well as for one set to nothing.
  JapanTime() : had_(qEnvironmentVariableIsSet("TZ")), old_(qgetenv("TZ")) {
    // POSIX counts the offset westwards, so "JST-9" lies nine hours ahead of UTC.
    qputenv("TZ", "JST-9");
    // The C library takes up a changed TZ for certain only after tzset(), hence the call here and
    // again once the old value is back.
    tzset();
  }
  ~JapanTime() {
    if (had_) {
      qputenv("TZ", old_);
    } else {
      // A variable that was unset must be unset again; an empty TZ is not the same thing to the C
      // library.
      qunsetenv("TZ");
    }
    tzset();
  }

 private:
  bool had_;
  QByteArray old_;
};

// Given in UTC, so the moment does not depend on the zone in force when this global is built,
// before a fixture exists.
const QDateTime kGenerated(QDate(2026, 5, 6), QTime(7, 8, 9), QTimeZone::utc());  // 16:08 JST

// Each call makes a fresh id, and the defaulted operator== compares ids, so two structured()
// debriefs are never equal. Tests therefore compare their report text.
DebriefAskedQuestion asked(const char* heard, std::optional<QString> title, Status status,
                           const char* feedback) {
  return {QUuid::createUuid(), QString::fromUtf8(heard), std::move(title), status,
          QString::fromUtf8(feedback)};
}

InterviewDebrief structured() {
  InterviewDebrief debrief;
  // The spaces around the name must not reach the report's title.
  debrief.company = QStringLiteral(" テスト社 ");
  debrief.generatedAt = kGenerated;
  debrief.summary = QStringLiteral("落ち着いた面接でした。");
  // Two matched and one missing give the heading's "共 3 题 · 命中 2 · 缺失 1". The second question has
  // no feedback, so its advice line must drop out; the third has no bank title, so its match line
  // must.
  debrief.askedQuestions = {
      asked("自己紹介をお願いします", QStringLiteral("自己紹介"), Status::matched, "简洁。"),
      asked("弊社を選んだ理由は？", QStringLiteral("志望動機"), Status::matched, ""),
      asked("他社の選考状況は？", std::nullopt, Status::missing, "准备一句话回答。")};
  MissingBankDraft draft;
  draft.title = QStringLiteral("他社の選考状況");
  draft.points = {QStringLiteral("正直に"), QStringLiteral("軸を示す")};
  draft.sampleAnswerJA = QStringLiteral("現在二社を受けております。");
  draft.sampleAnswerZH = QStringLiteral("目前在面两家公司。");
  draft.cautions = {QStringLiteral("社数")};
  draft.isSelected = false;  // the report shows every draft
  debrief.missingDrafts = {draft};
  debrief.followUpActions = {QStringLiteral("お礼メール"), QStringLiteral("勤務地を確認")};
  debrief.provider = AssistProvider::orvaneCloud;
  return debrief;
}

class InterviewDebriefReportTest : public test::TempDirTest {
 protected:
  JapanTime japan;
};

// Covers a report with all its sections filled. The cloud provider adds no note under the summary,
// and the caution "社数" comes out wrapped in the "※确认" mark.
TEST_F(InterviewDebriefReportTest, StructuredReport) {
  EXPECT_EQ(structured().reportMarkdown(),
            QStringLiteral("# 面试复盘 — テスト社（2026-05-06 16:08）\n"
                           "\n"
                           "## 本场总结\n"
                           "落ち着いた面接でした。\n"
                           "\n"
                           "## 逐题复盘（共 3 题 · 命中 2 · 缺失 1）\n"
                           "### 1. [已命中] 自己紹介をお願いします\n"
                           "- 命中题库：自己紹介\n"
                           "- 复盘建议：简洁。\n"
                           "### 2. [已命中] 弊社を選んだ理由は？\n"
                           "- 命中题库：志望動機\n"
                           "### 3. [题库缺失] 他社の選考状況は？\n"
                           "- 复盘建议：准备一句话回答。\n"
                           "\n"
                           "## 题库缺失新题草稿（Obsidian 格式）\n"
                           "\n"
                           "### 他社の選考状況\n"
                           "\n"
                           "- 答题要点：正直に / 軸を示す\n"
                           "> 現在二社を受けております。\n"
                           "- 中文参考：目前在面两家公司。\n"
                           "- （※确认：社数）\n"
                           "\n"
                           "## 会后跟进事项\n"
                           "- [ ] お礼メール\n"
                           "- [ ] 勤務地を確認\n"));
}

// Without content the summary, question and draft sections keep their headings and show a
// placeholder, while the follow-up section vanishes. The question heading also loses its counts, a
// missing company reads "通用", and this provider adds the own-key note.
TEST_F(InterviewDebriefReportTest, EmptyStructuredReportWithOwnKeyNote) {
  InterviewDebrief debrief;
  debrief.generatedAt = kGenerated;
  debrief.provider = AssistProvider::deepSeek;
  EXPECT_EQ(debrief.reportMarkdown(),
            QStringLiteral("# 面试复盘 — 通用（2026-05-06 16:08）\n"
                           "\n"
                           "## 本场总结\n"
                           "（无总结）\n"
                           "\n"
                           "> 注：本次复盘由 自备密钥 生成（使用自备密钥）。\n"
                           "\n"
                           "## 逐题复盘\n"
                           "（字幕中未识别出明确的面试提问）\n"
                           "\n"
                           "## 题库缺失新题草稿（Obsidian 格式）\n"
                           "（本场提问均已覆盖或暂无需要补录的新题）\n"));
}

TEST_F(InterviewDebriefReportTest, FallbackReports) {
  InterviewDebrief debrief;
  debrief.company = QStringLiteral("テスト社");
  debrief.generatedAt = kGenerated;
  // The summary section stands last in the reply, yet the report puts it first and removes it from
  // the body, so it is not printed twice.
  debrief.fallbackMarkdown = QStringLiteral("## 逐题\n内容\n\n## 总结\n很好");
  debrief.summary = QStringLiteral("很好");
  EXPECT_EQ(debrief.reportMarkdown(), QStringLiteral("# 面试复盘 — テスト社（2026-05-06 16:08）\n"
                                                     "\n"
                                                     "## 本场总结\n"
                                                     "很好\n"
                                                     "\n"
                                                     "## 复盘正文（Markdown 回退）\n"
                                                     "## 逐题\n"
                                                     "内容\n"));

  // A reply without headings is all summary. Nothing remains for a body, so the body section must
  // be left out.
  debrief.fallbackMarkdown = QStringLiteral("没有标题的一段话。");
  debrief.summary = *debrief.fallbackMarkdown;
  EXPECT_EQ(debrief.reportMarkdown(), QStringLiteral("# 面试复盘 — テスト社（2026-05-06 16:08）\n"
                                                     "\n"
                                                     "## 本场总结\n"
                                                     "没有标题的一段话。\n"));

  // Here no section counts as a summary. Unlike the structured report, the fallback one leaves the
  // section out and prints no placeholder.
  debrief.fallbackMarkdown = QStringLiteral("## 逐题\n内容");
  debrief.summary.clear();
  EXPECT_EQ(debrief.reportMarkdown(), QStringLiteral("# 面试复盘 — テスト社（2026-05-06 16:08）\n"
                                                     "\n"
                                                     "## 复盘正文（Markdown 回退）\n"
                                                     "## 逐题\n"
                                                     "内容\n"));
}

TEST_F(InterviewDebriefReportTest, DateTexts) {
  EXPECT_EQ(InterviewDebrief::reportDateText(kGenerated), QStringLiteral("2026-05-06 16:08"));
  EXPECT_EQ(InterviewDebrief::reportFileStamp(kGenerated), QStringLiteral("2026-05-06 16-08"));
}

// The name is trimmed before it is judged, so " . " counts as "." and blanks count as no company.
// "." and ".." would name the base folder and its parent, so both become the unsorted folder.
TEST_F(InterviewDebriefReportTest, CompanyFolderNames) {
  struct Case {
    std::optional<QString> company;
    const char* folder;
  };
  const Case cases[] = {
      {QStringLiteral("a/b:c"), "a／b：c"}, {QStringLiteral(" x\\y \n"), "x＼y"},
      {QStringLiteral("  "), "未分类"},     {std::nullopt, "未分类"},
      {QStringLiteral(".."), "未分类"},     {QStringLiteral(" . "), "未分类"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InterviewDebrief::companyFolderName(c.company), QString::fromUtf8(c.folder))
        << qPrintable(c.company.value_or("none"));
  }
}

// The test does not create "meetings" itself, so saveReport() has to make both folder levels.
TEST_F(InterviewDebriefReportTest, SavesOneFilePerCompanyAndMinute) {
  InterviewDebrief debrief = structured();
  debrief.company = QStringLiteral("a/b:c");
  const auto saved = debrief.saveReport(path(QStringLiteral("meetings")));
  ASSERT_TRUE(saved.has_value()) << qPrintable(saved.error().message());
  EXPECT_EQ(*saved, path(QStringLiteral("meetings/a／b：c/2026-05-06 16-08 面试复盘.md")));
  EXPECT_EQ(readFile(QStringLiteral("meetings/a／b：c/2026-05-06 16-08 面试复盘.md")),
            debrief.reportMarkdown().toUtf8());

  // The same minute replaces the report.
  debrief.summary = QStringLiteral("改めて");
  // 07:08:09 plus 30 seconds is 07:08:39, still the same minute, so the file name stays the same
  // while the content differs.
  debrief.generatedAt = kGenerated.addSecs(30);
  // Comparing the result with a plain path also fails if the save returned an error.
  ASSERT_EQ(debrief.saveReport(path(QStringLiteral("meetings"))), *saved);
  EXPECT_EQ(readFile(QStringLiteral("meetings/a／b：c/2026-05-06 16-08 面试复盘.md")),
            debrief.reportMarkdown().toUtf8());

  debrief.company = QStringLiteral("  ");
  const auto unsorted = debrief.saveReport(path(QStringLiteral("meetings")));
  ASSERT_TRUE(unsorted.has_value());
  EXPECT_EQ(*unsorted, path(QStringLiteral("meetings/未分类/2026-05-06 16-08 面试复盘.md")));
}

// Without a company the report belongs in "未分类", but a plain file already has that name. The save
// must report this and leave the file's bytes as they were.
TEST_F(InterviewDebriefReportTest, AFileInTheWayIsTheFileSystemsError) {
  writeFile(QStringLiteral("meetings/未分类"), "not a folder");
  InterviewDebrief debrief = structured();
  debrief.company.reset();
  const auto saved = debrief.saveReport(path(QStringLiteral("meetings")));
  ASSERT_FALSE(saved.has_value());
  EXPECT_EQ(saved.error().kind, files::FileError::Kind::notADirectory);
  EXPECT_EQ(readFile(QStringLiteral("meetings/未分类")), QByteArray("not a folder"));
}

}  // namespace
}  // namespace orvane
