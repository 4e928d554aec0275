/*
 * These tests feed small tables written as literals to parseZhHantTable and compare the rows and
 * error texts, then check reviewed-word splitting and the table built into the library. Rows that
 * should survive are compared whole, while errors are matched by line prefix or by a contained
 * word, so the rest of a message can be reworded freely. The last test also runs the converter and
 * reparses the built-in rows with one bad row added.
 */
#include "model/text/zh_hant_table.h"

#include <gtest/gtest.h>

#include "model/text/traditional_chinese.h"

namespace orvane {
namespace {

ZhHantRow row(const char* simplified, const char* traditional, bool reviewed = false) {
  return {QString::fromUtf8(simplified), QString::fromUtf8(traditional), reviewed};
}

// The doubled backslashes in the literals reach the parser as single ones. In the fifth line an
// escaped backslash stands right before a real tab, which must still separate the fields.
TEST(ZhHantTableTest, ReadsRowsInOrderWithEscapesAndSpacesKept) {
  const ZhHantTable table = parseZhHantTable(
      "打开\t開啟\n"
      "\n"
      " 个采样，\t 個採樣，\n"
      "第一行\\n第二行\t第一行\\n第二行!\n"
      "制表\\t符\\\\\t製表\\t符\\\\\treviewed\n"
      "## 公司速查卡\t## 公司速查卡!");  // no comment lines; no final line break needed
  EXPECT_TRUE(table.errors.isEmpty()) << qPrintable(table.errors.join(u'\n'));
  const std::vector<ZhHantRow> expected = {
      row("打开", "開啟"),
      row(" 个采样，", " 個採樣，"),
      row("第一行\n第二行", "第一行\n第二行!"),
      row("制表\t符\\", "製表\t符\\", true),
      row("## 公司速查卡", "## 公司速查卡!"),
  };
  EXPECT_EQ(table.rows, expected);
}

TEST(ZhHantTableTest, RejectsBadLinesAndKeepsTheRest) {
  const ZhHantTable table = parseZhHantTable(
      "只有一列\n"         // 1
      "甲\t乙\tchecked\n"  // 2
      "坏\\x转义\t壞\n"    // 3
      "\t空\n"             // 4
      "回车\t回車\r\n"     // 5
      "好\t好!\n"          // 6
      "\xff\t?\n");        // 7
  // The assertion stops the test here on a wrong count, as the next line indexes the row.
  ASSERT_EQ(table.rows.size(), 1u);
  EXPECT_EQ(table.rows[0], row("好", "好!"));
  ASSERT_EQ(table.errors.size(), 6);
  const QStringList lines = {"line 1:", "line 2:", "line 3:", "line 4:", "line 5:", "line 7:"};
  for (qsizetype i = 0; i < lines.size(); ++i) {
    EXPECT_TRUE(table.errors[i].startsWith(lines[i])) << qPrintable(table.errors[i]);
  }
}

// Covers outer spaces, each of the three escaped characters and the reviewed mark, so a change to
// either the writer or the reader alone shows up here.
TEST(ZhHantTableTest, FormattedRowsReadBackUnchanged) {
  const std::vector<ZhHantRow> rows = {row(" 前后空格 ", " 前後空格 "),
                                       row("a\tb\nc\\d", "A\tB\nC\\D", true)};
  QByteArray file;
  for (const ZhHantRow& r : rows) file += formatZhHantRow(r) + '\n';
  const ZhHantTable table = parseZhHantTable(file);
  EXPECT_TRUE(table.errors.isEmpty());
  EXPECT_EQ(table.rows, rows);
}

TEST(ZhHantTableTest, SplitsATextAtTheLongestReviewedWord) {
  // 开始 is not reviewed, so it has to come back as plain text although it is in the list. 退出 stands
  // before 退出登录 to show that length decides and not row order.
  const ZhHantReviewedWords words({row("退出", "結束", true), row("退出登录", "登出", true),
                                   row("转写", "轉錄", true), row("开始", "開始")});
  const auto pieces = words.split(QString::fromUtf8("开始转写，再退出登录后退出"));
  // Piece defines no equality operator, so the pieces are copied into pairs that can be compared
  // as a list.
  std::vector<std::pair<QString, std::optional<QString>>> got;
  for (const auto& piece : pieces) got.emplace_back(piece.simplified, piece.reviewed);
  const std::vector<std::pair<QString, std::optional<QString>>> expected = {
      {QString::fromUtf8("开始"), std::nullopt},
      {QString::fromUtf8("转写"), QString::fromUtf8("轉錄")},
      {QString::fromUtf8("，再"), std::nullopt},
      {QString::fromUtf8("退出登录"), QString::fromUtf8("登出")},
      {QString::fromUtf8("后"), std::nullopt},
      {QString::fromUtf8("退出"), QString::fromUtf8("結束")},
  };
  EXPECT_EQ(got, expected);
  EXPECT_TRUE(words.split({}).empty());

  // A reviewed row cut into the other reviewed words it holds.
  const QString signOut = QString::fromUtf8("退出登录");
  // With the whole key skipped, the shorter 退出 matches at the start and 登录 is left over as plain
  // text.
  const auto inner = words.split(signOut, signOut);
  ASSERT_EQ(inner.size(), 2u);
  EXPECT_EQ(inner[0].simplified, QString::fromUtf8("退出"));
  EXPECT_EQ(inner[0].reviewed, QString::fromUtf8("結束"));
  EXPECT_EQ(inner[1].simplified, QString::fromUtf8("登录"));
  EXPECT_FALSE(inner[1].reviewed);
}

TEST(ZhHantTableTest, RefusesARowThatUndoesAReviewedWord) {
  struct Case {
    const char* rows;
    // Counts from 1, like the parser's own line numbers.
    qsizetype errorLine;    // 0: clean
    const char* word = "";  // the word the error names
  };
  // The cases vary the row order, the number of uses, overlapping keys and the reviewed mark. In
  // the fourth, 转写 occurs twice but 轉錄 once, so one correct use is not enough.
  const Case cases[] = {
      {"转写\t轉錄\treviewed\n开始转写\t開始轉寫\n", 2, "转写 must read 轉錄"},
      {"开始转写\t開始轉寫\n转写\t轉錄\treviewed\n", 1, "转写"},  // the word may come later
      {"转写\t轉錄\treviewed\n开始转写\t開始轉錄\n", 0},
      {"转写\t轉錄\treviewed\n转写完再转写\t轉錄完再轉寫\n", 2, "转写"},  // every use counts
      // The longest word decides, as in the converter: no 結束 is owed inside 退出登录.
      {"退出\t結束\treviewed\n退出登录\t登出\treviewed\n请先退出登录\t請先登出\n", 0},
      {"退出\t結束\treviewed\n再退出\t再退出\n", 2, "退出 must read 結束"},
      // A person may give a word another sense in a reviewed row.
      {"退出\t結束\treviewed\n退出前请保存\t登出前請儲存\treviewed\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    const ZhHantTable table = parseZhHantTable(c.rows);
    // Clean cases end here, because the checks below need an error to look at.
    if (c.errorLine == 0) {
      EXPECT_TRUE(table.errors.isEmpty()) << qPrintable(table.errors.join(u'\n'));
      continue;
    }
    ASSERT_EQ(table.errors.size(), 1);
    EXPECT_TRUE(table.errors[0].startsWith(QStringLiteral("line %1:").arg(c.errorLine)))
        << qPrintable(table.errors[0]);
    EXPECT_TRUE(table.errors[0].contains(QString::fromUtf8(c.word))) << qPrintable(table.errors[0]);
    // Each failing case has two rows, and a contradiction is reported without dropping its row.
    EXPECT_EQ(table.rows.size(), 2u);  // the row is still there to convert with
  }
}

TEST(ZhHantTableTest, BuiltInTableIsClean) {
  const ZhHantTable& table = builtInZhHantTable();
  EXPECT_TRUE(table.errors.isEmpty()) << qPrintable(table.errors.join(u'\n'));
  // An empty table would have no errors either, so the row count shows that data was really read.
  EXPECT_GE(table.rows.size(), 18u);
}

// The account is 帳號 everywhere: in the settings sidebar as on the account pages. The built-in
// table gives no other word, and refuses a row that would.
TEST(ZhHantTableTest, TheAccountIsOneWordInTheBuiltInTable) {
  const ZhHantTable& builtIn = builtInZhHantTable();
  // Collects the built-in rows in file format, so that the table can be parsed again with one more
  // line.
  QByteArray tsv;
  for (const ZhHantRow& row : builtIn.rows) {
    // Looks at every row, reviewed or not, for the other character.
    EXPECT_FALSE(row.traditional.contains(QString::fromUtf8("賬"))) << qPrintable(row.simplified);
    tsv += formatZhHantRow(row) + '\n';
  }
  EXPECT_EQ(convertToTraditionalChinese(QString::fromUtf8("账户")), QString::fromUtf8("帳號"));
  EXPECT_EQ(convertToTraditionalChinese(QString::fromUtf8("账号")), QString::fromUtf8("帳號"));
  // This row holds 账户 but writes 賬戶, so the reviewed form is missing from its Traditional text.
  tsv += "你的云账户\t你的雲賬戶\n";
  const ZhHantTable extended = parseZhHantTable(tsv);
  // Exactly one error means that the built-in rows still parse without errors and only the added
  // row is refused.
  ASSERT_EQ(extended.errors.size(), 1) << qPrintable(extended.errors.join(u'\n'));
  EXPECT_TRUE(extended.errors[0].contains(QString::fromUtf8("账户")))
      << qPrintable(extended.errors[0]);
}

}  // namespace
}  // namespace orvane
