/*
 * Holds the values the notch panel is drawn from and tells listeners when one of them changes.
 * Each setter compares first, then assigns before it emits, so a directly connected slot already
 * reads the new value. Only the expanded flag is also read from and written to the defaults.
 */
#include "ui/windows/notch_answer_state.h"

#include "foundation/user_defaults.h"

namespace orvane {

namespace {

bool differs(const platform::Size& a, const platform::Size& b) {
  return !(a.width == b.width) || !(a.height == b.height);
}

bool differs(double a, double b) { return !(a == b); }

}  // namespace

NotchAnswerState::NotchAnswerState(UserDefaults& defaults, QObject* parent)
    : QObject(parent),
      defaults_(defaults),
      isExpanded_(defaults.boolValue(kNotchAnswerExpandedKey).value_or(true)) {}

void NotchAnswerState::setExpanded(bool expanded) {
  // Stored before the comparison, so a set that repeats the current value still creates the key in
  // a store that had none.
  defaults_.set(kNotchAnswerExpandedKey, expanded);
  if (expanded == isExpanded_) return;
  isExpanded_ = expanded;
  emit isExpandedChanged();
}

void NotchAnswerState::setTopBandHeight(double height) {
  if (!differs(height, topBandHeight_)) return;
  topBandHeight_ = height;
  emit topBandHeightChanged();
}

void NotchAnswerState::setNotchWidth(double width) {
  if (!differs(width, notchWidth_)) return;
  notchWidth_ = width;
  emit notchWidthChanged();
}

void NotchAnswerState::setCollapsedSize(const platform::Size& size) {
  if (!differs(size, collapsedSize_)) return;
  collapsedSize_ = size;
  emit collapsedSizeChanged();
}

void NotchAnswerState::setExpandedSize(const platform::Size& size) {
  if (!differs(size, expandedSize_)) return;
  expandedSize_ = size;
  emit expandedSizeChanged();
}

}  // namespace orvane
