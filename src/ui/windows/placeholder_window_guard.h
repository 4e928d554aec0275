#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "foundation/scheduler.h"

class QWidget;
class QWindow;

namespace orvane {

// The application declares no placeholder settings window, but a stray one must never reach the
// screen: the guard hides every top-level widget that carries the placeholder's object name or
// the title "Orvane Settings", except panels and the settings window itself. It looks at
// installation, 0.3 s and 1.3 s later, and whenever the focus window changes. Main thread only.
class PlaceholderWindowGuard final : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kPlaceholderObjectName = "orvane.settingsPlaceholder";
  static constexpr const char* kPlaceholderTitle = "Orvane Settings";
  // Set to true on every panel of the shell (the notch, the answers, the prompter, the hint).
  static constexpr const char* kPanelProperty = "orvanePanel";

  // `settingsWindow` gives the settings window controller's window, or none.
  PlaceholderWindowGuard(Scheduler& scheduler, std::function<const QWidget*()> settingsWindow,
                         QObject* parent = nullptr);

  // Sweeps now, schedules the late sweeps and follows focus changes; once only.
  void install();
  bool isInstalled() const { return installed_; }
  // How many sweeps of all windows ran.
  int sweepCount() const { return sweeps_; }

  bool isPlaceholder(const QWidget& widget) const;
  void hideIfPlaceholder(QWidget& widget);

 private:
  void sweep();
  void focusWindowChanged(QWindow* window);

  Scheduler& scheduler_;
  std::function<const QWidget*()> settingsWindow_;
  bool installed_ = false;
  int sweeps_ = 0;
  TimerHandle lateSweep_;
};

}  // namespace orvane
