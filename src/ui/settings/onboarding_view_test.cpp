/*
 * Drives the onboarding view through real clicks and key presses against a real session store and
 * profile store, while permissions, file chooser and desktop appearance are fakes whose answers
 * each test sets. The fixture's open() wires these into one view and shows it. Because permission
 * answers arrive later, tests that press a permission button or reactivate the application call
 * deliver() before checking what the cards show. Widgets without an accessor are found by object
 * name, and outcomes are read from the draft, the stored settings and the finish count. Several
 * tests also save pictures of the pages, which are written out but not compared with anything.
 */
#include "ui/settings/onboarding_view.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "interview/persona/assist_profile_store.h"
#include "model/text/ui_text_onboarding.h"
#include "model/text/ui_text_settings.h"
#include "platform/documents/linux_document_reader.h"
#include "session/translation_session_store_test_fixture.h"
#include "support/fake_desktop_appearance.h"
#include "support/fake_file_chooser.h"
#include "support/scripted_system_permissions.h"
#include "ui/design/dark_scroll_bar.h"
#include "ui/design/workbench_capsule_button.h"
#include "ui/settings/japanese_level_picker.h"
#include "ui/settings/language_sample_card.h"

#ifndef ORVANE_SCREENSHOT_DIR
// Used when the build defines no folder of its own; being relative, it lands under the working
// directory of the test run.
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane {
namespace {

// Wraps a finished result in the task type that the extract callback returns. The parameter is
// taken by value, so the coroutine frame owns it and no reference to the caller's data is kept.
QCoro::Task<ResumeImportButton::Extraction> ready(ResumeImportButton::Extraction value) {
  co_return value;
}

// Returns a reference into the list itself, so it relies on all() handing out storage that
// outlives the call. An unknown id marks the test as failed but still returns English, which lets
// the test run on.
const LanguageOption& byId(const char* id) {
  for (const LanguageOption& option : LanguageOption::all()) {
    if (option.id == QLatin1String(id)) return option;
  }
  ADD_FAILURE() << "no option " << id;
  return LanguageOption::english();
}

// Collects the ids stored as item data, not the visible names, so checks such as contains("ja-JP")
// don't depend on how a language is labelled.
QStringList entries(const QComboBox& picker) {
  QStringList out;
  for (int i = 0; i < picker.count(); ++i) out.append(picker.itemData(i).toString());
  return out;
}

class OnboardingViewTest : public test::TranslationSessionStoreTest {
 protected:
  void SetUp() override {
    profiles = std::make_unique<AssistProfileStore>(
        dataFolder.path() + QStringLiteral("/assist-profiles.json"), scheduler);
  }
  // The order matters: the view uses the profile store, the session and the permissions, and its
  // destruction writes the completed flag into the settings. It therefore goes first, while the
  // base fixture is still whole.
  void TearDown() override {
    view.reset();
    permissions.joinAll();
    test::TranslationSessionStoreTest::TearDown();
  }

  // Reuses a session store the test has already made, so languages set beforehand are what the
  // pickers start with; otherwise it makes one. Pages count from 0: 1 is permissions, 2 is
  // profile, and nullopt leaves the choice to the model.
  OnboardingView& open(std::optional<int> page = std::nullopt) {
    TranslationSessionStore& session = store ? *store : makeStore();
    view = std::make_unique<OnboardingView>(OnboardingView::Options{
        .model = {.session = session,
                  .profiles = *profiles,
                  .defaults = *standard,
                  .permissions = &permissions,
                  .hasPane =
                      [this](PrivacySettingsPane pane) {
                        // No pane is offered for speech recognition whatever the workspace says,
                        // which is what keeps the speech button hidden; the other panes follow the
                        // workspace's flag.
                        return pane != PrivacySettingsPane::speechRecognition &&
                               workspace.hasSoundSettings;
                      },
                  .initialPage = page,
                  .finish = [this] { ++finished; }},
        .scheduler = scheduler,
        .appearance = appearance,
        .chooser = &chooser,
        .extract = [this](QString file) {
          // The file is read right here in the callback, so the task is already complete when the
          // import button receives it.
          return ready(ResumeTextExtractor::extractTextNow(file, reader));
        }});
    view->resize(OnboardingView::kWidth, OnboardingView::kHeight);
    view->show();
    deliver();
    return *view;
  }

  // Handling one answer can start another permission reading, whose result needs a further pass.
  // Each round waits for outstanding permission work, then runs the events it posted; six rounds
  // bound the chain.
  void deliver() {
    for (int round = 0; round < 6; ++round) {
      permissions.joinAll();
      QApplication::processEvents();
    }
  }

  // Yields null when no child has that name or when it is not a W, so the type asked for is
  // checked too.
  template <class W = QWidget>
  W* control(const char* id) const {
    return view->findChild<W*>(QStringLiteral("orvane.onboarding.") + QString::fromLatin1(id));
  }
  // Asks whether the widget would show if the view did, so the window's own state plays no part. A
  // missing widget counts as hidden: false does not tell absent from hidden.
  bool shows(const char* id) const {
    QWidget* widget = control(id);
    return widget != nullptr && widget->isVisibleTo(view.get());
  }

  // Pending events run first so that the picture has the latest layout. A failed ASSERT here
  // leaves only this function; the calling test carries on.
  void save(const char* file) {
    QApplication::processEvents();
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    view->render(&image);
    const QString folder = QString::fromUtf8(ORVANE_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(image.save(folder + u'/' + QString::fromLatin1(file))) << file;
  }

  test::FakeDesktopAppearance appearance;
  test::FakeFileChooser chooser;
  platform::LinuxDocumentReader reader;
  test::ScriptedSystemPermissions permissions;
  std::unique_ptr<AssistProfileStore> profiles;
  std::unique_ptr<OnboardingView> view;
  // Counts calls of the finish callback, which skipping and completing the guide make, but
  // destroying the view does not.
  int finished = 0;
};

TEST_F(OnboardingViewTest, TheFrameFollowsThePage) {
  OnboardingView& v = open();
  EXPECT_TRUE(shows("languagesPage"));
  EXPECT_FALSE(shows("permissionsPage"));
  EXPECT_TRUE(shows("mascot"));
  EXPECT_FALSE(shows("back"));
  EXPECT_TRUE(shows("skip"));
  EXPECT_FALSE(shows("profileSkip"));
  EXPECT_EQ(v.primaryButton().text(), QStringLiteral("Next"));
  EXPECT_EQ(v.progress().accessibleName(), QStringLiteral("Step 1 of 3"));
  save("onboarding-view-languages.png");

  QTest::mouseClick(&v.primaryButton(), Qt::LeftButton);
  EXPECT_TRUE(shows("permissionsPage"));
  EXPECT_TRUE(shows("mascot"));
  EXPECT_TRUE(shows("back"));
  EXPECT_TRUE(shows("skip"));
  EXPECT_FALSE(shows("profileSkip"));
  EXPECT_EQ(v.progress().accessibleName(), UIText::onboardingStepText(2, 3));
  save("onboarding-view-permissions.png");

  QTest::mouseClick(&v.primaryButton(), Qt::LeftButton);
  EXPECT_TRUE(shows("profilePage"));
  EXPECT_FALSE(shows("mascot"));
  EXPECT_TRUE(shows("back"));
  EXPECT_FALSE(shows("skip"));
  EXPECT_TRUE(shows("profileSkip"));
  EXPECT_EQ(v.primaryButton().text(), QStringLiteral("Get started"));
  save("onboarding-view-profile.png");
  // The card's bar is the thin one of the scheme, without the style's arrows, in both schemes.
  QScrollBar* bar = control<QScrollArea>("profileScroll")->verticalScrollBar();
  EXPECT_EQ(bar->width(), DarkScrollBar::kThickness);
  EXPECT_EQ(bar->styleSheet(), DarkScrollBar::styleSheet(ColorScheme::light));
  // The new style sheet is expected straight away, with no events run between the switch and the
  // check.
  appearance.setPrefersDark(true);
  EXPECT_EQ(bar->styleSheet(), DarkScrollBar::styleSheet(ColorScheme::dark));
  save("onboarding-view-profile-dark.png");
  appearance.setPrefersDark(false);

  // The model's page is zero-based while the spoken step is one-based: going back from page 2
  // gives page 1, announced as step 2 of 3.
  QTest::mouseClick(control<QAbstractButton>("back"), Qt::LeftButton);
  EXPECT_EQ(v.model().page(), 1);
  QTest::mouseClick(control<QAbstractButton>("skip"), Qt::LeftButton);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(standard->boolValue(QString::fromLatin1(kOnboardingCompletedKey)).value_or(false));
}

TEST_F(OnboardingViewTest, ThePickersOfferTheStoresLanguagesAndTheCardFollows) {
  TranslationSessionStore& s = makeStore();
  s.setSourceLanguage(byId("ja-JP"));
  s.setTargetLanguage(byId("en-US"));
  OnboardingView& v = open();
  EXPECT_EQ(v.sourcePicker().count(), 8);
  // One fewer than the sources, because the target list leaves out the language currently chosen
  // as source.
  EXPECT_EQ(v.targetPicker().count(), 7);
  EXPECT_FALSE(entries(v.targetPicker()).contains(QStringLiteral("ja-JP")));

  const int english = v.sourcePicker().findData(QStringLiteral("en-US"));
  v.sourcePicker().setCurrentIndex(english);
  // Setting the index from code does not emit activated, which Qt keeps for a choice by the user,
  // so the test emits it itself.
  emit v.sourcePicker().activated(english);
  EXPECT_EQ(v.sourcePicker().currentData().toString(), QStringLiteral("en-US"));
  // Picking the current target as source swaps the pair: Japanese to English becomes English to
  // Japanese, since both sides may not be the same.
  EXPECT_EQ(v.targetPicker().currentData().toString(), QStringLiteral("ja-JP"));
  EXPECT_FALSE(entries(v.targetPicker()).contains(QStringLiteral("en-US")));
  LanguageSampleCard reference(byId("en-US"), byId("ja-JP"));
  EXPECT_EQ(v.sampleCard().bigLine().text(), reference.bigLine().text());
}

TEST_F(OnboardingViewTest, PermissionCardsTurnGrantedAndTheNoteShowsUnderComputerAudio) {
  // The first showing of a window may also make the application active, a second reading.
  permissions.microphone = {PermissionStatus::notDetermined};
  permissions.speech = {PermissionStatus::denied};
  OnboardingView& v = open(1);
  EXPECT_TRUE(v.microphoneButton().isVisibleTo(view.get()));
  EXPECT_FALSE(shows("microphoneAllowed"));
  EXPECT_FALSE(v.speechButton().isVisibleTo(view.get())) << "no speech page on this desktop";
  EXPECT_FALSE(v.systemAudioNote().isVisibleTo(view.get()));

  permissions.microphone = {PermissionStatus::authorized};
  QTest::mouseClick(&v.microphoneButton(), Qt::LeftButton);
  deliver();
  EXPECT_FALSE(v.microphoneButton().isVisibleTo(view.get()));
  EXPECT_TRUE(shows("microphoneAllowed"));

  // Capture is refused both before and after the request, so the press ends in a refusal and
  // brings up the note.
  permissions.capture = {false};
  permissions.captureAfterRequest = {false};
  QTest::mouseClick(&v.systemAudioButton(), Qt::LeftButton);
  deliver();
  EXPECT_TRUE(v.systemAudioNote().isVisibleTo(view.get()));
  EXPECT_EQ(v.systemAudioNote().text(), UIText::screenRecordingPermissionHintText());
  EXPECT_TRUE(v.systemAudioButton().isVisibleTo(view.get())) << "refused: the check stays";
  EXPECT_TRUE(v.systemAudioState().isVisibleTo(view.get()));
  EXPECT_EQ(v.systemAudioState().text(), QStringLiteral("Not Allowed"));
  // The count covers both presses so far, so together they opened the settings once.
  ASSERT_EQ(workspace.requestedPanes.size(), 1u);
  save("onboarding-view-permissions-note.png");

  // The card says what the note says.
  permissions.capture = {true};
  QTest::mouseClick(&v.systemAudioButton(), Qt::LeftButton);
  deliver();
  EXPECT_EQ(v.systemAudioNote().text(), UIText::systemAudioAllowedText());
  EXPECT_TRUE(shows("systemAudioAllowed"));
  EXPECT_FALSE(v.systemAudioButton().isVisibleTo(view.get()));
  EXPECT_FALSE(v.systemAudioState().isVisibleTo(view.get()));
}

// What the sound server reports shows on first sight: computer audio there, no microphone.
TEST_F(OnboardingViewTest, EachCardShowsWhatTheSoundServerReports) {
  permissions.capture = {true};
  permissions.microphone = {PermissionStatus::noDevice};
  OnboardingView& v = open(1);
  EXPECT_TRUE(shows("systemAudioAllowed"));
  EXPECT_FALSE(v.systemAudioButton().isVisibleTo(view.get()));
  EXPECT_FALSE(shows("microphoneAllowed"));
  EXPECT_TRUE(v.microphoneState().isVisibleTo(view.get()));
  EXPECT_EQ(v.microphoneState().text(), QStringLiteral("No Microphone"));
  save("onboarding-view-permissions-reported.png");
}

// Allowed in the sound settings while the guide waited: coming back turns the card by itself.
TEST_F(OnboardingViewTest, AnActivationAfterAGrantTurnsTheCardWithoutAPress) {
  // The entries are successive answers: the page opens on denied, and a later reading finds
  // authorized.
  permissions.microphone = {PermissionStatus::denied, PermissionStatus::authorized};
  OnboardingView& v = open(1);
  ASSERT_TRUE(v.microphoneButton().isVisibleTo(view.get()));
  QTest::mouseClick(&v.microphoneButton(), Qt::LeftButton);
  ASSERT_EQ(workspace.requestedPanes.size(), 1u) << "denied: the sound settings open";
  EXPECT_EQ(workspace.requestedPanes[0], platform::Workspace::SettingsPane::microphone);
  EXPECT_FALSE(shows("microphoneAllowed"));

  v.applicationBecameActive();
  deliver();
  EXPECT_TRUE(shows("microphoneAllowed"));
  EXPECT_FALSE(v.microphoneButton().isVisibleTo(view.get()));
}

TEST(GrowingTextFieldTest, AnEmptyFieldShowsItsWholePlaceholder) {
  GrowingTextField field(1, 2);
  field.setPlaceholderText(QStringLiteral(
      "e.g. I overthink; practicing leading with the conclusion, one sentence at a time"));
  // At 160 pixels the placeholder wraps past two lines, which sets the placeholder's height apart
  // from the two-line limit on typed text.
  field.resize(160, field.sizeHint().height());
  field.show();
  QApplication::processEvents();
  EXPECT_GT(field.visibleLines(), 2) << "past the two lines typed text takes before scrolling";
  const int lines = field.visibleLines();
  EXPECT_GE(field.height(), lines * field.fontMetrics().lineSpacing());
  field.setPlainText(QStringLiteral("a\nb\nc\nd"));
  EXPECT_EQ(field.visibleLines(), 2) << "typed text still scrolls after two lines";
}

TEST_F(OnboardingViewTest, TheProfilePageEditsTheDraftAndAnImportReplacesTheResume) {
  OnboardingView& v = open(2);
  EXPECT_EQ(v.levelPicker().level(), JapaneseLevel::n2);
  EXPECT_EQ(v.levelPicker().objectName(), QStringLiteral("orvane.onboarding.japaneseLevel"));
  EXPECT_FALSE(v.resumeStatus().isVisibleTo(view.get()));

  v.resumeField().setPlainText(QStringLiteral("typed first"));
  EXPECT_EQ(v.model().draft().resume, QStringLiteral("typed first"));
  auto* basics = control<GrowingTextField>("basics");
  ASSERT_NE(basics, nullptr);
  QTest::keyClicks(basics, QStringLiteral("Osaka University"));
  EXPECT_EQ(v.model().draft().basics, QStringLiteral("Osaka University"));

  const QString cv = dataFolder.path() + QStringLiteral("/cv.txt");
  QFile file(cv);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QStringLiteral("Taro Yamada\nSoftware engineer").toUtf8());
  file.close();
  chooser.nextFile = std::optional<QString>(cv);
  ASSERT_NE(v.resumeImport(), nullptr);
  v.resumeImport()->button().click();
  QApplication::processEvents();
  // The imported text takes the place of "typed first" instead of being added to it.
  EXPECT_EQ(v.resumeField().toPlainText(), QStringLiteral("Taro Yamada\nSoftware engineer"));
  EXPECT_TRUE(v.resumeStatus().isVisibleTo(view.get()));
  EXPECT_TRUE(v.resumeStatus().text().contains(QStringLiteral("Read “cv.txt”, 29 characters")))
      << v.resumeStatus().text().toStdString();

  // Backspace deletes what stands before the cursor, so the cursor has to be at the end first.
  QTextCursor cursor = v.resumeField().textCursor();
  cursor.movePosition(QTextCursor::End);
  v.resumeField().setTextCursor(cursor);
  // Nine presses remove " engineer", the space and eight letters. The status counts the field's
  // present text: 11 + 1 + 17 = 29 characters before, 20 after.
  for (int i = 0; i < 9; ++i) QTest::keyClick(&v.resumeField(), Qt::Key_Backspace);
  EXPECT_TRUE(v.resumeStatus().text().contains(QStringLiteral("Read “cv.txt”, 20 characters")))
      << v.resumeStatus().text().toStdString();
  save("onboarding-view-profile-filled.png");

  v.levelPicker().setCurrentIndex(2);
  emit v.levelPicker().activated(2);
  // The level is stored as soon as it is picked, before the primary button is pressed.
  EXPECT_EQ(standard->stringValue(QString::fromLatin1(kJapaneseLevelKey)), QStringLiteral("N3"));
  QTest::mouseClick(control<QAbstractButton>("primary"), Qt::LeftButton);
  EXPECT_EQ(finished, 1);
  const std::optional<AssistProfile> own = profiles->customSelectedProfile();
  ASSERT_TRUE(own.has_value());
  EXPECT_EQ(ProfileDraft(*own).basics, QStringLiteral("Osaka University"));
}

// Covers closing without any button: the guide will count as completed, yet finish is not called.
TEST_F(OnboardingViewTest, RemovingTheViewMarksTheGuideCompleted) {
  open();
  view.reset();
  EXPECT_TRUE(standard->boolValue(QString::fromLatin1(kOnboardingCompletedKey)).value_or(false));
  EXPECT_EQ(finished, 0);
}

}  // namespace
}  // namespace orvane
