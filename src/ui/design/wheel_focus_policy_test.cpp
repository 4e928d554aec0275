/*
 * Checks who gets a wheel turn, first through the two pure functions and then through the
 * installed application filter. The decision and the classification need no window, so they are
 * checked value by value. The last test builds a real scrolling page, sends wheel events to the
 * widgets on it and reads the slider, the drop-down and the scroll bar afterwards.
 */
#include "ui/design/wheel_focus_policy.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace orvane {
namespace {

TEST(WheelFocusPolicyTest, ValueControlsInAScrollingPageTakeTheWheelOnlyWithTheFocus) {
  struct Case {
    WheelControl control;
    bool hasFocus;
    bool inside;
    bool takes;
  };
  // Focus matters only inside a scroll area: the unfocused slider and drop-down outside one still
  // take the turn, and kind none takes it even unfocused inside one.
  const Case cases[] = {
      {WheelControl::slider, false, true, false},   {WheelControl::slider, true, true, true},
      {WheelControl::slider, false, false, true},   {WheelControl::stepper, false, true, false},
      {WheelControl::stepper, true, true, true},    {WheelControl::dropDown, false, true, false},
      {WheelControl::dropDown, false, false, true}, {WheelControl::none, false, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(controlTakesWheel(c.control, c.hasFocus, c.inside), c.takes)
        << int(c.control) << ' ' << c.hasFocus << ' ' << c.inside;
  }
}

TEST(WheelFocusPolicyTest, KindsOfControls) {
  QSlider slider;
  QSpinBox spin;
  QComboBox combo;
  QScrollBar bar;
  QWidget plain;
  EXPECT_EQ(wheelControlOf(slider), WheelControl::slider);
  EXPECT_EQ(wheelControlOf(spin), WheelControl::stepper);
  EXPECT_EQ(wheelControlOf(combo), WheelControl::dropDown);
  EXPECT_EQ(wheelControlOf(bar), WheelControl::none) << "a scroll bar is the scrolling itself";
  EXPECT_EQ(wheelControlOf(plain), WheelControl::none);
}

// A page taller than its scroll area with a slider in it: a wheel turn over the unfocused slider
// scrolls the page and leaves the value; focused, the slider takes it.
TEST(WheelFocusPolicyTest, TheWheelOverAnUnfocusedSliderScrollsThePage) {
  WheelFocusPolicy::install();
  QScrollArea area;
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  auto* slider = new QSlider(Qt::Horizontal);
  slider->setRange(10, 40);
  // 22 lies away from both ends of 10 to 40, so a step in either direction would show as a changed
  // value.
  slider->setValue(22);
  auto* combo = new QComboBox;
  combo->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
  column->addSpacing(40);
  column->addWidget(slider);
  column->addWidget(combo);
  // The spacer makes the page far taller than the 200 high area; without it the scroll bar would
  // have no range and its value could not leave 0.
  column->addSpacing(1200);
  // The area takes ownership of the page, and the layout makes the controls children of the page,
  // so none of these raw pointers is deleted by hand.
  area.setWidget(page);
  area.setWidgetResizable(true);
  area.resize(300, 200);
  area.show();
  QApplication::processEvents();
  // The window's first control took the focus on showing: the page has it instead.
  area.setFocus();
  ASSERT_FALSE(slider->hasFocus());
  // The search begins above the widget itself: the area is not its own enclosing area.
  EXPECT_EQ(enclosingScrollArea(area), nullptr);
  EXPECT_EQ(enclosingScrollArea(*slider), &area);
  EXPECT_EQ(combo->focusPolicy(), Qt::StrongFocus) << "a wheel turn gives it no focus";

  const auto turn = [](QWidget* over) {
    // Aims at the middle of the widget. An angle delta of -120 is one notch towards the user,
    // which scrolls a page down and so raises the bar's value.
    const QPointF at(over->width() / 2.0, over->height() / 2.0);
    QWheelEvent wheel(at, over->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers synchronously and passes through the application's event filters, so the
    // result can be read on the next line.
    QApplication::sendEvent(over, &wheel);
  };
  turn(slider);
  EXPECT_EQ(slider->value(), 22);
  EXPECT_GT(area.verticalScrollBar()->value(), 0) << "the page scrolled instead";
  // The second turn is measured from where the first one left the page.
  const int scrolled = area.verticalScrollBar()->value();
  turn(combo);
  EXPECT_EQ(combo->currentIndex(), 0);
  EXPECT_GT(area.verticalScrollBar()->value(), scrolled);

  area.verticalScrollBar()->setValue(0);
  slider->setFocus();
  ASSERT_TRUE(slider->hasFocus());
  turn(slider);
  EXPECT_NE(slider->value(), 22) << "focused, the slider takes the wheel";
}

}  // namespace
}  // namespace orvane
