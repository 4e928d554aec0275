#pragma once

#include <QWidget>
#include <memory>

#include "ui/windows/settings_window_controller.h"

namespace orvane {

// The settings window on Qt: a titled, resizable top-level window of 1040 × 700 (at least
// 900 × 600) whose frame is kept under "orvane.settings.window"; without a kept frame it opens
// centred on the primary screen. Closing hides it; Escape (when nothing inside takes it) and
// Ctrl+W close it. While it is active it shows above the application's panels, as its dialogs do.
class QtSettingsWindow final : public SettingsWindow {
 public:
  static constexpr int kContentWidth = 1040;
  static constexpr int kContentHeight = 700;
  static constexpr int kMinimumWidth = 900;
  static constexpr int kMinimumHeight = 600;
  // The object name the placeholder guard spares.
  static constexpr const char* kObjectName = "orvane.settings";

  // Takes `content` as the window's only child.
  QtSettingsWindow(UserDefaults& defaults, std::unique_ptr<QWidget> content);
  ~QtSettingsWindow() override;

  bool isMinimized() const override;
  void restore() override;
  void bringToFront() override;
  void close() override;

  QWidget& widget();

 private:
  class Host;
  std::unique_ptr<Host> host_;
};

}  // namespace orvane
