/*
 * Checks the fixed wording of four session texts by calling each text function under five
 * interface languages and comparing the result with literals stored in a table.
 */
#include "model/text/ui_text_session.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/qt_printing.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

struct SessionTextCase {
  const char* name;
  std::function<QString()> text;
  const char* english;
  const char* korean;
  const char* japanese;
  const char* simplified;
  const char* traditional;
};

// The guard object must outlive the call, because the text is chosen while text() runs. Passing a
// ready-made QString would fix the language before the tag could matter.
QString in(const char* tag, const std::function<QString()>& text) {
  const test::UiLanguage language(tag);
  return text();
}

class SessionTextTest : public ::testing::TestWithParam<SessionTextCase> {};

TEST_P(SessionTextTest, IsWordedInEveryInterfaceLanguage) {
  const SessionTextCase& c = GetParam();
  EXPECT_EQ(in("en-US", c.text), QString::fromUtf8(c.english));
  EXPECT_EQ(in("ko-KR", c.text), QString::fromUtf8(c.korean));
  EXPECT_EQ(in("ja-JP", c.text), QString::fromUtf8(c.japanese));
  EXPECT_EQ(in("zh-CN", c.text), QString::fromUtf8(c.simplified));
  EXPECT_EQ(in("zh-TW", c.text), QString::fromUtf8(c.traditional));
}

// Rows fill the struct by position, so Simplified comes before Traditional. The lambda's name
// becomes the test suffix, as in "Ready", and must be unique and made of letters or digits.
INSTANTIATE_TEST_SUITE_P(
    Texts, SessionTextTest,
    ::testing::Values(
        SessionTextCase{"Ready", UIText::ready, "Ready", "준비됨", "準備完了", "就绪", "就緒"},
        SessionTextCase{"Stopped", UIText::stopped, "Stopped", "중지됨", "停止中", "已停止",
                        "已停止"},
        SessionTextCase{"Paused", UIText::paused, "Paused", "일시정지됨", "一時停止中", "已暂停",
                        "已暫停"},
        SessionTextCase{"TranscriptSaved", UIText::transcriptSaved, "Transcript saved",
                        "기록이 저장되었습니다", "Transcript saved", "转写已保存", "轉錄已儲存"}),
    [](const ::testing::TestParamInfo<SessionTextCase>& param) { return param.param.name; });

}  // namespace
}  // namespace orvane
