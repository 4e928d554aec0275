/*
 * Pins down the stored spelling of each panel form, the choice of a form from settings and
 * screens, the replacement of legacy values and the minimum sizes. Settings live in memory and the
 * screens are fakes, so each test sets up its own starting state. A parameterized suite runs the
 * choice rule over a table of stored values, with and without a notch.
 */
#include "model/answer_display_mode.h"

#include <gtest/gtest.h>

#include <iterator>
#include <utility>

#include "foundation/user_defaults.h"
#include "support/fake_screens.h"

namespace orvane {
namespace {

using test::FakeScreens;

TEST(AnswerDisplayModeTest, RawValuesRoundTripExactly) {
  for (AnswerDisplayMode mode : allAnswerDisplayModes()) {
    EXPECT_EQ(answerDisplayModeFromRaw(toRaw(mode)), mode);
  }
  EXPECT_EQ(toRaw(AnswerDisplayMode::captionBar), "captionBar");
  // Two spellings that differ only in case, then a legacy form: the strict reader knows none of
  // them. Legacy values are looked up in a list of their own.
  EXPECT_EQ(answerDisplayModeFromRaw("Notch"), std::nullopt);
  EXPECT_EQ(answerDisplayModeFromRaw("captionbar"), std::nullopt);
  EXPECT_EQ(answerDisplayModeFromRaw("dockLeft"), std::nullopt);
  EXPECT_EQ(answerDisplayModeFromRaw(""), std::nullopt);
}

// Spells the strings out, because a round trip alone would still pass if a raw value were renamed
// in the table.
TEST(AnswerDisplayModeTest, RawValueOfEveryCase) {
  const std::pair<AnswerDisplayMode, const char*> cases[] = {
      {AnswerDisplayMode::notch, "notch"},
      {AnswerDisplayMode::window, "window"},
      {AnswerDisplayMode::captionBar, "captionBar"},
  };
  // A form added to allAnswerDisplayModes() without a row here fails at this line.
  ASSERT_EQ(std::size(cases), static_cast<size_t>(allAnswerDisplayModes().size()));
  for (const auto& [mode, raw] : cases) {
    EXPECT_EQ(toRaw(mode), QString::fromLatin1(raw));
    EXPECT_EQ(answerDisplayModeFromRaw(QString::fromLatin1(raw)), mode) << raw;
  }
}

// One row of the choice rule. The name becomes part of the test name, so it has to be unique and
// made of letters and digits.
struct StoredCase {
  const char* name;
  std::optional<QString> stored;
  bool notchedScreen;
  AnswerDisplayMode expected;
};

class StoredModeTest : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredModeTest, ReadsTheFormToUse) {
  const StoredCase& c = GetParam();
  auto defaults = UserDefaults::inMemory();
  // A row without a value leaves the key unset instead of storing something in its place.
  if (c.stored) defaults->set(kAnswerDisplayModeKey, *c.stored);
  // One screen per case; whether it has a notch is all the rule asks of it.
  FakeScreens screens({c.notchedScreen
                           ? FakeScreens::notched({0, 0, 1512, 982}, {0, 0, 1512, 945}, 32, 192)
                           : FakeScreens::plain({0, 0, 1440, 900})});
  EXPECT_EQ(storedAnswerDisplayMode(*defaults, screens), c.expected);
  // Reading never rewrites.
  EXPECT_EQ(defaults->stringValue(kAnswerDisplayModeKey), c.stored);
}

// Some rows only prove their point in pairs. "Window" without a notch gives window, which a match
// that ignores case would give too; with a notch it gives notch, so it was really treated as
// unknown. On the same notched screen "dockRight" gives window and "floating" gives notch, which
// tells a legacy value from an unknown one.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredModeTest,
    ::testing::Values(StoredCase{"NothingNoNotch", std::nullopt, false, AnswerDisplayMode::window},
                      StoredCase{"NothingNotched", std::nullopt, true, AnswerDisplayMode::notch},
                      StoredCase{"NotchWithoutNotch", "notch", false, AnswerDisplayMode::notch},
                      StoredCase{"WindowNotched", "window", true, AnswerDisplayMode::window},
                      StoredCase{"CaptionBar", "captionBar", false, AnswerDisplayMode::captionBar},
                      StoredCase{"CaseDiffersNoNotch", "Window", false, AnswerDisplayMode::window},
                      StoredCase{"CaseDiffersNotched", "Window", true, AnswerDisplayMode::notch},
                      StoredCase{"UnknownNotched", "floating", true, AnswerDisplayMode::notch},
                      StoredCase{"LegacyNotched", "dockRight", true, AnswerDisplayMode::window},
                      StoredCase{"LegacyBottom", "dockBottom", false, AnswerDisplayMode::window}),
    [](const auto& test) { return test.param.name; });

// A stored form that can be read must settle the choice without a look at the screens; the fake
// counts the reads.
TEST(AnswerDisplayModeTest, NotchTestOnlyWhenNeeded) {
  auto defaults = UserDefaults::inMemory();
  FakeScreens screens({FakeScreens::plain({0, 0, 1440, 900})});
  defaults->set(kAnswerDisplayModeKey, "captionBar");
  storedAnswerDisplayMode(*defaults, screens);
  EXPECT_EQ(screens.reads(), 0);
}

// A number under the key must not decide the form. The notched screen makes the fallback visible,
// as it gives notch where a plain one would give window.
TEST(AnswerDisplayModeTest, AStoredNonStringCountsAsNothing) {
  auto defaults = UserDefaults::inMemory();
  defaults->set(kAnswerDisplayModeKey, qint64(1));
  FakeScreens notched({FakeScreens::notched({0, 0, 1512, 982}, {0, 0, 1512, 945}, 32, 192)});
  EXPECT_EQ(storedAnswerDisplayMode(*defaults, notched), AnswerDisplayMode::notch);
}

TEST(AnswerDisplayModeTest, PersistWritesTheRawValue) {
  auto defaults = UserDefaults::inMemory();
  persistAnswerDisplayMode(AnswerDisplayMode::captionBar, *defaults);
  EXPECT_EQ(defaults->stringValue(kAnswerDisplayModeKey), "captionBar");
}

// One settings object goes through the stages in turn: unset, current, unknown, then each legacy
// value.
TEST(AnswerDisplayModeTest, ReplacesOnlyLegacyModes) {
  auto defaults = UserDefaults::inMemory();
  EXPECT_FALSE(replaceLegacyStoredMode(*defaults));
  // A missing value stays missing. Storing window here would fix the choice and keep the notch
  // fallback from applying later.
  EXPECT_FALSE(defaults->contains(kAnswerDisplayModeKey));

  defaults->set(kAnswerDisplayModeKey, "notch");
  EXPECT_FALSE(replaceLegacyStoredMode(*defaults));
  EXPECT_EQ(defaults->stringValue(kAnswerDisplayModeKey), "notch");

  defaults->set(kAnswerDisplayModeKey, "DockLeft");  // not a legacy value: case matters
  EXPECT_FALSE(replaceLegacyStoredMode(*defaults));
  EXPECT_EQ(defaults->stringValue(kAnswerDisplayModeKey), "DockLeft");

  // Each pass stores a legacy value over the "window" left by the pass before.
  for (const QString& legacy : legacyAnswerDisplayModes()) {
    defaults->set(kAnswerDisplayModeKey, legacy);
    EXPECT_TRUE(replaceLegacyStoredMode(*defaults));
    EXPECT_EQ(defaults->stringValue(kAnswerDisplayModeKey), "window");
  }
}

// These numbers repeat the switch in minimumWindowSize() and have to change with it.
TEST(AnswerDisplayModeTest, MinimumWindowSizes) {
  EXPECT_EQ(minimumWindowSize(AnswerDisplayMode::notch), (platform::Size{320, 96}));
  EXPECT_EQ(minimumWindowSize(AnswerDisplayMode::window), (platform::Size{280, 160}));
  EXPECT_EQ(minimumWindowSize(AnswerDisplayMode::captionBar), (platform::Size{280, 90}));
}

}  // namespace
}  // namespace orvane
