/*
 * Sends real Qt events and accessibility actions to the two widgets and checks the frame that
 * reaches a host made of plain fields. Expected frames include the clamp wherever the host has a
 * screen, so the tests cover the way from input to host and not the arithmetic alone.
 */
#include "ui/windows/floating_caption_handles.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTest>

namespace orvane {
namespace {

using platform::Rect;

// The callbacks capture this object, so it must outlive the widget that holds them; each test
// declares it first.
struct Host {
  Rect frame{100, 200, 600, 150};
  std::optional<Rect> visible = Rect{0, 0, 1000, 600};

  FloatingFrameHost host() {
    return {[this] { return frame; }, [this](const Rect& next) { frame = next; },
            [this] { return visible; },
            [] {
              return platform::Size{280, 90};
            }};
  }
};

TEST(FloatingCaptionHandlesTest, ArrowKeysResizeFromTheGrip) {
  Host host;
  FloatingCaptionResizeHandle grip(host.host(), {280, 90});
  QTest::keyClick(&grip, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(host.frame, (Rect{100, 160, 600, 190}));
  QTest::keyClick(&grip, Qt::Key_Down);
  EXPECT_EQ(host.frame, (Rect{100, 148, 600, 202}));
  // Only 10 points remain above the smallest width. Left with Shift would give 390 and is held at
  // 420, and the decrement after it changes nothing in size.
  host.frame = Rect{100, 200, 430, 90};
  QTest::keyClick(&grip, Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(host.frame.width, 420);
  grip.decrement();
  EXPECT_EQ(host.frame.size(), (platform::Size{420, 90}));
  grip.increment();
  EXPECT_EQ(host.frame.size(), (platform::Size{460, 114}));
  EXPECT_FALSE(grip.accessibleName().isEmpty());
}

TEST(FloatingCaptionHandlesTest, AccessibilityActionsResize) {
  Host host;
  FloatingCaptionResizeHandle grip(host.host(), {280, 90});
  // The lookup goes through the factory that the grip's constructor registered. The role and the
  // two actions below would fail with Qt's plain widget interface.
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&grip);
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->role(), QAccessible::Grip);
  auto* actions = accessible->actionInterface();
  ASSERT_NE(actions, nullptr);
  actions->doAction(QAccessibleActionInterface::increaseAction());
  EXPECT_EQ(host.frame, (Rect{100, 176, 640, 174}));
  actions->doAction(QAccessibleActionInterface::decreaseAction());
  EXPECT_EQ(host.frame, (Rect{100, 200, 600, 150}));
}

TEST(FloatingCaptionHandlesTest, WithoutScreenFramesAreUnclamped) {
  Host host;
  host.visible.reset();
  host.frame = Rect{-50, 2000, 300, 60};
  FloatingCaptionResizeHandle grip(host.host(), {280, 90});
  QTest::keyClick(&grip, Qt::Key_Up);
  // The height falls to 48 and the window stays off screen: without a visible frame even the
  // 90-point floor is not applied.
  EXPECT_EQ(host.frame, (Rect{-50, 2012, 300, 48}));
}

TEST(FloatingCaptionHandlesTest, DragMovesByThePointer) {
  Host host;
  FloatingCaptionDragSurface surface(host.host());
  surface.resize(200, 100);
  surface.show();
  QTest::mousePress(&surface, Qt::LeftButton, {}, QPoint(10, 10));
  // The event is built by hand with the left button among those held, because the surface ignores
  // moves without it. The travel of 30 right and 20 down takes the frame from (100, 200) to (130,
  // 180).
  QMouseEvent move(QEvent::MouseMove, QPointF(40, 30), surface.mapToGlobal(QPointF(40, 30)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&surface, &move);
  EXPECT_EQ(host.frame, (Rect{130, 180, 600, 150}));
}

}  // namespace
}  // namespace orvane
