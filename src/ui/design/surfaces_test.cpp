/*
 * Checks looks and geometry as plain values first, then the widgets that use them, by sending
 * events and sampling grabbed pixels. The widget tests share a dark desktop appearance and a
 * scheduler moved by hand, so a hover fade can be run to its end before colours are compared with
 * the tokens resolved for the dark scheme.
 */
#include "ui/design/surfaces.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

#include "support/fake_desktop_appearance.h"
#include "support/manual_scheduler_fixture.h"
#include "ui/design/design_surface.h"

namespace orvane {
namespace {

TEST(SurfacesTest, TheSelectedLookWinsOverTheHover) {
  const ColorToken tint = DesignColor::success;
  struct Case {
    bool selected;
    bool hovering;
    SurfaceLook look;
  };
  // The tint turns up in the selected rows only, and there hovering makes no difference.
  const Case cases[] = {
      {true, true, {DesignColor::accentTint, tint, 10}},
      {true, false, {DesignColor::accentTint, tint, 10}},
      {false, true, {DesignColor::hover, DesignColor::borderStrong, 10}},
      {false, false, {std::nullopt, std::nullopt, 10}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(interactiveSurfaceLook(c.selected, c.hovering, tint), c.look)
        << c.selected << c.hovering;
  }
}

TEST(SurfacesTest, StageBlockKeepsItsPaddingAndDrawsOnlyWhenLive) {
  EXPECT_EQ(stageBlockPadding(true), QMarginsF(16, 16, 16, 16));
  EXPECT_EQ(stageBlockPadding(false), QMarginsF(16, 16, 16, 16));
  EXPECT_EQ(stageBlockLook(true), (SurfaceLook{DesignColor::surface, DesignColor::border, 14}));
  EXPECT_EQ(stageBlockLook(false), (SurfaceLook{std::nullopt, std::nullopt, 14}));
  // The top is 20 + 12 = 32 and the height 100 - 2 * 12 = 76. The next block is only 20 high, so
  // its bar has height 0 instead of -4.
  EXPECT_EQ(stageBlockBar(QRectF(10, 20, 200, 100)), QRectF(10, 32, 3, 76));
  EXPECT_EQ(stageBlockBar(QRectF(0, 0, 50, 20)), QRectF(0, 12, 3, 0));
}

TEST(SurfacesTest, FocusRingLiesOutsideTheContent) {
  const FocusRingGeometry square = focusRingGeometry(QRectF(10, 10, 100, 40), 0);
  EXPECT_EQ(square.centreLine, QRectF(8, 8, 104, 44));
  EXPECT_EQ(square.radius, 2);
  EXPECT_EQ(square.width, 2);
  EXPECT_EQ(focusRingGeometry(QRectF(0, 0, 36, 36), 18).radius, 20);
}

class SurfaceWidgetTest : public test::ManualSchedulerTest {
 protected:
  // As a member of the fixture it outlives the widgets created in a test's body, which are handed
  // a reference to it.
  test::FakeDesktopAppearance appearance{/*prefersDark=*/true};
};

TEST_F(SurfaceWidgetTest, AStageBlockThatStopsBeingLiveKeepsItsContentInPlace) {
  DesignSurface block(DesignSurface::Kind::stageBlock, scheduler, appearance);
  auto* layout = new QVBoxLayout(&block);
  // The layout belongs to `block`, so adding the label makes it a child of `block`, which deletes
  // it.
  auto* text = new QLabel(QStringLiteral("Caption"));
  layout->addWidget(text);
  block.setLive(true);
  block.resize(240, 90);
  block.show();
  // Read after show(), when the layout has placed the label.
  const QPoint before = text->pos();
  EXPECT_EQ(block.contentsMargins(), QMargins(16, 16, 16, 16));
  // The point lies in the 16-pt top padding, halfway across, so it misses the label, the outline
  // and the bar and samples the bare fill.
  EXPECT_EQ(block.grab().toImage().pixelColor(120, 8),
            DesignColor::surface.resolve(ColorScheme::dark));

  block.setLive(false);
  EXPECT_EQ(block.contentsMargins(), QMargins(16, 16, 16, 16));
  EXPECT_EQ(text->pos(), before);
  // Only the window's own background is left.
  EXPECT_EQ(block.grab().toImage().pixelColor(120, 8), block.palette().color(QPalette::Window));
}

TEST_F(SurfaceWidgetTest, HoverFadesInAndLeavingASelectedSurfaceChangesNothing) {
  DesignSurface row(DesignSurface::Kind::interactive, scheduler, appearance);
  row.resize(200, 40);
  row.show();
  const QPoint inside(100, 20);
  const QColor background = row.palette().color(QPalette::Window);
  EXPECT_EQ(row.grab().toImage().pixelColor(inside), background);

  // Sent straight to the widget, so the result does not depend on where the real pointer is.
  QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
  QApplication::sendEvent(&row, &enter);
  EXPECT_TRUE(row.isHovering());
  // Lets the fade finish; a partly faded hover would blend with the background and match neither
  // colour.
  advance(0.2);
  EXPECT_EQ(row.grab().toImage().pixelColor(inside), DesignColor::hover.resolve(ColorScheme::dark));

  row.setSelected(true);
  const QImage selected = row.grab().toImage();
  EXPECT_EQ(selected.pixelColor(inside), DesignColor::accentTint.resolve(ColorScheme::dark));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&row, &leave);
  EXPECT_FALSE(row.isHovering());
  // Gives a fade-out time to show itself; the whole image must still equal the one taken before
  // the pointer left.
  advance(0.2);
  EXPECT_EQ(row.grab().toImage(), selected);
}

TEST_F(SurfaceWidgetTest, TheFocusRingFollowsFocusAtOnceOutsideTheControl) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(20, 20, 20, 20);
  auto* field = new QLineEdit;
  auto* other = new QLineEdit;
  layout->addWidget(field);
  layout->addWidget(other);
  FocusRing ring(field, 6, appearance);
  QSignalSpy focused(&ring, &FocusRing::focusedChanged);
  window.show();
  // A widget has the focus only while its window is active, so this comes before setFocus().
  QApplication::setActiveWindow(&window);
  field->setFocus();
  EXPECT_TRUE(ring.isShowingRing());
  // 3 pt on each side is just enough for the ring, a 2-pt line centred 2 pt outside the field.
  EXPECT_EQ(ring.geometry(), field->geometry().adjusted(-3, -3, 3, 3));
  // The ring overlaps the field, so clicks have to pass through it.
  EXPECT_TRUE(ring.testAttribute(Qt::WA_TransparentForMouseEvents));
  other->setFocus();
  EXPECT_FALSE(ring.isShowingRing());
  EXPECT_FALSE(ring.isFocused());
  // The caller's focus state moves the focus.
  ring.setFocused(true);
  EXPECT_TRUE(field->hasFocus());
  EXPECT_TRUE(ring.isShowingRing());
  ring.setFocused(false);
  EXPECT_FALSE(field->hasFocus());
  EXPECT_FALSE(ring.isShowingRing());
  // One signal for each change: field focused, focus moved to the other field, focus set by the
  // caller, focus cleared by the caller. The indexing below relies on there being four.
  ASSERT_EQ(focused.size(), 4);
  EXPECT_EQ(focused[0][0].toBool(), true);
  EXPECT_EQ(focused[3][0].toBool(), false);
}

}  // namespace
}  // namespace orvane
