/*
 * Paints a seal's head floating between layers of ice under a sky gradient, bobbing unless the
 * desktop asks for reduced motion. The layout functions turn a size and a float amount into
 * rectangles and paths, which the painting functions fill from back to front. Once shown, the
 * widget keeps its start time and asks the scheduler for one frame after another; each repaint
 * works out the position from the clock, not from a count of frames. Hiding the widget or reducing
 * motion cancels the pending frame.
 */
#include "ui/design/seal_scene.h"

#include <QLinearGradient>
#include <cmath>

#include "ui/design/accessibility.h"
#include "ui/design/design_motion.h"

namespace orvane {
namespace {

QColor rgb(double r, double g, double b, double alpha = 1) {
  QColor color;
  color.setRgbF(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b),
                static_cast<float>(alpha));
  return color;
}

// Filled by position in paletteFor(), so a change of order here must be made in both colour lists
// too.
struct ScenePalette {
  QColor skyTop, skyBottom, back, middle, front, line;
};

ScenePalette paletteFor(ColorScheme scheme) {
  if (scheme == ColorScheme::dark) {
    return {rgb(0.07, 0.15, 0.24), rgb(0.12, 0.24, 0.37), rgb(0.16, 0.30, 0.45),
            rgb(0.20, 0.36, 0.53), rgb(0.25, 0.43, 0.60), rgb(1, 1, 1, 0.1)};
  }
  return {rgb(0.89, 0.945, 0.984), rgb(0.66, 0.80, 0.91), rgb(0.74, 0.84, 0.93),
          rgb(0.65, 0.78, 0.90),   rgb(0.92, 0.96, 0.99), rgb(1, 1, 1, 0.55)};
}

using Segment = std::array<double, 6>;

// Each row holds two control points and an end point, as offsets from where the row starts. The
// end offsets add up to (0, 0), so the curve is back at its start before it is closed; an edit
// that breaks the sum adds a straight edge. The same holds for kNose.
constexpr std::array<Segment, 7> kHeadOutline{{
    {82, 0, 172, 62, 172, 150},
    {0, 44, -12, 70, -30, 97},
    {48, 58, 148, 98, 238, 132},
    {38, 14, 52, 46, 52, 82},
    {0, 100, -120, 170, -282, 170},
    {-220, 0, -398, -140, -398, -338},
    {0, -170, 108, -293, 248, -293},
}};
constexpr std::array<Segment, 4> kNose{{
    {1, -11, 11, -15, 24, -14},
    {13, 0, 21, 5, 21, 13},
    {-2, 12, -11, 19, -22, 19},
    {-13, -1, -24, -7, -23, -18},
}};
struct Whisker {
  QPointF start;
  Segment segment;
};
// The start is absolute, in the same coordinates as the head, and the segment is relative to it:
// the first whisker runs from (232, 487) to (280, 465).
const std::array<Whisker, 6> kWhiskers{{
    {{232, 487}, {10, -12, 28, -20, 48, -22}},
    {{243, 509}, {10, -14, 30, -25, 52, -27}},
    {{266, 523}, {8, -14, 20, -24, 32, -32}},
    {{430, 384}, {10, -3, 20, -3, 28, 1}},
    {{436, 398}, {10, -1, 19, 1, 27, 5}},
    {{444, 411}, {8, 0, 15, 2, 22, 6}},
}};

}  // namespace

// Points are fractions of the scene's width and height, left to right, with y growing downwards.
// The highest peak, at y 0.34, therefore stands 34 below the top of a scene 100 high.
const std::array<QPointF, 8> SealSceneLayout::kBackIce{{{0, 0.62},
                                                        {0.16, 0.44},
                                                        {0.30, 0.55},
                                                        {0.46, 0.34},
                                                        {0.60, 0.52},
                                                        {0.76, 0.40},
                                                        {0.90, 0.54},
                                                        {1.0, 0.46}}};
const std::array<QPointF, 7> SealSceneLayout::kMiddleIce{
    {{0, 0.78}, {0.14, 0.66}, {0.30, 0.74}, {0.50, 0.58}, {0.68, 0.72}, {0.84, 0.62}, {1.0, 0.70}}};
const std::array<QPointF, 5> SealSceneLayout::kFrontIce{
    {{0, 0.90}, {0.25, 0.84}, {0.50, 0.90}, {0.80, 0.83}, {1.0, 0.88}}};

// Depends on the height alone, so a wider scene leaves the head where it is. At height 100 and
// float 0 the frame is 105 by 66 at (55, 41) and ends at 107, below the scene, where the clip cuts
// it. A larger float amount raises it.
QRectF SealSceneLayout::headFrame(const QSizeF& size, double floatAmount) {
  const double h = size.height();
  const double width = 1.05 * h;
  const double height = 0.66 * h;
  const double offsetY = 0.06 * h + 1 - kBobTravel * floatAmount;
  return {0.55 * h, h - height + offsetY, width, height};
}

double SealSceneLayout::floatAmount(double elapsedSeconds, bool reduceMotion) {
  if (reduceMotion || !(elapsedSeconds > 0)) return 0;
  const double cycle = std::fmod(elapsedSeconds, 2 * kBobSeconds);
  // Runs 0 to 1 in the first half of the cycle and back to 0 in the second: after 1.5 times
  // kBobSeconds it is 2 - 1.5 = 0.5. Easing comes after the folding, so both directions slow down
  // at the ends.
  const double fraction = cycle <= kBobSeconds ? cycle / kBobSeconds : 2 - cycle / kBobSeconds;
  const MotionToken easeInOut{MotionToken::Curve::easeInOut, kBobSeconds};
  return easeInOut.progress(fraction);
}

QPainterPath SealSceneLayout::ice(const QRectF& rect, std::span<const QPointF> points) {
  QPainterPath path;
  path.moveTo(rect.left(), rect.bottom());
  for (const QPointF& point : points) {
    path.lineTo(rect.left() + point.x() * rect.width(), rect.top() + point.y() * rect.height());
  }
  path.lineTo(rect.right(), rect.bottom());
  path.closeSubpath();
  return path;
}

QRectF SealSceneLayout::line(const QSizeF& size) {
  return {0, size.height() - 0.1 * size.height() - 1, size.width(), 1};
}

QPainterPath SealHeadArt::curvePath(QPointF start, std::span<const std::array<double, 6>> segments,
                                    bool closed) {
  QPainterPath path(start);
  QPointF at = start;
  for (const auto& s : segments) {
    // All three points are offsets from the same start; `at` moves on only after the whole curve
    // is added.
    path.cubicTo(at + QPointF(s[0], s[1]), at + QPointF(s[2], s[3]), at + QPointF(s[4], s[5]));
    at += QPointF(s[4], s[5]);
  }
  if (closed) path.closeSubpath();
  return path;
}

QRectF SealHeadArt::fittedRect(const QRectF& rect) {
  // The smaller scale keeps all of the art inside. A rectangle twice the design width and three
  // times its height gives scale 2, with the spare height split evenly above and below.
  const double scale = std::min(rect.width() / kDesignWidth, rect.height() / kDesignHeight);
  const QSizeF size(kDesignWidth * scale, kDesignHeight * scale);
  return {rect.center() - QPointF(size.width() / 2, size.height() / 2), size};
}

void SealHeadArt::paint(QPainter& painter, const QRectF& rect) {
  const QRectF art = fittedRect(rect);
  const double s = art.width() / kDesignWidth;
  // Written as a negation so that NaN is refused along with zero and negative scales.
  if (!(s > 0)) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(art.topLeft());
  painter.scale(s, s);
  // Comes after the scaling, so it counts in design units: the point (50, 290) lands on the top
  // left corner of the art.
  painter.translate(-50, -290);

  const QPainterPath outline = curvePath({310, 305}, kHeadOutline, true);
  painter.fillPath(outline, Qt::white);
  painter.strokePath(outline, QPen(rgb(0.78, 0.85, 0.93), 5));

  const QColor cheek = rgb(0.74, 0.84, 0.94);
  const QColor ink = rgb(0.08, 0.11, 0.15);
  painter.setPen(Qt::NoPen);
  painter.setBrush(cheek);
  painter.drawEllipse(QPointF(352, 440), 40, 33);
  painter.drawEllipse(QPointF(406, 411), 27, 23);
  painter.fillPath(curvePath({343, 397}, kNose, true), ink);
  painter.setBrush(ink);
  painter.drawEllipse(QPointF(274, 415), 23, 23);
  painter.setBrush(Qt::white);
  // Must follow the ink disc it lies on, which would otherwise cover it.
  painter.drawEllipse(QPointF(282, 406), 4.5, 4.5);
  painter.setBrush(ink);
  painter.drawEllipse(QPointF(377, 357), 17, 17);
  painter.setBrush(Qt::white);
  painter.drawEllipse(QPointF(382, 351), 3.5, 3.5);

  QPen whiskerPen(rgb(0.50, 0.65, 0.83), 4.5, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
  whiskerPen.setMiterLimit(10);
  painter.setBrush(Qt::NoBrush);
  for (const Whisker& whisker : kWhiskers) {
    const std::array<Segment, 1> one{whisker.segment};
    painter.strokePath(curvePath(whisker.start, one, false), whiskerPen);
  }
  painter.restore();
}

SealScene::SealScene(double height, Scheduler& scheduler, platform::DesktopAppearance& appearance,
                     QWidget* parent)
    : QWidget(parent), height_(height), scheduler_(scheduler), appearance_(appearance) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(static_cast<int>(std::ceil(height_)));
  setFocusPolicy(Qt::NoFocus);
  hideFromAccessibility(this);
  connect(&appearance_, &platform::DesktopAppearance::changed, this, [this] {
    followMotionSetting();
    update();
  });
}

QSize SealScene::sizeHint() const {
  return QSize(static_cast<int>(std::ceil(height_ * 4)), static_cast<int>(std::ceil(height_)));
}

double SealScene::floatAmount() const {
  // Rests at 0 until a start time is set. The clock runs on while the widget is hidden, so the bob
  // resumes at its current phase instead of starting over.
  if (!appearedAt_) return 0;
  return SealSceneLayout::floatAmount(toSeconds(scheduler_.now() - *appearedAt_),
                                      appearance_.reducesMotion());
}

QRectF SealScene::headFrame() const {
  return SealSceneLayout::headFrame(QSizeF(width(), height_), floatAmount());
}

void SealScene::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The bob starts on the first appearance only, unless motion is reduced.
  if (!appearedAt_ && !appearance_.reducesMotion()) appearedAt_ = scheduler_.now();
  followMotionSetting();
}

void SealScene::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  frame_.cancel();
}

void SealScene::followMotionSetting() {
  // A scene first shown with motion reduced has no start time, so it stays still when motion
  // returns, until it is next shown.
  if (appearance_.reducesMotion() || !appearedAt_ || !isVisible()) {
    frame_.cancel();
    return;
  }
  // A pending frame is left alone; otherwise a change of appearance would restart its wait.
  if (!frame_.isActive()) scheduleFrame();
}

void SealScene::scheduleFrame() {
  frame_ = scheduler_.after(secondsToDuration(SealSceneLayout::kFrameSeconds), [this] {
    // Books the next frame before repainting, so frame_ holds the pending one and a single cancel
    // ends the chain.
    scheduleFrame();
    update();
  });
}

void SealScene::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Uses the exact height, not the widget's rounded one: at 50.4 the widget is 51 high and the
  // scene fills 50.4 of it.
  paintScene(painter, QRectF(0, 0, width(), height_), floatAmount(), colorSchemeOf(appearance_));
}

void SealScene::paintScene(QPainter& painter, const QRectF& rect, double floatAmount,
                           ColorScheme scheme) {
  const ScenePalette palette = paletteFor(scheme);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(rect.topLeft());
  const QRectF scene(QPointF(0, 0), rect.size());
  QPainterPath clip;
  clip.addRoundedRect(scene, SealSceneLayout::kCornerRadius, SealSceneLayout::kCornerRadius);
  painter.setClipPath(clip);

  QLinearGradient sky(scene.topLeft(), scene.bottomLeft());
  sky.setColorAt(0, palette.skyTop);
  sky.setColorAt(1, palette.skyBottom);
  painter.fillRect(scene, sky);
  painter.fillPath(SealSceneLayout::ice(scene, SealSceneLayout::kBackIce), palette.back);
  painter.fillPath(SealSceneLayout::ice(scene, SealSceneLayout::kMiddleIce), palette.middle);
  // Drawn between the middle and the front ice, so that the front ice hides its lower part.
  SealHeadArt::paint(painter, SealSceneLayout::headFrame(scene.size(), floatAmount));
  painter.fillPath(SealSceneLayout::ice(scene, SealSceneLayout::kFrontIce), palette.front);
  painter.fillRect(SealSceneLayout::line(scene.size()), palette.line);

  // The border is drawn unclipped, as the clip would eat into its rounded corners. Moving it in by
  // 0.5 keeps the line of width 1 inside the scene, and the radius shrinks by as much to follow
  // the same curve.
  painter.setClipping(false);
  painter.setPen(QPen(DesignColor::border.resolve(scheme), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(scene.adjusted(0.5, 0.5, -0.5, -0.5),
                          SealSceneLayout::kCornerRadius - 0.5,
                          SealSceneLayout::kCornerRadius - 0.5);
  painter.restore();
}

}  // namespace orvane
