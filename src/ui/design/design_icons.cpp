/*
 * Draws named symbols from SVG resources in a colour chosen by the caller. A name is first checked
 * against a fixed table and mapped to a resource path, then render() draws the SVG into a
 * transparent image and recolours it, and paint() puts that image on the caller's painter at the
 * device's own resolution. Parsed SVGs are kept for the life of the program, while the tinted
 * image is made anew on each call. An unknown name ends in an empty result and not in an error.
 */
#include "ui/design/design_icons.h"

#include <QHash>
#include <QSvgRenderer>
#include <cmath>
#include <memory>

namespace orvane {
namespace {

// Each SVG is parsed once; views paint on the main thread only.
QSvgRenderer& rendererFor(const QString& resource) {
  // The hash needs values it can copy and a QSvgRenderer can't be copied, hence the shared
  // pointers. The renderers live on the heap, so a returned reference stays good when the hash
  // grows.
  static QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
  std::shared_ptr<QSvgRenderer>& renderer = renderers[resource];
  // A file that fails to load is kept as well and not tried again, so callers have to check
  // isValid().
  if (!renderer) renderer = std::make_shared<QSvgRenderer>(resource);
  return *renderer;
}

}  // namespace

// Adding a symbol takes both an entry here and an SVG resource under the file name that
// resourcePath() derives.
const QStringList& DesignIcons::names() {
  static const QStringList table{
      QStringLiteral("captions.bubble"),
      QStringLiteral("power"),
      QStringLiteral("globe"),
      QStringLiteral("gearshape"),
      QStringLiteral("chevron.up"),
      QStringLiteral("chevron.down"),
      QStringLiteral("chevron.left"),
      QStringLiteral("chevron.right"),
      QStringLiteral("xmark"),
      QStringLiteral("checkmark"),
      QStringLiteral("play.fill"),
      QStringLiteral("pause.fill"),
      QStringLiteral("stop.fill"),
      QStringLiteral("mic.fill"),
      QStringLiteral("speaker.wave.2.fill"),
      QStringLiteral("exclamationmark.triangle"),
      QStringLiteral("info.circle"),
      QStringLiteral("sparkles"),
      QStringLiteral("person.fill"),
      QStringLiteral("person.wave.2.fill"),
      QStringLiteral("doc.on.doc"),
      QStringLiteral("lock.shield.fill"),
      QStringLiteral("envelope"),
      QStringLiteral("key.slash"),
      QStringLiteral("arrow.up.right"),
      QStringLiteral("magnifyingglass"),
      QStringLiteral("xmark.circle.fill"),
      QStringLiteral("pin.fill"),
      QStringLiteral("chevron.up.chevron.down"),
      QStringLiteral("tray.full"),
      QStringLiteral("bolt.horizontal"),
      QStringLiteral("waveform"),
      QStringLiteral("person.text.rectangle"),
      QStringLiteral("rectangle.topthird.inset.filled"),
      QStringLiteral("creditcard"),
      QStringLiteral("ellipsis.circle"),
      QStringLiteral("pause.circle"),
      QStringLiteral("checkmark.circle.fill"),
      QStringLiteral("questionmark.circle.fill"),
      QStringLiteral("command"),
      QStringLiteral("stethoscope"),
      QStringLiteral("keyboard"),
      QStringLiteral("arrow.clockwise"),
      QStringLiteral("arrow.up.right.square"),
      QStringLiteral("desktopcomputer"),
      QStringLiteral("checkmark.shield"),
      QStringLiteral("internaldrive"),
      QStringLiteral("magnifyingglass.circle"),
      QStringLiteral("doc.text"),
      QStringLiteral("doc.text.fill"),
      QStringLiteral("doc.on.doc.fill"),
      QStringLiteral("trash"),
      QStringLiteral("folder"),
      QStringLiteral("text.badge.checkmark"),
      QStringLiteral("arrow.turn.down.right"),
      QStringLiteral("key"),
      QStringLiteral("wrench.and.screwdriver"),
      QStringLiteral("exclamationmark.circle"),
      QStringLiteral("exclamationmark.circle.fill"),
      QStringLiteral("arrow.down.circle.fill"),
      QStringLiteral("lock.fill"),
      QStringLiteral("hourglass.circle.fill"),
      QStringLiteral("waveform.circle.fill"),
      QStringLiteral("circle.dotted"),
      QStringLiteral("arrow.triangle.swap"),
      QStringLiteral("cpu"),
      QStringLiteral("speaker.slash.fill"),
      QStringLiteral("mic.circle.fill"),
      QStringLiteral("pause.circle.fill"),
      QStringLiteral("arrow.left.arrow.right"),
      QStringLiteral("arrow.right"),
      QStringLiteral("ellipsis"),
      QStringLiteral("speaker.fill"),
      QStringLiteral("ear"),
      QStringLiteral("eye"),
      QStringLiteral("character.book.closed.ja"),
      QStringLiteral("text.quote"),
      QStringLiteral("plus.circle"),
      QStringLiteral("bolt"),
      QStringLiteral("text.alignleft"),
      QStringLiteral("lock.shield"),
      QStringLiteral("speaker.wave.2"),
      QStringLiteral("mic"),
      QStringLiteral("quote.bubble"),
      QStringLiteral("macwindow"),
      QStringLiteral("arrow.up.and.down.and.arrow.left.and.right"),
      QStringLiteral("text.magnifyingglass"),
      QStringLiteral("document.on.document"),
      QStringLiteral("record.circle"),
      QStringLiteral("pin"),
      QStringLiteral("display"),
      QStringLiteral("textformat.size"),
      QStringLiteral("circle.lefthalf.filled"),
      QStringLiteral("arrow.up.left.and.arrow.down.right"),
      QStringLiteral("slider.horizontal.3"),
      QStringLiteral("building.2"),
      QStringLiteral("exclamationmark.triangle.fill"),
      QStringLiteral("doc.on.clipboard"),
      QStringLiteral("checkmark.shield.fill"),
      QStringLiteral("square.and.arrow.down"),
      QStringLiteral("exclamationmark.shield"),
      QStringLiteral("plus"),
      QStringLiteral("lock"),
      QStringLiteral("xmark.octagon.fill"),
      QStringLiteral("wand.and.stars"),
      QStringLiteral("questionmark.bubble.fill"),
      QStringLiteral("line.3.horizontal"),
      QStringLiteral("person.crop.rectangle"),
  };
  return table;
}

std::optional<QString> DesignIcons::resourcePath(const QString& symbolName) {
  // Only names in the table become paths, so a misspelt name is refused here before a file is
  // looked for.
  if (!names().contains(symbolName)) return std::nullopt;
  QString file = symbolName;
  // Dots in the name become hyphens in the file: speaker.wave.2.fill is read from
  // :/icons/speaker-wave-2-fill.svg.
  file.replace(QLatin1Char('.'), QLatin1Char('-'));
  return QStringLiteral(":/icons/%1.svg").arg(file);
}

QImage DesignIcons::render(const QString& symbolName, QSize size, const QColor& tint) {
  const std::optional<QString> path = resourcePath(symbolName);
  // isEmpty() is true when either side is zero or less, so a size of 24 x 0 also gives a null
  // image.
  if (!path || size.isEmpty()) return {};
  QSvgRenderer& renderer = rendererFor(*path);
  if (!renderer.isValid()) return {};
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised memory. Without this fill, stray alpha would be taken for
  // part of the symbol when the tint goes on.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QSizeF art = renderer.viewBoxF().size();
  // Fits the view box into the image and centres it: a 24 x 12 box in a 48 x 48 image becomes 48 x
  // 24, placed at (0, 12).
  art.scale(QSizeF(size), Qt::KeepAspectRatio);
  const QRectF target((size.width() - art.width()) / 2, (size.height() - art.height()) / 2,
                      art.width(), art.height());
  renderer.render(&painter, target);
  // The SVGs are drawn in black; the tint takes the place of every covered pixel.
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  // The tint is weighted by the alpha already in each pixel, so smooth edges stay smooth and clear
  // pixels stay clear. The colours of the SVG are lost, which is why a mark inside a filled shape
  // has to be a real hole and not a white drawing.
  painter.fillRect(image.rect(), tint);
  return image;
}

bool DesignIcons::paint(QPainter& painter, const QRectF& rect, const QString& symbolName,
                        const QColor& tint) {
  if (!resourcePath(symbolName)) return false;
  // The image is made in device pixels to stay sharp on scaled screens. A 20 x 20 rect at a ratio
  // of 1.5 gives 30 x 30 pixels, and rounding up keeps a fraction from losing a row or column.
  const qreal scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  const QSize pixels(static_cast<int>(std::ceil(rect.width() * scale)),
                     static_cast<int>(std::ceil(rect.height() * scale)));
  const QImage image = render(symbolName, pixels, tint);
  // An empty rect or an SVG that can't be loaded also ends here with false.
  if (image.isNull()) return false;
  // Render hints belong to the painter's state, so the caller gets its own back.
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Draws the device-sized image back into the logical rect. The caller's transform and opacity
  // still apply, so a pressed OrvanePressButton shrinks and dims its symbol along with its text.
  painter.drawImage(rect, image);
  painter.restore();
  return true;
}

}  // namespace orvane
