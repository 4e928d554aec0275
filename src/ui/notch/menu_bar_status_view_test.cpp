/*
 * Checks the menu-bar popover at three levels: the pure functions that turn run flags and a phase
 * into button content, the view following a session whose flags are set by hand, and the view
 * driving a ready session through real clicks. Flags become a CapturePhase, and the phase picks
 * the button texts and the dot colour, so the first tests pin that mapping before a widget is
 * built. The view tests change the session store and read the widgets back, without calling a
 * refresh themselves. Two tests also save PNG grabs, which assert only that the image could be
 * written.
 */
#include "ui/notch/menu_bar_status_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>

#include "model/text/ui_text_capture.h"
#include "session/translation_session_store_lifecycle_test_fixture.h"
#include "support/fake_desktop_appearance.h"

#ifndef ORVANE_SCREENSHOT_DIR
// The value has to be a string literal, because grab() joins it to the file pattern at compile
// time.
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane {
namespace {

// The arguments are positional booleans in the order running, starting, paused, finishing, so
// flags(true, false, true, false) is a paused run.
CaptureControlState flags(bool running, bool starting, bool paused, bool finishing) {
  return {
      .isRunning = running, .isStarting = starting, .isPaused = paused, .isFinishing = finishing};
}

TEST(CapturePhaseTest, FromTheRunFlags) {
  using P = CapturePhase;
  EXPECT_EQ(capturePhase(flags(false, false, false, false)), P::idle);
  EXPECT_EQ(capturePhase(flags(false, true, false, false)), P::starting);
  // A start still under way wins over a running flag.
  EXPECT_EQ(capturePhase(flags(true, true, false, false)), P::starting);
  EXPECT_EQ(capturePhase(flags(true, false, false, false)), P::running);
  EXPECT_EQ(capturePhase(flags(true, false, true, false)), P::paused);
  // Finishing takes precedence over paused while the run is still on.
  EXPECT_EQ(capturePhase(flags(true, false, true, true)), P::finishing);
  // Paused and finishing count only during a run: with running and starting both false, the
  // leftover flags still give idle.
  EXPECT_EQ(capturePhase(flags(false, false, true, true)), P::idle);
}

TEST(MenuBarStatusTest, ButtonsAndDotsByPhase) {
  test::UiLanguage english("en-US");
  using P = CapturePhase;
  // The message stands out from the fixed words, so the table shows which phases pass it through
  // as the subtitle: starting, reconnecting and finishing do, while idle, running and paused show
  // Ready, Live and Paused.
  const QString message = QStringLiteral("Preparing the microphone…");
  struct Case {
    P phase;
    const char* symbol;
    const char* title;
    QString subtitle;
    ColorToken tint;
    bool selected;
    bool enabled;
    ColorToken dot;
  };
  // The button is highlighted only in idle and disabled only in finishing. Reconnecting shares the
  // starting row's values, so an interrupted capture offers Cancel and not Stop.
  const Case cases[] = {
      {P::idle, "play.fill", "Start", "Ready", DesignColor::accent, true, true,
       DesignColor::textSecondary},
      {P::starting, "xmark", "Cancel", message, DesignColor::danger, false, true,
       DesignColor::warning},
      {P::reconnecting, "xmark", "Cancel", message, DesignColor::danger, false, true,
       DesignColor::warning},
      {P::running, "stop.fill", "Stop", "Live", DesignColor::danger, false, true,
       DesignColor::success},
      {P::paused, "stop.fill", "Stop", "Paused", DesignColor::danger, false, true,
       DesignColor::warning},
      {P::finishing, "hourglass", "Finishing…", message, DesignColor::danger, false, false,
       DesignColor::warning},
  };
  for (const auto& c : cases) {
    const auto button = menuBarMainButton(c.phase, message);
    EXPECT_EQ(button.systemImage, c.symbol) << c.title;
    EXPECT_EQ(button.title, c.title);
    EXPECT_EQ(button.subtitle, c.subtitle) << c.title;
    EXPECT_EQ(button.tint, c.tint) << c.title;
    EXPECT_EQ(button.isSelected, c.selected) << c.title;
    EXPECT_EQ(button.isEnabled, c.enabled) << c.title;
    EXPECT_EQ(menuBarStateDotColor(c.phase), c.dot) << c.title;
  }
  const auto open = menuBarOpenPanelButton();
  EXPECT_EQ(open.title, "Open Orvane");
  EXPECT_TRUE(open.subtitle.isEmpty());
  EXPECT_FALSE(open.isSelected);

  // Starting alone is not a run, so the optional comes back empty. Code that uses the pause button
  // must test for a value first.
  EXPECT_FALSE(menuBarPauseButton(flags(false, true, false, false), message).has_value());
  const auto pause = menuBarPauseButton(flags(true, false, false, false), message);
  // A fatal assertion, because the lines below dereference the optional.
  ASSERT_TRUE(pause.has_value());
  EXPECT_EQ(pause->title, "Pause");
  EXPECT_EQ(pause->systemImage, "pause.fill");
  EXPECT_EQ(pause->tint, DesignColor::warning);
  EXPECT_EQ(pause->subtitle, "Live");
  const auto resume = menuBarPauseButton(flags(true, false, true, false), message);
  EXPECT_EQ(resume->title, "Resume");
  EXPECT_EQ(resume->systemImage, "play.fill");
  EXPECT_TRUE(resume->isSelected);
  EXPECT_EQ(resume->tint, DesignColor::accent);
  // Finishing a paused run keeps the button present but disabled; it is not removed until the run
  // ends.
  EXPECT_FALSE(menuBarPauseButton(flags(true, false, true, true), message)->isEnabled);

  EXPECT_EQ(menuBarSettingsChip().text, "Settings");
  EXPECT_EQ(menuBarSettingsChip().help, "Open Settings");
  EXPECT_EQ(menuBarQuitChip().systemImage, "power");
  EXPECT_EQ(menuBarQuitChip().tint, DesignColor::danger);
}

TEST(MenuBarStatusTest, JapaneseKeepsLiveInEnglishAndItsOwnQuitSpacing) {
  test::UiLanguage japanese("ja-JP");
  EXPECT_EQ(menuBarMainButton(CapturePhase::running, {}).subtitle, "Live");
  EXPECT_EQ(menuBarMainButton(CapturePhase::idle, {}).title, "開始");
  // The chip's text has a space after the product name and its help has none, so the two are
  // separate strings and one cannot be reused for the other.
  EXPECT_EQ(menuBarQuitChip().text, "Orvane を終了");
  EXPECT_EQ(menuBarQuitChip().help, "Orvaneを終了");
  // Set while the Japanese object is still in scope; the expectation below holds only if the later
  // language wins.
  test::UiLanguage traditional("zh-TW");
  EXPECT_EQ(menuBarMainButton(CapturePhase::paused, {}).subtitle, "已暫停");
}

// Supplies a view whose callbacks only count calls, so a test can tell which control was forwarded
// and how often. The view keeps a reference to the appearance, so the fixture owns it and outlives
// the views made in a test.
class MenuBarStatusViewTest : public test::TranslationSessionStoreTest {
 protected:
  test::FakeDesktopAppearance appearance{true};
  int opened = 0;
  int settingsOpened = 0;
  int quits = 0;

  std::unique_ptr<MenuBarStatusView> makeView(TranslationSessionStore& session) {
    // startSession is left out and stays an empty function; the tests on this fixture never click
    // the main button.
    auto view = std::make_unique<MenuBarStatusView>(
        MenuBarStatusView::Dependencies{.session = session,
                                        .appearance = appearance,
                                        .openPanel = [this] { ++opened; },
                                        .openSettings = [this] { ++settingsOpened; },
                                        .requestQuit = [this] { ++quits; }});
    view->adjustSize();
    return view;
  }

  // Sizes the view to its present text, shows it and handles pending events before rendering, so
  // the picture has the final layout. The folder is created on demand, and a failed save fails the
  // test with the file's path.
  void grab(QWidget& view, const char* name) {
    view.adjustSize();
    view.show();
    QApplication::processEvents();
    QDir().mkpath(ORVANE_SCREENSHOT_DIR);
    const QString file = QStringLiteral(ORVANE_SCREENSHOT_DIR "/%1.png").arg(name);
    EXPECT_TRUE(view.grab().toImage().save(file)) << file.toStdString();
  }
};

TEST_F(MenuBarStatusViewTest, FollowsTheSessionAndForwardsEveryControl) {
  auto& session = makeStore();
  session.setStatusMessage(QStringLiteral("Ready to listen"));
  auto view = makeView(session);
  EXPECT_EQ(view->width(), 350);
  EXPECT_EQ(view->phase(), CapturePhase::idle);
  // The view is never shown in this test, so isVisible() would be false for all its children.
  // isVisibleTo() asks whether the button would appear once the view does.
  EXPECT_FALSE(view->pauseButton()->isVisibleTo(view.get()));
  EXPECT_EQ(view->mainButton()->content().title, "Start");
  EXPECT_EQ(view->statusLabel()->text(), "Ready to listen");

  session.setIsStarting(true);
  EXPECT_EQ(view->phase(), CapturePhase::starting);
  EXPECT_EQ(view->mainButton()->content().subtitle, "Ready to listen");
  EXPECT_FALSE(view->pauseButton()->isVisibleTo(view.get()));
  // Starting wins over running in the phase, so it has to be cleared for the running state to
  // show.
  session.setIsStarting(false);
  session.setIsRunning(true);
  EXPECT_EQ(view->stateDotColor(), DesignColor::success);
  EXPECT_TRUE(view->pauseButton()->isVisibleTo(view.get()));
  EXPECT_TRUE(view->mainButton()->isEnabled());
  // Running stays set: paused is a state within a run, which is why the pause button turns into
  // Resume instead of disappearing.
  session.setIsPaused(true);
  EXPECT_EQ(view->pauseButton()->content().title, "Resume");
  EXPECT_EQ(view->mainButton()->content().subtitle, "Paused");

  view->openPanelButton()->click();
  view->settingsChip()->click();
  view->quitChip()->click();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(settingsOpened, 1);
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(view->quitChip()->toolTip(), "Quit Orvane");
}

// Uses the lifecycle fixture because these clicks must really start and stop a session, where the
// fixture above only sets flags.
class MenuBarStatusSessionTest : public test::TranslationSessionStoreLifecycleTest {
 protected:
  test::FakeDesktopAppearance appearance{true};
};

TEST_F(MenuBarStatusSessionTest, TheButtonsStartPauseResumeAndStop) {
  auto& session = makeReadyStore();
  // With no startSession callback, the main button falls back to the session store's own start.
  MenuBarStatusView view({.session = session, .appearance = appearance});
  view.mainButton()->click();
  // Session state is read only after settle(), here and after each later click.
  settle();
  // A start that failed ends the test here and prints the status message, since pausing or
  // stopping would then prove nothing.
  ASSERT_TRUE(session.isRunning()) << session.statusMessage().toStdString();
  EXPECT_EQ(view.phase(), CapturePhase::running);
  view.pauseButton()->click();
  settle();
  EXPECT_TRUE(session.isPaused());
  view.pauseButton()->click();
  settle();
  EXPECT_FALSE(session.isPaused());
  view.mainButton()->click();
  settle();
  EXPECT_FALSE(session.isRunning());
  EXPECT_EQ(view.phase(), CapturePhase::idle);
}

// A Qt message handler is a plain function pointer, so its lambda cannot capture a local list.
// This function-local static gives the handler and the test a shared one.
QStringList& loggedMessages() {
  static QStringList messages;
  return messages;
}

// A subtitle too long for its line shrinks its font, which has a pixel size: asking Qt for a
// point size derived from it is refused with a warning on every paint.
TEST_F(MenuBarStatusViewTest, AShrunkenTextAsksForNoPointSizeOfNone) {
  auto& session = makeStore();
  const test::UiLanguage english("en-US");
  session.setIsStarting(true);
  session.setStatusMessage(QStringLiteral("Starting computer audio capture with a long reason"));
  auto view = makeView(session);
  // Checked before the handler is installed, so an early return here cannot leave the handler in
  // place for later tests.
  ASSERT_EQ(view->phase(), CapturePhase::starting);
  // The list is static and outlives a test, so old entries are dropped first.
  loggedMessages().clear();
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
        loggedMessages().append(message);
      });
  view->show();
  // Grabbing the button forces its paint while the handler is listening.
  const QImage painted = view->mainButton()->grab().toImage();
  // The former handler is put back before the checks, so their own output is not collected.
  qInstallMessageHandler(previous);
  EXPECT_FALSE(painted.isNull());
  EXPECT_TRUE(loggedMessages().filter(QStringLiteral("Point size")).isEmpty())
      << loggedMessages().join(u'\n').toStdString();
}

// The quiet-audio status says what to check in at most the two lines the popover gives it.
TEST_F(MenuBarStatusViewTest, TheQuietAudioStatusFitsItsTwoLinesInEveryLanguage) {
  auto& session = makeStore();
  session.setIsRunning(true);
  for (const char* tag : {"en-US", "ko-KR", "ja-JP", "zh-CN", "zh-TW"}) {
    for (const AudioInputSource source :
         {AudioInputSource::systemAudio, AudioInputSource::microphone}) {
      // The language must be in force before the status text is fetched, and the view is built
      // anew for each pair of language and source.
      const test::UiLanguage language(tag);
      const QString status = UIText::receivingQuietAudio(source);
      session.setStatusMessage(status);
      auto view = makeView(session);
      // The label's text equals the full status only when the view did not have to shorten it.
      EXPECT_EQ(view->statusLabel()->text(), status) << tag << " is cut";
      // Korean with the microphone gives menu-bar-status-quiet-ko-KR-mic. The temporary byte array
      // lives until the call returns, so its pointer stays valid inside grab().
      grab(*view, QStringLiteral("menu-bar-status-quiet-%1-%2")
                      .arg(QLatin1String(tag), source == AudioInputSource::microphone
                                                   ? QStringLiteral("mic")
                                                   : QStringLiteral("system"))
                      .toLatin1()
                      .constData());
    }
  }
}

// The three blocks share one session, and its state builds up: the paused picture relies on the
// running flag and dark appearance set in the block before it.
TEST_F(MenuBarStatusViewTest, Grabs) {
  auto& session = makeStore();
  {
    test::UiLanguage language("en-US");
    appearance.setPrefersDark(false);
    session.setStatusMessage(QStringLiteral("Ready. Choose a source and press Start."));
    auto view = makeView(session);
    grab(*view, "menu-bar-status-idle-en");
  }
  {
    test::UiLanguage language("ja-JP");
    appearance.setPrefersDark(true);
    session.setIsRunning(true);
    session.setStatusMessage(QStringLiteral("システム音声を文字起こし中 · 日本語 → 英語"));
    auto view = makeView(session);
    grab(*view, "menu-bar-status-running-ja");
  }
  {
    test::UiLanguage language("zh-CN");
    session.setIsPaused(true);
    session.setStatusMessage(QStringLiteral("已暂停，点击继续恢复收音"));
    auto view = makeView(session);
    grab(*view, "menu-bar-status-paused-zh");
  }
}

}  // namespace
}  // namespace orvane
