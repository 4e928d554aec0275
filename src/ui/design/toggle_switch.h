#pragma once

#include <QAbstractButton>

#include "platform/desktop/desktop_appearance.h"

namespace orvane {

// A switch-style toggle tinted with the accent colour; its label is for accessibility only.
class ToggleSwitch : public QAbstractButton {
  Q_OBJECT

 public:
  ToggleSwitch(const QString& accessibleLabel, platform::DesktopAppearance& appearance,
               QWidget* parent = nullptr);

  QSize sizeHint() const override { return {38, 22}; }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  platform::DesktopAppearance& appearance_;
};

}  // namespace orvane
