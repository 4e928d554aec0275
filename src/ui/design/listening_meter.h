#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "foundation/scheduler.h"
#include "platform/desktop/desktop_appearance.h"
#include "ui/design/design_color.h"

namespace orvane {

class TranslationSessionStore;

// What the three-bar level meter shows, as pure functions of its inputs.
struct ListeningMeterModel {
  using Heights = std::array<double, 3>;

  static constexpr double kRedrawSeconds = 1.0 / 12.0;
  static constexpr double kFloorDb = -55;
  static constexpr double kSpanDb = 40;
  static constexpr double kRestHeight = 4;
  static constexpr double kMaxHeight = 14;
  static constexpr double kBarWidth = 3;
  static constexpr double kBarSpacing = 2;
  static constexpr double kBarRadius = 1.5;
  static constexpr double kWidth = 13;
  static constexpr double kHeight = 14;
  static constexpr double kInactiveOpacity = 0.45;
  static constexpr float kSampleLevelDb = -24;

  // 0…1 from the level in dBFS; 0 when inactive, without a level or for a non-finite one.
  static double normalizedLevel(std::optional<float> levelDb, bool active);
  // The bar heights at time `seconds`; a NaN time (Reduce Motion) holds the pulse at 0.8.
  static Heights barHeights(double level, double seconds);
  static double barOpacity(bool active) { return active ? 1.0 : kInactiveOpacity; }
  // The timeline ticks only while active and motion is allowed.
  static bool ticks(bool active, bool reduceMotion) { return active && !reduceMotion; }
  // The bars' rectangles in the 13 x 14 frame, centred vertically.
  static std::array<QRectF, 3> barRects(const Heights& heights);
  // Eases from `from` to `to` over 0.12 s; `elapsedSeconds` since the change began.
  static Heights eased(const Heights& from, const Heights& to, double elapsedSeconds);
};

// The three-bar meter. It redraws at most 12 times a second on the Scheduler while active
// (none under Reduce Motion), and otherwise only when its inputs change; its bars ease to new
// heights over 0.12 s. Hidden from accessibility.
class ListeningMeter : public QWidget {
  Q_OBJECT

 public:
  using LevelFunction = std::function<std::optional<float>()>;

  ListeningMeter(LevelFunction level, bool active, const ColorToken& tint, Scheduler& scheduler,
                 platform::DesktopAppearance& appearance, QWidget* parent = nullptr);

  bool isActive() const { return active_; }
  void setActive(bool active);
  // The level function's answer may have changed (observed inputs).
  void levelDidChange();

  const ListeningMeterModel::Heights& targetHeights() const { return to_; }
  ListeningMeterModel::Heights displayedHeights() const;
  double barOpacity() const { return ListeningMeterModel::barOpacity(active_); }
  bool isTicking() const { return tick_.isActive(); }
  // Every redraw the meter asked for: timeline ticks, input changes and their easing's end.
  int redrawCount() const { return redrawCount_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void refresh(bool fromTick);
  void followTimeline();
  void scheduleTick();

  LevelFunction level_;
  bool active_;
  ColorToken tint_;
  Scheduler& scheduler_;
  platform::DesktopAppearance& appearance_;
  ListeningMeterModel::Heights from_{};
  ListeningMeterModel::Heights to_{};
  TimePoint changedAt_{};
  TimerHandle tick_;
  TimerHandle settle_;
  int redrawCount_ = 0;
};

// A meter bound to the live session: its latest level, active while running or starting and
// not paused. Without a session it shows the sample: a steady -24 dB, always active.
class SourceListeningMeter : public ListeningMeter {
  Q_OBJECT

 public:
  SourceListeningMeter(TranslationSessionStore* session, Scheduler& scheduler,
                       platform::DesktopAppearance& appearance, QWidget* parent = nullptr);

  static bool activeFor(bool isRunning, bool isStarting, bool isPaused) {
    return (isRunning || isStarting) && !isPaused;
  }

 private:
  void followSession();

  QPointer<TranslationSessionStore> session_;
};

}  // namespace orvane
