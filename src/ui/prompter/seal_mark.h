#pragma once

// The product's menu-bar mark as a small white square icon, the first item of the prompter's
// status row. The image is looked up once per process, a miss remembered too.

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

namespace orvane {

// The first of "MenuBarIcon@3x", "MenuBarIcon@2x" and "MenuBarIcon" (".png") that loads, each
// tried among the built-in resources under `resourcePrefix` and then in `folder` (the
// ORVANE_RESOURCES folder, none when unset); none when no file loads.
std::optional<QImage> findSealImage(const QString& resourcePrefix,
                                    const std::optional<QString>& folder);

// A lookup run at most once; its result, an absent image included, is kept.
class SealImageCache {
 public:
  using Lookup = std::function<std::optional<QImage>()>;
  explicit SealImageCache(Lookup lookup) : lookup_(std::move(lookup)) {}
  const std::optional<QImage>& image();
  int lookups() const { return lookups_; }

 private:
  Lookup lookup_;
  std::optional<std::optional<QImage>> result_;
  int lookups_ = 0;
};

class SealMark : public QWidget {
 public:
  // `image` none: the process-wide mark.
  explicit SealMark(double height, const std::optional<QImage>* image = nullptr,
                    QWidget* parent = nullptr);
  // The process-wide mark, looked up on first use.
  static const std::optional<QImage>& sealImage();
  bool hasImage() const { return image_.has_value(); }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double height_;
  std::optional<QImage> image_;  // tinted white
};

}  // namespace orvane
