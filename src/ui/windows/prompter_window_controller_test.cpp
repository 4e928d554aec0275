/*
 * Drives the window controller through its public calls with fake panels, screens, pointer and
 * mouse button, and compares the panel's frame with the saved one. The fake panel reports each
 * frame change from inside setFrame, so the controller has to tell its own changes from the
 * user's. Growth, preference changes and closing are deferred, so tests run the scheduler before
 * they look; what depends on the tick needs the clock advanced by at least 100 ms. Frames are x,
 * y, width and height with y pointing up, so a smaller y is lower on the screen.
 */
#include "ui/windows/prompter_window_controller.h"

#include <gtest/gtest.h>

#include "foundation/user_defaults.h"
#include "model/display_frames.h"
#include "model/display_preferences.h"
#include "support/fake_desktop_panel.h"
#include "support/fake_global_hot_keys.h"
#include "support/fake_screens.h"
#include "support/manual_scheduler_fixture.h"
#include "ui/windows/notch_shell_controller.h"
#include "ui/windows/prompter_model.h"
#include "ui/windows/prompter_shortcuts.h"
#include "ui/windows/scripted_reply_assistant_test_fixture.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;
using platform::Rect;

// A prompter panel that reports every frame change, as the real one does.
class FakePrompterPanel final : public PrompterPanel {
 public:
  Rect frame() const override { return frame_; }
  // Reporting at once, before setFrame returns, is what puts the controller's guard around its own
  // changes to the test.
  void setFrame(const Rect& frame) override {
    frame_ = frame;
    if (onFrameChanged) onFrameChanged();
  }
  void orderFront() override { visible = true; }
  void orderOut() override { visible = false; }
  bool isVisible() const override { return visible; }
  void setLevel(PrompterPanelLevel value) override { level = value; }
  // The count includes the null content that hide() sets, so it equals the number of shows only
  // while the panel has not been hidden.
  void setContent(std::unique_ptr<QWidget> value) override {
    hasContent = value != nullptr;
    ++contentBuilds;
  }

  // The user moved or resized the window.
  void userSetFrame(const Rect& frame) { setFrame(frame); }

  bool visible = false;
  PrompterPanelLevel level = PrompterPanelLevel::normal;
  bool hasContent = false;
  int contentBuilds = 0;

 private:
  Rect frame_;
};

class PrompterWindowControllerTest : public test::ManualSchedulerTest {
 protected:
  // Built on first use, so a test can store frames before the controller exists. The left button
  // is read through the fixture's flag on each query and can change in the middle of a test.
  PrompterWindowController& controller() {
    if (!controller_) {
      controller_ =
          std::make_unique<PrompterWindowController>(PrompterWindowController::Dependencies{
              .scheduler = scheduler,
              .notifications = center,
              .defaults = *defaults,
              .screens = screens,
              .pointer = pointer,
              .model = model,
              .shortcuts = shortcuts,
              .makePanel =
                  [this](AnswerDisplayMode) {
                    ++panelsMade;
                    auto made = std::make_unique<FakePrompterPanel>();
                    last = made.get();
                    return made;
                  },
              .makeRoot =
                  [this](const PrompterViewContext& context) {
                    contexts.push_back(context);
                    return std::make_unique<QWidget>();
                  },
              .isLeftButtonDown = [this] { return leftButtonDown; },
          });
    }
    return *controller_;
  }
  // Valid only while something is shown; after hide() there is no panel to refer to.
  FakePrompterPanel& panel() { return *static_cast<FakePrompterPanel*>(controller().panel()); }
  std::optional<Rect> saved(AnswerDisplayMode mode) { return loadDisplayFrame(mode, *defaults); }
  // A caption bar shown at a saved 90-point frame in the lower half of the screen.
  void showBarAt(const Rect& frame) {
    // Stored before the show, because a new panel reads its saved frame only when it is placed.
    storeDisplayFrame(frame, AnswerDisplayMode::captionBar, *defaults);
    controller().show(AnswerDisplayMode::captionBar, &assistant);
  }
  // Growth is carried out on a later turn, so the report alone would leave the frame as it was.
  void needAndRun(double height) {
    controller().reportBarNeed(height);
    scheduler.runPending();
  }

  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  NotificationCenter center;
  test::FakeScreens screens{{test::FakeScreens::plain({0, 0, 1440, 900})}};
  test::FakePointerEvents pointer;
  PrompterModel model{*defaults, center};
  test::FakeGlobalHotKeys hotKeys;
  PrompterShortcuts shortcuts{hotKeys, scheduler, model};
  test::ScriptedReplyAssistant assistant;
  bool leftButtonDown = false;
  int panelsMade = 0;
  // Owned by the controller, so it dangles once that panel is hidden or replaced.
  FakePrompterPanel* last = nullptr;
  std::vector<PrompterViewContext> contexts;
  // Declared last and so destroyed first, while the services it refers to still exist.
  std::unique_ptr<PrompterWindowController> controller_;
};

// Its bottom edge at 100 and top edge at 190 put it in the lower half of the 900-point screen.
const Rect kBar{200, 100, 800, 90};

// A need of 500 is cut to 0.4 x 900 = 360. A need of 60 is below the bar's own 90 and brings back
// the user's frame rather than a smaller one.
TEST_F(PrompterWindowControllerTest, TheCaptionBarGrowsForItsNeedAndReturnsToTheUsersFrame) {
  showBarAt(kBar);
  EXPECT_EQ(panel().frame(), kBar);
  struct Case {
    double need;
    Rect expected;
  };
  // Lower half of a 900-point screen: grows upwards from its bottom edge, at most 40 %.
  const std::vector<Case> cases = {
      {300, {200, 100, 800, 300}},
      {500, {200, 100, 800, 360}},
      {60, kBar},
  };
  for (const Case& c : cases) {
    needAndRun(c.need);
    EXPECT_EQ(panel().frame(), c.expected) << c.need;
    EXPECT_EQ(saved(AnswerDisplayMode::captionBar), kBar) << "own frames are never saved";
  }
}

TEST_F(PrompterWindowControllerTest, ManyReportsInOneTurnGrowOnceAndSmallChangesNothing) {
  showBarAt(kBar);
  controller().reportBarNeed(200);
  controller().reportBarNeed(250);
  controller().reportBarNeed(300);
  EXPECT_EQ(panel().frame(), kBar);
  scheduler.runPending();
  EXPECT_EQ(panel().frame().height, 300);
  needAndRun(300.6);
  EXPECT_EQ(panel().frame().height, 300);
  needAndRun(std::nan(""));
  EXPECT_EQ(panel().frame().height, 300);
}

// This form has no sizer, so the report is dropped before anything is scheduled.
TEST_F(PrompterWindowControllerTest, TheWindowFormIgnoresBarNeeds) {
  controller().show(AnswerDisplayMode::window, &assistant);
  const Rect before = panel().frame();
  needAndRun(600);
  EXPECT_EQ(panel().frame(), before);
}

// The need is kept, not lost. Three ticks pass with the button down and change nothing; the first
// tick after the release applies it.
TEST_F(PrompterWindowControllerTest, GrowthWaitsWhileTheButtonIsHeld) {
  showBarAt(kBar);
  leftButtonDown = true;
  needAndRun(300);
  EXPECT_EQ(panel().frame(), kBar);
  EXPECT_TRUE(controller().isGrowthPending());
  scheduler.advance(300ms);
  EXPECT_EQ(panel().frame(), kBar);
  leftButtonDown = false;
  scheduler.advance(100ms);
  EXPECT_EQ(panel().frame(), (Rect{200, 100, 800, 300}));
  EXPECT_FALSE(controller().isGrowthPending());
}

// The bar grew upwards, so its bottom edge is the fixed one. Moved to y 150 at height 300, it is
// saved at y 150 with the user's height of 90.
TEST_F(PrompterWindowControllerTest, MovingAGrownBarSavesItsOwnHeightAtTheGrowthEdge) {
  showBarAt(kBar);
  needAndRun(300);
  panel().userSetFrame({300, 150, 800, 300});
  EXPECT_EQ(saved(AnswerDisplayMode::captionBar), (Rect{300, 150, 800, 90}));
  EXPECT_EQ(controller().userFrame(), (Rect{300, 150, 800, 90}));
}

// The top edge is at 700 + 90 = 790, so at height 300 the bar starts at 790 - 300 = 490. After the
// move the top is at 480 + 300 = 780, and the saved frame starts at 780 - 90 = 690.
TEST_F(PrompterWindowControllerTest, ABarInTheUpperHalfGrowsDownAndKeepsItsTopEdge) {
  showBarAt({200, 700, 800, 90});
  needAndRun(300);
  EXPECT_EQ(panel().frame(), (Rect{200, 490, 800, 300}));
  panel().userSetFrame({250, 480, 800, 300});
  EXPECT_EQ(saved(AnswerDisplayMode::captionBar), (Rect{250, 690, 800, 90}));
}

TEST_F(PrompterWindowControllerTest, AGripResizeMakesTheNewFrameTheBase) {
  showBarAt(kBar);
  // The bar is grown first, to show that a resize replaces the user's frame whole, where a plain
  // move would take the growth out.
  needAndRun(300);
  // The grip resizes through the host its root view was given.
  contexts.back().gripHost.setFrame({200, 100, 900, 320});
  EXPECT_EQ(saved(AnswerDisplayMode::captionBar), (Rect{200, 100, 900, 320}));
  EXPECT_EQ(controller().userFrame(), (Rect{200, 100, 900, 320}));
  // The resize still counts as going on here. The tick that follows sees the button up and ends
  // it, and a need of 200 fits into the new height of 320, so the frame stays.
  needAndRun(200);
  scheduler.advance(100ms);
  EXPECT_EQ(panel().frame(), (Rect{200, 100, 900, 320}));
}

// Neither the default placement nor the growth, nor the ten ticks of the following second, may
// create a saved frame.
TEST_F(PrompterWindowControllerTest, WithoutASavedFrameNothingIsSaved) {
  controller().show(AnswerDisplayMode::captionBar, &assistant);
  const Rect placed = panel().frame();
  EXPECT_EQ(placed, defaultPanelFrame(AnswerDisplayMode::captionBar,
                                      {model.layout(AnswerDisplayMode::captionBar).width,
                                       model.layout(AnswerDisplayMode::captionBar).height},
                                      {0, 0, 1440, 900}));
  needAndRun(300);
  scheduler.advance(1s);
  EXPECT_NE(panel().frame(), placed);
  EXPECT_EQ(saved(AnswerDisplayMode::captionBar), std::nullopt);
}

// Each show that takes effect posts once, also when it has to hide the other form first; the notch
// form posts nothing and leaves the bar shown.
TEST_F(PrompterWindowControllerTest, TheSameFormKeepsThePanelAndTheOtherRebuildsIt) {
  int visibilityPosts = 0;
  auto token = center.addObserver(
      QString::fromLatin1(NotchShellController::kAnswerDisplayVisibilityDidChange),
      [&](const QVariantMap&) { ++visibilityPosts; });
  controller().show(AnswerDisplayMode::window, &assistant);
  // Compared only while the window form is up, because switching to the caption bar destroys this
  // panel.
  FakePrompterPanel* first = last;
  controller().show(AnswerDisplayMode::window, &assistant);
  EXPECT_EQ(panelsMade, 1);
  EXPECT_EQ(controller().panel(), first);
  EXPECT_EQ(first->contentBuilds, 2);
  EXPECT_EQ(visibilityPosts, 2);
  controller().show(AnswerDisplayMode::captionBar, &assistant);
  EXPECT_EQ(panelsMade, 2);
  EXPECT_EQ(controller().mode(), AnswerDisplayMode::captionBar);
  controller().show(AnswerDisplayMode::notch, &assistant);
  EXPECT_EQ(controller().mode(), AnswerDisplayMode::captionBar);
  EXPECT_EQ(panelsMade, 2);
  controller().hide();
  EXPECT_FALSE(controller().isShown());
  EXPECT_EQ(visibilityPosts, 3) << "hide alone posts nothing";
}

// With no stored preference the window floats. The caption bar keeps its own level although the
// preference is off by then.
TEST_F(PrompterWindowControllerTest, AlwaysOnTopAndTheCaptionBarLevel) {
  controller().show(AnswerDisplayMode::window, &assistant);
  EXPECT_EQ(panel().level, PrompterPanelLevel::floating);
  defaults->set(QString::fromLatin1(kWindowAlwaysOnTopKey), false);
  postDisplayPreferencesDidChange(center);
  // The preference change is only requested by the post and applied on the next turn.
  scheduler.runPending();
  EXPECT_EQ(panel().level, PrompterPanelLevel::normal);
  controller().show(AnswerDisplayMode::captionBar, &assistant);
  EXPECT_EQ(panel().level, PrompterPanelLevel::aboveMenuBar);
}

// Resetting the form that is not shown removes its saved frame and moves nothing. Resetting the
// shown one also puts the panel at its default, and that placement is not saved.
TEST_F(PrompterWindowControllerTest, ResettingTheSavedFrame) {
  const Rect mine{100, 100, 500, 400};
  storeDisplayFrame(mine, AnswerDisplayMode::window, *defaults);
  storeDisplayFrame(kBar, AnswerDisplayMode::captionBar, *defaults);
  controller().show(AnswerDisplayMode::window, &assistant);
  EXPECT_EQ(panel().frame(), mine);
  controller().resetSavedFrame(AnswerDisplayMode::captionBar);
  EXPECT_EQ(saved(AnswerDisplayMode::captionBar), std::nullopt);
  EXPECT_EQ(panel().frame(), mine);
  controller().resetSavedFrame(AnswerDisplayMode::window);
  const PrompterLayout layout = model.layout(AnswerDisplayMode::window);
  EXPECT_EQ(panel().frame(), defaultPanelFrame(AnswerDisplayMode::window,
                                               {layout.width, layout.height}, {0, 0, 1440, 900}));
  EXPECT_EQ(saved(AnswerDisplayMode::window), std::nullopt);
}

// The first check covers the controller's own placement, the second a change that came from
// outside it.
TEST_F(PrompterWindowControllerTest, TheWindowFormSavesTheUsersMovesOnly) {
  controller().show(AnswerDisplayMode::window, &assistant);
  EXPECT_EQ(saved(AnswerDisplayMode::window), std::nullopt);
  panel().userSetFrame({40, 60, 500, 400});
  EXPECT_EQ(saved(AnswerDisplayMode::window), (Rect{40, 60, 500, 400}));
}

TEST_F(PrompterWindowControllerTest, ARefitPullsThePanelBackAndSavesOnlyWhenSaved) {
  controller().show(AnswerDisplayMode::window, &assistant);
  screens.setScreens({test::FakeScreens::plain({0, 0, 1000, 700})});
  panel().setFrame({1200, 100, 500, 400});  // as if the screen went away under it
  // Setting the frame above looked like a user's move and was saved. It is removed so that the
  // refit finds none and must not write a new one.
  defaults->remove(displayFrameKey(AnswerDisplayMode::window));
  controller().screenParametersChanged();
  scheduler.runPending();
  // At x 1200 and width 500 the panel lay wholly beyond the new right edge at 1000.
  EXPECT_LE(panel().frame().maxX(), 1000);
  EXPECT_GE(panel().frame().minX(), 0);
  EXPECT_EQ(saved(AnswerDisplayMode::window), std::nullopt);
}

// A pointer 5 points beside the panel counts as near and one 7 points away does not. Leaving does
// not hide the controls at once: they are still there after 700 ms and gone after 800. hide()
// clears them without that delay.
TEST_F(PrompterWindowControllerTest, ControlsShowNearThePanelAndHideLaterAndOnHide) {
  controller().show(AnswerDisplayMode::window, &assistant);
  const Rect frame = panel().frame();
  pointer.moveTo(frame.maxX() + 5, frame.minY() + 10);
  scheduler.advance(100ms);
  EXPECT_TRUE(model.controlsVisible());
  pointer.moveTo(frame.maxX() + 7, frame.minY() + 10);
  scheduler.advance(700ms);
  EXPECT_TRUE(model.controlsVisible());
  scheduler.advance(100ms);
  EXPECT_FALSE(model.controlsVisible());
  pointer.moveTo(frame.midX(), frame.midY());
  scheduler.advance(100ms);
  EXPECT_TRUE(model.controlsVisible());
  controller().hide();
  EXPECT_FALSE(model.controlsVisible());
}

// Showing the bar registers the keys in its name, and hiding it gives up both the ownership and
// each registered key.
TEST_F(PrompterWindowControllerTest, OwnsTheShortcutsWhileShown) {
  controller().show(AnswerDisplayMode::captionBar, &assistant);
  EXPECT_EQ(shortcuts.owner(), &controller());
  EXPECT_FALSE(shortcuts.available().empty());
  controller().hide();
  EXPECT_EQ(shortcuts.owner(), nullptr);
  EXPECT_TRUE(hotKeys.registered().empty());
}

TEST_F(PrompterWindowControllerTest, TheCloseButtonHidesAndPosts) {
  int posts = 0;
  auto token = center.addObserver(
      QString::fromLatin1(NotchShellController::kAnswerDisplayVisibilityDidChange),
      [&](const QVariantMap&) { ++posts; });
  controller().show(AnswerDisplayMode::window, &assistant);
  // Called the way the panel would call it. The hide waits for the next turn, since it clears this
  // callback and destroys the panel.
  panel().onClose();
  scheduler.runPending();
  EXPECT_FALSE(controller().isShown());
  // One post comes from the show and one from the close handler; the hide between them adds none.
  EXPECT_EQ(posts, 2);
}

}  // namespace
}  // namespace orvane
