#pragma once

#include <QGradientStops>
#include <QWidget>

#include "ui/design/notch_shape.h"

namespace orvane {

// Clear over the top 30 %, then down to the panel's deep blue.
QGradientStops notchBackdropStops();

// The decorative gradient behind the expanded notch panel: clicks pass through it and it is no
// accessible element.
class NotchPanelBackdropView : public QWidget {
 public:
  explicit NotchPanelBackdropView(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace orvane
