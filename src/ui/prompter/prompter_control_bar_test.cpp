/*
 * Checks the prompter's controls at three levels: the rules as plain functions, the control bar
 * and caption strip as widgets, and CaptureButton on its own. The widget tests share a fixture
 * whose recorded actions append one string per call to a list, so a test compares both which
 * actions ran and their order. Live cases flip flags on a session store and read the widgets right
 * after, so the controls have to follow each flag at once. Elapsed time comes from a scheduler
 * that the tests advance by hand.
 */
#include "ui/prompter/prompter_control_bar.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QTest>

#include "foundation/notification_center.h"
#include "foundation/user_defaults.h"
#include "model/text/ui_text_capture.h"
#include "model/text/ui_text_display.h"
#include "model/text/ui_text_prompter.h"
#include "model/text/ui_text_quit.h"
#include "model/text/ui_text_storage.h"
#include "session/translation_session_store_test_fixture.h"
#include "support/ui_language.h"
#include "ui/prompter/capture_button.h"
#include "ui/prompter/display_mode_switch.h"
#include "ui/prompter/prompter_caption_strip.h"
#include "ui/prompter/prompter_status_row.h"
#include "ui/windows/prompter_model.h"

namespace orvane {
namespace {

using namespace prompter_controls;

// One row of the end button's rule. The SessionState initializers below are positional, in the
// order running, starting, paused.
struct EndCase {
  AnswerDisplayMode mode;
  std::optional<SessionState> session;
  bool shows;
};

class EndButtonRuleTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndButtonRuleTest, OnlyTheWindowFormOfALiveSessionWithSomethingToEnd) {
  const EndCase c = GetParam();
  EXPECT_EQ(showsEndButton(c.mode, c.session), c.shows);
}

// The first three rows each have something to end, and the next two have nothing: an idle session
// and no session at all. The last two repeat the running state that gave true in the window form,
// so only the form can account for their false.
INSTANTIATE_TEST_SUITE_P(
    Sessions, EndButtonRuleTest,
    ::testing::Values(EndCase{AnswerDisplayMode::window, SessionState{true, false, false}, true},
                      EndCase{AnswerDisplayMode::window, SessionState{false, true, false}, true},
                      EndCase{AnswerDisplayMode::window, SessionState{true, false, true}, true},
                      EndCase{AnswerDisplayMode::window, SessionState{}, false},
                      EndCase{AnswerDisplayMode::window, std::nullopt, false},
                      EndCase{AnswerDisplayMode::captionBar, SessionState{true, false, false},
                              false},
                      EndCase{AnswerDisplayMode::notch, SessionState{true, false, false}, false}));

TEST(PrompterControlsRulesTest, TheClusterFollowsTheSessionAndTheClock) {
  const TimePoint start = ManualScheduler::kStartTime;
  CaptureClock clock;
  EXPECT_EQ(clusterContent(SessionState{}, clock, start),
            (ClusterContent{.clock = QStringLiteral("00:00")}))
      << "an idle session holds only the clock";
  // Without a session the clock argument is not read: the same empty clock that gave 00:00 above
  // now goes with the fixed sample text.
  EXPECT_EQ(clusterContent(std::nullopt, clock, start),
            (ClusterContent{.clock = QStringLiteral("12:48"),
                            .showsButtons = true,
                            .pauseEnabled = true,
                            .isPaused = false}));
  const ClusterContent starting = clusterContent(SessionState{false, true, false}, clock, start);
  EXPECT_TRUE(starting.showsButtons);
  EXPECT_FALSE(starting.pauseEnabled) << "nothing to pause while starting";

  // Elapsed time is what was accumulated plus the time since `runningSince`: 60 + 65 = 125
  // seconds, which reads 02:05.
  clock.accumulated = 60;
  clock.runningSince = start;
  const ClusterContent running =
      clusterContent(SessionState{true, false, false}, clock, start + std::chrono::seconds(65));
  EXPECT_EQ(running.clock, QStringLiteral("02:05"));
  EXPECT_TRUE(running.pauseEnabled);
  // A paused session keeps isRunning true, and that is what pauseEnabled reads. The button has to
  // stay enabled here because the same button resumes.
  const ClusterContent paused = clusterContent(SessionState{true, false, true}, clock, start);
  EXPECT_TRUE(paused.isPaused);
  EXPECT_TRUE(paused.pauseEnabled);
}

// The symbol and label name what a click would do, not the present state: paused gives play and
// Resume.
TEST(PrompterControlsRulesTest, PausedTurnsTheButtonIntoAnAmberResume) {
  const PauseLook paused = pauseLook(true);
  EXPECT_EQ(paused.symbol, QStringLiteral("play.fill"));
  // QColor built from a plain RGB number ignores the alpha byte, so 0xE8B04A compares as an opaque
  // colour.
  EXPECT_EQ(paused.tint.resolve(ColorScheme::dark), QColor(0xE8B04A));
  EXPECT_EQ(paused.label, UIText::prompterResume());
  const PauseLook running = pauseLook(false);
  EXPECT_EQ(running.symbol, QStringLiteral("pause.fill"));
  EXPECT_EQ(running.tint.resolve(ColorScheme::dark), QColor(Qt::white));
  EXPECT_EQ(running.label, UIText::prompterPause());
}

// 900 pixels would leave plenty of room, so in the first case only the hidden controls can give
// none. A bar of 200 in 200 pixels still counts as fitting, and one pixel less turns it into the
// menu.
TEST(PrompterControlsRulesTest, TheBarWhenItFitsElseTheMenuAndNothingWhileHidden) {
  EXPECT_EQ(stripTail(false, 900, 200), StripTail::none);
  EXPECT_EQ(stripTail(true, 200, 200), StripTail::bar);
  EXPECT_EQ(stripTail(true, 199, 200), StripTail::menu);
}

// The order is compared with allAnswerDisplayModes(), so a form added to that list but not to the
// switch's order fails here.
TEST(PrompterControlsRulesTest, TheFormsKeepTheirOrderAndSymbols) {
  EXPECT_EQ(displayModeOrder(), allAnswerDisplayModes());
  EXPECT_EQ(displayModeSymbol(AnswerDisplayMode::notch),
            QStringLiteral("rectangle.topthird.inset.filled"));
  EXPECT_EQ(displayModeSymbol(AnswerDisplayMode::window), QStringLiteral("macwindow"));
  EXPECT_EQ(displayModeSymbol(AnswerDisplayMode::captionBar), QStringLiteral("captions.bubble"));
}

// The recorded actions capture the fixture by pointer, so widgets built with them must not outlive
// it; the tests keep them as locals.
class PrompterControlBarTest : public test::TranslationSessionStoreTest {
 protected:
  // Each action appends one entry to `calls`. setMode adds the form's raw name, so choosing the
  // caption bar records "mode:captionBar".
  PrompterControlActions recordingActions() {
    PrompterControlActions actions;
    actions.endSession = [this] { calls << QStringLiteral("end"); };
    actions.setMode = [this](AnswerDisplayMode mode) {
      calls << QStringLiteral("mode:") + toRaw(mode);
    };
    actions.openSettings = [this] { calls << QStringLiteral("settings"); };
    actions.quit = [this] { calls << QStringLiteral("quit"); };
    actions.togglePause = [this] { calls << QStringLiteral("pause"); };
    return actions;
  }

  QStringList calls;
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  NotificationCenter center;
  // Stays below the defaults and the notification center: members are built in declaration order,
  // and the model is constructed from both.
  PrompterModel model{*defaults, center};
};

TEST_F(PrompterControlBarTest, TheEndButtonShowsInTheWindowFormWhileThereIsSomethingToEnd) {
  auto& session = makeStore();
  PrompterControlBar bar(AnswerDisplayMode::window, PrompterSource::makeLive(&session, nullptr),
                         recordingActions());
  // Shown before the checks because isVisible() is false for every child of a hidden window,
  // whatever the rule decides.
  bar.show();
  int hintChanges = 0;
  QObject::connect(&bar, &PrompterControlBar::sizeHintChanged, [&] { ++hintChanges; });
  EXPECT_FALSE(bar.endButton()->isVisible()) << "nothing runs";
  const int idleWidth = bar.sizeHint().width();

  session.setIsStarting(true);
  EXPECT_TRUE(bar.endButton()->isVisible());
  // Running goes on before starting goes off, so the session has something to end at every step.
  // In the other order the button would go and come back, and the count at the end would be 4
  // instead of 2.
  session.setIsRunning(true);
  session.setIsStarting(false);
  session.setIsPaused(true);
  EXPECT_TRUE(bar.endButton()->isVisible());
  EXPECT_GT(bar.sizeHint().width(), idleWidth);
  QTest::mouseClick(bar.endButton(), Qt::LeftButton);
  EXPECT_EQ(calls, QStringList{QStringLiteral("end")});

  // Clearing the pause leaves the session running, so the button stays; it goes with the next
  // line.
  session.setIsPaused(false);
  session.setIsRunning(false);
  EXPECT_FALSE(bar.endButton()->isVisible());
  // One change for the button coming and one for it going. The flag changes in between leave the
  // rule's answer at true and must not signal.
  EXPECT_EQ(hintChanges, 2);
}

// Each bar has a single reason to hide the button: the first has a running session but the wrong
// form, the second the right form but no session. Nothing is clicked, so empty actions are enough.
TEST_F(PrompterControlBarTest, TheCaptionBarFormAndTheSampleNeverShowTheEndButton) {
  auto& session = makeStore();
  session.setIsRunning(true);
  PrompterControlBar strip(AnswerDisplayMode::captionBar,
                           PrompterSource::makeLive(&session, nullptr), {});
  PrompterControlBar sample(AnswerDisplayMode::window, PrompterSource::sample(), {});
  strip.show();
  sample.show();
  EXPECT_FALSE(strip.endButton()->isVisible());
  EXPECT_FALSE(sample.endButton()->isVisible());
}

TEST_F(PrompterControlBarTest, TheCurrentFormInTheSwitchDoesNothingAnotherCallsSetMode) {
  PrompterControlBar bar(AnswerDisplayMode::window, PrompterSource::sample(), recordingActions());
  bar.show();
  DisplayModeSwitch* modes = bar.modeSwitch();
  EXPECT_TRUE(modes->button(AnswerDisplayMode::window)->isActive());
  EXPECT_TRUE(modes->button(AnswerDisplayMode::window)->isChecked());
  EXPECT_FALSE(modes->button(AnswerDisplayMode::notch)->isActive());
  EXPECT_EQ(modes->accessibleName(), UIText::prompterDisplayForm());

  // switchCallsSetMode() is false for two equal forms, so this click must record nothing.
  QTest::mouseClick(modes->button(AnswerDisplayMode::window), Qt::LeftButton);
  EXPECT_TRUE(calls.isEmpty());
  EXPECT_TRUE(modes->button(AnswerDisplayMode::window)->isChecked()) << "a click never unchecks";
  QTest::mouseClick(modes->button(AnswerDisplayMode::captionBar), Qt::LeftButton);
  // Settings and Quit are reached by object name, as the bar has no accessor for them. If a name
  // changes, findChild returns null and the click has no target.
  QTest::mouseClick(bar.findChild<QWidget*>(QStringLiteral("orvane.prompter.settingsButton")),
                    Qt::LeftButton);
  QTest::mouseClick(bar.findChild<QWidget*>(QStringLiteral("orvane.prompter.quitButton")),
                    Qt::LeftButton);
  EXPECT_EQ(calls, (QStringList{QStringLiteral("mode:captionBar"), QStringLiteral("settings"),
                                QStringLiteral("quit")}));
}

// The switch and the strip's menu are narrow: they name the forms by their short titles.
struct ShortTitles {
  // A language id, then the expected titles in the order the switch and the menu list the forms.
  const char* language;
  const char* notch;
  const char* window;
  const char* captionBar;
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test base beside the one the fixture already has.
class DisplayFormTitlesTest : public PrompterControlBarTest,
                              public ::testing::WithParamInterface<ShortTitles> {};

TEST_P(DisplayFormTitlesTest, TheSwitchAndTheMenuShowTheShortTitles) {
  const ShortTitles& row = GetParam();
  // A named local set up before the bar and the menu are built, so that their texts are made while
  // it is in place.
  const test::UiLanguage language(row.language);
  // The titles are plain char literals read back as UTF-8, so this source has to stay in that
  // encoding.
  const QStringList expected = {QString::fromUtf8(row.notch), QString::fromUtf8(row.window),
                                QString::fromUtf8(row.captionBar)};

  PrompterControlBar bar(AnswerDisplayMode::window, PrompterSource::sample(), recordingActions());
  QStringList tips;
  QStringList names;
  for (AnswerDisplayMode mode :
       {AnswerDisplayMode::notch, AnswerDisplayMode::window, AnswerDisplayMode::captionBar}) {
    tips << bar.modeSwitch()->button(mode)->toolTip();
    names << bar.modeSwitch()->button(mode)->accessibleName();
  }
  EXPECT_EQ(tips, expected);
  EXPECT_EQ(names, expected);

  PrompterCaptionStrip strip(PrompterSource::sample(), recordingActions(), &model, scheduler);
  // Made without a parent, the menu has no owner to delete it; the unique_ptr does.
  std::unique_ptr<QMenu> menu(strip.makeMoreMenu(nullptr));
  QStringList items;
  for (QAction* action : menu->actions()) items << action->text();
  // The forms come first in the menu, so the first three texts are theirs; Settings and Quit after
  // them are not compared here.
  EXPECT_EQ(items.mid(0, 3), expected);
}

// Simplified and traditional Chinese each need a row because the words differ and not only the
// characters: 窗口 against 視窗.
INSTANTIATE_TEST_SUITE_P(FiveLanguages, DisplayFormTitlesTest,
                         ::testing::Values(ShortTitles{"en-US", "Notch", "Window", "Subtitle bar"},
                                           ShortTitles{"ko-KR", "노치", "창", "자막 바"},
                                           ShortTitles{"ja-JP", "ノッチ", "ウインドウ", "字幕バー"},
                                           ShortTitles{"zh-CN", "刘海", "窗口", "字幕条"},
                                           ShortTitles{"zh-TW", "瀏海", "視窗", "字幕條"}));

TEST_F(PrompterControlBarTest, TheStripShowsTheBarWhenItFitsTheMenuWhenNarrowAndNothingHidden) {
  PrompterCaptionStrip strip(PrompterSource::sample(), recordingActions(), &model, scheduler);
  strip.resize(900, 28);
  strip.show();
  EXPECT_EQ(strip.tail(), StripTail::none) << "hidden controls: the cluster alone";
  EXPECT_FALSE(strip.bar()->isVisible());
  EXPECT_FALSE(strip.moreButton()->isVisible());

  strip.setControlsVisible(true);
  EXPECT_EQ(strip.tail(), StripTail::bar);
  EXPECT_TRUE(strip.bar()->isVisible());
  // QRect::right() is left + width - 1, so a bar flush with the strip's right edge ends at width()
  // - 1: 899 in this strip of 900.
  EXPECT_EQ(strip.bar()->geometry().right(), strip.width() - 1);

  // Ten pixels less than the cluster and the full bar take together, so the width left for the bar
  // is short of its size hint whatever the spacing.
  strip.resize(strip.cluster()->width() + strip.bar()->sizeHint().width() - 10, 28);
  EXPECT_EQ(strip.tail(), StripTail::menu);
  EXPECT_FALSE(strip.bar()->isVisible());
  EXPECT_TRUE(strip.moreButton()->isVisible());
}

// Unlike the switch, the menu does not filter out the form on show: "mode:captionBar" is expected
// although the menu belongs to the caption strip.
TEST_F(PrompterControlBarTest, TheMenuCallsSetModeAlsoForTheCurrentForm) {
  PrompterCaptionStrip strip(PrompterSource::sample(), recordingActions(), &model, scheduler);
  std::unique_ptr<QMenu> menu(strip.makeMoreMenu(nullptr));
  QStringList titles;
  for (QAction* action : menu->actions()) {
    if (!action->isSeparator()) titles << action->text();
  }
  EXPECT_EQ(titles, (QStringList{QStringLiteral("Notch"), QStringLiteral("Window"),
                                 QStringLiteral("Subtitle bar"), UIText::prompterSettings(),
                                 UIText::quitOrvaneTitle()}));
  // This also triggers any separator, which must add nothing to `calls`; the entries therefore
  // match the titles above one for one.
  for (QAction* action : menu->actions()) action->trigger();
  EXPECT_EQ(calls, (QStringList{QStringLiteral("mode:notch"), QStringLiteral("mode:window"),
                                QStringLiteral("mode:captionBar"), QStringLiteral("settings"),
                                QStringLiteral("quit")}));
}

// setControlsVisible() is not called here, yet both buttons show and work: it governs the tail
// after the cluster, not the cluster's own buttons.
TEST_F(PrompterControlBarTest, TheSampleStripShowsTwelveFortyEightAndBothButtons) {
  PrompterCaptionStrip strip(PrompterSource::sample(), recordingActions(), &model, scheduler);
  strip.resize(600, 28);
  strip.show();
  EXPECT_EQ(strip.clock()->text(), QStringLiteral("12:48"));
  EXPECT_TRUE(strip.pauseButton()->isVisible());
  EXPECT_TRUE(strip.endButton()->isVisible());
  QTest::mouseClick(strip.pauseButton(), Qt::LeftButton);
  QTest::mouseClick(strip.endButton(), Qt::LeftButton);
  EXPECT_EQ(calls, (QStringList{QStringLiteral("pause"), QStringLiteral("end")}));
}

TEST_F(PrompterControlBarTest, TheLiveStripFollowsTheSessionAndTicksEverySecond) {
  auto& session = makeStore();
  PrompterCaptionStrip strip(PrompterSource::makeLive(&session, nullptr), recordingActions(),
                             &model, scheduler);
  strip.resize(600, 28);
  strip.show();
  EXPECT_EQ(strip.clock()->text(), QStringLiteral("00:00"));
  EXPECT_FALSE(strip.pauseButton()->isVisible()) << "idle: only the clock";
  const int idleWidth = strip.cluster()->width();

  session.setIsStarting(true);
  EXPECT_TRUE(strip.pauseButton()->isVisible());
  EXPECT_FALSE(strip.pauseButton()->isEnabled()) << "present but disabled while starting";
  EXPECT_GT(strip.cluster()->width(), idleWidth);

  // Between these two lines the session is idle and the cluster passes through its clock-only
  // content; the checks wait until running is set.
  session.setIsStarting(false);
  session.setIsRunning(true);
  // The flags and the capture clock are separate inputs. isRunning enables the button, while the
  // elapsed time comes from the model, which has to be told that capture runs.
  model.updateCaptureClock(true, false, scheduler.now());
  EXPECT_TRUE(strip.pauseButton()->isEnabled());
  // 3.2 seconds is past the third tick and short of the fourth, so the expected 00:03 does not
  // hang on the exact edge of a second.
  advance(3.2);
  EXPECT_EQ(strip.clock()->text(), QStringLiteral("00:03"));

  session.setIsPaused(true);
  EXPECT_EQ(strip.pauseButton()->symbol(), QStringLiteral("play.fill"));
  EXPECT_EQ(strip.pauseButton()->tint(), QColor(0xE8B04A));
  EXPECT_EQ(strip.pauseButton()->toolTip(), UIText::prompterResume());
  EXPECT_EQ(strip.pauseButton()->accessibleName(), UIText::prompterResume());
}

// The caption bar says "Not saved" as the status row does, with the reason as its hover text,
// running or ended; the cluster grows to hold it and its click region with it.
TEST_F(PrompterControlBarTest, TheLiveStripSaysNotSavedWhileTheSaveFailureStands) {
  auto& session = makeStore();
  PrompterCaptionStrip strip(PrompterSource::makeLive(&session, nullptr), recordingActions(),
                             &model, scheduler);
  strip.resize(600, 28);
  strip.show();
  // For a live source the badge exists from the start and is only hidden. The sample at the end of
  // this test has none at all, so callers must expect null.
  ASSERT_NE(strip.notSavedBadge(), nullptr);
  EXPECT_FALSE(strip.notSavedBadge()->isVisible());
  session.setIsRunning(true);
  // Taken while running, so the pause and end buttons are already part of the width and the growth
  // measured below is the badge's.
  const int savedWidth = strip.cluster()->width();

  const QString reason = QStringLiteral("/data/Orvane/Transcripts: read-only file system");
  session.setTranscriptSaveFailure(reason);
  ASSERT_TRUE(strip.notSavedBadge()->isVisible());
  EXPECT_EQ(strip.notSavedBadge()->look(),
            *prompter_status::notSavedBadge(SessionState{true, false, false}, reason));
  EXPECT_EQ(strip.notSavedBadge()->text(), UIText::transcriptNotSavedTitle());
  EXPECT_EQ(strip.notSavedBadge()->toolTip(), UIText::couldNotSaveTranscriptLibrary(reason));
  // The cluster must grow by at least the badge's own hint; the 1 allows for a pixel of rounding.
  EXPECT_GE(strip.cluster()->width(), savedWidth + strip.notSavedBadge()->sizeHint().width() - 1);
  // The mask is in the strip's coordinates, so the badge's rectangle is mapped there first. A
  // point outside the mask gets no pointer events, and no hover text would appear.
  const QRect badge(strip.notSavedBadge()->mapTo(&strip, QPoint(0, 0)),
                    strip.notSavedBadge()->size());
  EXPECT_TRUE(strip.mask().contains(badge.center())) << "its hover text needs the pointer";

  session.setIsRunning(false);
  EXPECT_TRUE(strip.notSavedBadge()->isVisible()) << "ended, the transcript is still unsaved";
  session.setIsStarting(true);
  EXPECT_FALSE(strip.notSavedBadge()->isVisible()) << "a start is under way";
  // The failure still stands here, so ending the start makes the badge due again. The next check
  // therefore depends on clearing the failure alone.
  session.setIsStarting(false);
  session.setTranscriptSaveFailure(std::nullopt);
  EXPECT_FALSE(strip.notSavedBadge()->isVisible());
  // With the badge gone the cluster must shrink back to its size hint, leaving no gap.
  EXPECT_EQ(strip.cluster()->width(), strip.cluster()->sizeHint().width());

  PrompterCaptionStrip sample(PrompterSource::sample(), recordingActions(), &model, scheduler);
  EXPECT_EQ(sample.notSavedBadge(), nullptr) << "the sample has nothing to save";
}

TEST(CaptureButtonTest, DisabledIgnoresClicksAndTheLatestActionRuns) {
  int first = 0;
  int second = 0;
  CaptureButton button;
  button.setSymbol(QStringLiteral("pause.fill"));
  button.setLabel(QStringLiteral("Pause"));
  button.setAction([&] { ++first; });
  button.show();
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(first, 1);

  button.setEnabled(false);
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(first, 1) << "disabled ignores clicks";
  button.setEnabled(true);
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(first, 2) << "enabled again works without a new button";

  // The count of the first action staying at 2 shows that a new action replaces the old one
  // instead of running beside it.
  button.setAction([&] { ++second; });
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 1);
}

TEST(CaptureButtonTest, AnUnknownSymbolKeepsTheLabel) {
  CaptureButton button;
  button.setSymbol(QStringLiteral("no.such.symbol"));
  button.setLabel(QStringLiteral("End"));
  EXPECT_EQ(button.toolTip(), QStringLiteral("End"));
  EXPECT_EQ(button.accessibleName(), QStringLiteral("End"));
  // grab() renders the button, so this also takes the unknown symbol through painting.
  EXPECT_FALSE(button.grab().isNull());
}

TEST(CaptureButtonTest, ANonFocusPanelStillGetsTheFirstClick) {
  // The caption bar's panel never takes the focus; the click must not be spent on activation.
  QWidget panel(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
  panel.setAttribute(Qt::WA_ShowWithoutActivating);
  int pressed = 0;
  // The panel is the parent and deletes the button.
  auto* button = new CaptureButton(&panel);
  button->setAction([&] { ++pressed; });
  panel.show();
  // Makes sure the panel is inactive when the click comes; otherwise the count of 1 would prove
  // nothing about the first click.
  EXPECT_FALSE(panel.isActiveWindow());
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
}

}  // namespace
}  // namespace orvane
