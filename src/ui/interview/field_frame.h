#pragma once

#include <QMargins>
#include <QWidget>
#include <optional>

#include "platform/desktop/desktop_appearance.h"
#include "ui/design/design_color.h"

namespace orvane {

// A rounded box behind its children (put them in its layout): an optional fill and a 1-pt
// outline drawn inside the edge, in the appearance's scheme when painted.
class FieldFrame : public QWidget {
 public:
  FieldFrame(std::optional<ColorToken> fill, std::optional<ColorToken> outline, double radius,
             platform::DesktopAppearance& appearance, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<ColorToken> fill_;
  std::optional<ColorToken> outline_;
  double radius_;
  platform::DesktopAppearance& appearance_;
};

}  // namespace orvane
