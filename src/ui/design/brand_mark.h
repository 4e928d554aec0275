#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

namespace orvane {

// Where the application icon is looked for, in order: the built-in resource, then each folder
// (the installed share folder, then ORVANE_RESOURCES exactly as given) with AppIcon.icns before
// AppIcon.png. A missing file or folder is no error: the next candidate is tried.
struct BrandIconLookup {
  static constexpr const char* kEnvironmentVariable = "ORVANE_RESOURCES";

  QString resourcePath = QStringLiteral(":/AppIcon");
  QStringList folders;
  // Reads one image; a null image when the file is missing or unreadable.
  std::function<QImage(const QString& path)> load = [](const QString& path) {
    return QImage(path);
  };

  // The application's candidates: `<executable folder>/../share/orvane`, then the variable's
  // folder when it is set.
  static QStringList applicationFolders(const QString& executableFolder,
                                        const std::optional<QString>& resourcesVariable);
  static BrandIconLookup forApplication();

  // Every path tried, in order.
  QStringList candidates() const;
  QImage find() const;
};

// Keeps the first icon found for good; after a failed lookup the next request looks again.
class BrandIconCache {
 public:
  explicit BrandIconCache(BrandIconLookup lookup) : lookup_(std::move(lookup)) {}

  // The process's cache, on the application's lookup. Main thread only.
  static BrandIconCache& shared();

  std::optional<QImage> icon();
  bool hasIcon() const { return cached_.has_value(); }

 private:
  BrandIconLookup lookup_;
  std::optional<QImage> cached_;
};

// The gap between the mark and the title: 0.4 of the icon size, halves rounded away from zero.
double brandTitleGap(double iconSize);
// The icon scaled to fit a square of `side`, aspect kept, centred (letterboxed).
QRectF brandIconRect(const QSizeF& image, double side);

// The application icon in a `size` x `size` square; with no icon it takes no space. The icon is
// looked up when the mark is laid out or painted, until one is found.
class BrandMark : public QWidget {
  Q_OBJECT

 public:
  explicit BrandMark(double size, BrandIconCache& cache = BrandIconCache::shared(),
                     QWidget* parent = nullptr);

  bool hasIcon() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }
  // Looks again while no icon is known; true when the mark's size changed.
  bool refresh();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double size_;
  BrandIconCache& cache_;
  bool shown_ = false;
};

// The mark before a caller's label, as one row. Without an icon only the label shows.
class BrandTitle : public QWidget {
  Q_OBJECT

 public:
  BrandTitle(double iconSize, QWidget* label, BrandIconCache& cache = BrandIconCache::shared(),
             QWidget* parent = nullptr);

  BrandMark* mark() const { return mark_; }
  QWidget* label() const { return label_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void applySpacing();

  double iconSize_;
  BrandMark* mark_;
  QWidget* label_;
};

}  // namespace orvane
