/*
 * Stores the values the shell's view draws from and tells it about changes. Each setter compares
 * first and stores before it signals, so a slot already reads the new value. currentSize() has no
 * signal of its own; it changes with isExpanded or with the size in use.
 */
#include "ui/windows/notch_shell_state.h"

namespace orvane {

namespace {

// NaN never equals itself, so a NaN size always counts as changed.
bool differs(const platform::Size& a, const platform::Size& b) {
  // Compares exactly, without a tolerance; one changed side is enough.
  return !(a.width == b.width) || !(a.height == b.height);
}

bool differs(double a, double b) { return !(a == b); }

}  // namespace

void NotchShellState::setExpanded(bool expanded) {
  if (expanded == isExpanded_) return;
  isExpanded_ = expanded;
  emit isExpandedChanged();
}

void NotchShellState::setTopBandHeight(double height) {
  if (!differs(height, topBandHeight_)) return;
  topBandHeight_ = height;
  emit topBandHeightChanged();
}

void NotchShellState::setNotchWidth(double width) {
  if (!differs(width, notchWidth_)) return;
  notchWidth_ = width;
  emit notchWidthChanged();
}

void NotchShellState::setCollapsedSize(const platform::Size& size) {
  if (!differs(size, collapsedSize_)) return;
  collapsedSize_ = size;
  emit collapsedSizeChanged();
}

void NotchShellState::setExpandedSize(const platform::Size& size) {
  if (!differs(size, expandedSize_)) return;
  expandedSize_ = size;
  emit expandedSizeChanged();
}

}  // namespace orvane
