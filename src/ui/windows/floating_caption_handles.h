#pragma once

#include <QPointF>
#include <QWidget>
#include <functional>
#include <optional>

#include "platform/desktop/rect.h"

namespace orvane {

// The window a drag surface or grip moves: its frame and its screen's visible frame, in global
// y-up points. No visible frame (no screen) leaves frames unclamped.
struct FloatingFrameHost {
  std::function<platform::Rect()> frame;
  std::function<void(const platform::Rect&)> setFrame;
  std::function<std::optional<platform::Rect>()> visibleFrame;
  std::function<platform::Size()> minimumSize;
};

// Lies behind the prompter panel: pressing anywhere on it and dragging moves the window.
class FloatingCaptionDragSurface final : public QWidget {
 public:
  explicit FloatingCaptionDragSurface(FloatingFrameHost host, QWidget* parent = nullptr);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  FloatingFrameHost host_;
  platform::Rect initialFrame_;
  QPointF initialPointer_;
};

// The caption bar's bottom-right grip: dragging it moves the bottom-right corner, the arrow
// keys resize by 12 points (40 with Shift), the accessibility actions by 40 x 24.
class FloatingCaptionResizeHandle final : public QWidget {
  Q_OBJECT

 public:
  FloatingCaptionResizeHandle(FloatingFrameHost host, platform::Size minimumSize,
                              QWidget* parent = nullptr);

  void setMinimumFrameSize(platform::Size size) { minimumSize_ = size; }
  void increment() { apply(true); }
  void decrement() { apply(false); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void apply(bool increment);
  void setClamped(const platform::Rect& frame);

  FloatingFrameHost host_;
  platform::Size minimumSize_;
  platform::Rect initialFrame_;
  QPointF initialPointer_;
};

}  // namespace orvane
