#pragma once

#include <QAbstractButton>
#include <QColor>
#include <functional>

namespace orvane {

// A small symbol-only button for the caption strip's capture controls. The caption bar's panel
// never takes the focus, so the first click on it reaches the button and runs the action at once.
// Updating keeps the same button: the symbol, label (tooltip and accessible name), tint, enabled
// state and action are replaced in place, and a click runs the latest action.
class CaptureButton final : public QAbstractButton {
  Q_OBJECT

 public:
  explicit CaptureButton(QWidget* parent = nullptr);

  void setSymbol(const QString& symbol);
  void setLabel(const QString& label);
  void setTint(const QColor& tint);
  void setAction(std::function<void()> action);

  const QString& symbol() const { return symbol_; }
  const QColor& tint() const { return tint_; }

  QSize sizeHint() const override { return {26, 22}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString symbol_;
  QColor tint_ = Qt::white;
  std::function<void()> action_;
};

// One of the control bar's icon buttons: a symbol in a 26 x 22 frame over a rounded fill while
// active (the form shown), the symbol light blue then, else in its colour at `idleOpacity`.
class PrompterIconButton final : public QAbstractButton {
  Q_OBJECT

 public:
  PrompterIconButton(const QString& symbol, const QString& label, const QColor& colour,
                     double symbolSize, QWidget* parent = nullptr);

  void setActive(bool active);
  bool isActive() const { return active_; }
  void setIdleOpacity(double opacity);

  QSize sizeHint() const override { return {26, 22}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void nextCheckState() override {}

 private:
  QString symbol_;
  QColor colour_;
  double symbolSize_;
  double idleOpacity_ = 0.9;
  bool active_ = false;
};

// Paints `symbol` centred in `frame` at a glyph of `size` points.
void paintPrompterSymbol(QPainter& painter, const QRectF& frame, const QString& symbol, double size,
                         const QColor& tint);

}  // namespace orvane
