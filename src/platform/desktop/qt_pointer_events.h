#pragma once

#include <QObject>
#include <memory>

#include "platform/desktop/desktop_panel.h"

namespace orvane::platform {

// The pointer on Qt and X11: its place from Qt, mouse-downs in our windows through an event
// filter on the application, and mouse-downs anywhere through XInput2 raw button presses on the
// root window, read on a connection of its own so that Qt's own input selection stays as it is.
// Without an X11 display the outside monitor reports nothing.
class QtPointerEvents final : public QObject, public PointerEvents {
  Q_OBJECT

 public:
  QtPointerEvents();
  ~QtPointerEvents() override;

  std::pair<double, double> location() const override;
  std::unique_ptr<MonitorToken> monitorLocalClicks(
      std::function<void(const LocalClick&)> handler) override;
  std::unique_ptr<MonitorToken> monitorOutsideClicks(std::function<void()> handler) override;

  // Whether raw button presses can be followed (an X11 display with XInput 2).
  bool canMonitorOutsideClicks() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class RawButtons;
  class Token;

  std::shared_ptr<std::function<void(const LocalClick&)>> local_;
  std::shared_ptr<std::function<void()>> outside_;
  std::unique_ptr<RawButtons> raw_;
};

}  // namespace orvane::platform
