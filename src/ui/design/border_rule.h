#pragma once

#include <QWidget>

#include "platform/desktop/desktop_appearance.h"

namespace orvane {

// A 1-pt rule in the border colour: a horizontal one as wide as its layout makes it, a vertical
// one as high.
class BorderRule : public QWidget {
 public:
  BorderRule(Qt::Orientation orientation, const platform::DesktopAppearance& appearance,
             QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const platform::DesktopAppearance& appearance_;
};

}  // namespace orvane
