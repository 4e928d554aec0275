#pragma once

#include <QWidget>

class QLabel;

namespace orvane {

namespace platform {
class DesktopAppearance;
}

// The current toast: a check symbol and the message on the console surface. The store shows,
// replaces and removes toasts; this only renders the one it holds.
class ToastMessageView : public QWidget {
 public:
  explicit ToastMessageView(platform::DesktopAppearance& appearance, QWidget* parent = nullptr);

  void setMessage(const QString& message);
  QString message() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  platform::DesktopAppearance& appearance_;
  QLabel* symbol_;
  QLabel* message_;
};

}  // namespace orvane
