/*
 * Checks the application texts under several interface languages by calling the same text function
 * again with another language set. One test looks at how the languages relate to each other, the
 * other pins exact Chinese wordings. Both go through one helper that sets the language for a
 * single call.
 */
#include "model/text/ui_text_app.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "model/text/traditional_chinese.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

// The language object must be a named local: it has to live until text() has returned, and an
// unnamed temporary would be gone before the call.
QString in(const char* tag, const std::function<QString()>& text) {
  const test::UiLanguage language(tag);
  return text();
}

TEST(UiTextAppTest, EveryTextHasItsLanguagesAndTraditionalIsConverted) {
  const std::vector<std::function<QString()>> texts = {
      UIText::settingsMenuItem,
      UIText::toggleNotchPanelMenuItem,
      UIText::captureMenuTitle,
      UIText::startCaptureMenuItem,
      UIText::stopCaptureMenuItem,
      UIText::cancelCaptureMenuItem,
      UIText::pauseCaptureMenuItem,
      UIText::resumeCaptureMenuItem,
      UIText::captionsMenuTitle,
      UIText::openSettingsMenuItem,
      UIText::interviewPrompterMenuTitle,
      UIText::openInterviewPageMenuItem,
      [] { return UIText::toggleAnswersMenuItem(QStringLiteral("X")); },
      UIText::answerDisplayFormPickerTitle,
      UIText::quitMenuItem,
      UIText::trayIdleTitle,
      UIText::briefingNeedsCompanyMessage};
  for (const auto& text : texts) {
    const QString english = in("en-US", text);
    EXPECT_FALSE(english.isEmpty());
    // French has no wording of its own, so it stands for the fallback to English.
    EXPECT_EQ(in("fr-FR", text), english);
    EXPECT_NE(in("ko-KR", text), english) << english.toStdString();
    // Traditional Chinese is compared with the converted Simplified text, so no second list of
    // wordings is needed.
    EXPECT_EQ(in("zh-TW", text), convertToTraditionalChinese(in("zh-CN", text)));
  }
}

TEST(UiTextAppTest, TheChineseTextsKeepTheirWording) {
  struct Case {
    std::function<QString()> text;
    const char* zh;
  };
  const Case cases[] = {
      {UIText::settingsMenuItem, "设置…"},
      {UIText::toggleNotchPanelMenuItem, "展开 / 收起刘海面板"},
      {UIText::interviewPrompterMenuTitle, "面接提词"},
      {UIText::openInterviewPageMenuItem, "打开面试页"},
      {[] { return UIText::toggleAnswersMenuItem(QStringLiteral("顶部刘海")); },
       "显示 / 收起提词（顶部刘海）"},
      {UIText::answerDisplayFormPickerTitle, "显示形式"},
      {UIText::briefingNeedsCompanyMessage, "说明会需要先填公司名：请在「准备」页填写后再开始。"},
  };
  for (const Case& c : cases) EXPECT_EQ(in("zh-CN", c.text), QString::fromUtf8(c.zh));
}

}  // namespace
}  // namespace orvane
