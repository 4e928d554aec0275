/*
 * Checks the settings controller against a window that only records calls, the two flag readers
 * against in-memory defaults, and the Qt window for its geometry and closing keys. In the
 * controller tests the shell callback and the recording window append to one list, so comparing
 * that list proves the order across both. The Qt window tests use real widgets: one needs a
 * primary screen, the other a window that can become active.
 */
#include "ui/windows/settings_window_controller.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include "foundation/user_defaults.h"
#include "session/translation_session_store_test_fixture.h"
#include "support/ui_language.h"
#include "ui/windows/qt_settings_window.h"
#include "ui/windows/reply_assistant.h"
#include "ui/windows/workbench_model.h"

namespace orvane {
namespace {

// Logs the calls that act on the window, but not the isMinimized() query. close() fires onClose as
// the interface describes, so a test that closes this window also runs the controller's closing
// path.
class RecordingSettingsWindow final : public SettingsWindow {
 public:
  explicit RecordingSettingsWindow(QStringList& calls) : calls_(calls) {}
  bool isMinimized() const override { return minimized; }
  void restore() override {
    minimized = false;
    calls_.append("restore");
  }
  void bringToFront() override { calls_.append("bringToFront"); }
  void close() override {
    calls_.append("close");
    if (onClose) onClose();
  }
  bool minimized = false;

 private:
  QStringList& calls_;
};

class SettingsWindowControllerTest : public test::TranslationSessionStoreTest {
 protected:
  // Supplies the session store and the assistant, without which open() and prepareWindow() do
  // nothing. A test of that refusal must use `controller` directly.
  SettingsWindowController& ready() {
    controller.setStores(&makeStore(), &assistant);
    return controller;
  }
  // The cast holds because makeWindow below builds no other type. Null until the first build.
  RecordingSettingsWindow* window() const {
    return static_cast<RecordingSettingsWindow*>(controller.window());
  }

  // Declaration order matters here: `controller` comes last, so it is built after everything it
  // refers to and destroyed first, while the workbench its destructor calls and the list its
  // window writes to still exist.
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  WorkbenchModel workbench{*defaults, scheduler};
  NullReplyAssistant assistant;
  QStringList calls;
  int builds = 0;
  int hints = 0;
  std::optional<SettingsViewContext> context;
  SettingsWindowController controller{{
      .workbench = workbench,
      .defaults = *defaults,
      .makeWindow =
          [this](const SettingsViewContext& given) {
            ++builds;
            // Kept so that a test can call reviewOnboarding itself, in place of the settings view.
            context = given;
            return std::make_unique<RecordingSettingsWindow>(calls);
          },
      .setShellExpanded = [this](bool expanded) { calls.append(expanded ? "expand" : "collapse"); },
      .showStillInMenuBarHintOnce = [this] { ++hints; },
  }};
};

TEST_F(SettingsWindowControllerTest, NothingWithoutTheStores) {
  controller.open(SettingsSection::data);
  controller.prepareWindow();
  EXPECT_EQ(builds, 0);
  EXPECT_TRUE(calls.isEmpty());
  EXPECT_FALSE(workbench.isSettingsPresented());
}

TEST_F(SettingsWindowControllerTest, OpensAtTheLastSectionCollapsingTheShellFirst) {
  ready();
  // Enters through the workbench, which shows that the opener installed by the constructor leads
  // to open().
  workbench.openSettings(SettingsSection::notch);
  EXPECT_EQ(workbench.settingsSection(), SettingsSection::notch);
  EXPECT_TRUE(workbench.isSettingsPresented());
  EXPECT_EQ(calls, (QStringList{"collapse", "bringToFront"}));
  window()->close();
  controller.open();
  EXPECT_EQ(workbench.settingsSection(), SettingsSection::notch) << "the last section stays";
  EXPECT_EQ(builds, 1) << "the window is kept";

  // A minimized window has to be restored before it is raised, and the new section is applied in
  // the same call.
  window()->minimized = true;
  calls.clear();
  controller.open(SettingsSection::language);
  EXPECT_EQ(calls, (QStringList{"collapse", "restore", "bringToFront"}));
  EXPECT_EQ(workbench.settingsSection(), SettingsSection::language);
}

TEST_F(SettingsWindowControllerTest, ClosingEndsThePresentationAndAsksForTheHint) {
  ready();
  controller.open();
  window()->close();
  EXPECT_FALSE(workbench.isSettingsPresented());
  EXPECT_EQ(hints, 1);
}

TEST_F(SettingsWindowControllerTest, ReplayingTheGuideClosesAndExpandsTheShell) {
  ready();
  controller.prepareWindow();
  EXPECT_TRUE(calls.isEmpty()) << "prepared, not shown";
  controller.open();
  calls.clear();
  ASSERT_TRUE(context && context->reviewOnboarding);
  context->reviewOnboarding();
  // The window closes before the shell expands. The guide is not presented yet when the callback
  // returns, only after the scheduler's time has moved on.
  EXPECT_EQ(calls, (QStringList{"close", "expand"}));
  EXPECT_FALSE(workbench.isOnboardingPresented());
  advance(0.4);
  EXPECT_TRUE(workbench.isOnboardingPresented());
}

TEST(DeveloperOptionsTest, OnlyTrueWordsOfTheCommandLineCount) {
  const struct {
    QStringList arguments;
    bool enabled;
  } cases[] = {{{"-orvane.developerOptions", "TRUE"}, true},
               {{"-orvane.developerOptions", "true"}, true},
               {{"-orvane.developerOptions", "YES"}, true},
               {{"-orvane.developerOptions", "yes"}, true},
               {{"-orvane.developerOptions", "1"}, true},
               {{"-orvane.developerOptions", "on"}, false},
               {{"-orvane.developerOptions", "2"}, false},
               {{"-orvane.developerOptions", "NO"}, false},
               {{}, false}};
  for (const auto& c : cases) {
    auto defaults = UserDefaults::inMemory();
    defaults->setArgumentDomain(c.arguments);
    EXPECT_EQ(developerOptionsEnabled(*defaults), c.enabled) << c.arguments.join(' ').toStdString();
  }
  auto stored = UserDefaults::inMemory();
  stored->set(SettingsWindowController::kDeveloperOptionsKey, true);
  EXPECT_FALSE(developerOptionsEnabled(*stored)) << "a stored value is no launch argument";
  // `forced` decides before the argument is looked at; a null value alone gives false.
  EXPECT_TRUE(developerOptionsEnabled(QJsonValue(), true));
}

TEST(ShowGistSettingTest, TrueUnlessAStoredBool) {
  auto defaults = UserDefaults::inMemory();
  EXPECT_TRUE(showGistSetting(*defaults));
  // The text "false" is not a Bool, so the default of true stands; only a stored Bool can turn the
  // setting off.
  defaults->set(SettingsWindowController::kShowGistKey, QStringLiteral("false"));
  EXPECT_TRUE(showGistSetting(*defaults));
  defaults->set(SettingsWindowController::kShowGistKey, false);
  EXPECT_FALSE(showGistSetting(*defaults));
}

TEST(QtSettingsWindowTest, FirstOpensCentredThenWhereItWasLeft) {
  // Set before the window is built, since the title checked below is in this language.
  const test::UiLanguage traditional("zh-TW");
  auto defaults = UserDefaults::inMemory();
  {
    // This window has its own scope, so it is gone before the second one is built from the same
    // defaults.
    QtSettingsWindow window(*defaults, nullptr);
    QWidget& widget = window.widget();
    EXPECT_EQ(widget.size(), QSize(1040, 700));
    EXPECT_EQ(widget.minimumSize(), QSize(900, 600));
    EXPECT_EQ(widget.windowTitle(), QString::fromUtf8("Orvane 設定"));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect counts its right edge as left + width - 1, so a 1040 x 700 rectangle at the origin
    // spans 0 to 1039 and 0 to 699, with its centre at (519, 349). Moving it by the screen's
    // centre less that point brings both centres together.
    EXPECT_EQ(widget.geometry().center(), QRect(QPoint(0, 0), QSize(1040, 700))
                                              .translated(available.center() - QPoint(519, 349))
                                              .center());
    window.bringToFront();
    // 960 x 640 lies above the 900 x 600 minimum, so the size is not clamped and must come back
    // unchanged.
    widget.setGeometry(40, 50, 960, 640);
    window.close();
    EXPECT_FALSE(widget.isVisible()) << "closing hides";
  }
  ASSERT_TRUE(defaults->stringValue(SettingsWindowController::kFrameKey).has_value());
  QtSettingsWindow again(*defaults, nullptr);
  EXPECT_EQ(again.widget().geometry(), QRect(40, 50, 960, 640));
}

TEST(QtSettingsWindowTest, EscapeAndCtrlWCloseIt) {
  auto defaults = UserDefaults::inMemory();
  auto field = std::make_unique<QLineEdit>();
  QLineEdit* typed = field.get();
  QtSettingsWindow window(*defaults, std::move(field));
  int closed = 0;
  window.onClose = [&closed] { ++closed; };
  for (const QKeyCombination key :
       {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_W)}) {
    window.bringToFront();
    // Activation arrives through the event loop, so the test waits for it before it sets the focus
    // and types.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window.widget()));
    // With the focus in a text field, the keys must close the window even though a child widget
    // receives them first.
    typed->setFocus();
    QTest::keyClick(typed, key.key(), key.keyboardModifiers());
    EXPECT_FALSE(window.widget().isVisible()) << key.toCombined();
  }
  // One report for each key: showing the window again after a close must neither lose onClose nor
  // make it fire twice.
  EXPECT_EQ(closed, 2);
  // A key with another modifier is no close.
  window.bringToFront();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window.widget()));
  QTest::keyClick(typed, Qt::Key_Escape, Qt::ShiftModifier);
  EXPECT_TRUE(window.widget().isVisible());
  window.close();
}

}  // namespace
}  // namespace orvane
