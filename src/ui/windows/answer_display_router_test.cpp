/*
 * Runs the router once for each stored form against recording windows and checks the returned form
 * and the calls made.
 */
#include "ui/windows/answer_display_router.h"

#include <gtest/gtest.h>
#include <QStringList>

#include "foundation/user_defaults.h"
#include "support/fake_screens.h"

namespace orvane {
namespace {

using test::FakeScreens;

// All four calls write to one log, so comparing it checks their order as well: the hide has to
// come before the show.
struct RecordingWindows final : AnswerWindows {
  void showPrompter(AnswerDisplayMode mode, ReplyAssistant*) override {
    log << QStringLiteral("show ") + toRaw(mode);
  }
  void hidePrompter() override { log << QStringLiteral("hide prompter"); }
  void showNotchAnswer(ReplyAssistant*) override { log << QStringLiteral("show notch"); }
  void hideNotchAnswer() override { log << QStringLiteral("hide notch"); }
  QStringList log;
};

TEST(AnswerDisplayRouterTest, ShowsTheStoredFormAndHidesTheOther) {
  FakeScreens screens({FakeScreens::plain({0, 0, 1440, 900})});
  const struct {
    const char* stored;
    AnswerDisplayMode shown;
    QStringList log;
  } cases[] = {
      {"window", AnswerDisplayMode::window, {"hide notch", "show window"}},
      {"captionBar", AnswerDisplayMode::captionBar, {"hide notch", "show captionBar"}},
      {"notch", AnswerDisplayMode::notch, {"hide prompter", "show notch"}},
  };
  // Each case gets its own defaults and windows, so no stored value or log entry carries over.
  for (const auto& c : cases) {
    auto defaults = UserDefaults::inMemory();
    defaults->set(kAnswerDisplayModeKey, c.stored);
    RecordingWindows windows;
    // The assistant can be null because the recording windows ignore it.
    EXPECT_EQ(showAnswerDisplay(nullptr, *defaults, screens, windows), c.shown) << c.stored;
    EXPECT_EQ(windows.log, c.log) << c.stored;
  }
}

}  // namespace
}  // namespace orvane
