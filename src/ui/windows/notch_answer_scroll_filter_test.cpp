/*
 * Checks the conversion of wheel events alone, without a controller or a widget. Hand-built events
 * vary only in pixel delta, angle delta and phase.
 */
#include "ui/windows/notch_answer_scroll_filter.h"

#include <gtest/gtest.h>

#include <QWheelEvent>

namespace orvane {
namespace {

QWheelEvent wheel(QPoint pixels, QPoint angle, Qt::ScrollPhase phase) {
  return QWheelEvent(QPointF(5, 5), QPointF(5, 5), pixels, angle, Qt::NoButton, Qt::NoModifier,
                     phase, false);
}

TEST(NotchAnswerScrollFilterTest, PixelsArePreciseAndAngleStepsAreLines) {
  struct Case {
    QPoint pixels;
    QPoint angle;
    Qt::ScrollPhase phase;
    ScrollInput expected;
  };
  // Angle steps are divided by 120, so -240 becomes -2 lines. The last two rows carry both deltas,
  // and the pixels are taken: 14 and not 1. Only ScrollBegin marks the start of a gesture.
  const std::vector<Case> cases = {
      {{0, 0}, {0, 120}, Qt::NoScrollPhase, {false, 1, false}},
      {{0, 0}, {0, -240}, Qt::NoScrollPhase, {false, -2, false}},
      {{0, 14}, {0, 120}, Qt::ScrollBegin, {true, 14, true}},
      {{0, -30}, {0, -120}, Qt::ScrollUpdate, {false, -30, true}},
  };
  for (const Case& c : cases) {
    const ScrollInput input = scrollInputFrom(wheel(c.pixels, c.angle, c.phase));
    EXPECT_EQ(input.gestureBegan, c.expected.gestureBegan);
    EXPECT_EQ(input.deltaY, c.expected.deltaY);
    EXPECT_EQ(input.precise, c.expected.precise);
  }
}

}  // namespace
}  // namespace orvane
