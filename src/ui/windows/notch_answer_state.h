#pragma once

#include <QObject>

#include "platform/desktop/rect.h"

namespace orvane {

class UserDefaults;

inline constexpr const char* kNotchAnswerExpandedKey = "orvane.notchAnswer.expanded";

// What the notch answer panel draws from. `isExpanded` survives relaunches: it is written on
// every set and signals only on a change; the other properties signal only on a real change (a
// NaN always counts as changed). Main thread only.
class NotchAnswerState final : public QObject {
  Q_OBJECT

 public:
  // Opens expanded unless a stored Boolean says otherwise.
  explicit NotchAnswerState(UserDefaults& defaults, QObject* parent = nullptr);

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
  UserDefaults& defaults_;
  bool isExpanded_ = true;
  double topBandHeight_ = 0;
  double notchWidth_ = 0;
  platform::Size collapsedSize_{360, 32};
  platform::Size expandedSize_{660, 332};
};

}  // namespace orvane
