#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <memory>
#include <optional>

#include "platform/desktop/desktop_panel.h"
#include "ui/design/design_color.h"

namespace orvane {

// The text of a hint in a dark capsule, at most 420 wide with a transparent margin around it.
class HintBubble final : public QWidget {
 public:
  static constexpr int kMaximumWidth = 420;
  static constexpr int kMargin = 8;

  explicit HintBubble(QString text, QWidget* parent = nullptr);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect textRect(int width) const;

  QString text_;
};

// A frameless, click-through panel above other windows that never takes the focus: the hint
// bubble on screen. Frames are global y-up points.
class HintPanel final : public platform::DesktopPanel {
 public:
  explicit HintPanel(const QString& text);
  ~HintPanel() override;

  quintptr windowId() const override;
  platform::Rect frame() const override;
  void setFrame(const platform::Rect& frame) override;
  void orderFront() override;
  void activate() override { orderFront(); }
  void deactivate() override {}
  void orderOut() override;
  bool isVisible() const override;
  void setAllowsFocus(bool) override {}
  bool allowsFocus() const override { return false; }
  void setOpacity(double opacity) override;
  void setClickThrough(bool) override {}

  HintBubble& bubble() { return *bubble_; }

 private:
  std::unique_ptr<HintBubble> bubble_;
};

// The quit button of the work and settings windows: "Quit Orvane" with the power symbol in a
// bordered capsule; the tooltip names the shortcut.
class QuitOrvaneButton final : public QAbstractButton {
 public:
  explicit QuitOrvaneButton(QWidget* parent = nullptr);

  QSize sizeHint() const override;
  // The scheme the button paints in; none: the light values.
  void setColorScheme(std::optional<ColorScheme> scheme);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<ColorScheme> scheme_;
};

}  // namespace orvane
