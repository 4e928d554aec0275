#pragma once

#include <QLabel>
#include <QWidget>
#include <functional>
#include <optional>

#include "foundation/scheduler.h"
#include "model/capture_clock.h"
#include "platform/desktop/desktop_appearance.h"

namespace orvane {

class TranslationSessionStore;
class UserDefaults;
class WorkbenchModel;

// A 7-pt dot in the session's colour: amber paused, green running, tertiary otherwise.
class LiveStatusDot : public QWidget {
  Q_OBJECT

 public:
  LiveStatusDot(TranslationSessionStore& session, platform::DesktopAppearance& appearance,
                QWidget* parent = nullptr);

  QColor color() const;
  QSize sizeHint() const override { return {7, 7}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TranslationSessionStore& session_;
  platform::DesktopAppearance& appearance_;
};

// The elapsed capture time, rebuilt every second on the scheduler: the override when there is
// one, else the capture clock.
class LiveClockText : public QLabel {
  Q_OBJECT

 public:
  using ClockSource = std::function<CaptureClock()>;

  LiveClockText(Scheduler& scheduler, ClockSource clock, std::optional<double> override,
                double size, platform::DesktopAppearance& appearance, QWidget* parent = nullptr);

  static QString elapsedText(std::optional<double> override, const CaptureClock& clock,
                             TimePoint now);

 private:
  void tick();
  void applyColor();

  Scheduler& scheduler_;
  ClockSource clock_;
  std::optional<double> override_;
  platform::DesktopAppearance& appearance_;
  TimerHandle timer_;
};

// The live step: the status line with its clock and End, then the briefing summary or, for an
// interview, where the answers show and the Captions button.
class WorkbenchLiveView : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    TranslationSessionStore& session;
    WorkbenchModel& workbench;
    UserDefaults& defaults;
    Scheduler& scheduler;
    platform::DesktopAppearance& appearance;
    LiveClockText::ClockSource clock = nullptr;
    bool isBriefing = false;
    std::optional<double> elapsedOverride = std::nullopt;
    std::function<bool()> hasNotchedScreen = nullptr;
    // The live briefing summary; none: a page that says it has nothing yet.
    std::function<QWidget*(QWidget* parent)> makeBriefingSummary = nullptr;
  };

  explicit WorkbenchLiveView(Options options, QWidget* parent = nullptr);

  QLabel& title() const { return *title_; }
  // Null in briefing mode.
  QLabel* hint() const { return hint_; }

 private:
  void refresh();

  TranslationSessionStore& session_;
  UserDefaults& defaults_;
  platform::DesktopAppearance& appearance_;
  bool isBriefing_;
  std::function<bool()> hasNotchedScreen_;
  QLabel* title_ = nullptr;
  QLabel* dot_ = nullptr;
  QLabel* hint_ = nullptr;
};

}  // namespace orvane
