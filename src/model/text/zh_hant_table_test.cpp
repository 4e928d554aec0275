#include "model/text/zh_hant_table.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

ZhHantRow row(const char* simplified, const char* traditional, bool reviewed = false) {
  return {QString::fromUtf8(simplified), QString::fromUtf8(traditional), reviewed};
}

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
  ASSERT_EQ(table.rows.size(), 1u);
  EXPECT_EQ(table.rows[0], row("好", "好!"));
  ASSERT_EQ(table.errors.size(), 6);
  const QStringList lines = {"line 1:", "line 2:", "line 3:", "line 4:", "line 5:", "line 7:"};
  for (qsizetype i = 0; i < lines.size(); ++i) {
    EXPECT_TRUE(table.errors[i].startsWith(lines[i])) << qPrintable(table.errors[i]);
  }
}

TEST(ZhHantTableTest, FormattedRowsReadBackUnchanged) {
  const std::vector<ZhHantRow> rows = {row(" 前后空格 ", " 前後空格 "),
                                       row("a\tb\nc\\d", "A\tB\nC\\D", true)};
  QByteArray file;
  for (const ZhHantRow& r : rows) file += formatZhHantRow(r) + '\n';
  const ZhHantTable table = parseZhHantTable(file);
  EXPECT_TRUE(table.errors.isEmpty());
  EXPECT_EQ(table.rows, rows);
}

TEST(ZhHantTableTest, BuiltInTableIsClean) {
  const ZhHantTable& table = builtInZhHantTable();
  EXPECT_TRUE(table.errors.isEmpty()) << qPrintable(table.errors.join(u'\n'));
  EXPECT_GE(table.rows.size(), 18u);
}

}  // namespace
}  // namespace orvane
