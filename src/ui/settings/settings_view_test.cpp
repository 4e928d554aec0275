/*
 * Checks the settings decisions as plain tables, then drives a real SettingsView over a scripted
 * session store, permissions, desktop appearance and scheduler. View tests change the section
 * through the workbench or the state through the store, then read the widgets found by object
 * name. Permission answers arrive asynchronously, so a test must settle them before it reads a
 * row. Widgets that a rebuild drops are deleted later, so some tests flush those deletions before
 * they look a name up again. Time moves only when a test advances the scheduler.
 */
#include "ui/settings/settings_view.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QUuid>

#include "model/text/settings_text.h"
#include "model/text/ui_text_settings.h"
#include "session/translation_session_store_test_fixture.h"
#include "support/event_pump.h"
#include "support/fake_desktop_appearance.h"
#include "support/scripted_system_permissions.h"
#include "ui/design/design_color.h"
#include "ui/design/settings_rows.h"
#include "ui/design/toggle_switch.h"
#include "ui/settings/settings_permission_rows.h"
#include "ui/windows/workbench_model.h"

#ifndef ORVANE_SCREENSHOT_DIR
// The fallback is a relative path, so the images land under the working directory of the test run.
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane {
namespace {

using namespace std::chrono_literals;

// --- decisions ---

TEST(SettingsViewModelTest, SectionsMapToTheirRowAndContent) {
  struct Case {
    SettingsSection section;
    SettingsSection row;
    SettingsContent content;
  };
  using S = SettingsSection;
  using C = SettingsContent;
  // For most sections the row and the content agree. `layout` and `persona` are the exceptions:
  // they highlight the display and profile rows, yet map to the `more` content, because
  // settingsContent has no case for them.
  const Case cases[] = {
      {S::language, S::language, C::language}, {S::voice, S::voice, C::sound},
      {S::profile, S::profile, C::profile},    {S::notch, S::notch, C::display},
      {S::account, S::account, C::account},    {S::more, S::more, C::more},
      {S::layout, S::notch, C::more},          {S::captionStyle, S::notch, C::display},
      {S::shortcuts, S::more, C::more},        {S::data, S::more, C::more},
      {S::answer, S::profile, C::profile},     {S::recognition, S::language, C::language},
      {S::persona, S::profile, C::more},       {S::general, S::more, C::more},
  };
  // A section added to the enum fails here until the table gets a line for it.
  ASSERT_EQ(std::size(cases), static_cast<size_t>(allSettingsSections().size()));
  for (const Case& c : cases) {
    // The expectations below fail on the same source line for each case, so the trace names the
    // section.
    SCOPED_TRACE(toRaw(c.section).toStdString());
    EXPECT_EQ(sidebarRow(c.section), c.row);
    EXPECT_EQ(settingsContent(c.section), c.content);
  }
  EXPECT_EQ(sidebarSections().size(), 6);
}

// Whole structs are compared, so a change to any one field shows up. From the second case to the
// third only the lock changes: the two microphone notes stay, while the device picker and the lint
// switch go off.
TEST(SettingsViewModelTest, TheSoundTableFollowsTheLockAndTheInput) {
  const auto mic = AudioInputSource::microphone;
  const auto computer = AudioInputSource::systemAudio;
  EXPECT_EQ(soundSectionState(false, computer),
            (SoundSectionState{.showsStopNotice = false,
                               .inputPickerGreyed = false,
                               .devicePickerEnabled = false,
                               .deviceDetailIsMicrophoneNote = false,
                               .ownVoiceEnabled = true,
                               .showsComputerAudioOnlyNotice = false,
                               .lintEnabled = true}));
  EXPECT_EQ(soundSectionState(false, mic), (SoundSectionState{.showsStopNotice = false,
                                                              .inputPickerGreyed = false,
                                                              .devicePickerEnabled = true,
                                                              .deviceDetailIsMicrophoneNote = true,
                                                              .ownVoiceEnabled = false,
                                                              .showsComputerAudioOnlyNotice = true,
                                                              .lintEnabled = true}));
  EXPECT_EQ(soundSectionState(true, mic), (SoundSectionState{.showsStopNotice = true,
                                                             .inputPickerGreyed = true,
                                                             .devicePickerEnabled = false,
                                                             .deviceDetailIsMicrophoneNote = true,
                                                             .ownVoiceEnabled = false,
                                                             .showsComputerAudioOnlyNotice = true,
                                                             .lintEnabled = false}));
}

TEST(SettingsViewModelTest, OutputModeAndPermissionAndAssetRows) {
  EXPECT_EQ(outputModeRow(IntelligenceModel::transcriptionOnly, true, false),
            (OutputModeRow{.isValueRow = true}));
  EXPECT_EQ(outputModeRow(kDefaultIntelligenceModel, true, false),
            (OutputModeRow{.isValueRow = false, .pickerEnabled = true}));
  // The picker needs both conditions. This line takes away live translation alone, the next one
  // adds the lock alone.
  EXPECT_FALSE(outputModeRow(kDefaultIntelligenceModel, false, false).pickerEnabled);
  EXPECT_FALSE(outputModeRow(kDefaultIntelligenceModel, true, true).pickerEnabled);

  EXPECT_EQ(permissionState(PermissionStatus::authorized), SettingsPermissionState::allowed);
  EXPECT_EQ(permissionState(PermissionStatus::unknown), SettingsPermissionState::unknown);
  EXPECT_EQ(permissionState(PermissionStatus::noDevice), SettingsPermissionState::noDevice);
  // 42 stands for a status this code has no enumerator for; it must read as unknown and not as any
  // real answer.
  EXPECT_EQ(permissionState(static_cast<PermissionStatus>(42)), SettingsPermissionState::unknown);
  EXPECT_EQ(captureAccessState(false), SettingsPermissionState::notGranted);
  EXPECT_FALSE(offersOpenSettings(SettingsPermissionState::notDetermined, true));
  EXPECT_FALSE(offersOpenSettings(SettingsPermissionState::allowed, true));
  EXPECT_TRUE(offersOpenSettings(SettingsPermissionState::denied, true));
  // The unknown state alone would allow the button, so the missing page is what hides it here.
  EXPECT_FALSE(offersOpenSettings(SettingsPermissionState::unknown, false)) << "no page";

  using A = ModelAvailabilityState;
  struct Case {
    A state;
    bool needsRelaunch;
    bool canRelaunch;
    AssetRowControl control;
  };
  // Each case reads state, needs relaunch, can relaunch, expected control. The first two show
  // progress winning over a pending relaunch, the next three show reopen winning over retry,
  // download and the plain word. The sixth repeats the failed state without the means to relaunch
  // and drops to retry.
  for (const Case& c : {Case{A::checking, true, true, AssetRowControl::progress},
                        Case{A::downloading, true, true, AssetRowControl::progress},
                        Case{A::failed, true, true, AssetRowControl::reopen},
                        Case{A::downloadRequired, true, true, AssetRowControl::reopen},
                        Case{A::installed, true, true, AssetRowControl::reopen},
                        Case{A::failed, true, false, AssetRowControl::retry},
                        Case{A::downloadRequired, false, true, AssetRowControl::download},
                        Case{A::unsupported, false, true, AssetRowControl::statusOnly},
                        Case{A::unavailable, true, false, AssetRowControl::statusOnly}}) {
    EXPECT_EQ(assetRowControl({.state = c.state, .detail = {}, .needsRelaunch = c.needsRelaunch},
                              c.canRelaunch),
              c.control)
        << static_cast<int>(c.state);
  }
  EXPECT_EQ(demoScrollTarget(QStringLiteral("troubleshooting")), QStringLiteral("troubleshooting"));
  EXPECT_EQ(demoScrollTarget(QStringLiteral("nowhere")), std::nullopt);
  EXPECT_EQ(demoScrollTarget(std::nullopt), std::nullopt);
}

TEST(SettingsViewModelTest, TheAnswerPanelKeysReadTheSameInEveryLanguage) {
  QStringList english;
  {
    // The block ends this language object before the loop below creates the next one.
    const test::UiLanguage language("en-US");
    for (const ShortcutEntry& entry : notchAnswerShortcuts()) english << entry.keys;
  }
  // A fatal check, since first() on an empty list is invalid and the loop below compares each
  // language against this list.
  ASSERT_EQ(english.size(), 10);
  EXPECT_EQ(english.first(), QStringLiteral("Ctrl+Alt+N"));
  for (const char* tag : {"ko-KR", "ja-JP", "zh-CN", "zh-TW"}) {
    const test::UiLanguage language(tag);
    QStringList keys;
    for (const ShortcutEntry& entry : notchAnswerShortcuts()) {
      keys << entry.keys;
      // Titles are translated, so they are only required to exist; the keys must match the English
      // ones exactly.
      EXPECT_FALSE(entry.title.isEmpty());
    }
    EXPECT_EQ(keys, english) << tag;
  }
}

// --- the view ---

class SettingsViewTest : public test::TranslationSessionStoreTest {
 protected:
  // Each view gets references or pointers to these fakes, so they belong to the fixture and
  // outlive the views, which are locals of the test bodies.
  test::FakeDesktopAppearance appearance;
  test::ScriptedSystemPermissions permissions;
  // Held by pointer because its constructor needs `standard`, which can be dereferenced only once
  // the base SetUp has run.
  std::unique_ptr<WorkbenchModel> workbench;
  int replays = 0;

  void SetUp() override {
    // The order matters: the base fixture comes first, then the store that makeView dereferences,
    // then the workbench over the defaults and the scheduler.
    test::TranslationSessionStoreTest::SetUp();
    makeStore();
    workbench = std::make_unique<WorkbenchModel>(*standard, scheduler);
  }
  void TearDown() override {
    // Checks still in flight are joined and their posted answers delivered before the base fixture
    // is taken down. The test's views are gone by then, so late answers run into the guard that
    // keeps them from a destroyed view.
    permissions.joinAll();
    QCoreApplication::sendPostedEvents();
    test::TranslationSessionStoreTest::TearDown();
  }

  std::unique_ptr<SettingsView> makeView(SettingsSection section, bool liveTranslation = true) {
    // The section is set before the view exists, so the view opens on it directly. A view made on
    // `more` has therefore probed the permissions once by the time it is returned.
    workbench->setSettingsSection(section);
    // The version and build are left empty on purpose, which is the case the about block's test
    // reads. No page factories are passed, so only the sections the view builds itself are
    // exercised here.
    auto view = std::make_unique<SettingsView>(SettingsView::Dependencies{
        .session = *store,
        .workbench = *workbench,
        .appearance = appearance,
        .scheduler = scheduler,
        .defaults = *standard,
        .permissions = &permissions,
        .workspace = &workspace,
        .reviewOnboarding = [this] { ++replays; },
        .menuShortcuts = {{QStringLiteral("Open settings"), QStringLiteral("Ctrl+,")}},
        .shortVersion = std::nullopt,
        .build = std::nullopt,
        .siteUrl = QUrl(QStringLiteral("https://orvane.example/legal")),
        .liveTranslationAvailable = liveTranslation,
        .systemSummary = QStringLiteral("Summary"),
        .limitationNotices = {QStringLiteral("One limit")},
        .pages = {}});
    // A fixed size and a shown window give the layout real geometry, which the scroll bar tests
    // depend on.
    view->resize(800, 640);
    view->show();
    return view;
  }

  // Lets the scripted answers arrive on the main thread.
  void settleAnswers() {
    // Joining first makes sure the answers have been posted before the queue is emptied. One call
    // covers one round: an answer that starts another check needs a further call.
    permissions.joinAll();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }

  template <class W = QWidget>
  static W* child(const QWidget& view, const char* name) {
    // Yields null both when the name is missing and when the widget has another type, so callers
    // assert before they dereference. The search covers all descendants, including a dropped
    // section that is still waiting for its deletion.
    return view.findChild<W*>(QStringLiteral("orvane.settings.") + QString::fromLatin1(name));
  }
};

// The count goes 0 on the sound section even after an activation, 1 on entering `more`, still 1
// for `general`, 2 on activation, and 3 after leaving and coming back.
TEST_F(SettingsViewTest, ProbesOncePerEntryIntoMoreAndOnActivationOnlyThere) {
  auto view = makeView(SettingsSection::voice);
  view->applicationBecameActive();
  EXPECT_EQ(view->permissionProbeCount(), 0);
  workbench->setSettingsSection(SettingsSection::more);
  EXPECT_EQ(view->permissionProbeCount(), 1);
  workbench->setSettingsSection(SettingsSection::general);  // the same content
  EXPECT_EQ(view->permissionProbeCount(), 1);
  view->applicationBecameActive();
  EXPECT_EQ(view->permissionProbeCount(), 2);
  workbench->setSettingsSection(SettingsSection::voice);
  workbench->setSettingsSection(SettingsSection::more);
  EXPECT_EQ(view->permissionProbeCount(), 3);
  // Compares the view's own counter with the calls that reached the fake, so that a probe which is
  // counted but never sent would fail.
  EXPECT_EQ(permissions.microphoneChecks, 3);
}

TEST_F(SettingsViewTest, PermissionRowsShowTheAnswers) {
  // The answers are used in turn: the probe made on entry gets false and noDevice, the one from
  // the refresh button gets true and authorized.
  permissions.capture = {false, true};
  permissions.microphone = {PermissionStatus::noDevice, PermissionStatus::authorized};
  permissions.speech = {static_cast<PermissionStatus>(42)};
  auto view = makeView(SettingsSection::more);
  settleAnswers();
  auto* capture = child<SettingsPermissionRow>(*view, "permission.captureAccess");
  auto* systemAudio = child<SettingsPermissionRow>(*view, "permission.systemAudio");
  auto* microphone = child<SettingsPermissionRow>(*view, "permission.microphone");
  auto* speech = child<SettingsPermissionRow>(*view, "permission.speechRecognition");
  // The rows are dereferenced from here on, so a missing one must stop the test.
  ASSERT_TRUE(capture && systemAudio && microphone && speech);
  // The sound server row has two states only.
  EXPECT_EQ(capture->status(), SettingsPermissionState::notGranted);
  EXPECT_EQ(capture->stateLabel().text(), QStringLiteral("Not Allowed"));
  EXPECT_EQ(microphone->stateLabel().text(), QStringLiteral("No Microphone"));
  EXPECT_EQ(speech->status(), SettingsPermissionState::unknown) << "an unknown status";
  // A missing microphone still offers the button, since only the allowed and never-asked states
  // withhold it where a page exists.
  EXPECT_TRUE(microphone->openButton().isVisibleTo(microphone));
  EXPECT_FALSE(speech->openButton().isVisibleTo(speech)) << "no speech page on this desktop";
  // The computer-audio row says what the sound server said, and offers its check.
  EXPECT_EQ(systemAudio->status(), SettingsPermissionState::notGranted);
  // No settings page is involved in this button: for computer audio it starts the check that the
  // next test follows.
  EXPECT_TRUE(systemAudio->openButton().isVisibleTo(systemAudio));

  child<QAbstractButton>(*view, "refreshPermissions")->click();
  settleAnswers();
  // The pointers taken before the refresh are used again: new answers update the rows in place and
  // do not rebuild them.
  EXPECT_EQ(capture->stateLabel().text(), QStringLiteral("Allowed"));
  EXPECT_EQ(microphone->status(), SettingsPermissionState::allowed);
  EXPECT_FALSE(microphone->openButton().isVisibleTo(microphone));
  EXPECT_EQ(systemAudio->stateLabel().text(), QStringLiteral("Allowed"));
  EXPECT_FALSE(systemAudio->openButton().isVisibleTo(systemAudio));
}

TEST_F(SettingsViewTest, TheComputerAudioCheckWritesItsNote) {
  auto view = makeView(SettingsSection::more);
  settleAnswers();
  auto* note = child<QLabel>(*view, "systemAudioNote");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(view->systemAudioNote(), std::nullopt);

  // Replaces the script after the entry probe has settled, so the press below starts from a fresh
  // list of answers.
  permissions.capture = {true};
  // Taken before the press, so that the expected increase of one is the refresh that follows the
  // check.
  const int probes = view->permissionProbeCount();
  child<SettingsPermissionRow>(*view, "permission.systemAudio")->openButton().click();
  // Two rounds are needed: the first delivers the check's answer, which writes the note and starts
  // a refresh, and the second delivers the refresh's answers.
  settleAnswers();
  settleAnswers();
  EXPECT_EQ(view->systemAudioNote(), UIText::systemAudioAllowedText());
  EXPECT_TRUE(workspace.requestedPanes.empty()) << "granted: no settings page";
  EXPECT_EQ(view->permissionProbeCount(), probes + 1);

  // A sound server still starting: refused at the first check and the request, there at the
  // check after them. No settings page opens.
  const auto press = [&] {
    child<SettingsPermissionRow>(*view, "permission.systemAudio")->openButton().click();
    // A refused check runs through a longer chain: check, request, second check, then the refresh.
    // Each step starts only when the answer before it has arrived, so four rounds are settled.
    for (int step = 0; step < 4; ++step) settleAnswers();
  };
  // The first check is refused, the request below is refused too, and the second check is granted,
  // so the note must end as allowed although the request failed.
  permissions.capture = {false, true};
  permissions.captureAfterRequest = {false};
  const int checks = permissions.captureChecks;
  press();
  EXPECT_EQ(view->systemAudioNote(), UIText::systemAudioAllowedText());
  EXPECT_TRUE(workspace.requestedPanes.empty()) << "checked again first";
  EXPECT_EQ(permissions.captureRequests, 1);
  // A lower bound, because the refresh after the two checks asks about capture access as well.
  EXPECT_GE(permissions.captureChecks, checks + 2);

  // Now no check is granted, which is the one path that leads to the settings page and the hint.
  permissions.capture = {false};
  press();
  EXPECT_EQ(view->systemAudioNote(), UIText::screenRecordingPermissionHintText());
  ASSERT_EQ(workspace.requestedPanes.size(), 1u);
  EXPECT_EQ(workspace.requestedPanes[0], platform::Workspace::SettingsPane::captureAccess);
  // The total over the whole test: one request for each of the two presses that began with a
  // refusal, none for the first press, whose check was granted.
  EXPECT_EQ(permissions.captureRequests, 2);
  // The label must follow the stored note, and it is still the widget found at the start, so the
  // checks have not rebuilt the section.
  EXPECT_EQ(note->text(), UIText::screenRecordingPermissionHintText());
}

TEST_F(SettingsViewTest, ANewSectionStartsAtItsTopAndDisclosuresSurvive) {
  auto view = makeView(SettingsSection::more);
  auto* troubleshooting = child<QAbstractButton>(*view, "troubleshooting");
  ASSERT_NE(troubleshooting, nullptr);
  // Opening the block also makes the column taller, which the scroll below relies on.
  troubleshooting->click();
  EXPECT_TRUE(view->isTroubleshootingExpanded());
  // The layout has to run before maximum() is read, or the range would still be that of the closed
  // block.
  QApplication::processEvents();
  view->scrollArea().verticalScrollBar()->setValue(
      view->scrollArea().verticalScrollBar()->maximum());
  // Proves that there was a scroll position to lose; without it the zero expected after the switch
  // would show nothing.
  EXPECT_GT(view->scrollArea().verticalScrollBar()->value(), 0);

  workbench->setSettingsSection(SettingsSection::voice);
  QApplication::processEvents();
  EXPECT_EQ(view->scrollArea().verticalScrollBar()->value(), 0);
  workbench->setSettingsSection(SettingsSection::more);
  // The dropped section goes with the next turn of the loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
  // The old position must not come back with the old section: a return to `more` counts as a new
  // start.
  EXPECT_EQ(view->scrollArea().verticalScrollBar()->value(), 0);
  // Looked up again because the first button was deleted with its section. The new one is checked
  // only because the view, not the button, keeps the expanded state.
  ASSERT_NE(child<QAbstractButton>(*view, "troubleshooting"), nullptr);
  EXPECT_TRUE(child<QAbstractButton>(*view, "troubleshooting")->isChecked());
  EXPECT_TRUE(child<QWidget>(*view, "permission.microphone")->isVisibleTo(view.get()));
  // The two disclosures have separate states, so opening one must leave the other closed.
  EXPECT_FALSE(view->isShortcutsExpanded());
}

TEST_F(SettingsViewTest, TheDemoScrollBringsItsBlockIntoViewAfterADelay) {
  // Stored before the view is made, because the scroll is armed when a section shows.
  standard->set(QString::fromLatin1(SettingsView::kDemoScrollKey),
                QStringLiteral("troubleshooting"));
  auto view = makeView(SettingsSection::more);
  // At 300 pixels the content is taller than the viewport, so a scroll to the block has somewhere
  // to go.
  view->resize(800, 300);
  QApplication::processEvents();
  // 0.6 s is still short of kDemoScrollDelay; the further 0.1 s below completes the 0.7 s, and
  // only then may the bar move.
  advance(0.6);
  EXPECT_EQ(view->scrollArea().verticalScrollBar()->value(), 0);
  advance(0.1);
  EXPECT_GT(view->scrollArea().verticalScrollBar()->value(), 0);

  standard->set(QString::fromLatin1(SettingsView::kDemoScrollKey), QStringLiteral("nowhere"));
  // `more` has to be left and entered again, since the scroll belongs to showing a section and not
  // to a change of the key.
  workbench->setSettingsSection(SettingsSection::voice);
  workbench->setSettingsSection(SettingsSection::more);
  QApplication::processEvents();
  // Longer than the 0.7 s delay, so a scroll wrongly armed for the unlisted name would have run by
  // now.
  advance(1.0);
  EXPECT_EQ(view->scrollArea().verticalScrollBar()->value(), 0);
}

TEST_F(SettingsViewTest, AStartLocksTheSoundSectionButTheMishearingSwitch) {
  auto view = makeView(SettingsSection::voice);
  auto* notice = child(*view, "stopCaptureNotice");
  auto* lint = child<ToggleSwitch>(*view, "transcriptLint");
  auto* online = child<ToggleSwitch>(*view, "jevEnabled");
  auto* devices = child<QComboBox>(*view, "inputDevicePicker");
  auto* briefings = child<ToggleSwitch>(*view, "briefingRecordsOwnVoice");
  auto* microphone = child<QAbstractButton>(*view, "audioInput.microphone");
  // The pointers are kept for the whole test, so the section has to update these widgets in place
  // when the store changes.
  ASSERT_TRUE(notice && lint && online && devices && briefings && microphone);
  EXPECT_FALSE(notice->isVisibleTo(view.get()));
  EXPECT_FALSE(devices->isEnabled()) << "computer audio uses no device";
  EXPECT_TRUE(briefings->isEnabled());

  // Only the starting flag is set, which shows that the lock does not wait for the session to run.
  store->setIsStarting(true);
  EXPECT_TRUE(notice->isVisibleTo(view.get())) << "already while starting";
  EXPECT_FALSE(lint->isEnabled());
  EXPECT_FALSE(briefings->isEnabled());
  // This switch writes to the user defaults and not through the capture lock, so it stays usable
  // during a session.
  EXPECT_TRUE(online->isEnabled());
  const bool lintBefore = store->isTranscriptLintEnabled();
  lint->click();
  EXPECT_EQ(store->isTranscriptLintEnabled(), lintBefore) << "the write is dropped";
  microphone->click();
  // The source stays at the computer audio the fixture began with, which means the click on the
  // other choice changed nothing.
  EXPECT_EQ(store->audioInputSource(), AudioInputSource::systemAudio);
  online->click();
  // The click took effect while the session was still starting, and the stored value is now false.
  EXPECT_EQ(standard->boolValue(QStringLiteral("orvane.jevEnabled")), false);

  store->setIsStarting(false);
  // The lock passes from the starting flag to the running flag, and each of them must hold it
  // alone.
  store->setIsRunning(true);
  EXPECT_TRUE(notice->isVisibleTo(view.get()));
  store->setIsRunning(false);
  EXPECT_FALSE(notice->isVisibleTo(view.get()));
  lint->click();
  EXPECT_EQ(store->isTranscriptLintEnabled(), !lintBefore) << "writes go through after the stop";
  // With the lock gone, the same click switches the source. The device picker and the own-voice
  // switch then trade places: the first becomes enabled and the second disabled.
  microphone->click();
  EXPECT_EQ(store->audioInputSource(), AudioInputSource::microphone);
  EXPECT_TRUE(devices->isEnabled());
  EXPECT_FALSE(briefings->isEnabled());
  EXPECT_TRUE(child(*view, "computerAudioOnlyNotice")->isVisibleTo(view.get()));
  // The picker lists exactly the store's devices and adds no entry of its own.
  EXPECT_EQ(devices->count(), store->microphoneInputDevices().size());
}

TEST_F(SettingsViewTest, TheOutputModeRowAndTheAssetsGroup) {
  // Set before the view is built, so the row starts as plain text and no picker exists.
  store->setSelectedModel(IntelligenceModel::transcriptionOnly);
  auto view = makeView(SettingsSection::more);
  auto* value = child<QLabel>(*view, "outputModeValue");
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->text(), QStringLiteral("Original only"));
  EXPECT_EQ(child(*view, "outputModePicker"), nullptr);

  store->setSelectedModel(kDefaultIntelligenceModel);
  // The model change replaced the row, and the old one is only scheduled for deletion. Outside a
  // running event loop such deletions have to be sent explicitly, or a search could still find the
  // old widgets.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  auto* picker = child(*view, "outputModePicker");
  ASSERT_NE(picker, nullptr);
  EXPECT_TRUE(picker->isEnabled());
  // Choosing transcription goes through the binding to the store and changes the selected model
  // itself; no separate mode is stored.
  child<QAbstractButton>(*view, "outputMode.transcription")->click();
  EXPECT_EQ(store->selectedModel(), IntelligenceModel::transcriptionOnly);

  auto* assets = child(*view, "requiredAssets");
  ASSERT_NE(assets, nullptr);
  EXPECT_TRUE(assets->isEnabled());
  // A pending request disables the whole group and clearing it enables the group again. The same
  // pointer serves for both, so the group is not rebuilt.
  store->setModelAssetDownloadRequest(
      ModelAssetDownloadRequest{.id = QUuid::createUuid(),
                                .model = IntelligenceModel::transcriptionOnly,
                                .configuration = {},
                                .startsAfterDownload = false});
  EXPECT_FALSE(assets->isEnabled()) << "a pending download";
  store->setModelAssetDownloadRequest(std::nullopt);
  EXPECT_TRUE(assets->isEnabled());
}

TEST_F(SettingsViewTest, WithoutLiveTranslationThePickerIsDisabled) {
  // With the transcription-only model the row would be text and there would be no picker to check.
  // Nothing runs either, so missing live translation is the only reason left for the disabled
  // picker.
  store->setSelectedModel(kDefaultIntelligenceModel);
  auto view = makeView(SettingsSection::more, false);
  auto* picker = child(*view, "outputModePicker");
  ASSERT_NE(picker, nullptr);
  EXPECT_FALSE(picker->isEnabled());
}

TEST_F(SettingsViewTest, TheAboutBlock) {
  auto view = makeView(SettingsSection::more);
  // makeView passes neither a version nor a build, and this is the text shown in their place.
  EXPECT_EQ(child<QLabel>(*view, "aboutVersion")->text(), QStringLiteral("Development build"));
  child<QAbstractButton>(*view, "replayGuideButton")->click();
  EXPECT_EQ(replays, 1);
  child<QAbstractButton>(*view, "legalLinks")->click();
  // Fatal, because the next line indexes the first opened address.
  ASSERT_EQ(workspace.openedUrls.size(), 1u);
  EXPECT_EQ(workspace.openedUrls[0], QUrl(QStringLiteral("https://orvane.example/legal")));
  EXPECT_TRUE(
      child<QLabel>(*view, "systemNotice")->toolTip().contains(QStringLiteral("One limit")));
}

// The row is built alone, without a SettingsView. Of its two callbacks the first serves Reopen and
// the second serves Retry, so the counters tell which one a button reached.
TEST_F(SettingsViewTest, TheAssetRowPicksItsControl) {
  int relaunches = 0;
  int downloads = 0;
  SettingsAssetAvailabilityRow row(
      QStringLiteral("Pack"), [&] { ++relaunches; }, [&] { ++downloads; }, appearance);
  row.show();
  // The relaunch flag is set during a download, and progress must still win, as it does in
  // assetRowControl.
  row.setAvailability(
      {.state = ModelAvailabilityState::downloading, .detail = {}, .needsRelaunch = true});
  EXPECT_TRUE(row.showsProgress());
  EXPECT_EQ(row.actionButton(), nullptr) << "progress never with a button";
  row.setAvailability({.state = ModelAvailabilityState::failed,
                       .detail = QStringLiteral("Why"),
                       .needsRelaunch = true});
  // Failed and needing a relaunch at once, the row offers Reopen; with the flag cleared further
  // down, the same failed state gives Retry.
  ASSERT_NE(row.actionButton(), nullptr);
  EXPECT_EQ(row.actionButton()->text(), QStringLiteral("Reopen"));
  row.actionButton()->click();
  EXPECT_EQ(relaunches, 1);
  EXPECT_EQ(row.toolTip(), QStringLiteral("Why"));
  row.setAvailability(
      {.state = ModelAvailabilityState::failed, .detail = {}, .needsRelaunch = false});
  // The button is fetched again after each change of availability, because it is null in states
  // that offer no action.
  EXPECT_EQ(row.actionButton()->text(), QStringLiteral("Retry"));
  row.actionButton()->click();
  EXPECT_EQ(downloads, 1);
  row.setAvailability(
      {.state = ModelAvailabilityState::installed, .detail = {}, .needsRelaunch = false});
  // An installed pack that needs no relaunch has nothing left to offer, so only the status word
  // remains.
  EXPECT_EQ(row.actionButton(), nullptr);
  EXPECT_EQ(row.statusLabel().text(), QStringLiteral("Installed"));
}

// The grabs a reviewer looks at: the sound section locked, the more section opened, light and
// dark.
TEST_F(SettingsViewTest, Screenshots) {
  // Nothing compares the pixels; the checks cover only the creation of the folder and the writing
  // of the files.
  for (const bool dark : {false, true}) {
    // Set before either view is built, so both are created in the scheme they are saved under.
    appearance.setPrefersDark(dark);
    const QString scheme = dark ? QStringLiteral("dark") : QStringLiteral("light");
    store->setIsRunning(true);
    auto sound = makeView(SettingsSection::voice);
    sound->resize(790, 1000);
    QApplication::processEvents();
    const QString folder = QString::fromUtf8(ORVANE_SCREENSHOT_DIR);
    // The run stops here if the folder cannot be made, since each save after it would fail too.
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto save = [&](QWidget& widget, const QString& name) {
      QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
      // A new QImage has undefined contents, so it is filled with the scheme's canvas colour
      // first; whatever the widget leaves unpainted then shows that colour. The names come out as,
      // for example, "settings-view-sound-locked-dark.png".
      image.fill(DesignColor::canvas.resolve(dark ? ColorScheme::dark : ColorScheme::light));
      widget.render(&image);
      EXPECT_TRUE(image.save(folder + "/" + name + "-" + scheme + ".png")) << name.toStdString();
    };
    save(*sound, QStringLiteral("settings-view-sound-locked"));
    // Ends the session so that the `more` section is drawn without the lock; the next pass of the
    // loop starts it again for its own sound picture.
    store->setIsRunning(false);
    auto more = makeView(SettingsSection::more);
    // The image takes the widget's size, so the height has to leave room for both opened
    // disclosures; what lies below the viewport would not be drawn.
    more->resize(790, 2200);
    child<QAbstractButton>(*more, "troubleshooting")->click();
    child<QAbstractButton>(*more, "shortcuts")->click();
    // Without this the permission rows would be drawn before their answers had arrived.
    settleAnswers();
    QApplication::processEvents();
    save(*more, QStringLiteral("settings-view-more"));
  }
}

}  // namespace
}  // namespace orvane
