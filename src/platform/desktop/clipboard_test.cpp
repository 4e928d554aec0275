/*
 * Checks the clipboard and the announcer against real Qt objects, so it replaces what the desktop
 * clipboard holds, and checks that the recording announcer keeps its messages in order.
 */
#include "platform/desktop/clipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QWidget>

namespace orvane {
namespace {

TEST(ClipboardTest, QtClipboardReplacesTheText) {
  QtClipboard clipboard;
  clipboard.putPlainText(QStringLiteral("first"));
  clipboard.putPlainText(QStringLiteral("second line"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("second line"));
}

TEST(ClipboardTest, AnnouncerPutsTheMessageOnItsStatusLabel) {
  QWidget parent;
  QtAnnouncer announcer(&parent);
  announcer.announce(QStringLiteral("Copied"));
  // The label is private to the announcer, so it is found through the parent that owns it.
  const auto labels = parent.findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels.front()->text(), QStringLiteral("Copied"));
  RecordingAnnouncer fake;
  fake.announce(QStringLiteral("a"));
  fake.announce(QStringLiteral("b"));
  EXPECT_EQ(fake.messages, (QStringList{"a", "b"}));
}

}  // namespace
}  // namespace orvane
