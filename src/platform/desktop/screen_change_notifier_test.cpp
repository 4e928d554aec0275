/*
 * Emits Qt's own screen signals by hand and counts what the notifier sends on, so no screen has to
 * change for real.
 */
#include "platform/desktop/screen_change_notifier.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>

namespace orvane::platform {
namespace {

TEST(ScreenChangeNotifierTest, AnyScreenChangeIsOneSignal) {
  ScreenChangeNotifier notifier;
  QSignalSpy changes(&notifier, &ScreenChangeNotifier::screenParametersChanged);
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  emit screen->availableGeometryChanged(QRect(0, 0, 100, 100));
  emit screen->geometryChanged(QRect(0, 0, 100, 100));
  emit qGuiApp->primaryScreenChanged(screen);
  // Same-thread connections deliver during the emit, so the count is complete without running an
  // event loop.
  EXPECT_EQ(changes.count(), 3);
}

}  // namespace
}  // namespace orvane::platform
