/*
 * Checks the prompter's control texts by running each one under a chosen interface language. The
 * tests compare some exact wordings, make sure that Korean, Japanese and Simplified Chinese differ
 * from English, and follow the bank count through Traditional conversion. Text functions are
 * passed uncalled, because they read the language only when they run.
 */
#include "model/text/ui_text_prompter_controls.h"

#include <gtest/gtest.h>

#include <functional>

#include "model/text/ui_text_prompter.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

// Evaluates the text while the given language is in force. The function must come in uncalled: a
// ready QString would already carry the language that was set before.
QString in(const char* tag, const std::function<QString()>& text) {
  // The guard needs a name: an unnamed temporary would be destroyed at the end of this statement,
  // before text() runs.
  const test::UiLanguage language(tag);
  return text();
}

QString u8(const char* text) { return QString::fromUtf8(text); }

TEST(UITextPrompterControlsTest, TheBarsTextsReadAsWritten) {
  EXPECT_EQ(in("en-US", UIText::prompterEndSession), u8("End this session"));
  EXPECT_EQ(in("ja-JP", UIText::prompterEndSession), u8("この回を終了"));
  EXPECT_EQ(in("zh-TW", UIText::prompterEndSession), u8("結束這一場"));
  EXPECT_EQ(in("ko-KR", UIText::prompterDragToMove), u8("끌어서 이동"));
  EXPECT_EQ(in("en-US", UIText::prompterSettings), u8("Settings…"));
  EXPECT_EQ(in("en-US", UIText::prompterDisplayForm), u8("Display form"));
}

TEST(UITextPrompterControlsTest, EveryTextHasAWordingPerLanguage) {
  // Functions without arguments go in directly; the bank count needs a number, so a lambda fixes
  // it at 10.
  const std::vector<std::function<QString()>> texts{UIText::prompterDragToMove,
                                                    UIText::prompterPagerPrevious,
                                                    UIText::prompterPagerNext,
                                                    UIText::prompterChooseFromBank,
                                                    UIText::prompterDeepen,
                                                    UIText::prompterRecentQuestions,
                                                    UIText::prompterEmptyBank,
                                                    UIText::prompterNoReverseQuestions,
                                                    UIText::prompterNoCheatSheet,
                                                    UIText::prompterCheatHighlights,
                                                    UIText::prompterCheatBusiness,
                                                    UIText::prompterCheatCautions,
                                                    UIText::prompterRescuePhrases,
                                                    UIText::prompterCloseRescuePhrase,
                                                    [] { return UIText::prompterBankCount(10); }};
  for (const auto& text : texts) {
    // English is the yardstick for the other three languages, so a wording that fell back to
    // English fails here. A text meant to read the same in English and another language cannot
    // join this list.
    const QString en = in("en-US", text);
    EXPECT_FALSE(en.isEmpty());
    EXPECT_NE(in("ko-KR", text), en);
    EXPECT_NE(in("ja-JP", text), en);
    EXPECT_NE(in("zh-CN", text), en);
  }
}

TEST(UITextPrompterControlsTest, TheBankCountIsConvertedForTraditional) {
  EXPECT_EQ(in("zh-CN", [] { return UIText::prompterBankCount(10); }), u8("题库 · 10 题"));
  // The Traditional text comes from the same Simplified wording: 题库 turns into 題庫 and 题 into 題,
  // while the number and the dot stay as they are.
  EXPECT_EQ(in("zh-TW", [] { return UIText::prompterBankCount(10); }), u8("題庫 · 10 題"));
  EXPECT_EQ(in("en-US", [] { return UIText::prompterBankCount(0); }), u8("Bank · 0 questions"));
}

}  // namespace
}  // namespace orvane
