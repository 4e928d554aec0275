#include "ui/design/brand_mark.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <cmath>

#include "foundation/env.h"
#include "ui/design/accessibility.h"

namespace orvane {

QStringList BrandIconLookup::applicationFolders(const QString& executableFolder,
                                                const std::optional<QString>& resourcesVariable) {
  QStringList folders;
  if (!executableFolder.isEmpty()) {
    folders << QDir::cleanPath(executableFolder + QStringLiteral("/../share/orvane"));
  }
  if (resourcesVariable) folders << *resourcesVariable;
  return folders;
}

BrandIconLookup BrandIconLookup::forApplication() {
  BrandIconLookup lookup;
  lookup.folders = applicationFolders(
      QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString(),
      env::value(kEnvironmentVariable));
  return lookup;
}

QStringList BrandIconLookup::candidates() const {
  QStringList paths;
  if (!resourcePath.isEmpty()) paths << resourcePath;
  for (const QString& folder : folders) {
    // The variable's value is used as given: no trimming, no checks.
    paths << folder + QStringLiteral("/AppIcon.icns") << folder + QStringLiteral("/AppIcon.png");
  }
  return paths;
}

QImage BrandIconLookup::find() const {
  for (const QString& path : candidates()) {
    QImage image = load(path);
    if (!image.isNull()) return image;
  }
  return {};
}

BrandIconCache& BrandIconCache::shared() {
  static BrandIconCache cache(BrandIconLookup::forApplication());
  return cache;
}

std::optional<QImage> BrandIconCache::icon() {
  if (cached_) return cached_;
  QImage found = lookup_.find();
  if (!found.isNull()) cached_ = std::move(found);
  return cached_;
}

double brandTitleGap(double iconSize) { return std::round(iconSize * 0.4); }

QRectF brandIconRect(const QSizeF& image, double side) {
  if (image.isEmpty() || side <= 0) return {};
  QSizeF fitted = image;
  fitted.scale(side, side, Qt::KeepAspectRatio);
  return {(side - fitted.width()) / 2, (side - fitted.height()) / 2, fitted.width(),
          fitted.height()};
}

BrandMark::BrandMark(double size, BrandIconCache& cache, QWidget* parent)
    : QWidget(parent), size_(size), cache_(cache) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  hideFromAccessibility(this);
  shown_ = cache_.icon().has_value();
}

bool BrandMark::hasIcon() const { return shown_; }

bool BrandMark::refresh() {
  const bool found = cache_.icon().has_value();
  if (found == shown_) return false;
  shown_ = found;
  updateGeometry();
  update();
  return true;
}

QSize BrandMark::sizeHint() const {
  if (!shown_) return QSize(0, 0);
  const int side = static_cast<int>(std::ceil(size_));
  return QSize(side, side);
}

void BrandMark::paintEvent(QPaintEvent*) {
  const std::optional<QImage> icon = cache_.icon();
  if (!icon) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF target = brandIconRect(icon->size(), size_);
  painter.drawImage(target.translated((width() - size_) / 2, (height() - size_) / 2), *icon);
}

BrandTitle::BrandTitle(double iconSize, QWidget* label, BrandIconCache& cache, QWidget* parent)
    : QWidget(parent), iconSize_(iconSize), mark_(new BrandMark(iconSize, cache)), label_(label) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(mark_, 0, Qt::AlignVCenter);
  if (label_) row->addWidget(label_, 0, Qt::AlignVCenter);
  row->addStretch(1);
  applySpacing();
  // One element for assistive technology: the label's text (the mark itself is hidden).
  if (auto* text = qobject_cast<QLabel*>(label_)) {
    setAccessibleName(text->text());
  } else if (label_) {
    setAccessibleName(label_->accessibleName());
  }
}

void BrandTitle::applySpacing() {
  layout()->setSpacing(mark_->hasIcon() ? static_cast<int>(brandTitleGap(iconSize_)) : 0);
  mark_->setVisible(mark_->hasIcon());
}

void BrandTitle::paintEvent(QPaintEvent*) {
  // While no icon is known, every paint looks again.
  if (!mark_->hasIcon() && mark_->refresh()) applySpacing();
}

}  // namespace orvane
