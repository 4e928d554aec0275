#pragma once

#include <QWidget>

namespace orvane {

namespace platform {
class DesktopAppearance;
}

// The current toast: a check symbol (a warning sign for a warning) and the message on the console
// surface. The store shows,
// replaces and removes toasts; this only renders the one it holds. It paints itself whole, so
// that its fade covers the text too.
class ToastMessageView : public QWidget {
 public:
  explicit ToastMessageView(platform::DesktopAppearance& appearance, QWidget* parent = nullptr);

  void setMessage(const QString& message);
  const QString& message() const { return message_; }
  void setWarning(bool warning);
  bool isWarning() const { return warning_; }
  // 0 clear to 1 opaque.
  void setOpacity(double opacity);
  double opacity() const { return opacity_; }

  QSize sizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRectF textRect(const QRectF& surface) const;

  platform::DesktopAppearance& appearance_;
  QString message_;
  bool warning_ = false;
  double opacity_ = 1;
};

}  // namespace orvane
