/*
 * Drives a session store and a workbench model and checks how the workbench root view reacts:
 * which step page it shows, when the banner and the overlay pages appear, which frames it reports
 * and what the top bar offers. The fixture builds a shown view around these shared objects and
 * keeps what its callbacks deliver. A test sets state through the store or the model, lets the
 * scheduler run where frames are involved, and reads the view back. The live clock and the live
 * hint are tested on their own widgets, without the root view.
 */
#include "ui/workbench/workbench_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTest>

#include "model/text/ui_text_company.h"
#include "session/translation_session_store_test_fixture.h"
#include "support/fake_desktop_appearance.h"
#include "ui/design/window_drag_modifier.h"
#include "ui/notch/notch_page.h"
#include "ui/windows/workbench_model.h"
#include "ui/workbench/workbench_live_view.h"
#include "ui/workbench/workbench_top_bar.h"

namespace orvane {
namespace {

using workbench_rules::StepPage;

class WorkbenchViewTest : public test::TranslationSessionStoreTest {
 protected:
  // Reads makeBanner at the moment of the call, so a test that wants a banner assigns the factory
  // first. The view is handed the fixture's own model, viewport and defaults, so a test can go on
  // steering it through them after the call.
  std::unique_ptr<WorkbenchView> make(TranslationSessionStore& s, bool embedded = true) {
    auto view = std::make_unique<WorkbenchView>(WorkbenchView::Options{
        .session = s,
        .workbench = workbench,
        .scheduler = scheduler,
        .appearance = appearance,
        .defaults = *standard,
        .captionViewport = viewport,
        .isEmbedded = embedded,
        .trailingAccessory = accessory,
        .onFrames = [this](const QMap<QString, QRectF>& frames) { reports.append(frames); },
        .makeCaptionBoard = [this](CaptionFeedViewportState& bound, QWidget* parent) -> QWidget* {
          boardViewport = &bound;
          return new QLabel(QStringLiteral("board"), parent);
        },
        .makeBanner = makeBanner,
    });
    view->resize(900, 640);
    view->show();
    // Runs the work queued while the view was built. The frames test relies on it: it expects a
    // report to have arrived as soon as make() returns.
    scheduler.runPending();
    return view;
  }

  std::unique_ptr<UserDefaults> workbenchDefaults = UserDefaults::inMemory();
  // Initialised from workbenchDefaults, so it must stay declared after it; members are built in
  // declaration order and destroyed in reverse.
  WorkbenchModel workbench{*workbenchDefaults, scheduler};
  test::FakeDesktopAppearance appearance;
  CaptionFeedViewportState viewport;
  QPushButton* accessory = new QPushButton(QStringLiteral("Collapse"));
  CaptionFeedViewportState* boardViewport = nullptr;
  QList<QMap<QString, QRectF>> reports;
  std::function<QWidget*(QWidget* parent)> makeBanner = nullptr;
};

TEST_F(WorkbenchViewTest, TheLiveStepFollowsTheSessionAndEndsInReview) {
  TranslationSessionStore& s = makeStore();
  workbench.setStep(WorkbenchStep::live);
  auto view = make(s);
  EXPECT_EQ(view->stepPage(), StepPage::prepare) << "idle live shows the prepare page";

  s.setIsStarting(true);
  EXPECT_EQ(view->stepPage(), StepPage::live);
  // Running goes on before starting goes off, so the session stays active throughout and the
  // handover cannot be taken for an end.
  s.setIsRunning(true);
  s.setIsStarting(false);
  s.setIsPaused(true);
  EXPECT_EQ(view->stepPage(), StepPage::live) << "paused counts as active";
  s.setIsPaused(false);
  // Starting, paused and running are now all off. That fall from active to idle moves the model's
  // own step to review, while the idle live step at the top of the test, which had no session
  // before it, only drew the prepare page.
  s.setIsRunning(false);
  EXPECT_EQ(workbench.step(), WorkbenchStep::review);
  EXPECT_EQ(view->stepPage(), StepPage::review);
}

// The banner decides by its notice whether it shows; the root only takes its row away on the
// live step and never shows a banner that hid itself.
TEST_F(WorkbenchViewTest, TheBannerShowsByItsOwnRuleAndNeverOnTheLiveStep) {
  TranslationSessionStore& s = makeStore();
  QLabel* banner = nullptr;
  makeBanner = [&banner](QWidget* parent) {
    banner = new QLabel(QStringLiteral("A newer version"), parent);
    // An explicit hide() in Qt survives the parent being shown, so the label stays hidden until
    // the test calls show() on it.
    banner->hide();
    return banner;
  };
  auto view = make(s);
  ASSERT_NE(banner, nullptr);
  EXPECT_FALSE(banner->isVisible()) << "no notice, no banner";
  workbench.setStep(WorkbenchStep::review);
  EXPECT_FALSE(banner->isVisible()) << "a step change does not show it";

  banner->show();
  EXPECT_TRUE(banner->isVisible());
  s.setIsRunning(true);
  workbench.setStep(WorkbenchStep::live);
  EXPECT_FALSE(banner->isVisible()) << "none on the live step";
  // Leaving the live step brings the banner back without another show(), so hiding it there must
  // not overwrite the banner's own choice.
  workbench.setStep(WorkbenchStep::companies);
  EXPECT_TRUE(banner->isVisible());
  s.setIsRunning(false);
}

TEST_F(WorkbenchViewTest, AFailedStartStaysLiveAndAnEndElsewhereChangesNothing) {
  TranslationSessionStore& s = makeStore();
  workbench.setStep(WorkbenchStep::live);
  auto view = make(s);
  s.setIsStarting(true);
  // The message is set while starting is still on, so it is already there when starting goes off.
  // The step then stays live and the page falls back to prepare, instead of going to review.
  s.setCaptureStartFailureMessage(QStringLiteral("No microphone."));
  s.setIsStarting(false);
  EXPECT_EQ(workbench.step(), WorkbenchStep::live);
  EXPECT_EQ(view->stepPage(), StepPage::prepare);

  s.setCaptureStartFailureMessage(std::nullopt);
  for (WorkbenchStep other :
       {WorkbenchStep::prepare, WorkbenchStep::review, WorkbenchStep::companies}) {
    workbench.setStep(other);
    s.setIsRunning(true);
    s.setIsRunning(false);
    EXPECT_EQ(workbench.step(), other);
  }
}

TEST_F(WorkbenchViewTest, PagesOpenOnTheirFlagsAndTheScrimOnlyClearsTheFlag) {
  TranslationSessionStore& s = makeStore();
  auto view = make(s);
  // The pages are picked by position, so the order of overlayPages() matters here: 0 is the
  // onboarding, 2 the persona editor and 3 the captions.
  ASSERT_EQ(view->overlayPages().size(), 4);
  NotchPage* onboarding = view->overlayPages()[0];
  NotchPage* persona = view->overlayPages()[2];
  NotchPage* captions = view->overlayPages()[3];

  workbench.setPersonaEditorPresented(true);
  EXPECT_TRUE(persona->isPresented());
  // QTest takes the point in the page's own coordinates; (2, 2) is close to the top left corner,
  // where the scrim is expected rather than the page's content.
  QTest::mouseClick(persona, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_FALSE(workbench.isPersonaEditorPresented());
  EXPECT_FALSE(workbench.isPersonaConfirmed()) << "a scrim tap does not confirm";

  workbench.setStep(WorkbenchStep::companies);
  workbench.setOnboardingPresented(true);
  QTest::mouseClick(onboarding, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_TRUE(workbench.isOnboardingPresented()) << "the onboarding ignores the scrim";
  auto* done = onboarding->findChild<QAbstractButton*>(
      QStringLiteral("orvane.workbench.onboardingPage.done"));
  ASSERT_NE(done, nullptr) << "a page with nothing yet still closes";
  done->click();
  EXPECT_FALSE(workbench.isOnboardingPresented());
  EXPECT_EQ(workbench.step(), WorkbenchStep::prepare) << "closing the onboarding goes to prepare";

  workbench.setPersonaEditorPresented(true);
  auto* personaDone =
      persona->findChild<QAbstractButton*>(QStringLiteral("orvane.workbench.personaPage.done"));
  ASSERT_NE(personaDone, nullptr);
  personaDone->click();
  EXPECT_TRUE(workbench.isPersonaConfirmed()) << "the page's own close confirms";
  EXPECT_FALSE(workbench.isPersonaEditorPresented());

  workbench.setCaptionsPresented(true);
  ASSERT_NE(view->captionBoard(), nullptr) << "the board until the captions page lands";
  EXPECT_EQ(boardViewport, &viewport);
  EXPECT_TRUE(captions->isPresented());
}

TEST_F(WorkbenchViewTest, FramesAreRelativeToTheRootAndQuitLeavesOnTheLiveStep) {
  TranslationSessionStore& s = makeStore();
  auto view = make(s);
  ASSERT_FALSE(reports.isEmpty());
  const QMap<QString, QRectF> frames = view->frames();
  ASSERT_TRUE(frames.contains(QStringLiteral("content")));
  ASSERT_TRUE(frames.contains(QStringLiteral("quit")));
  EXPECT_EQ(frames.value(QStringLiteral("content")).top(), WorkbenchTopBar::kHeight);
  // QRectF::bottom() is top plus height, so with content ending at 600 a quit row starting at 600
  // passes and one starting at 599 fails: the row may touch the content but not run a whole pixel
  // into it.
  EXPECT_GT(frames.value(QStringLiteral("quit")).top(),
            frames.value(QStringLiteral("content")).bottom() - 1);

  // Two views with one name: the later in the tree wins.
  auto* first = new QWidget(view->stepPageWidget());
  first->setGeometry(1, 2, 10, 10);
  auto* second = new QWidget(view->stepPageWidget());
  second->setGeometry(30, 40, 10, 10);
  workbenchFrameProbe(*first, QStringLiteral("twin"));
  workbenchFrameProbe(*second, QStringLiteral("twin"));
  first->show();
  second->show();
  scheduler.runPending();
  // The expected point is the second widget's origin mapped into the view: with the step page at
  // (0, 50) in the root it would be (30, 90).
  EXPECT_EQ(view->frames().value(QStringLiteral("twin")).topLeft(),
            second->mapTo(view.get(), QPoint(0, 0)));

  workbench.setStep(WorkbenchStep::live);
  s.setIsRunning(true);
  scheduler.runPending();
  EXPECT_FALSE(view->frames().contains(QStringLiteral("quit")));
  EXPECT_EQ(reports.last(), view->frames()) << "the host hears every change";
  s.setIsRunning(false);
}

TEST_F(WorkbenchViewTest, TheTopBarTabsShortcutsAndReturnToLive) {
  TranslationSessionStore& s = makeStore();
  workbench.setStep(WorkbenchStep::live);
  auto view = make(s);
  WorkbenchTopBar& bar = view->topBar();
  ASSERT_EQ(bar.tabs().size(), 3);
  EXPECT_TRUE(bar.tabs()[0]->isSelected()) << "idle live draws prepare selected";
  EXPECT_EQ(bar.tabs()[0]->text(), QStringLiteral("Prepare"));

  // Ctrl+1 on an idle live step goes to prepare.
  QShortcut* first = nullptr;
  // The shortcut is found by its key and its signal is emitted directly, so the test does not
  // depend on the window having the keyboard focus.
  for (QShortcut* shortcut : bar.findChildren<QShortcut*>()) {
    if (shortcut->key() == QKeySequence(Qt::CTRL | Qt::Key_1)) first = shortcut;
  }
  ASSERT_NE(first, nullptr);
  emit first->activated();
  EXPECT_EQ(workbench.step(), WorkbenchStep::prepare);

  EXPECT_FALSE(bar.returnToLive().isVisibleTo(&bar));
  s.setIsRunning(true);
  workbench.setStep(WorkbenchStep::live);
  for (WorkbenchTabButton* tab : bar.tabs()) EXPECT_FALSE(tab->isSelected());
  EXPECT_FALSE(bar.returnToLive().isVisibleTo(&bar)) << "not on the live step";
  // Tab 1 is review. Leaving the live step while the session runs is what makes the return button
  // appear; clicking it below leads back to live.
  bar.tabs()[1]->click();
  EXPECT_EQ(workbench.step(), WorkbenchStep::review);
  EXPECT_TRUE(bar.returnToLive().isVisibleTo(&bar));
  s.setIsPaused(true);
  EXPECT_EQ(bar.returnToLive().toolTip(), QStringLiteral("Paused"));
  bar.returnToLive().click();
  EXPECT_EQ(workbench.step(), WorkbenchStep::live);
  s.setIsPaused(false);
  s.setIsRunning(false);

  bar.setBriefing(true);
  QStringList titles;
  for (WorkbenchTabButton* tab : bar.tabs()) titles << tab->text();
  EXPECT_EQ(titles, (QStringList{QStringLiteral("Before"), QStringLiteral("After"),
                                 QStringLiteral("Companies")}));
  EXPECT_FALSE(bar.dragArea().isDragEnabled()) << "embedded";
  EXPECT_EQ(bar.settingsButton().toolTip(), QStringLiteral("Settings (Ctrl+,)"));
}

TEST_F(WorkbenchViewTest, TheGearMenuOpensSettingsAndAsksToQuit) {
  TranslationSessionStore& s = makeStore();
  std::optional<SettingsSection> opened;
  workbench.setSettingsOpener([&](SettingsSection section) { opened = section; });
  int quits = 0;
  // Built here and not with make(), which passes no requestQuit and marks the view as embedded by
  // default. With isEmbedded left out the drag area is enabled, as the last check shows.
  auto view =
      std::make_unique<WorkbenchView>(WorkbenchView::Options{.session = s,
                                                             .workbench = workbench,
                                                             .scheduler = scheduler,
                                                             .appearance = appearance,
                                                             .defaults = *standard,
                                                             .captionViewport = viewport,
                                                             .trailingAccessory = accessory,
                                                             .requestQuit = [&] { ++quits; }});
  QList<QAction*> actions = view->topBar().settingsMenu().actions();
  ASSERT_EQ(actions.size(), 3);
  EXPECT_EQ(actions[0]->text(), QString::fromUtf8("Settings…"));
  EXPECT_TRUE(actions[1]->isSeparator());
  EXPECT_EQ(actions[2]->text(), QStringLiteral("Quit Orvane"));
  actions[0]->trigger();
  EXPECT_TRUE(opened.has_value());
  actions[2]->trigger();
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(view->topBar().dragArea().isDragEnabled()) << "a window of its own drags";
}

TEST_F(WorkbenchViewTest, TheLiveClockTicksOnTheSchedulerAndTheOverrideWins) {
  CaptureClock clock;
  clock.runningSince = scheduler.now();
  LiveClockText text(
      scheduler, [&] { return clock; }, std::nullopt, 22, appearance);
  EXPECT_EQ(text.text(), QStringLiteral("00:00"));
  // 3599 seconds are 59 minutes and 59 seconds, the last text without an hour. One second more
  // makes 3600, and the text gains an hour without a leading zero.
  scheduler.advance(std::chrono::seconds(3599));
  EXPECT_EQ(text.text(), QStringLiteral("59:59"));
  scheduler.advance(std::chrono::seconds(1));
  EXPECT_EQ(text.text(), QStringLiteral("1:00:00"));
  // The 75 seconds given win over the clock, which has run for an hour: one minute and 15 seconds.
  EXPECT_EQ(LiveClockText::elapsedText(75.0, clock, scheduler.now()), QStringLiteral("01:15"));
}

TEST_F(WorkbenchViewTest, TheLiveHintNamesTheStoredDisplayForm) {
  TranslationSessionStore& s = makeStore();
  standard->set(QString::fromLatin1(kAnswerDisplayModeKey), QStringLiteral("captionBar"));
  WorkbenchLiveView live({.session = s,
                          .workbench = workbench,
                          .defaults = *standard,
                          .scheduler = scheduler,
                          .appearance = appearance,
                          .clock = nullptr,
                          .hasNotchedScreen = [] { return false; }});
  ASSERT_NE(live.hint(), nullptr);
  EXPECT_TRUE(live.hint()->text().contains(QStringLiteral("Subtitle bar")))
      << live.hint()->text().toStdString();
  // The hint follows the stored value after the view was built. A value it does not know gives the
  // Window text, the same as no value at all on a screen without a notch.
  standard->set(QString::fromLatin1(kAnswerDisplayModeKey), QStringLiteral("unknown"));
  EXPECT_EQ(live.hint()->text(),
            QStringLiteral("Answers show in the Window; you can close this panel."));
  // Nothing stored, no notch: the window the answers are shown in.
  standard->remove(QString::fromLatin1(kAnswerDisplayModeKey));
  EXPECT_EQ(live.hint()->text(),
            QStringLiteral("Answers show in the Window; you can close this panel."));
  s.setIsPaused(true);
  EXPECT_EQ(live.title().text(), QStringLiteral("Paused"));
  auto* captions = live.findChild<QPushButton*>(QStringLiteral("orvane.workbench.liveCaptions"));
  ASSERT_NE(captions, nullptr);
  captions->click();
  EXPECT_TRUE(workbench.isCaptionsPresented());
  s.setIsPaused(false);
}

}  // namespace
}  // namespace orvane
