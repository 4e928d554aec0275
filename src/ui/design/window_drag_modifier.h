#pragma once

#include <QWidget>
#include <functional>

class QWindow;

namespace orvane {

// A transparent area that moves its borderless window when dragged, while enabled: a left press
// hands the move to the window system. Turning it off or on keeps the same widget. Hidden from
// accessibility; it lies under the content it belongs to.
class WindowDragModifier : public QWidget {
  Q_OBJECT

 public:
  // Starts the system move of `window`; whether the window system took it.
  using MoveStarter = std::function<bool(QWindow& window)>;

  explicit WindowDragModifier(bool enabled, QWidget* parent = nullptr,
                              MoveStarter startMove = nullptr);

  bool isDragEnabled() const { return isDragEnabled_; }
  void setDragEnabled(bool enabled);

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  bool isDragEnabled_;
  MoveStarter startMove_;
};

}  // namespace orvane
