#include "platform/desktop/dialog_stacking.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QWindow>

#include "support/fake_window_layers.h"

namespace orvane::platform {
namespace {

using Request = test::FakeWindowLayers::Request;

bool waitFor(const std::function<bool()>& ready) {
  QDeadlineTimer deadline(5000);
  while (!ready() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return ready();
}

bool activate(QWidget& window) {
  window.activateWindow();
  return waitFor([&] { return QGuiApplication::focusWindow() == window.windowHandle(); });
}

// A panel of ours above every program, with the focus: the one a question is asked from.
struct Panel {
  Panel() : window(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    window.resize(200, 100);
    window.show();
    window.activateWindow();
  }
  QWidget window;
};

TEST(DialogStackingTest, AWindowIsKeptAboveWhileItOrAWindowTransientForItHasTheFocus) {
  QWindow settings;
  QWindow chooser;
  chooser.setTransientParent(&settings);
  QWindow question;
  QWindow child(&chooser);
  struct Case {
    const char* name;
    const QWindow* focus;
    bool settingsAbove;
    bool chooserAbove;
    bool questionAbove;
  };
  const Case cases[] = {
      {"its chooser has the focus", &chooser, true, true, false},
      {"a native child of the chooser has it", &child, true, true, false},
      {"it has the focus, not its chooser", &settings, true, false, false},
      {"another window of ours has it", &question, false, false, true},
      {"another program has it", nullptr, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DialogStacking::keptAbove(settings, c.focus), c.settingsAbove) << c.name;
    EXPECT_EQ(DialogStacking::keptAbove(chooser, c.focus), c.chooserAbove) << c.name;
    EXPECT_EQ(DialogStacking::keptAbove(question, c.focus), c.questionAbove) << c.name;
  }
}

TEST(DialogStackingTest, OnlyAParentAboveEveryProgramHoldsAWindowInItsLayer) {
  QWindow panel;
  panel.setFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
  QWindow settings;
  QWindow onPanel;
  onPanel.setTransientParent(&panel);
  QWindow onSettings;
  onSettings.setTransientParent(&settings);
  EXPECT_TRUE(DialogStacking::heldByParentLayer(onPanel));
  EXPECT_FALSE(DialogStacking::heldByParentLayer(onSettings));
  EXPECT_FALSE(DialogStacking::heldByParentLayer(settings)) << "no transient parent";
}

// A question asked from a panel: transient for it, activated, moved out of the panel's layer,
// above while it has the focus, among the other programs' windows once it lost it, and above
// again when the user comes back to it.
TEST(DialogStackingTest, AQuestionFromAPanelIsAboveOnlyWhileItHasTheFocus) {
  DialogStacking::install();
  DialogStacking::install();
  test::FakeWindowLayers layers;
  DialogStacking stacking(layers);
  Panel panel;
  ASSERT_TRUE(
      waitFor([&] { return QGuiApplication::focusWindow() == panel.window.windowHandle(); }));

  QMessageBox box(QMessageBox::Question, QStringLiteral("End it?"), QStringLiteral("End it?"));
  // Not modal here, so that another window can take the focus from it.
  box.setWindowModality(Qt::NonModal);
  box.show();
  ASSERT_NE(box.windowHandle(), nullptr);
  QWindow* handle = box.windowHandle();
  EXPECT_EQ(handle->transientParent(), panel.window.windowHandle());
  EXPECT_FALSE(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint))
      << "not above every program for as long as it shows";
  ASSERT_TRUE(waitFor([&] { return QGuiApplication::focusWindow() == handle; }))
      << "the question takes the keyboard";
  // Out of the panel's layer once mapped, whenever the focus comes.
  EXPECT_TRUE(
      waitFor([&] { return layers.requestsFor(handle).contains(Request::withApplication); }));
  const auto layering = [&] {
    QList<Request> requests = layers.requestsFor(handle);
    requests.removeAll(Request::withApplication);
    return requests;
  };
  EXPECT_EQ(layering(), QList{Request::above});
  EXPECT_TRUE(box.isVisible());

  QWidget other;
  other.show();
  ASSERT_TRUE(activate(other));
  EXPECT_EQ(layering(), (QList{Request::above, Request::normal})) << "another window has it";
  ASSERT_TRUE(activate(box));
  EXPECT_EQ(layering(), (QList{Request::above, Request::normal, Request::above}))
      << "the user came back to it";
  EXPECT_EQ(layers.requestsFor(handle).count(Request::withApplication), 1);
  EXPECT_TRUE(layers.requestsFor(other.windowHandle()).isEmpty()) << "a plain window is left";
  EXPECT_TRUE(layers.requestsFor(panel.window.windowHandle()).isEmpty()) << "the panel too";
}

// The settings window, marked, with its chooser: both above while the chooser has the focus,
// the chooser last so that it lands on top; neither is moved out of a parent's layer.
TEST(DialogStackingTest, AMarkedWindowAndItsChooserAreAboveTogether) {
  test::FakeWindowLayers layers;
  DialogStacking stacking(layers);
  QWidget settings;
  DialogStacking::keepLikeADialog(settings);
  EXPECT_TRUE(DialogStacking::isDialog(settings));
  settings.resize(300, 200);
  settings.show();
  ASSERT_TRUE(activate(settings));
  EXPECT_EQ(settings.windowHandle()->transientParent(), nullptr) << "a window keeps no owner";
  EXPECT_EQ(layers.requestsFor(settings.windowHandle()), QList{Request::above});

  auto* chooser = new QFileDialog(&settings);
  chooser->setOption(QFileDialog::DontUseNativeDialog, true);
  chooser->setAttribute(Qt::WA_DeleteOnClose);
  chooser->open();
  QWindow* handle = chooser->windowHandle();
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->transientParent(), settings.windowHandle());
  ASSERT_TRUE(waitFor([&] { return QGuiApplication::focusWindow() == handle; }));
  EXPECT_EQ(layers.requestsFor(handle), QList{Request::above});
  EXPECT_EQ(layers.requestsFor(settings.windowHandle()), QList{Request::above})
      << "still above, beneath its chooser";
  ASSERT_EQ(layers.calls.size(), 2);

  // Hidden, a window loses its state: shown and focused again, it is put above again.
  chooser->close();
  ASSERT_TRUE(activate(settings));
  settings.hide();
  QWidget other;
  other.show();
  ASSERT_TRUE(activate(other));
  settings.show();
  ASSERT_TRUE(activate(settings));
  EXPECT_EQ(layers.requestsFor(settings.windowHandle()), (QList{Request::above, Request::above}));
}

// A panel shown while the settings window is above (the answers moved to another form from its
// Display section) goes under it; a popup, or a panel while nothing is above, moves nothing.
TEST(DialogStackingTest, APanelShownWhileAWindowIsAboveGoesUnderIt) {
  test::FakeWindowLayers layers;
  DialogStacking stacking(layers);
  QWidget bar(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus);
  bar.setAttribute(Qt::WA_ShowWithoutActivating);
  bar.show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(layers.calls.isEmpty()) << "nothing above";
  bar.hide();

  QWidget settings;
  DialogStacking::keepLikeADialog(settings);
  settings.show();
  ASSERT_TRUE(activate(settings));
  ASSERT_EQ(layers.requestsFor(settings.windowHandle()), QList{Request::above});
  bar.show();
  EXPECT_TRUE(waitFor(
      [&] { return layers.requestsFor(settings.windowHandle()).contains(Request::raise); }));
  EXPECT_EQ(layers.requestsFor(settings.windowHandle()).mid(0, 2),
            (QList{Request::above, Request::raise}));
  EXPECT_TRUE(layers.requestsFor(bar.windowHandle()).isEmpty());
  bar.hide();

  QWidget popup(nullptr, Qt::Popup | Qt::WindowStaysOnTopHint);
  QWidget plain;
  for (QWidget* other : {&popup, &plain}) {
    EXPECT_FALSE(DialogStacking::coversWindowsKeptAbove(*other));
    ASSERT_TRUE(activate(settings));
    ASSERT_EQ(layers.requestsFor(settings.windowHandle()).last(), Request::above);
    other->show();
    QCoreApplication::processEvents();
    other->hide();
  }
  EXPECT_EQ(layers.requestsFor(settings.windowHandle()).count(Request::raise), 1)
      << "a popup shows over everything of its own, a plain window under the layer above";
  EXPECT_TRUE(DialogStacking::coversWindowsKeptAbove(bar));
}

TEST(DialogStackingTest, OnlyDialogsAndMarkedWindowsAreKept) {
  test::FakeWindowLayers layers;
  DialogStacking stacking(layers);
  QWidget plain;
  plain.show();
  ASSERT_TRUE(activate(plain));
  QWidget tool(nullptr, Qt::Tool);
  tool.show();
  ASSERT_TRUE(activate(tool));
  EXPECT_TRUE(layers.calls.isEmpty());
  QDialog embedded(&plain);
  embedded.setWindowFlags(Qt::Widget);
  EXPECT_FALSE(DialogStacking::isDialog(embedded)) << "a dialog shown inside a window";
  QDialog window;
  EXPECT_TRUE(DialogStacking::isDialog(window));
  EXPECT_FALSE(DialogStacking::isDialog(plain));
}

}  // namespace
}  // namespace orvane::platform
