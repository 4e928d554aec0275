/*
 * Drives the content widget from the store's side and from its own, then reads back its child
 * widgets and what a recording work view was told. makeView() builds the model and then the view
 * around a store from the base fixture; its work view factory copies the request into `recorded`
 * and returns callbacks that write there too. Motion is stepped by advancing the scheduler, so a
 * toast can be caught part way in. The last test renders the content to a PNG.
 */
#include "ui/notch/content_view.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/user_defaults.h"
#include "platform/desktop/clipboard.h"
#include "session/translation_session_store_lifecycle_test_fixture.h"
#include "support/fake_desktop_appearance.h"
#include "support/qt_printing.h"
#include "ui/design/design_color.h"
#include "ui/design/design_surface.h"
#include "ui/notch/caption_line_view.h"
#include "ui/notch/capture_start_failure_view.h"
#include "ui/notch/notch_content_model.h"
#include "ui/notch/toast_message_view.h"
#include "ui/windows/workbench_model.h"

#ifndef ORVANE_SCREENSHOT_DIR
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane {
namespace {

// What the content handed its work view, and what it told it since.
struct RecordedWorkView {
  // The address of the state the request refers to, not a copy, so a test can check that the work
  // view got the model's own object.
  CaptionFeedViewportState* viewport = nullptr;
  QWidget* accessory = nullptr;
  std::function<void()> showLibrary;
  std::vector<bool> visibility;
  bool initiallyVisible = true;
  // The last height the work view was told to keep free; none before the first.
  std::optional<int> covered;
};

class ContentViewTest : public test::TranslationSessionStoreLifecycleTest {
 protected:
  // The view refers to the model and the model to the store, so they go in that order, before the
  // base class takes down its own state. Left to the destructors, both would still exist while the
  // base TearDown() runs.
  void TearDown() override {
    view.reset();
    model.reset();
    test::TranslationSessionStoreLifecycleTest::TearDown();
  }

  // Builds a fresh model and view and returns the view, which the fixture owns. Before a second
  // call in one test, reset `view` and then `model`: assigning the new model destroys the old one,
  // which an old view would still refer to.
  ContentView& makeView(TranslationSessionStore& s, QWidget* collapseButton = nullptr,
                        ContentView::LibraryViewFactory library = nullptr) {
    standard->set(QString::fromLatin1(NotchContentModel::kOnboardingCompletedKey), true);
    model = std::make_unique<NotchContentModel>(
        NotchContentModel::Dependencies{.session = s,
                                        .workbench = workbench,
                                        .standardDefaults = *standard,
                                        .scheduler = scheduler,
                                        .announcer = announcer});
    view = std::make_unique<ContentView>(ContentView::Dependencies{
        .model = *model,
        .session = s,
        .workbench = workbench,
        .scheduler = scheduler,
        .appearance = appearance,
        .isPanelOpen = true,
        .collapseButton = collapseButton,
        .makeWorkView =
            [this](const ContentWorkViewRequest& request, QWidget* parent) {
              recorded.viewport = &request.captionViewport;
              recorded.accessory = request.trailingAccessory;
              recorded.showLibrary = request.showLibrary;
              recorded.initiallyVisible = request.isCaptionVisible;
              // Read when the factory runs, so a test that wants its own widget has to set
              // `makeWorkWidget` before it calls makeView().
              auto* widget = makeWorkWidget ? makeWorkWidget(parent) : new QLabel(parent);
              return ContentWorkView{
                  .widget = widget,
                  .setCaptionVisible =
                      [this](bool visible) { recorded.visibility.push_back(visible); },
                  .setCoveredHeight = [this](int height) { recorded.covered = height; }};
            },
        .makeLibraryView = std::move(library)});
    view->resize(704, 420);
    return *view;
  }

  test::FakeDesktopAppearance appearance{true};
  std::unique_ptr<UserDefaults> workbenchDefaults = UserDefaults::inMemory();
  WorkbenchModel workbench{*workbenchDefaults, scheduler};
  RecordingAnnouncer announcer;
  RecordedWorkView recorded;
  std::function<QWidget*(QWidget*)> makeWorkWidget;
  std::unique_ptr<NotchContentModel> model;
  std::unique_ptr<ContentView> view;
};

TEST_F(ContentViewTest, TheWorkViewGetsTheViewportTheAccessoryAndTheLibraryAction) {
  TranslationSessionStore& s = makeReadyStore();
  QPushButton collapse(QStringLiteral("Collapse"));
  ContentView& content = makeView(s, &collapse);
  EXPECT_EQ(recorded.viewport, &model->captionViewport());
  EXPECT_EQ(recorded.accessory, &collapse);
  EXPECT_FALSE(recorded.initiallyVisible) << "the window is not reported visible yet";
  ASSERT_TRUE(content.workView());

  // Captions count as on screen while the window is visible and the panel open. Five calls give
  // four entries: shown (true), closed (false), closed again (no change, nothing sent), reopened
  // (true), window gone (false).
  content.setMainCaptionVisible(true);
  content.setPanelOpen(false);
  content.setPanelOpen(false);
  content.setPanelOpen(true);
  content.setMainCaptionVisible(false);
  EXPECT_EQ(recorded.visibility, (std::vector<bool>{true, false, true, false}));

  // No library view yet: the request closes at once.
  recorded.showLibrary();
  // Neither events nor the scheduler run between the request and these checks, so the model's flag
  // has to be back to false by the time showLibrary() returns.
  EXPECT_FALSE(model->isLibraryPresented());
  EXPECT_EQ(content.librarySheet(), nullptr);
}

TEST_F(ContentViewTest, TheLibrarySheetHostsTheLibraryAndClosesWithItsButton) {
  TranslationSessionStore& s = makeReadyStore();
  TranslationSessionStore* handed = nullptr;
  ContentView& content = makeView(
      s, nullptr,
      [&](TranslationSessionStore& session, std::function<void()> dismiss, QWidget* parent) {
        handed = &session;
        auto* close = new QPushButton(QStringLiteral("Close"), parent);
        QObject::connect(close, &QPushButton::clicked, close, dismiss);
        return close;
      });
  recorded.showLibrary();
  ASSERT_TRUE(content.librarySheet());
  EXPECT_EQ(handed, &s);
  // findChildren() looks at descendants and not at the sheet itself, so exactly one hit means that
  // the sheet wraps the factory's widget and adds no push button of its own.
  auto buttons = content.librarySheet()->findChildren<QPushButton*>();
  ASSERT_EQ(buttons.size(), 1);
  buttons[0]->click();
  EXPECT_FALSE(model->isLibraryPresented());
  EXPECT_EQ(content.librarySheet(), nullptr);
}

TEST_F(ContentViewTest, CardAndToastShowWhileTheStoreHoldsThemCardAboveToast) {
  TranslationSessionStore& s = makeReadyStore();
  ContentView& content = makeView(s);
  EXPECT_EQ(content.failureCard(), nullptr);
  EXPECT_EQ(content.toast(), nullptr);
  s.setCaptureStartFailureMessage(QStringLiteral("The selected speech recognizer is unavailable."));
  s.setCaptureStartRecoveryAction(StartFailureRecovery::openGeneralSettings);
  s.showToast(QStringLiteral("Transcript saved"));
  // Let the toast spring into place.
  scheduler.advance(std::chrono::seconds(1));
  ASSERT_TRUE(content.failureCard());
  ASSERT_TRUE(content.toast());
  const QRect card = content.failureCard()->geometry();
  // The toast widget is larger than the surface it draws, by a margin for the shadow. Taking that
  // off leaves the visible surface, which is what has to line up with the card.
  const QRect toast = content.toast()->geometry().marginsRemoved(DesignSurface::kConsoleShadowRoom);
  EXPECT_EQ(card.top(), 86);
  EXPECT_EQ(card.width(), 656) << "704 less 24 on each side";
  // QRect::bottom() is the last row inside the rectangle, so the first row below is one further: a
  // card 100 high from 86 ends in row 185, and the toast's surface starts at 186 + 8 = 194.
  EXPECT_EQ(toast.top() - (card.bottom() + 1), 8);
  EXPECT_EQ(card.center().x(), toast.center().x());
  ASSERT_TRUE(content.failureCard()->recoveryButton());
  EXPECT_EQ(content.failureCard()->recoveryButton()->text(), "Configure Translation Settings");
  EXPECT_EQ(content.failureCard()->dismissButton()->accessibleName(), "Dismiss start failure");

  // Dismissing clears the message and the recovery action together, so no stale action is left for
  // the next message. The scheduler stands still from here on: card and toast must be in their new
  // state without it.
  content.failureCard()->dismissButton()->click();
  EXPECT_EQ(s.captureStartFailureMessage(), std::nullopt);
  EXPECT_EQ(s.captureStartRecoveryAction(), std::nullopt);
  EXPECT_EQ(content.failureCard(), nullptr);
  // The toast moves up into the card's place.
  EXPECT_EQ(content.toast()->geometry().marginsRemoved(DesignSurface::kConsoleShadowRoom).top(),
            86);
}

TEST_F(ContentViewTest, TheToastComesFromAboveTheTopEdgeAndLeavesTheSameWay) {
  for (const bool reduceMotion : {false, true}) {
    appearance.setReducesMotion(reduceMotion);
    TranslationSessionStore& s = makeReadyStore();
    ContentView& content = makeView(s);
    content.show();
    s.showToast(QStringLiteral("Saved"));
    // Kept in a variable because content.toast() turns null as soon as the store's text goes,
    // while the widget itself is still moving out.
    QWidget* toast = content.toast();
    ASSERT_TRUE(toast);
    // The surface rests at 86; the widget begins higher, by the shadow margin on top.
    const int restingTop = 86 - DesignSurface::kConsoleShadowRoom.top();
    if (reduceMotion) {
      EXPECT_EQ(toast->y(), restingTop) << "at once under Reduce Motion";
    } else {
      EXPECT_LT(toast->geometry().bottom(), 0) << "starts above the top edge";
      scheduler.advance(std::chrono::milliseconds(100));
      // At y = -height the widget's last row is -1, just out of sight, so anything greater means
      // that at least one row has come in.
      EXPECT_GT(toast->y(), -toast->height());
      scheduler.advance(std::chrono::seconds(1));
      EXPECT_EQ(toast->y(), restingTop);
    }
    s.setToastMessage(std::nullopt);
    EXPECT_EQ(content.toast(), nullptr);
    EXPECT_EQ(toast->isVisible(), !reduceMotion) << "still on its way out";
    scheduler.advance(std::chrono::seconds(1));
    EXPECT_FALSE(toast->isVisible());
    view.reset();
    model.reset();
  }
}

// The work view keeps free what the card and the toast cover, growing with the toast as it comes
// in, and gets all of it back when they go.
TEST_F(ContentViewTest, TheWorkViewKeepsFreeWhatTheCardAndTheToastCover) {
  TranslationSessionStore& s = makeReadyStore();
  ContentView& content = makeView(s);
  content.show();
  // value_or(-1) tells a work view that was told 0 from one that was told nothing.
  EXPECT_EQ(recorded.covered.value_or(-1), 0) << "nothing floats";
  const QMargins room = DesignSurface::kConsoleShadowRoom;
  // The first row below what is drawn: the shadow margin does not count as covered.
  const auto surfaceBottom = [&](const QWidget* floating) {
    return floating->geometry().marginsRemoved(room).bottom() + 1;
  };
  s.showNotice(
      QStringLiteral("Orvane was ended before it could save a transcript; it is kept "
                     "in a folder whose name is long enough to wrap the line."));
  QWidget* toast = content.toast();
  ASSERT_TRUE(toast);
  scheduler.advance(std::chrono::milliseconds(100));
  const int comingIn = recorded.covered.value_or(-1);
  EXPECT_GT(comingIn, 0);
  EXPECT_LT(comingIn, 86 + toast->height());
  scheduler.advance(std::chrono::seconds(1));
  EXPECT_GT(toast->height(), toast->sizeHint().height()) << "wrapped in the column";
  EXPECT_EQ(recorded.covered, surfaceBottom(toast) + 8);

  s.setCaptureStartFailureMessage(QStringLiteral("Set up translation first."));
  // No time passes here: the toast already sits below the card, and the room follows the lower of
  // the two.
  ASSERT_TRUE(content.failureCard());
  EXPECT_EQ(recorded.covered, surfaceBottom(toast) + 8) << "the toast moved below the card";
  s.setToastMessage(std::nullopt);
  // Lets the toast finish leaving. After that the card alone sets the room, and it has no shadow
  // margin to take off.
  scheduler.advance(std::chrono::seconds(1));
  EXPECT_EQ(recorded.covered, content.failureCard()->geometry().bottom() + 1 + 8);
  s.setCaptureStartFailureMessage(std::nullopt);
  // The card goes without a motion, so the room is back without advancing the scheduler.
  EXPECT_EQ(recorded.covered, 0);
}

TEST_F(ContentViewTest, RecoveryButtonRunsTheRecovery) {
  TranslationSessionStore& s = makeReadyStore();
  std::vector<SettingsSection> opened;
  workbench.setSettingsOpener([&](SettingsSection section) { opened.push_back(section); });
  ContentView& content = makeView(s);
  s.setCaptureStartFailureMessage(QStringLiteral("Set up translation first."));
  // A message alone gives a card without a recovery button; setting the action afterwards is
  // enough to bring it.
  EXPECT_EQ(content.failureCard()->recoveryButton(), nullptr);
  s.setCaptureStartRecoveryAction(StartFailureRecovery::openGeneralSettings);
  content.failureCard()->recoveryButton()->click();
  // The click reaches the workbench's opener with the language section, and no request stays
  // behind in the store to open the settings a second time.
  EXPECT_EQ(opened, std::vector<SettingsSection>{SettingsSection::language});
  EXPECT_EQ(s.requestedSettingsCategoryId(), std::nullopt);
}

TEST_F(ContentViewTest, LanguageDialogButtonsAndEscape) {
  TranslationSessionStore& s = startRunning();
  ContentView& content = makeView(s);
  const AutoDetectionLanguageChangeConfirmation change{.currentLanguage = language("en-US"),
                                                       .detectedLanguage = language("fr-FR"),
                                                       .targetLanguage = language("ja-JP"),
                                                       .sourceText = QStringLiteral("Bonjour"),
                                                       .confidence = 0.9};
  EXPECT_EQ(content.languageDialog(), nullptr);
  s.setPendingAutoDetectionLanguageChange(change);
  ASSERT_TRUE(content.languageDialog());
  EXPECT_EQ(content.languageDialog()->text(), "New input language detected");
  EXPECT_TRUE(content.languageDialog()->informativeText().startsWith(
      QStringLiteral("Orvane was translating English to Japanese")));
  // Sent straight to the dialog, so the test does not depend on which window has the keyboard
  // focus. sendEvent() returns after the event has been handled, which is why the store can be
  // checked on the next line.
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(content.languageDialog(), &escape);
  EXPECT_EQ(s.pendingAutoDetectionLanguageChange(), std::nullopt);
  EXPECT_NE(s.autoDetectionPreferredLanguage(), language("fr-FR"));
  EXPECT_EQ(content.languageDialog(), nullptr);

  s.setPendingAutoDetectionLanguageChange(change);
  ASSERT_TRUE(content.languageDialog());
  const auto buttons = content.languageDialog()->buttons();
  const auto start = std::find_if(buttons.begin(), buttons.end(), [](QAbstractButton* button) {
    return button->text() == QStringLiteral("Start New Session");
  });
  ASSERT_NE(start, buttons.end());
  (*start)->click();
  EXPECT_EQ(s.pendingAutoDetectionLanguageChange(), std::nullopt);
  EXPECT_EQ(s.autoDetectionPreferredLanguage(), language("fr-FR"));
  EXPECT_EQ(content.languageDialog(), nullptr);
  settle();
}

// The grab a reviewer looks at: caption rows under a failure card and a toast.
TEST_F(ContentViewTest, GrabWithFailureCardAndToast) {
  TranslationSessionStore& s = makeReadyStore();
  RecordingClipboard clipboard;
  // Has to be set before makeView(), which runs the factory. The rows belong to `work`, and the
  // stretch below them takes the remaining height.
  makeWorkWidget = [this, &clipboard](QWidget* parent) {
    auto* work = new QWidget(parent);
    // A plain child QWidget paints no background of its own; with this it fills itself in the
    // palette's Window color, here the dark canvas.
    work->setAutoFillBackground(true);
    QPalette palette = work->palette();
    palette.setColor(QPalette::Window, DesignColor::canvas.resolve(ColorScheme::dark));
    work->setPalette(palette);
    auto* column = new QVBoxLayout(work);
    column->setContentsMargins(16, 16, 16, 16);
    CaptionLine first;
    first.id = QUuid::createUuid();
    first.sourceText = first.sourceDisplayText =
        QString::fromUtf8("本日はお時間をいただきありがとうございます。");
    first.translatedText = first.translatedDisplayText =
        QStringLiteral("Thank you for taking the time today.");
    first.isFinal = true;
    CaptionLine second = first;
    second.id = QUuid::createUuid();
    second.sourceText = second.sourceDisplayText =
        QString::fromUtf8("まず自己紹介をお願いできますか。");
    second.translatedText = second.translatedDisplayText =
        QStringLiteral("Could you introduce yourself first?");
    column->addWidget(
        new CaptionLineView(first, true, false, scheduler, appearance, clipboard, work));
    column->addWidget(
        new CaptionLineView(second, true, true, scheduler, appearance, clipboard, work));
    column->addStretch(1);
    return work;
  };
  ContentView& content = makeView(s);
  content.resize(704, 460);
  content.show();
  // The caption text streams in on the scheduler; the store takes a toast down after a while.
  scheduler.advance(std::chrono::seconds(10));
  s.setCaptureStartFailureMessage(
      QStringLiteral("The sound server did not let this Orvane build use the microphone. Make "
                     "sure a microphone is connected and not muted in the sound settings, then "
                     "quit and relaunch Orvane."));
  s.setCaptureStartRecoveryAction(StartFailureRecovery::openMicrophoneSettings);
  s.showToast(QStringLiteral("Transcript saved"));
  scheduler.advance(std::chrono::seconds(1));
  ASSERT_TRUE(content.toast());
  QApplication::processEvents();

  constexpr qreal kScale = 2;
  // Two pixels per unit: 704 by 460 becomes 1408 by 920. With the device pixel ratio set, render()
  // still works in widget units.
  QImage image(content.size() * kScale, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(kScale);
  // A new QImage holds uninitialized memory; whatever the widgets leave unpainted would otherwise
  // show as noise.
  image.fill(Qt::transparent);
  content.render(&image);
  const QString folder = QString::fromUtf8(ORVANE_SCREENSHOT_DIR);
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString file = folder + QStringLiteral("/content-failure-card.png");
  EXPECT_TRUE(image.save(file)) << file.toStdString();
  content.hide();
}

}  // namespace
}  // namespace orvane
