#pragma once

#include <QImage>
#include <QList>

#include "platform/desktop/status_item.h"

namespace orvane::test {

// A tray item that records what it was given; tests click it through click().
class FakeStatusItem final : public platform::StatusItem {
 public:
  void setIcon(const QIcon& value) override {
    icon = value;
    ++iconSets;
  }
  void setToolTip(const QString& text) override {
    tip = text;
    ++toolTipSets;
  }
  QString toolTip() const override { return tip; }
  std::optional<QRect> geometry() const override { return rect; }

  void click(platform::StatusItemButton button, bool control = false) {
    if (onClick) onClick({.button = button, .control = control});
  }

  QIcon icon;
  QString tip;
  std::optional<QRect> rect;
  int iconSets = 0;
  int toolTipSets = 0;
};

}  // namespace orvane::test
