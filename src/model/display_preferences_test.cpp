/*
 * Checks the raw values, the fallbacks when loading, the notched-screen test and the change
 * notification. Literal strings are used for raw values and the notification name, so renaming
 * either one fails here. The loading cases each fill a new in-memory store and compare the whole
 * preferences value.
 */
#include "model/display_preferences.h"

#include <gtest/gtest.h>

#include "foundation/notification_center.h"
#include "foundation/user_defaults.h"
#include "support/fake_screens.h"

namespace orvane {
namespace {

using test::FakeScreens;

TEST(DisplayScreenChoiceTest, RawValues) {
  EXPECT_EQ(toRaw(DisplayScreenChoice::followMouse), "followMouse");
  EXPECT_EQ(toRaw(DisplayScreenChoice::main), "main");
  EXPECT_EQ(toRaw(DisplayScreenChoice::notched), "notched");
  for (DisplayScreenChoice choice : allDisplayScreenChoices()) {
    // The round trip covers every choice in the list, including one added later without a table
    // row.
    EXPECT_EQ(displayScreenChoiceFromRaw(toRaw(choice)), choice);
  }
  // Raw values are matched with their case, so "Main" is unknown.
  EXPECT_EQ(displayScreenChoiceFromRaw("Main"), std::nullopt);
}

struct PreferencesCase {
  const char* name;
  // Fills the empty store before loading; what a case leaves out stays absent.
  std::function<void(UserDefaults&)> store;
  DisplayPreferences expected;
};

class LoadDisplayPreferencesTest : public ::testing::TestWithParam<PreferencesCase> {};

TEST_P(LoadDisplayPreferencesTest, ReadsOrFallsBack) {
  auto defaults = UserDefaults::inMemory();
  GetParam().store(*defaults);
  EXPECT_EQ(loadDisplayPreferences(*defaults), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadDisplayPreferencesTest,
    ::testing::Values(
        PreferencesCase{"Nothing", [](UserDefaults&) {}, {DisplayScreenChoice::followMouse, true}},
        PreferencesCase{"Stored",
                        [](UserDefaults& d) {
                          d.set(kDisplayScreenKey, "notched");
                          d.set(kWindowAlwaysOnTopKey, false);
                        },
                        {DisplayScreenChoice::notched, false}},
        PreferencesCase{"CapitalMain",
                        [](UserDefaults& d) { d.set(kDisplayScreenKey, "Main"); },
                        {DisplayScreenChoice::followMouse, true}},
        PreferencesCase{"ScreenNotAString",
                        [](UserDefaults& d) { d.set(kDisplayScreenKey, qint64(1)); },
                        {DisplayScreenChoice::followMouse, true}},
        PreferencesCase{"OnTopAsTextNO",
                        [](UserDefaults& d) {
                          // The two settings fall back separately: the unreadable switch gives
                          // true while the stored screen choice is kept.
                          d.set(kDisplayScreenKey, "main");
                          d.set(kWindowAlwaysOnTopKey, "NO");
                        },
                        {DisplayScreenChoice::main, true}},
        PreferencesCase{"OnTopAsZero",
                        [](UserDefaults& d) { d.set(kWindowAlwaysOnTopKey, qint64(0)); },
                        {DisplayScreenChoice::followMouse, true}}),
    [](const auto& test) { return test.param.name; });

TEST(HasNotchedScreenTest, AnyScreenWithATopInset) {
  FakeScreens screens;
  EXPECT_FALSE(hasNotchedScreen(screens));
  screens.setScreens({FakeScreens::plain({0, 0, 1440, 900})});
  EXPECT_FALSE(hasNotchedScreen(screens));
  // The notched screen comes second, so looking at the first screen alone would not pass.
  screens.setScreens({FakeScreens::plain({0, 0, 1440, 900}),
                      FakeScreens::notched({1440, 0, 1512, 982}, {1440, 0, 1512, 945}, 32, 192)});
  EXPECT_TRUE(hasNotchedScreen(screens));
}

TEST(DisplayPreferencesNotificationTest, PostsTheSharedNameWithoutPayload) {
  NotificationCenter center;
  int calls = 0;
  // Starts with an entry so that the empty map at the end proves the observer's argument arrived.
  QVariantMap received{{"x", 1}};
  auto token =
      center.addObserver("Orvane.displayPreferencesDidChange", [&](const QVariantMap& info) {
        ++calls;
        received = info;
      });
  postDisplayPreferencesDidChange(center);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(received.isEmpty());
  // Compares addresses, not text: both calls must return the same string object.
  EXPECT_EQ(&displayPreferencesDidChangeNotification(), &displayPreferencesDidChangeNotification());
}

}  // namespace
}  // namespace orvane
