#pragma once

#include <QSystemTrayIcon>
#include <memory>
#include <optional>

#include "platform/desktop/status_item.h"

namespace orvane::platform {

// The tray item on QSystemTrayIcon: a StatusNotifierItem where the desktop hosts them (KDE,
// GNOME with its AppIndicator extension), an XEmbed icon in other trays.
class QtStatusItem final : public StatusItem {
 public:
  QtStatusItem();
  ~QtStatusItem() override;

  // Whether the desktop has a tray to put an item into.
  static bool isAvailable();
  // A shown item, or none without a tray.
  static std::unique_ptr<StatusItem> make();
  // The button of a click Qt reports; none for what is no click of its own.
  static std::optional<StatusItemButton> buttonFor(QSystemTrayIcon::ActivationReason reason);

  void setIcon(const QIcon& icon) override;
  void setToolTip(const QString& text) override;
  QString toolTip() const override;
  std::optional<QRect> geometry() const override;

 private:
  std::unique_ptr<QSystemTrayIcon> icon_;
};

}  // namespace orvane::platform
