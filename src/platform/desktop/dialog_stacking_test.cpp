#include "platform/desktop/dialog_stacking.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QWindow>

namespace orvane::platform {
namespace {

bool waitFor(const std::function<bool()>& ready) {
  QDeadlineTimer deadline(5000);
  while (!ready() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return ready();
}

// A window of ours above the others, with the focus: the panel a question is asked from.
struct Owner {
  Owner() : window(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    window.resize(200, 100);
    window.show();
    window.activateWindow();
  }
  QWidget window;
};

TEST(DialogStackingTest, APartlessQuestionIsKeptAboveAndTransientForTheFocusedWindow) {
  DialogStacking::install();
  DialogStacking::install();
  Owner owner;
  ASSERT_TRUE(
      waitFor([&] { return QGuiApplication::focusWindow() == owner.window.windowHandle(); }));

  QMessageBox box(QMessageBox::Question, QStringLiteral("End it?"), QStringLiteral("End it?"));
  box.show();
  ASSERT_NE(box.windowHandle(), nullptr);
  EXPECT_TRUE(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(box.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(box.windowHandle()->transientParent(), owner.window.windowHandle());
  EXPECT_TRUE(waitFor([&] { return QGuiApplication::focusWindow() == box.windowHandle(); }))
      << "the question takes the keyboard";
  EXPECT_TRUE(box.isVisible()) << "lifting does not hide it again";
}

TEST(DialogStackingTest, AChildDialogKeepsItsParentAndEveryDialogKindIsLifted) {
  DialogStacking::install();
  Owner owner;
  QWidget settings;
  settings.resize(300, 200);
  settings.show();
  auto* chooser = new QFileDialog(&settings);
  chooser->setOption(QFileDialog::DontUseNativeDialog, true);
  chooser->setAttribute(Qt::WA_DeleteOnClose);
  chooser->open();
  ASSERT_NE(chooser->windowHandle(), nullptr);
  EXPECT_TRUE(chooser->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(chooser->windowHandle()->transientParent(), settings.windowHandle());
  chooser->close();

  QDialog sheet(&owner.window);
  sheet.show();
  EXPECT_TRUE(sheet.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(sheet.windowHandle()->transientParent(), owner.window.windowHandle());
}

TEST(DialogStackingTest, OnlyDialogsAreLifted) {
  DialogStacking::install();
  QWidget plain;
  plain.show();
  EXPECT_FALSE(plain.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  QWidget tool(nullptr, Qt::Tool);
  tool.show();
  EXPECT_FALSE(tool.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  QDialog embedded(&plain);
  embedded.setWindowFlags(Qt::Widget);
  EXPECT_FALSE(DialogStacking::isDialog(embedded)) << "a dialog shown inside a window";
  QDialog window;
  EXPECT_TRUE(DialogStacking::isDialog(window));
}

}  // namespace
}  // namespace orvane::platform
