/*
 * Checks the path from C++ source to proposed table rows in two halves. The first feeds short
 * source snippets to the literal scanner and compares texts, then line numbers. The second gives
 * hand-made literals to the Simplified filter and the row proposer, using real OpenCC converters
 * shared by the whole suite. Those tests fail at set-up when the OpenCC data cannot be opened.
 */
#include "han_literals.h"

#include <gtest/gtest.h>

#include "simplified_pieces.h"

namespace orvane::zh_hant_tool {
namespace {

// Keeps only the texts, in source order; file and line are checked by the separate line test.
QStringList texts(const char* source) {
  QStringList out;
  for (const SourceLiteral& literal : hanLiterals(QByteArray(source), QStringLiteral("x.cpp"))) {
    out.append(literal.text);
  }
  return out;
}

// One snippet and the texts it must yield. The name becomes part of the test's name, so it has to
// be unique and made of letters, digits or underscores.
struct LexCase {
  const char* name;
  const char* source;
  QStringList expected;
};

class HanLiteralsTest : public ::testing::TestWithParam<LexCase> {};

TEST_P(HanLiteralsTest, FindsTheChineseLiterals) {
  EXPECT_EQ(texts(GetParam().source), GetParam().expected) << GetParam().source;
}

// The snippets are mostly raw strings, so their backslashes reach the lexer as escapes to
// interpret. Where a snippet itself holds )" it needs a delimiter of its own or ordinary escaping.
INSTANTIATE_TEST_SUITE_P(
    Lexing, HanLiteralsTest,
    ::testing::Values(
        LexCase{"plain", R"(f("开始", "start");)", {"开始"}},
        LexCase{"noHan", R"(f("start", "スタート");)", {}},
        LexCase{"escapes", R"(f("第一行\n\t第二行\\");)", {"第一行\n\t第二行\\"}},
        LexCase{"quoteEscape", R"(f("说\"你好\"");)", {"说\"你好\""}},
        LexCase{"hexBytes", R"(f("\xe4\xb8\xad文");)", {"中文"}},
        LexCase{"universal", R"(f("\u4e2d\U00006587");)", {"中文"}},
        LexCase{"wideHex", R"(f(u"\x4e2d文");)", {"中文"}},
        LexCase{"prefixesAndSuffix",
                R"(f(u8"一", L"二", U"三", u"四"_s, QStringLiteral("五"));)",
                {"一", "二", "三", "四", "五"}},
        LexCase{"raw", "f(R\"x(原文 \"引号\" )\" 还在)x\");", {"原文 \"引号\" )\" 还在"}},
        LexCase{"rawNoEscapes", R"--(f(R"(反斜杠\n)");)--", {"反斜杠\\n"}},
        LexCase{"adjacentJoined", "f(\"第一段\"  // 注释\n  \"第二段\");", {"第一段第二段"}},
        LexCase{"adjacentAcrossBlockComment", R"(f("甲" /* "乙" */ "丙");)", {"甲丙"}},
        LexCase{"separatedNotJoined", R"(f("甲", "乙");)", {"甲", "乙"}},
        LexCase{"comments", "// \"中文\"\n/* \"中文\" */ f(\"x\");", {}},
        LexCase{"characterLiterals", R"(f('"', u'"', "中");)", {"中"}},
        LexCase{"digitSeparators", R"(f(1'000'000, "中", 0x1p-3, '"');)", {"中"}},
        LexCase{
            "variantsSkipJapaneseAndOthers",
            R"(pick({.en = "A", .ko = "한", .ja = "日本語の" + name + "画面", .zh = "中文" + name + "页"});)",
            {"中文", "页"}},
        LexCase{"variantsNestedCalls",
                R"(pick({.ja = f("検出", g("一", "二")), .zh = h("检测", "三")});)",
                {"检测", "三"}},
        LexCase{"variantsAtEnd", R"(pick({.zh = "中", .ja = "日本"}); f("后");)", {"中", "后"}},
        LexCase{"memberComparisonNotSkipped", R"(if (v.ja == "日") f("中");)", {"日", "中"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(HanLiteralsLinesTest, ReportsTheLineOfTheFirstPart) {
  const auto found =
      hanLiterals(QByteArray("a();\n\nf(\"第一\"\n  \"第二\");\ng(R\"(多\n行)\" \"后\");"),
                  QStringLiteral("dir/x.cpp"));
  // Asserted rather than expected, because the lines below index into the result.
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0], (SourceLiteral{QStringLiteral("第一第二"), QStringLiteral("dir/x.cpp"), 3}));
  EXPECT_EQ(found[1], (SourceLiteral{QStringLiteral("多\n行后"), QStringLiteral("dir/x.cpp"), 5}));
}

class SimplifiedPiecesTest : public ::testing::Test {
 protected:
  // Loading OpenCC's dictionaries takes a while: once for the suite.
  static void SetUpTestSuite() {
    auto s2t = OpenccConverter::open("s2t.json");
    auto t2s = OpenccConverter::open("t2s.json");
    auto s2twp = OpenccConverter::open("s2twp.json");
    // All or nothing: if one converter fails to open, both pointers stay null and SetUp() reports
    // it.
    if (s2t && t2s && s2twp) {
      filter_ = new SimplifiedPieceFilter(*s2t, *t2s);
      s2twp_ = new OpenccConverter(*s2twp);
    }
  }
  static void TearDownTestSuite() {
    delete filter_;
    delete s2twp_;
    filter_ = nullptr;
    s2twp_ = nullptr;
  }
  // A fatal failure here keeps the test body from running and dereferencing a null pointer.
  void SetUp() override { ASSERT_TRUE(filter_ && s2twp_) << "OpenCC data missing"; }

  static SourceLiteral at(const char* text, int line) {
    return {QString::fromUtf8(text), QStringLiteral("x.cpp"), line};
  }
  static inline SimplifiedPieceFilter* filter_ = nullptr;
  static inline OpenccConverter* s2twp_ = nullptr;
};

TEST_F(SimplifiedPiecesTest, TraditionalOrJapaneseOnlyCharactersAreNotPieces) {
  EXPECT_TRUE(filter_->isSimplified(QStringLiteral("日语")));
  EXPECT_TRUE(filter_->isSimplified(QStringLiteral("面接中")));  // nothing to tell them apart
  // Kana alone do not rule a text out: 7 kana against 17 Han characters gives 14 < 17, and
  // characters such as 词 then show the Simplified shape.
  EXPECT_TRUE(filter_->isSimplified(
      QStringLiteral("，在词后用半角括号标平假名读音，例如 携わる(たずさわる)；")));
  EXPECT_FALSE(filter_->isSimplified(QStringLiteral("日本語")));
  EXPECT_FALSE(filter_->isSimplified(QStringLiteral("要確認")));
  EXPECT_FALSE(filter_->isSimplified(QStringLiteral("說明會")));
  EXPECT_FALSE(filter_->isSimplified(QStringLiteral("結論から申し上げますと")));
  EXPECT_FALSE(filter_->isSimplified(QStringLiteral("音声が少し途切れてしまいまして")));
  // Rejected by the kana count, 2 * 2 >= 3, before the shapes of the characters matter.
  EXPECT_FALSE(filter_->isSimplified(QStringLiteral("具体的には")));
  // 标签 has the Simplified shape, which outweighs the Traditional shape of 質.
  EXPECT_TRUE(filter_->isSimplified(QStringLiteral("逆質問 / 速查 标签")));
  EXPECT_FALSE(filter_->isSimplified(QStringLiteral("Orvane")));
}

TEST_F(SimplifiedPiecesTest, PiecesAreDistinctInSourceOrder) {
  const auto pieces =
      filter_->pieces({at("打开", 1), at("日本語", 2), at("保存", 3), at("打开", 4)});
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0], at("打开", 1));
  EXPECT_EQ(pieces[1], at("保存", 3));
}

TEST_F(SimplifiedPiecesTest, ProposesOnlyMissingRowsThatChange) {
  // 打开 is already a key and 通用 reads the same after conversion, so neither may produce a row.
  const ZhHantTable table = parseZhHantTable("打开\t開啟\treviewed\n");
  const auto rows = proposedRows({at("打开", 1), at("音频", 2), at("通用", 3), at(" 个采样，", 4)},
                                 table, *s2twp_);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].simplified, QStringLiteral("音频"));
  // The wanted text comes from the converter itself, so the test does not depend on the wording in
  // the installed dictionaries.
  EXPECT_EQ(rows[0].traditional, s2twp_->convert(QStringLiteral("音频")));
  EXPECT_FALSE(rows[0].reviewed);
  EXPECT_EQ(rows[1].simplified, QStringLiteral(" 个采样，"));
  EXPECT_EQ(rows[1].traditional, s2twp_->convert(QStringLiteral(" 个采样，")));
  // A fixed expectation beside the computed one: the leading space survives and 个 really was
  // converted.
  EXPECT_TRUE(rows[1].traditional.startsWith(QStringLiteral(" 個")));
}

}  // namespace
}  // namespace orvane::zh_hant_tool
