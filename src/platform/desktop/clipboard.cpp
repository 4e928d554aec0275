/*
 * Puts plain text on the desktop clipboard, and speaks notices by changing a status label and
 * raising an accessibility alert on it.
 */
#include "platform/desktop/clipboard.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>

namespace orvane {

void QtClipboard::putPlainText(const QString& text) {
  if (auto* clipboard = QGuiApplication::clipboard()) {
    clipboard->setText(text, QClipboard::Clipboard);
  }
}

QtAnnouncer::QtAnnouncer(QWidget* statusLabelParent) : label_(new QLabel(statusLabelParent)) {
  label_->setAccessibleName(QStringLiteral("status"));
  label_->setMaximumSize(1, 1);  // present for assistive tools, invisible on screen
}

void QtAnnouncer::announce(const QString& message) {
  // The constructor always stores a QLabel in this QWidget pointer, so the static cast holds.
  auto* label = static_cast<QLabel*>(label_);
  label->setText(message);
  label->setAccessibleDescription(message);
  QAccessibleEvent event(label, QAccessible::Alert);
  QAccessible::updateAccessibility(&event);
}

}  // namespace orvane
