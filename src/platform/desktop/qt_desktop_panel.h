#pragma once

#include <QWidget>
#include <memory>

#include "platform/desktop/desktop_panel.h"

namespace orvane::platform {

// A panel of the shell on Qt: a frameless top-level widget above normal windows, on every
// workspace and outside the task bar and pager, shown without taking the focus until activated.
// Escape while it has the focus runs onCancel. It carries the "orvanePanel" property that the
// placeholder guard spares.
class QtDesktopPanel final : public DesktopPanel {
 public:
  QtDesktopPanel();
  ~QtDesktopPanel() override;

  // Takes `content` as the panel's only child, filling it.
  void setHostedWidget(std::unique_ptr<QWidget> content);
  QWidget& widget();

  quintptr windowId() const override;
  Rect frame() const override;
  void setFrame(const Rect& frame) override;
  void orderFront() override;
  void activate() override;
  void deactivate() override;
  void orderOut() override;
  bool isVisible() const override;
  void setAllowsFocus(bool allows) override;
  bool allowsFocus() const override { return allowsFocus_; }
  void setOpacity(double opacity) override;
  void setClickThrough(bool clickThrough) override;

 private:
  class Window;
  void setFlag(Qt::WindowType flag, bool on);

  std::unique_ptr<Window> window_;
  bool allowsFocus_ = false;
};

}  // namespace orvane::platform
