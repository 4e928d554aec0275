#pragma once

#include <QLabel>

namespace orvane {

// `path` in at most `maxLines` lines of `width` pixels, broken anywhere (a path has no words);
// when it does not fit, its middle gives way to "…" so that both its start and its file name stay.
QString middleElidedLines(const QString& path, const QFontMetrics& metrics, int width,
                          int maxLines);

// A selectable path in at most two lines, cut in the middle when longer; it takes the width its
// layout gives and never asks for more.
class PathLabel : public QLabel {
  Q_OBJECT

 public:
  explicit PathLabel(QWidget* parent = nullptr);

  void setPath(const QString& path);
  const QString& path() const { return path_; }

  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void reflow();

  QString path_;
};

}  // namespace orvane
