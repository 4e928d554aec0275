/*
 * Checks facts() and lineValue() on plain values, and plan() followed by apply() on bank files in
 * a temporary folder. The fixture writes a bank file through markdown() and then sets its
 * modification time, because that becomes the date in the 原速查卡 tag, while the source date goes
 * into the 说明会纪要 tag. cardOf() reads the result back through the importer, so those expectations
 * are card lines and not whole files.
 */
#include "interview/bank/company_card_merge.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/scheduler.h"
#include "interview/bank/custom_bank_import.h"
#include "support/qt_printing.h"
#include "support/temp_dir.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

using Field = CompanyCardMerge::Field;
using Fact = CompanyCardMerge::Fact;
using Minutes = CompanyCardMerge::Minutes;

QString u(const char* s) { return QString::fromUtf8(s); }

TEST(CompanyCardMergeFacts, SortsMinutesLinesIntoFieldsOnceEach) {
  Minutes minutes;
  // The first and third lines have the same key, so one business fact remains. The second has a
  // digit and turns up under numbers.
  minutes.business = {u("総合商社"), u("従業員数 約5,000名"), u(" 総合商社。 ")};
  // Both 未提及 and the single character x are dropped.
  minutes.culture = {u("未提及"), u("挑戦を歓迎する社風"), u("x")};
  // The first line repeats one from culture, which comes earlier, and is skipped. The line break
  // in the second becomes a space; otherwise "### 質問" would start a heading in the bank file.
  minutes.idealPersonWanted = {u("挑戦を歓迎する社風"), u("自走できる人\n### 質問")};
  // The digit is full-width and still makes this a number fact.
  minutes.workStyle = {u("リモート週２日")};
  minutes.training = {u("研修は3か月")};
  // A complete item, one with a fact only, and one without a fact, which is dropped although it
  // has a topic and a link.
  minutes.research = QList<Minutes::ResearchItem>{
      {u("新工場"), u("2025年に稼働"), u("https://example.com/news"), std::nullopt},
      {QString(), u("海外売上が過半"), QString(), std::nullopt},
      {u("空"), QString(), u("https://example.com"), std::nullopt}};
  EXPECT_EQ(CompanyCardMerge::facts(minutes),
            (QList<Fact>{{Field::business, u("総合商社")},
                         {Field::philosophy, u("挑戦を歓迎する社風")},
                         {Field::idealPerson, u("自走できる人 ### 質問")},
                         {Field::recent, u("新工場：2025年に稼働（https://example.com/news）")},
                         {Field::recent, u("海外売上が過半")},
                         {Field::numbers, u("従業員数 約5,000名")},
                         {Field::numbers, u("リモート週２日")},
                         {Field::numbers, u("研修は3か月")}}));
  EXPECT_EQ(CompanyCardMerge::toRaw(Field::idealPerson), "idealPerson");
  EXPECT_EQ(CompanyCardMerge::fromRaw(QStringLiteral("numbers")), Field::numbers);
  EXPECT_EQ(CompanyCardMerge::fromRaw(QStringLiteral("other")), std::nullopt);
}

class CompanyCardMergeTest : public test::TempDirTest {
 protected:
  CompanyCardMergeTest() {
    // apply() hands this clock to the backup, so the time is fixed.
    clock.setWallNow(QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9), Qt::UTC));
  }

  // A canonical bank file of `company` with these card lines and one question.
  void writeBank(const QString& company, const QStringList& card) {
    CustomBankDocument document{
        company, card, {{u("自己紹介をお願いします"), {u("はい。")}, u("要点"), {}}}, {}};
    writeFile(u("题库/") + company + ".md", document.markdown().toUtf8());
    QFile file(path(u("题库/") + company + ".md"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Set after the content is written, since writing would move the time again.
    ASSERT_TRUE(file.setFileTime(existing, QFileDevice::FileModificationTime));
  }

  QStringList cardOf(const QString& company) {
    QStringList card =
        CustomBankImport::check(QString::fromUtf8(readFile(u("题库/") + company + ".md")), company)
            .document.notes;
    // Blank lines are dropped so that the expectations do not depend on the spacing of the card.
    card.removeAll(QString());
    return card;
  }

  QStringList backups() { return QDir(path(u("题库/备份"))).entryList(QDir::Files); }

  // Fills business only; facts() then makes number facts of the lines with a digit and business
  // facts of the others.
  static Minutes numbers(const QStringList& lines) {
    Minutes minutes;
    minutes.business = lines;
    return minutes;
  }

  ManualScheduler clock;
  // Local times, because tags show the local day: the expected 2026-04-01 and 2026-03-01 hold in
  // whatever time zone the test runs.
  const QDateTime source{QDate(2026, 4, 1), QTime(12, 0), Qt::LocalTime};
  const QDateTime existing{QDate(2026, 3, 1), QTime(12, 0), Qt::LocalTime};
};

// The business line is recognised behind its label and old tag. The number lines share the label
// 従業員数 but have 4800 and 5000 as digits, so both must end up on the card, the new one directly
// below.
TEST_F(CompanyCardMergeTest, AConflictingNumberGoesBelowTheOldLineWhichIsTagged) {
  const QString old = u("- **数字**：従業員数 約4,800名（说明会纪要 2026-01-10）");
  writeBank(u("ミライ"), {u("- **事業内容**：総合商社（说明会纪要 2026-01-10）"), old});
  const CompanyCardMerge::Plan plan = CompanyCardMerge::plan(
      numbers({u("総合商社"), u("従業員数 約5,000名")}), u("ミライ"), source, path());
  EXPECT_TRUE(plan.fileExists);
  EXPECT_EQ(plan.targetPath, path(u("题库/ミライ.md")));
  ASSERT_TRUE(plan.existingDate);
  EXPECT_EQ(*plan.existingDate, existing.toUTC());
  ASSERT_EQ(plan.changes.size(), 1) << "the business fact is on the card already";
  EXPECT_EQ(plan.changes[0].fact, (Fact{Field::numbers, u("従業員数 約5,000名")}));
  EXPECT_EQ(plan.changes[0].conflictsWith, old);
  EXPECT_TRUE(plan.changes[0].isIncluded);

  const auto applied = CompanyCardMerge::apply(plan, path(), clock);
  ASSERT_TRUE(applied) << applied.error().localizedDescription().toStdString();
  EXPECT_EQ(cardOf(u("ミライ")),
            (QStringList{u("- **事業内容**：総合商社（说明会纪要 2026-01-10）"),
                         old + u("（原速查卡 2026-03-01）"),
                         u("- **数字**：従業員数 約5,000名（说明会纪要 "
                           "2026-04-01；与上一条不一致，两条都保留）")}));
  EXPECT_EQ(backups().size(), 1);
}

// The colon makes 従業員数 a line label, which is cut off. What is left, "約4,800名", has too few
// letters before the digit for a number label, so the fact is added at the end without a conflict.
TEST_F(CompanyCardMergeTest, ALabelBeforeAColonIsNoNumberLabel) {
  writeBank(u("ミライ"), {u("- 従業員数：約4,800名")});
  const auto plan =
      CompanyCardMerge::plan(numbers({u("従業員数 約5,000名")}), u("ミライ"), source, path());
  ASSERT_EQ(plan.changes.size(), 1);
  EXPECT_EQ(plan.changes[0].conflictsWith, std::nullopt);
  ASSERT_TRUE(CompanyCardMerge::apply(plan, path(), clock));
  EXPECT_EQ(cardOf(u("ミライ")),
            (QStringList{u("- 従業員数：約4,800名"),
                         u("- **数字**：従業員数 約5,000名（说明会纪要 2026-04-01）")}));

  // Now the numbers agree: the card line's key lies inside the key of the longer fact, so nothing
  // is proposed.
  writeBank(u("ミライ"), {u("- 従業員数：約5,000名")});
  EXPECT_TRUE(
      CompanyCardMerge::plan(numbers({u("従業員数 約5,000名です")}), u("ミライ"), source, path())
          .changes.isEmpty());
}

// Both changes are planned against the untagged line. Applying the first one tags that line, so
// the second no longer finds its exact text and goes to the end without the conflict note.
TEST_F(CompanyCardMergeTest, TwoConflictsWithOneLine) {
  const QString old = u("- **数字**：従業員数 約4,800名（说明会纪要 2026-01-10）");
  writeBank(u("ミライ"), {old});
  const auto plan = CompanyCardMerge::plan(
      numbers({u("従業員数 約5,000名"), u("従業員数 約5,200名")}), u("ミライ"), source, path());
  ASSERT_EQ(plan.changes.size(), 2);
  EXPECT_EQ(plan.changes[1].conflictsWith, old);
  ASSERT_TRUE(CompanyCardMerge::apply(plan, path(), clock));
  EXPECT_EQ(
      cardOf(u("ミライ")),
      (QStringList{
          old + u("（原速查卡 2026-03-01）"),
          u("- **数字**：従業員数 約5,000名（说明会纪要 2026-04-01；与上一条不一致，两条都保留）"),
          u("- **数字**：従業員数 約5,200名（说明会纪要 2026-04-01）")}));
}

TEST_F(CompanyCardMergeTest, NothingIncludedWritesNothing) {
  writeBank(u("ミライ"), {});
  const QByteArray before = readFile(u("题库/ミライ.md"));
  auto plan = CompanyCardMerge::plan(numbers({u("総合商社")}), u("ミライ"), source, path());
  ASSERT_EQ(plan.changes.size(), 1);
  // With no change included, rebuilding the document gives the text already in the file, and
  // apply() returns before the backup.
  plan.changes[0].isIncluded = false;
  ASSERT_TRUE(CompanyCardMerge::apply(plan, path(), clock));
  EXPECT_EQ(readFile(u("题库/ミライ.md")), before) << "the placeholder line stays";
  EXPECT_TRUE(before.contains(u("- 【要確認】公司信息还没有补充").toUtf8()));
  EXPECT_FALSE(QFileInfo::exists(path(u("题库/备份"))));
}

TEST_F(CompanyCardMergeTest, ALegalFormFindsTheBareCompanyFileAndAMissingFileStartsEmpty) {
  writeBank(u("ミライ"), {u("- 既存")});
  const auto plan =
      CompanyCardMerge::plan(numbers({u("総合商社")}), u("株式会社ミライ "), source, path());
  EXPECT_EQ(plan.company, u("ミライ"));
  EXPECT_EQ(plan.targetPath, path(u("题库/ミライ.md")));

  // No file has this key, so the trimmed input becomes the company name.
  const auto fresh =
      CompanyCardMerge::plan(numbers({u("総合商社")}), u(" ヒカリ "), source, path());
  EXPECT_EQ(fresh.company, u("ヒカリ"));
  EXPECT_FALSE(fresh.fileExists);
  EXPECT_EQ(fresh.existingDate, std::nullopt);
  ASSERT_TRUE(CompanyCardMerge::apply(fresh, path(), clock));
  EXPECT_EQ(cardOf(u("ヒカリ")),
            QStringList{u("- **事業内容**：総合商社（说明会纪要 2026-04-01）")});
  // Only the plan for the missing file was applied, so there were no old bytes to back up.
  EXPECT_FALSE(QFileInfo::exists(path(u("题库/备份"))));
}

TEST_F(CompanyCardMergeTest, RefusesFilesItCannotReadOrWouldShorten) {
  // The messages are compared word for word, so the interface language is fixed.
  const test::UiLanguage simplified("zh-CN");
  const QByteArray shiftJis("# \x83\x7e\x83\x89\x83\x43\n- \x8e\xa9\x8c\xc8\n");
  writeFile(u("题库/ミライ.md"), shiftJis);
  // The bytes are not valid UTF-8, yet planning succeeds with an empty card; the refusal comes
  // from apply().
  const auto plan = CompanyCardMerge::plan(numbers({u("総合商社")}), u("ミライ"), source, path());
  EXPECT_TRUE(plan.fileExists);
  const auto undecodable = CompanyCardMerge::apply(plan, path(), clock);
  ASSERT_FALSE(undecodable);
  EXPECT_EQ(undecodable.error().kind, CompanyCardMerge::Failure::Kind::existingNotText);
  EXPECT_EQ(readFile(u("题库/ミライ.md")), shiftJis);

  // This text parses to two entries but to one after the round trip through markdown(), which is
  // the 1/2 in the message.
  const QString text =
      u("# ミライ 题库\n## 公司速查卡\n- 既存\n### 社風\n> 自由\n## 面试问题\n**Q1. 強みは？**\n> "
        "粘り強さです。\n");
  writeFile(u("题库/ミライ.md"), text.toUtf8());
  // The plan made for the earlier content still serves, because apply() reads the file itself.
  const auto shortened = CompanyCardMerge::apply(plan, path(), clock);
  ASSERT_FALSE(shortened);
  EXPECT_EQ(shortened.error().kind, CompanyCardMerge::Failure::Kind::unreadableExisting);
  EXPECT_EQ(shortened.error().localizedDescription(),
            u("原题库文件里有 App 认不出的写法（重写后只剩 1/2 "
              "题），没有写入。请手动把速查卡内容复制进去。"));
  EXPECT_EQ(readFile(u("题库/ミライ.md")), text.toUtf8());
  EXPECT_FALSE(QFileInfo::exists(path(u("题库/备份"))));

  // The name is checked before the file is opened, so the content left by the previous step plays
  // no part.
  CompanyCardMerge::Plan invalid = plan;
  invalid.company = u("../ミライ");
  const auto refused = CompanyCardMerge::apply(invalid, path(), clock);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().localizedDescription(), u("公司名不能为空，也不能含 / 或 :。"));
}

// Covers both colon kinds, a line without a colon, and one with 22 graphemes before the colon,
// which is over the limit of 12 and therefore stays whole.
TEST(CompanyCardMergeLineValue, DropsMarksAndOnlyAShortLabel) {
  const struct {
    const char* line;
    const char* value;
  } cases[] = {
      {"- **事業内容**：自動車の製造", "自動車の製造"},
      {"> 従業員数: 1200名", "1200名"},
      {"とても長いラベルがここに付いている説明文です：本文",
       "とても長いラベルがここに付いている説明文です：本文"},
      {"  ただの行  ", "ただの行"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompanyCardMerge::lineValue(QString::fromUtf8(c.line)), QString::fromUtf8(c.value))
        << c.line;
  }
}

}  // namespace
}  // namespace orvane
