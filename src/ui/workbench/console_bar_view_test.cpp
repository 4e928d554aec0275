/*
 * Drives a real ConsoleBarView over a store built by the session fixture and checks both
 * directions: store setters must show up in the widgets, and clicks, menu actions and slider moves
 * must reach the store or be refused while it is locked. Widgets are found by object name, and
 * work posted to the scheduler runs when a test calls runPending. The later tests turn to the
 * permission button and to the captions page, which picks the console's compact form by its width.
 */
#include "ui/workbench/console_bar_view.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QSlider>
#include <QTest>

#include "session/translation_session_store_test_fixture.h"
#include "support/fake_desktop_appearance.h"
#include "ui/workbench/console_widgets.h"
#include "ui/workbench/interview_captions_page.h"
#include "ui/workbench/session_status_pill.h"

namespace orvane {
namespace {

// The parenthesis keeps this an ordinary call; u8 written directly before a quote would be the
// literal prefix instead.
QString u8(const char* text) { return QString::fromUtf8(text); }

class ConsoleBarViewTest : public test::TranslationSessionStoreTest {
 protected:
  // A stop's capture teardown runs as posted work, so that it ends within the test.
  ConsoleBarViewTest() { captureSessionQueue = std::make_shared<BackgroundPool>(scheduler); }

  // The bar keeps references to the store, scheduler and appearance, so all three must outlive it;
  // the tests hold it in a local, which dies before the fixture's members. Showing it and then
  // running pending work means that whatever the show posted has finished before the test looks.
  std::unique_ptr<ConsoleBarView> make(TranslationSessionStore& s, bool compact = false) {
    auto bar = std::make_unique<ConsoleBarView>(ConsoleBarView::Options{
        .session = s, .scheduler = scheduler, .appearance = appearance, .isCompact = compact});
    bar->resize(1100, 60);
    bar->show();
    scheduler.runPending();
    return bar;
  }

  template <class W = QWidget>
  static W* child(const QWidget& root, const char* name) {
    // The search is recursive and gives null when no child has both the name and the type W.
    return root.findChild<W*>(QString::fromLatin1(name));
  }
  static bool shows(const QWidget& root, const char* name) {
    QWidget* found = child(root, name);
    // isVisibleTo asks whether the child would be visible if root were, so the answer does not
    // depend on root being on screen. A child that does not exist also counts as not shown.
    return found && found->isVisibleTo(&root);
  }

  test::FakeDesktopAppearance appearance;
};

TEST_F(ConsoleBarViewTest, StartingCancelsAndPausedStops) {
  TranslationSessionStore& s = makeStore();
  int starts = 0;
  // Counts the starts that reach the store and returns false; the test sets the starting state by
  // hand further down.
  s.startPreparation = [&starts](TranslationSessionStore&) {
    ++starts;
    return false;
  };
  auto bar = make(s);
  EXPECT_EQ(bar->startStopButton().text(), u8("Start"));
  EXPECT_FALSE(bar->pauseButton().isEnabled());
  QTest::mouseClick(&bar->startStopButton(), Qt::LeftButton);
  EXPECT_EQ(starts, 1) << "idle starts";

  s.setIsStarting(true);
  EXPECT_EQ(bar->startStopButton().text(), u8("Cancel"));
  EXPECT_EQ(bar->startStopButton().look().kind, PillButtonKind::stop);
  EXPECT_FALSE(bar->pauseButton().isEnabled()) << "no pause while starting";
  EXPECT_TRUE(shows(*bar, "orvane.console.lock"));
  // Read just before the press, so that the check below sees a rise of exactly one from that
  // single click.
  const auto generation = s.pipelineLifecycle().generation;
  QTest::mouseClick(&bar->startStopButton(), Qt::LeftButton);
  EXPECT_EQ(starts, 1) << "a press while starting never starts";
  EXPECT_EQ(s.pipelineLifecycle().generation, generation + 1) << "stopIfActive ran";
  EXPECT_FALSE(s.isStarting());
  scheduler.runPending();

  s.setIsRunning(true);
  EXPECT_TRUE(bar->startStopButton().look().showsWaveform);
  // Pausing is set on top of running, not instead of it: the title stays "Stop", while the look
  // changes its kind and drops the waveform.
  s.setIsPaused(true);
  EXPECT_EQ(bar->startStopButton().text(), u8("Stop"));
  EXPECT_FALSE(bar->startStopButton().look().showsWaveform);
  EXPECT_EQ(bar->startStopButton().look().kind, PillButtonKind::paused);
  EXPECT_TRUE(bar->pauseButton().isEnabled());
  EXPECT_EQ(bar->startStopButton().accessibleDescription(), u8("Paused"));
  QTest::mouseClick(&bar->startStopButton(), Qt::LeftButton);
  EXPECT_FALSE(s.isRunning()) << "a press while paused stops, it does not resume";
  EXPECT_EQ(starts, 1);
  scheduler.runPending();
}

TEST_F(ConsoleBarViewTest, CompactFoldsTheThreeGroupsIntoMoreControls) {
  TranslationSessionStore& s = makeStore();
  auto full = make(s);
  EXPECT_TRUE(shows(*full, "orvane.console.languagePair"));
  EXPECT_TRUE(shows(*full, "orvane.console.outputMode"));
  EXPECT_TRUE(shows(*full, "orvane.console.voice"));
  EXPECT_FALSE(shows(*full, "orvane.console.moreControls"));

  auto compact = make(s, true);
  EXPECT_FALSE(shows(*compact, "orvane.console.languagePair"));
  EXPECT_FALSE(shows(*compact, "orvane.console.outputMode"));
  EXPECT_FALSE(shows(*compact, "orvane.console.voice"));
  EXPECT_TRUE(shows(*compact, "orvane.console.moreControls"));
  QMenu menu;
  compact->fillMoreControlsMenu(menu);
  QStringList sections;
  for (QAction* action : menu.actions()) {
    // A menu section is a separator action that carries text, so the separators' texts give the
    // headings. The list comparison fixes their order too.
    if (action->isSeparator()) sections << action->text();
  }
  EXPECT_EQ(sections, (QStringList{u8("Languages"), u8("Output"), u8("Voice Output")}));
}

TEST_F(ConsoleBarViewTest, TheDeviceSlotShowsOnlyForTheMicrophone) {
  TranslationSessionStore& s = makeStore();
  s.setAudioInputSource(AudioInputSource::systemAudio);
  auto bar = make(s);
  EXPECT_FALSE(shows(*bar, "orvane.console.inputDevice"));
  // The number at the end of the name is the segment's index, and 1 is the microphone. The source
  // was set to system audio first, so the click has something to change.
  QTest::mouseClick(child<QAbstractButton>(*bar, "orvane.console.audioInput.1"), Qt::LeftButton);
  EXPECT_EQ(s.audioInputSource(), AudioInputSource::microphone);
  EXPECT_TRUE(shows(*bar, "orvane.console.inputDevice"));
  s.setIsRunning(true);
  EXPECT_FALSE(shows(*bar, "orvane.console.inputDevice"));
  EXPECT_TRUE(shows(*bar, "orvane.console.inputDeviceSummary"));
  EXPECT_TRUE(shows(*bar, "orvane.console.audioInputSummary"));
}

TEST_F(ConsoleBarViewTest, AppearingWhileRunningRefreshesAvailabilityOnly) {
  TranslationSessionStore& s = makeStore();
  // One device here makes two entries once listed, since the store's list already holds one entry
  // before any listing; hence 1 while locked and 2 afterwards.
  audio.devices = {{.uniqueId = u8("usb-mic"), .localizedName = u8("USB")}};
  s.setIsRunning(true);
  auto bar = make(s);
  scheduler.runPending();
  EXPECT_EQ(s.microphoneInputDevices().size(), 1) << "no listing while locked";
  // A widget that is already visible gets no show event from show(), so the bar is hidden first.
  // The lock is lifted before it appears again, because the listing is tied to appearing unlocked.
  bar->hide();
  s.setIsRunning(false);
  bar->show();
  scheduler.runPending();
  EXPECT_EQ(s.microphoneInputDevices().size(), 2) << "listed again once unlocked";
}

TEST_F(ConsoleBarViewTest, WritesDuringAStartChangeNothing) {
  TranslationSessionStore& s = makeStore();
  audio.devices = {{.uniqueId = u8("usb-mic"), .localizedName = u8("USB")}};
  s.setAudioInputSource(AudioInputSource::microphone);
  s.setIsDubbingEnabled(true);
  s.setTranslatedVoiceVolume(0.5);
  auto bar = make(s);
  // The menu actions are taken by index below, so the list must hold the second entry before the
  // menu is filled.
  ASSERT_EQ(s.microphoneInputDevices().size(), 2);
  QMenu devices;
  bar->fillDeviceMenu(devices);
  bar->setShowsVolume(true);
  QSlider* slider = bar->volumeSlider();
  ASSERT_TRUE(slider->isVisible());

  s.setIsStarting(true);
  // The menu was filled before the start began, so its action is still there to trigger. The
  // refusal has to come from testing the lock at the write, not at the filling.
  devices.actions().at(1)->trigger();
  EXPECT_EQ(s.selectedMicrophoneInputDeviceId(), u8("system-default"));
  // The slider runs in steps of 0.05: 0.5 stands at 10, and 2 would write 0.1. The refused write
  // must also put the handle back to 10.
  slider->setValue(2);
  EXPECT_DOUBLE_EQ(s.translatedVoiceVolume(), 0.5);
  EXPECT_EQ(slider->value(), 10) << "the slider shows the kept volume again";
  // Emitting the signal directly reaches the write without depending on whether the picker can be
  // clicked while locked.
  emit child<SegmentPicker>(*bar, "orvane.console.audioInput")->chosen(0);
  EXPECT_EQ(s.audioInputSource(), AudioInputSource::microphone);

  s.setIsStarting(false);
  // The same action now goes through, which shows that the lock alone held it back before.
  // Likewise 5 on the slider writes 5 × 0.05 = 0.25.
  devices.actions().at(1)->trigger();
  EXPECT_EQ(s.selectedMicrophoneInputDeviceId(), u8("usb-mic"));
  slider->setValue(5);
  EXPECT_DOUBLE_EQ(s.translatedVoiceVolume(), 0.25);
}

TEST_F(ConsoleBarViewTest, LanguagesSwapAndOutputMode) {
  TranslationSessionStore& s = makeStore();
  s.setIsSourceAutoDetectionEnabled(false);
  s.setSourceLanguage(language("ja-JP"));
  s.setTargetLanguage(language("en-US"));
  auto bar = make(s);
  QMenu menu;
  bar->fillLanguageMenu(menu);
  int entries = 0;
  // Separators are left out of the count, so only the language entries remain: 8 + 7 = 15.
  for (QAction* action : menu.actions()) entries += action->isSeparator() ? 0 : 1;
  EXPECT_EQ(entries, 8 + 7) << "From: all eight; To: all but Japanese";

  auto* swap = child<QAbstractButton>(*bar, "orvane.console.swap");
  QTest::mouseClick(swap, Qt::LeftButton);
  EXPECT_EQ(s.sourceLanguage().id, u8("en-US"));

  s.setIsSourceAutoDetectionEnabled(true);
  // Drops the first filling, so that its 15 entries cannot count towards the second.
  menu.clear();
  bar->fillLanguageMenu(menu);
  entries = 0;
  for (QAction* action : menu.actions()) entries += action->isSeparator() ? 0 : 1;
  EXPECT_EQ(entries, 8) << "only To, with every language";
  const QString before = s.sourceLanguage().id;
  QTest::mouseClick(swap, Qt::LeftButton);
  EXPECT_EQ(s.sourceLanguage().id, before) << "the swap ignores clicks under detection";
  EXPECT_TRUE(child<QWidget>(*bar, "orvane.console.outputMode")->isEnabled());
}

TEST_F(ConsoleBarViewTest, NoLiveTranslationDisablesTheOutputMode) {
  // Set before makeStore, so that the store is built with the feature already off.
  features.liveTranslationAvailable = false;
  TranslationSessionStore& s = makeStore();
  auto bar = make(s);
  // Whether the group shows is checked only when the store is not transcribe-only; that it is
  // disabled is checked in either case.
  if (!s.isTranscribeOnly()) {
    EXPECT_TRUE(shows(*bar, "orvane.console.outputMode"));
  }
  EXPECT_FALSE(child<QWidget>(*bar, "orvane.console.outputMode")->isEnabled());
}

TEST_F(ConsoleBarViewTest, LockedSummariesSpeakTheLockNote) {
  TranslationSessionStore& s = makeStore();
  s.setIsDubbingEnabled(true);
  auto bar = make(s);
  s.setIsRunning(true);
  auto* voice = child<LockedConsoleSummary>(*bar, "orvane.console.voiceSummary");
  ASSERT_TRUE(voice->isVisibleTo(bar.get()));
  EXPECT_EQ(voice->accessibleName(), u8("Voice Output"));
  // The spoken description joins the setting's state and the lock note, while the visible value is
  // the shorter "Voice".
  EXPECT_EQ(voice->accessibleDescription(), u8("ON, Locked during session"));
  EXPECT_EQ(voice->value(), u8("Voice"));
  EXPECT_FALSE(shows(*bar, "orvane.console.languagePair"));
  EXPECT_TRUE(shows(*bar, "orvane.console.languageSummary"));
}

TEST_F(ConsoleBarViewTest, ThePermissionButtonFollowsTheStatusAndTheInput) {
  TranslationSessionStore& s = makeStore();
  bool hasPane = true;
  // Declared before the button, so that the button is destroyed first and leaves its parent; in
  // the other order the host would delete an object on the stack.
  QWidget host;
  PermissionActionButton button(
      s, [&hasPane](PrivacySettingsPane) { return hasPane; }, appearance, &host);
  host.show();
  s.setStatusMessage(u8("Ready"));
  EXPECT_FALSE(button.isVisible());
  s.setStatusMessage(u8("Permission required"));
  EXPECT_TRUE(button.isVisible());
  s.setAudioInputSource(AudioInputSource::microphone);
  EXPECT_EQ(button.pane(), PrivacySettingsPane::microphone);
  button.click();
  ASSERT_EQ(workspace.requestedPanes.size(), 1u);
  EXPECT_EQ(workspace.requestedPanes[0], platform::Workspace::SettingsPane::microphone);
  s.setAudioInputSource(AudioInputSource::systemAudio);
  EXPECT_EQ(button.pane(), PrivacySettingsPane::screenRecording);
  hasPane = false;
  // Changing hasPane, a plain local captured by reference, notifies nobody. The slightly different
  // message gives the button a status change on which to ask again.
  s.setStatusMessage(u8("Permission required!"));
  EXPECT_FALSE(button.isVisible()) << "no such page on this desktop";
}

TEST_F(ConsoleBarViewTest, TheCaptionsPageFoldsTheConsoleBelow940) {
  TranslationSessionStore& s = makeStore();
  InterviewCaptionsPage page(InterviewCaptionsPage::Options{
      .session = s, .scheduler = scheduler, .appearance = appearance, .board = new QWidget()});
  page.resize(939, 600);
  page.show();
  EXPECT_TRUE(page.console().isCompact());
  // 939 and 940 are the two sides of the threshold: 940 is the first width with the full console.
  // The page is already visible here, so the resize takes effect at once.
  page.resize(940, 600);
  EXPECT_FALSE(page.console().isCompact());
}

}  // namespace
}  // namespace orvane
