/*
 * Hides stray placeholder windows. install() sweeps all top-level widgets at once, sets up two
 * later sweeps and follows the focus; both paths end in hideIfPlaceholder(), so isPlaceholder()
 * alone decides what is hidden.
 */
#include "ui/windows/placeholder_window_guard.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace orvane {

namespace {

constexpr Duration kFirstLateSweep = std::chrono::milliseconds(300);
// Counted from the first late sweep, not from install(), so the last sweep falls at 300 + 1000 =
// 1300 ms.
constexpr Duration kSecondLateSweep = std::chrono::milliseconds(1000);

}  // namespace

PlaceholderWindowGuard::PlaceholderWindowGuard(Scheduler& scheduler,
                                               std::function<const QWidget*()> settingsWindow,
                                               QObject* parent)
    : QObject(parent), scheduler_(scheduler), settingsWindow_(std::move(settingsWindow)) {}

void PlaceholderWindowGuard::install() {
  if (installed_) return;
  installed_ = true;
  connect(qApp, &QGuiApplication::focusWindowChanged, this,
          &PlaceholderWindowGuard::focusWindowChanged);
  sweep();
  lateSweep_ = scheduler_.after(kFirstLateSweep, [this] {
    sweep();
    lateSweep_ = scheduler_.after(kSecondLateSweep, [this] { sweep(); });
  });
}

bool PlaceholderWindowGuard::isPlaceholder(const QWidget& widget) const {
  if (!widget.isWindow() || widget.property(kPanelProperty).toBool()) return false;
  // Asked anew for each widget, so a settings window created after install() is spared as well.
  if (settingsWindow_ && settingsWindow_() == &widget) return false;
  if (widget.objectName() == QLatin1String(kPlaceholderObjectName)) return true;
  return widget.windowTitle() == QLatin1String(kPlaceholderTitle);
}

void PlaceholderWindowGuard::hideIfPlaceholder(QWidget& widget) {
  // Hidden, not closed: the widget stays for whoever owns it.
  if (isPlaceholder(widget)) widget.hide();
}

void PlaceholderWindowGuard::sweep() {
  ++sweeps_;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget) hideIfPlaceholder(*widget);
  }
}

void PlaceholderWindowGuard::focusWindowChanged(QWindow* window) {
  // Null when no window has the focus. Going on would match every widget without a native window,
  // as windowHandle() is null for those too.
  if (!window) return;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget && widget->windowHandle() == window) hideIfPlaceholder(*widget);
  }
}

}  // namespace orvane
