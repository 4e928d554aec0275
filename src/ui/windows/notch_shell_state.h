#pragma once

#include <QObject>

#include "platform/desktop/rect.h"

namespace orvane {

// What the notch shell's view draws from. Each property signals only on a real change (a size
// with a NaN component always counts as changed). Main thread only.
class NotchShellState final : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  bool isExpanded() const { return isExpanded_; }
  void setExpanded(bool expanded);
  double topBandHeight() const { return topBandHeight_; }
  void setTopBandHeight(double height);
  double notchWidth() const { return notchWidth_; }
  void setNotchWidth(double width);
  platform::Size collapsedSize() const { return collapsedSize_; }
  void setCollapsedSize(const platform::Size& size);
  platform::Size expandedSize() const { return expandedSize_; }
  void setExpandedSize(const platform::Size& size);

  platform::Size currentSize() const { return isExpanded_ ? expandedSize_ : collapsedSize_; }

 signals:
  void isExpandedChanged();
  void topBandHeightChanged();
  void notchWidthChanged();
  void collapsedSizeChanged();
  void expandedSizeChanged();

 private:
  bool isExpanded_ = false;
  double topBandHeight_ = 0;
  double notchWidth_ = 0;
  platform::Size collapsedSize_{260, 32};
  platform::Size expandedSize_{704, 600};
};

}  // namespace orvane
