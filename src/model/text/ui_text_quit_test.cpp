/*
 * Checks the quitting texts in each interface language, including the fallback to English and the
 * conversion to Traditional Chinese. A small helper sets the language, runs the text function and
 * returns the result. The second test ties the hint and the tooltip to the quit button's title.
 */
#include "model/text/ui_text_quit.h"

#include <gtest/gtest.h>

#include <functional>

#include "model/text/traditional_chinese.h"
#include "support/qt_printing.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

// Takes the function uncalled, since the language is read when the text is built; the guard lives
// until the result has been returned.
QString in(const char* tag, const std::function<QString()>& text) {
  const test::UiLanguage language(tag);
  return text();
}

TEST(UiTextQuitTest, EveryTextInEveryLanguage) {
  const std::vector<std::function<QString()>> texts = {
      UIText::quitConfirmationMessage,
      [] { return UIText::quitConfirmationDetail(true); },
      [] { return UIText::quitConfirmationDetail(false); },
      UIText::endAndQuitButtonTitle,
      UIText::keepGoingButtonTitle,
      UIText::quitOrvaneTitle,
      UIText::quitOrvaneToolTip,
      UIText::stillInMenuBarHintText};
  for (const auto& text : texts) {
    const QString english = in("en-US", text);
    // The texts have no French wording, so a French interface must show the English one.
    EXPECT_EQ(in("fr-FR", text), english);
    EXPECT_NE(in("ko-KR", text), english);
    EXPECT_NE(in("ja-JP", text), english);
    // Traditional Chinese has no wording of its own in these texts; it must equal the converted
    // Simplified one.
    EXPECT_EQ(in("zh-TW", text), convertToTraditionalChinese(in("zh-CN", text)));
    // Proves that the conversion changed something. A text added to the list therefore needs at
    // least one character that differs between the two scripts.
    EXPECT_NE(in("zh-TW", text), in("zh-CN", text));
  }
}

TEST(UiTextQuitTest, TheHintNamesTheButtonOfItsLanguage) {
  for (const char* tag : {"en-US", "ko-KR", "ja-JP", "zh-CN", "zh-TW"}) {
    // Looks up both texts in the same language, so a title reworded in one language alone fails
    // under that tag, which the message prints.
    EXPECT_TRUE(in(tag, UIText::stillInMenuBarHintText).contains(in(tag, UIText::quitOrvaneTitle)))
        << tag;
    EXPECT_EQ(in(tag, UIText::quitOrvaneToolTip),
              in(tag, UIText::quitOrvaneTitle) + QString::fromUtf8("（Ctrl+Q）"));
  }
  EXPECT_FALSE(in("en-US", UIText::stillInMenuBarHintText).contains("menu bar"));
  EXPECT_EQ(
      in("en-US", [] { return UIText::quitConfirmationDetail(false); }),
      QStringLiteral("Transcript saving is off: the session ends without saving its transcript."));
}

}  // namespace
}  // namespace orvane
