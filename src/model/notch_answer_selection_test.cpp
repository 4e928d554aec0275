/*
 * Checks the tab names in both directions and the toggling of the rescue phrase from closed to
 * opened, switched and closed again.
 */
#include "model/notch_answer_selection.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(NotchAnswerTabTest, RawValuesAreTheTabNames) {
  EXPECT_EQ(toRaw(NotchAnswerTab::answer), "回答");
  EXPECT_EQ(toRaw(NotchAnswerTab::reverseQuestions), "逆質問");
  EXPECT_EQ(toRaw(NotchAnswerTab::cheatSheet), "速查");
  for (NotchAnswerTab tab : allNotchAnswerTabs()) {
    EXPECT_EQ(notchAnswerTabFromRaw(toRaw(tab)), tab);
  }
  // The enumerator's name is not a raw value, so the lookup finds nothing.
  EXPECT_EQ(notchAnswerTabFromRaw("answer"), std::nullopt);
}

TEST(NotchAnswerSelectionTest, StartsAtTheAnswerWithNoPhrase) {
  const NotchAnswerSelection selection;
  EXPECT_EQ(selection.tab, NotchAnswerTab::answer);
  EXPECT_EQ(selection.rescue, std::nullopt);
}

TEST(NotchAnswerSelectionTest, ToggleOpensSwitchesAndCloses) {
  const auto phrases = NotchRescuePhrase::makeBuiltIn(AppLanguage::simplifiedChinese);
  NotchAnswerSelection selection;
  selection.toggleRescue(phrases[0]);
  EXPECT_EQ(selection.rescue, phrases[0]);
  selection.toggleRescue(phrases[1]);  // another phrase: switch
  EXPECT_EQ(selection.rescue, phrases[1]);
  selection.toggleRescue(phrases[1]);  // the shown one: close
  EXPECT_EQ(selection.rescue, std::nullopt);
  selection.toggleRescue(phrases[2]);
  selection.toggleRescue(std::nullopt);  // none closes whatever is shown
  EXPECT_EQ(selection.rescue, std::nullopt);
  // With nothing shown, none takes the assigning branch and the selection stays closed.
  selection.toggleRescue(std::nullopt);
  EXPECT_EQ(selection.rescue, std::nullopt);
}

TEST(NotchAnswerSelectionTest, AllFourFieldsMustMatchToClose) {
  NotchRescuePhrase phrase{"A", "一", "いち", "一"};
  NotchAnswerSelection selection;
  selection.toggleRescue(phrase);
  NotchRescuePhrase sameLabel = phrase;
  // Label, sentence and gloss still agree and the reading alone differs, so the toggle must switch
  // to the new phrase. A comparison by label would close it instead.
  sameLabel.kana = "ひとつ";
  selection.toggleRescue(sameLabel);
  EXPECT_EQ(selection.rescue, sameLabel);
}

}  // namespace
}  // namespace orvane
