#pragma once

#include <QIcon>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace orvane::platform {

enum class StatusItemButton { left, right, middle };

struct StatusItemClick {
  StatusItemButton button = StatusItemButton::left;
  bool control = false;  // Control held with the click
  bool operator==(const StatusItemClick&) const = default;
};

// The application's item in the desktop's tray: an icon with a tooltip that reports clicks.
// Main thread only.
class StatusItem {
 public:
  virtual ~StatusItem() = default;
  virtual void setIcon(const QIcon& icon) = 0;
  virtual void setToolTip(const QString& text) = 0;
  virtual QString toolTip() const = 0;
  // Where the item is on screen (Qt's global coordinates), when the tray says.
  virtual std::optional<QRect> geometry() const = 0;

  // Every click, with its button.
  std::function<void(StatusItemClick)> onClick;
};

// Makes the one tray item; none when the desktop has no tray.
using StatusItemFactory = std::function<std::unique_ptr<StatusItem>()>;

}  // namespace orvane::platform
