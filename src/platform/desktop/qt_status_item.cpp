#include "platform/desktop/qt_status_item.h"

#include <QGuiApplication>
#include <QSystemTrayIcon>

namespace orvane::platform {

QtStatusItem::QtStatusItem() : icon_(std::make_unique<QSystemTrayIcon>()) {
  QObject::connect(icon_.get(), &QSystemTrayIcon::activated, icon_.get(),
                   [this](QSystemTrayIcon::ActivationReason reason) {
                     StatusItemClick click;
                     switch (reason) {
                       case QSystemTrayIcon::Trigger:
                       case QSystemTrayIcon::DoubleClick:
                         click.button = StatusItemButton::left;
                         break;
                       case QSystemTrayIcon::Context:
                         click.button = StatusItemButton::right;
                         break;
                       case QSystemTrayIcon::MiddleClick:
                         click.button = StatusItemButton::middle;
                         break;
                       case QSystemTrayIcon::Unknown:
                         return;
                     }
                     click.control =
                         QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
                     if (onClick) onClick(click);
                   });
}

QtStatusItem::~QtStatusItem() = default;

bool QtStatusItem::isAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

std::unique_ptr<StatusItem> QtStatusItem::make() {
  if (!isAvailable()) return nullptr;
  // Shown with its first icon: a tray item without one is refused.
  return std::make_unique<QtStatusItem>();
}

void QtStatusItem::setIcon(const QIcon& icon) {
  icon_->setIcon(icon);
  if (!icon_->isVisible() && !icon.isNull()) icon_->show();
}

void QtStatusItem::setToolTip(const QString& text) { icon_->setToolTip(text); }

QString QtStatusItem::toolTip() const { return icon_->toolTip(); }

std::optional<QRect> QtStatusItem::geometry() const {
  const QRect rect = icon_->geometry();
  if (!rect.isValid() || rect.isEmpty()) return std::nullopt;
  return rect;
}

}  // namespace orvane::platform
