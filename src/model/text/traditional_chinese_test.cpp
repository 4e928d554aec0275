#include "model/text/traditional_chinese.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Rows chosen so that each rule of the conversion shows on its own.
class TraditionalChineseConverterTest : public ::testing::Test {
 protected:
  static ZhHantRow row(const char16_t* simplified, const char16_t* traditional) {
    return {QString::fromUtf16(simplified), QString::fromUtf16(traditional), false};
  }

  TraditionalChineseConverter converter_{std::vector<ZhHantRow>{
      row(u"无", u"無"), row(u"问", u"問"), row(u"题", u"題"), row(u"打开", u"開啟"),
      row(u"打开面试页", u"打開面試頁"),
      row(u"打开问题", u"打開問題"),  // a whole text that piece by piece would read otherwise
      row(u"设置", u"設定"), row(u"置顶", u"置頂"), row(u" 个采样", u" 個採樣"),
      row(u"简历 é", u"簡歷 é"),                      // precomposed é
      row(u"甲乙", u"第一"), row(u"甲乙", u"第二"),   // the same key again, later in the table
      row(u"音频", u"音訊"), row(u"音量", u"音量!"),  // equal length, same first character
  }};

  QString convert(const char16_t* text) const {
    return converter_.convert(QString::fromUtf16(text));
  }
};

TEST_F(TraditionalChineseConverterTest, EmptyStaysEmpty) {
  EXPECT_EQ(converter_.convert(QString()), QString());
}

TEST_F(TraditionalChineseConverterTest, LongerKeyWinsAtTheSamePosition) {
  EXPECT_EQ(convert(u"打开"), u"開啟");
  EXPECT_EQ(convert(u"打开面试页"), u"打開面試頁");
  EXPECT_EQ(convert(u"打开面试页打开"), u"打開面試頁開啟");
  EXPECT_EQ(convert(u"请打开面试页。"), u"请打開面試頁。");
}

TEST_F(TraditionalChineseConverterTest, WholeTextKeyBeatsPieceByPiece) {
  EXPECT_EQ(convert(u"打开问题"), u"打開問題");
  // Inside a longer text the same characters are converted piece by piece.
  EXPECT_EQ(convert(u"打开问题。"), u"打開問題。");
  EXPECT_EQ(convert(u"先打开问"), u"先開啟問");
}

TEST_F(TraditionalChineseConverterTest, GreedyWithoutBacktracking) {
  // "设置" matches first, so "置顶" is never seen although it would have matched.
  EXPECT_EQ(convert(u"设置顶部"), u"設定顶部");
  EXPECT_EQ(convert(u"位置顶部"), u"位置頂部");
}

TEST_F(TraditionalChineseConverterTest, TextWithoutKeysIsUnchanged) {
  EXPECT_EQ(convert(u"Hello 123"), u"Hello 123");
  EXPECT_EQ(convert(u"电脑软件"), u"电脑软件");
}

TEST_F(TraditionalChineseConverterTest, SingleCharacterKeysApplyInsideUserText) {
  EXPECT_EQ(convert(u"张无忌问了一个问题"), u"张無忌問了一个問題");
}

TEST_F(TraditionalChineseConverterTest, KeyBeginningWithASpaceNeedsTheSpace) {
  EXPECT_EQ(convert(u"12000 个采样"), u"12000 個採樣");
  EXPECT_EQ(convert(u"12000个采样"), u"12000个采样");
}

TEST_F(TraditionalChineseConverterTest, EqualKeysKeepTableOrderInTextButLastWinsWhole) {
  // The index tries keys of equal length in table order; the whole-text dictionary keeps the
  // value inserted last.
  EXPECT_EQ(convert(u"甲乙丙"), u"第一丙");
  EXPECT_EQ(convert(u"甲乙"), u"第二");
}

TEST_F(TraditionalChineseConverterTest, EqualLengthKeysAreAllTried) {
  EXPECT_EQ(convert(u"音频和音量"), u"音訊和音量!");
}

TEST_F(TraditionalChineseConverterTest, CanonicallyEquivalentTextMatches) {
  EXPECT_EQ(convert(u"简历 e\u0301"), u"簡歷 é");          // whole text
  EXPECT_EQ(convert(u"新简历 e\u0301。"), u"新簡歷 é。");  // inside a text
}

TEST_F(TraditionalChineseConverterTest, UnmatchedTextIsCopiedAsGiven) {
  // Not normalised on the way through: the decomposed é stays decomposed.
  const QString decomposed = QString::fromUtf16(u"e\u0301无");
  EXPECT_EQ(converter_.convert(decomposed), QString::fromUtf16(u"e\u0301無"));
}

TEST_F(TraditionalChineseConverterTest, NeverSplitsACharacter) {
  // A combining mark makes "无\u0301" one character that is not the key "无".
  EXPECT_EQ(convert(u"无\u0301"), u"无\u0301");
  // A key may not end inside a cluster of the text either.
  EXPECT_EQ(convert(u"打开\u0301"), u"打开\u0301");
  EXPECT_EQ(convert(u"👨‍👩‍👧无👍🏽"), u"👨‍👩‍👧無👍🏽");
}

// The table built into the application.
struct BuiltInCase {
  const char16_t* simplified;
  const char16_t* traditional;
};

class BuiltInTableTest : public ::testing::TestWithParam<BuiltInCase> {};

TEST_P(BuiltInTableTest, ConvertsWithTaiwanUsage) {
  EXPECT_EQ(convertToTraditionalChinese(QString::fromUtf16(GetParam().simplified)),
            QString::fromUtf16(GetParam().traditional));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BuiltInTableTest,
    ::testing::Values(
        BuiltInCase{u"", u""}, BuiltInCase{u"无", u"無"}, BuiltInCase{u"给", u"給"},
        BuiltInCase{u"题", u"題"}, BuiltInCase{u"问", u"問"}, BuiltInCase{u"转写", u"轉錄"},
        BuiltInCase{u"实时", u"即時"}, BuiltInCase{u"退出", u"結束"}, BuiltInCase{u"打开", u"開啟"},
        BuiltInCase{u"音频", u"音訊"}, BuiltInCase{u"屏幕", u"螢幕"}, BuiltInCase{u"保存", u"儲存"},
        BuiltInCase{u"窗口", u"視窗"}, BuiltInCase{u"登录", u"登入"}, BuiltInCase{u"刘海", u"瀏海"},
        BuiltInCase{u"设置…", u"設定…"},
        BuiltInCase{u"这一句翻译太久，已跳过。", u"這一句翻譯太久，已跳過。"},
        BuiltInCase{u"打开面试页", u"打開面試頁"},
        BuiltInCase{u"打开面试页打开", u"打開面試頁開啟"},
        BuiltInCase{u"Orvane 2.0", u"Orvane 2.0"}, BuiltInCase{u"张无忌的问题", u"张無忌的問題"}));

}  // namespace
}  // namespace orvane
