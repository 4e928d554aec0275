/*
 * Writes a rectangle as text and reads it back, with the zero rectangle standing for any text that
 * can't be used.
 */
#include "platform/desktop/rect.h"

#include <QLocale>
#include <cmath>

#include "foundation/regex.h"

namespace orvane::platform {

namespace {

QString numberText(double value) {
  // "-0" would read back fine but looks odd in a settings file.
  if (value == 0) value = 0;
  // The shortest digits that read back as the same double: 0.1 stays 0.1 and 1e21 becomes 1e+21.
  return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

}  // namespace

bool Rect::isFinite() const {
  return std::isfinite(x) && std::isfinite(y) && std::isfinite(width) && std::isfinite(height);
}

QString rectToString(const Rect& rect) {
  return QStringLiteral("{{%1, %2}, {%3, %4}}")
      .arg(numberText(rect.x), numberText(rect.y), numberText(rect.width), numberText(rect.height));
}

Rect rectFromString(const QString& text) {
  // Built once. The number pattern goes in four times with one capture each, so groups 1 to 4 are
  // x, y, width and height.
  static const Regex pattern([] {
    const QString number =
        QStringLiteral(R"(\s*([-+]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][-+]?[0-9]+)?)\s*)");
    return QStringLiteral(R"(^\s*\{\s*\{%1,%1\}\s*,\s*\{%1,%1\}\s*\}\s*)").arg(number);
  }());
  const auto match = pattern.find(text);
  // The pattern has no end anchor, so text after the last brace is caught by comparing the match's
  // end.
  if (!match || match->start() != 0 || match->end() != text.size()) return {};
  double values[4] = {};
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    values[i] = match->captured(i + 1).toDouble(&ok);
    // 1e400 fits the pattern but not a double.
    if (!ok || !std::isfinite(values[i])) return {};
  }
  return {values[0], values[1], values[2], values[3]};
}

}  // namespace orvane::platform
