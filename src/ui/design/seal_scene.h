#pragma once

#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QWidget>
#include <array>
#include <span>
#include <vector>

#include "foundation/scheduler.h"
#include "platform/desktop/desktop_appearance.h"
#include "ui/design/design_color.h"

namespace orvane {

// The geometry of the mascot scene, every size a multiple of its height.
struct SealSceneLayout {
  static constexpr double kBobSeconds = 4.5;
  static constexpr double kBobTravel = 4;
  static constexpr double kCornerRadius = 22;
  static constexpr double kFrameSeconds = 1.0 / 30.0;

  // The head's frame in a scene of `size`; `floatAmount` 0 rests, 1 is fully up.
  static QRectF headFrame(const QSizeF& size, double floatAmount);
  // How far up the head has floated `elapsedSeconds` after the scene appeared: an ease-in-out
  // glide of 4.5 s that reverses for ever; always 0 under Reduce Motion.
  static double floatAmount(double elapsedSeconds, bool reduceMotion);
  // An ice ridge through `points` (fractions of `rect`, y down) closed along the bottom.
  static QPainterPath ice(const QRectF& rect, std::span<const QPointF> points);
  // The line's rectangle: 1 pt high, 0.1 of the height above the bottom.
  static QRectF line(const QSizeF& size);

  static const std::array<QPointF, 8> kBackIce;
  static const std::array<QPointF, 7> kMiddleIce;
  static const std::array<QPointF, 5> kFrontIce;
};

// The seal's head, drawn in its 450 x 285 design space and fitted into a rectangle.
struct SealHeadArt {
  static constexpr double kDesignWidth = 450;
  static constexpr double kDesignHeight = 285;

  // A path of relative cubic segments (dx1, dy1, dx2, dy2, dx, dy) from `start`.
  static QPainterPath curvePath(QPointF start, std::span<const std::array<double, 6>> segments,
                                bool closed);
  // The fitted art's own rectangle inside `rect`: the aspect kept, centred.
  static QRectF fittedRect(const QRectF& rect);
  static void paint(QPainter& painter, const QRectF& rect);
};

// The decorative onboarding scene: sky, three ice ridges and the bobbing seal's head, clipped to
// a rounded rectangle with a 1-pt border. The bob runs on the Scheduler while the scene is shown,
// not at all under Reduce Motion. Hidden from accessibility.
class SealScene : public QWidget {
  Q_OBJECT

 public:
  SealScene(double height, Scheduler& scheduler, platform::DesktopAppearance& appearance,
            QWidget* parent = nullptr);

  double sceneHeight() const { return height_; }
  // The head's float now, 0 (rest) to 1.
  double floatAmount() const;
  QRectF headFrame() const;
  bool isBobbing() const { return frame_.isActive(); }

  QSize sizeHint() const override;
  // Paints the scene into `rect` of `painter` in `scheme`.
  static void paintScene(QPainter& painter, const QRectF& rect, double floatAmount,
                         ColorScheme scheme);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void followMotionSetting();
  void scheduleFrame();

  double height_;
  Scheduler& scheduler_;
  platform::DesktopAppearance& appearance_;
  std::optional<TimePoint> appearedAt_;
  TimerHandle frame_;
};

}  // namespace orvane
