/*
 * Wraps a QSystemTrayIcon as a status item and turns its activations into clicks. An activation
 * passes through buttonFor, which drops those that are no press of their own, and then reaches
 * onClick with the button and the Control state. An item from make stays hidden until setIcon
 * gives it an icon.
 */
#include "platform/desktop/qt_status_item.h"

#include <QGuiApplication>
#include <QSystemTrayIcon>

namespace orvane::platform {

QtStatusItem::QtStatusItem() : icon_(std::make_unique<QSystemTrayIcon>()) {
  QObject::connect(icon_.get(), &QSystemTrayIcon::activated, icon_.get(),
                   [this](QSystemTrayIcon::ActivationReason reason) {
                     const std::optional<StatusItemButton> button = buttonFor(reason);
                     if (!button) return;
                     StatusItemClick click;
                     click.button = *button;
                     // The activation signal carries only a reason, so the modifiers are asked for
                     // while it is handled.
                     click.control =
                         QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
                     // An empty std::function throws when called, so a click without a handler is
                     // dropped.
                     if (onClick) onClick(click);
                   });
}

QtStatusItem::~QtStatusItem() = default;

std::optional<StatusItemButton> QtStatusItem::buttonFor(QSystemTrayIcon::ActivationReason reason) {
  switch (reason) {
    case QSystemTrayIcon::Trigger:
      return StatusItemButton::left;
    case QSystemTrayIcon::Context:
      return StatusItemButton::right;
    case QSystemTrayIcon::MiddleClick:
      return StatusItemButton::middle;
    case QSystemTrayIcon::DoubleClick:
      // Qt has reported the second press as a Trigger already; taking it again would make a
      // double click three clicks.
    case QSystemTrayIcon::Unknown:
      return std::nullopt;
  }
  return std::nullopt;
}

bool QtStatusItem::isAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

std::unique_ptr<StatusItem> QtStatusItem::make() {
  if (!isAvailable()) return nullptr;
  // Shown with its first icon: a tray item without one is refused.
  return std::make_unique<QtStatusItem>();
}

void QtStatusItem::setIcon(const QIcon& icon) {
  icon_->setIcon(icon);
  // A null icon never shows the item; once it is visible, later calls only swap the picture.
  if (!icon_->isVisible() && !icon.isNull()) icon_->show();
}

void QtStatusItem::setToolTip(const QString& text) { icon_->setToolTip(text); }

QString QtStatusItem::toolTip() const { return icon_->toolTip(); }

std::optional<QRect> QtStatusItem::geometry() const {
  const QRect rect = icon_->geometry();
  // An empty rectangle names no place on screen, so it is reported as none.
  if (!rect.isValid() || rect.isEmpty()) return std::nullopt;
  return rect;
}

}  // namespace orvane::platform
