/*
 * Builds a QFont from the application font, with the token's rounded pixel size and weight.
 */
#include "ui/design/design_font.h"

#include <QGuiApplication>
#include <cmath>

namespace orvane {

QFont FontToken::font() const {
  QFont result = QGuiApplication::font();
  result.setPixelSize(static_cast<int>(std::lround(size)));
  result.setWeight(weight);
  return result;
}

}  // namespace orvane
