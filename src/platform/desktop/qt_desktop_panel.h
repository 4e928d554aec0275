#pragma once

#include <QWidget>
#include <memory>

#include "platform/desktop/desktop_panel.h"

namespace orvane::platform {

// A panel of the shell on Qt: a frameless top-level widget above normal windows, on every
// workspace and outside the task bar and pager, shown without taking the focus until activated.
// Escape while it has the focus closes the innermost sheet shown in it, else runs onCancel. It
// carries the "orvanePanel" property that the placeholder guard spares.
class QtDesktopPanel final : public DesktopPanel {
 public:
  // A widget inside the panel with this property true is a sheet, which closes on an Escape sent
  // to it. Escape that no control took goes to the innermost one shown, wherever the focus is,
  // and folds the panel only when none takes it.
  static constexpr const char* kSheetProperty = "orvaneSheet";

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
