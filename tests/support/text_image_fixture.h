#pragma once

// Pictures of text for recognition tests, drawn with the installed Noto CJK fonts.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>

namespace orvane::test {

// Black `lines` on white, one under the other, large enough to be read well.
inline QImage textImage(const QStringList& lines) {
  QFont font(QStringLiteral("Noto Sans CJK JP"));
  font.setPixelSize(48);
  const int lineHeight = 96;
  QImage image(1200, lineHeight * int(lines.size() + 1), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  for (int i = 0; i < lines.size(); ++i) {
    painter.drawText(60, lineHeight * (i + 1), lines[i]);
  }
  painter.end();
  return image;
}

// `text` without white space: recognisers may put spaces between Han characters.
inline QString withoutSpaces(QString text) {
  text.remove(QLatin1Char(' '));
  return text;
}

}  // namespace orvane::test
