/*
 * Runs the real message box and presses its buttons from a timer, so a QApplication must exist.
 * Each press is queued before run(), because run() blocks until a button is chosen.
 */
#include "platform/desktop/alert.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace orvane::platform {
namespace {

// Presses the button titled `title` of the message box once it is up.
void pressWhenShown(const QString& title, QString* shownText) {
  // The zero timer fires once an event loop runs, here the one inside exec(), when the box is
  // already the active modal widget. `shownText` is written then, so it must outlive the modal
  // run.
  QTimer::singleShot(0, [title, shownText] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    *shownText = box->text() + "|" + box->informativeText();
    for (QAbstractButton* button : box->buttons()) {
      if (button->text() == title) button->click();
    }
  });
}

TEST(MessageBoxAlertTest, AnswersWithTheChosenButton) {
  const Alert::Message message{.text = "End it?",
                               .informativeText = "Saved first.",
                               .firstButton = "End and quit",
                               .secondButton = "Keep going"};
  MessageBoxAlert alert;
  QString shown;
  pressWhenShown("End and quit", &shown);
  EXPECT_EQ(alert.run(message), Alert::Response::first);
  EXPECT_EQ(shown, QStringLiteral("End it?|Saved first."));
  pressWhenShown("Keep going", &shown);
  EXPECT_EQ(alert.run(message), Alert::Response::second);
}

}  // namespace
}  // namespace orvane::platform
