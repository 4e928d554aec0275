/*
 * Checks caption board texts under five interface languages. Each case pairs a text function with
 * its expected wordings, and the test calls that function once per language tag.
 */
#include "model/text/ui_text_board.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/qt_printing.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

struct BoardTextCase {
  const char* name;
  // Holds the function rather than its result, because the wording depends on the language set
  // when it is called.
  std::function<QString()> text;
  const char* english;
  const char* korean;
  const char* japanese;
  const char* simplified;
  // The board texts have no Traditional version of their own; this is what pick must return for
  // zh-TW, such as 翻譯 from 翻译.
  const char* traditional;
};

QString in(const char* tag, const std::function<QString()>& text) {
  // Must stay a named object: an unnamed temporary would be destroyed before text() runs.
  const test::UiLanguage language(tag);
  return text();
}

class BoardTextTest : public ::testing::TestWithParam<BoardTextCase> {};

TEST_P(BoardTextTest, IsWordedInEveryInterfaceLanguage) {
  const BoardTextCase& c = GetParam();
  EXPECT_EQ(in("en-US", c.text), QString::fromUtf8(c.english));
  EXPECT_EQ(in("ko-KR", c.text), QString::fromUtf8(c.korean));
  EXPECT_EQ(in("ja-JP", c.text), QString::fromUtf8(c.japanese));
  EXPECT_EQ(in("zh-CN", c.text), QString::fromUtf8(c.simplified));
  EXPECT_EQ(in("zh-TW", c.text), QString::fromUtf8(c.traditional));
}

// The last argument turns the case name into the test's suffix, so names must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, BoardTextTest,
    ::testing::Values(BoardTextCase{"SourceTitle", UIText::captionSourceTitle, "Original", "원문",
                                    "Original", "原文", "原文"},
                      BoardTextCase{"TranslationTitle", UIText::captionTranslationTitle,
                                    "Translation", "번역", "Translation", "翻译", "翻譯"},
                      BoardTextCase{"Copied", UIText::copiedConfirmation, "Copied", "복사됨",
                                    "コピーしました", "已复制", "已複製"},
                      BoardTextCase{"Copy", UIText::copyAction, "Copy", "복사", "コピー", "复制",
                                    "複製"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace orvane
