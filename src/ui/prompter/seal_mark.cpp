/*
 * Finds an icon image in the resources or a folder, keeps the outcome for the process, and paints
 * the icon recoloured inside a square. The constructor takes the caller's image or the cached one,
 * tints a copy and stores it; sizeHint and paintEvent work from that copy alone, so a widget built
 * without an image stays empty for good.
 */
#include "ui/prompter/seal_mark.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <cmath>
#include <mutex>

#include "foundation/env.h"
#include "ui/design/design_color.h"

namespace orvane {

namespace {

constexpr const char* kResourcesVariable = "ORVANE_RESOURCES";

std::optional<QImage> load(const QString& path) {
  if (!QFile::exists(path)) return std::nullopt;
  QImage image(path);
  if (image.isNull()) return std::nullopt;
  return image;
}

}  // namespace

std::optional<QImage> findSealImage(const QString& resourcePrefix,
                                    const std::optional<QString>& folder) {
  // Size outranks place: an @3x file in the folder wins over an @2x file in the resources, because
  // both places are tried before the next name.
  for (const char* name : {"MenuBarIcon@3x", "MenuBarIcon@2x", "MenuBarIcon"}) {
    const QString file = QString::fromLatin1(name) + QStringLiteral(".png");
    if (auto image = load(resourcePrefix + file)) return image;
    if (folder && !folder->isEmpty()) {
      if (auto image = load(QDir(*folder).filePath(file))) return image;
    }
  }
  return std::nullopt;
}

const std::optional<QImage>& SealImageCache::image() {
  if (!result_) {
    ++lookups_;
    // The conditional yields an optional<QImage>, so a miss fills result_ with an empty inner
    // value and the test above sees a finished lookup.
    result_ = lookup_ ? lookup_() : std::nullopt;
  }
  return *result_;
}

const std::optional<QImage>& SealMark::sealImage() {
  static std::once_flag once;
  static SealImageCache* cache = nullptr;
  std::call_once(once, [] {
    cache = new SealImageCache(
        [] { return findSealImage(QStringLiteral(":/"), env::value(kResourcesVariable)); });
  });
  return cache->image();
}

SealMark::SealMark(double height, const std::optional<QImage>* image, QWidget* parent)
    : QWidget(parent), height_(height) {
  // A pointer to an empty optional means "no image"; only a null pointer falls back to the
  // process-wide mark.
  const std::optional<QImage>& source = image != nullptr ? *image : sealImage();
  if (source) {
    // Drawn as a template: its shape in white.
    QImage white = source->convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&white);
    // SourceIn keeps the alpha already in the image and takes the colour from the fill, so
    // transparent pixels stay clear.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(white.rect(), NotchColor::selectedLabel.resolve(ColorScheme::dark));
    painter.end();
    image_ = white;
  } else {
    hide();
  }
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setAccessibleName(QString());
}

QSize SealMark::sizeHint() const {
  if (!image_) return QSize(0, 0);
  const int side = int(std::ceil(height_));
  return QSize(side, side);
}

void SealMark::paintEvent(QPaintEvent*) {
  if (!image_) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // An 18 x 36 image at height 16 becomes 8 x 16, and in a 16-wide widget starts at x = 4.
  QSizeF size = image_->size();
  size.scale(QSizeF(height_, height_), Qt::KeepAspectRatio);
  const QRectF target((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(),
                      size.height());
  painter.drawImage(target, *image_);
}

}  // namespace orvane
