/*
 * Gives dark panels, and the windows opened from them, a dark palette. An event filter on the
 * application watches windows being polished or shown; one that is a panel, or whose parent sits
 * in a window marked dark, gets the palette and the mark. The mark is what carries the scheme
 * onward, from a panel to its dialog and from there to the dialog's own menu. Apart from that,
 * install() can keep the application's palette in step with the desktop. The filter only observes:
 * it lets each event go on to its receiver.
 */
#include "ui/design/panel_scheme.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QWidget>

namespace orvane {

QPalette schemePalette(ColorScheme scheme) {
  const auto color = [scheme](const ColorToken& token) { return token.resolve(scheme); };
  QPalette palette;
  // Both groups get the same colours, so a window looks no different when it loses focus.
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::Window, color(DesignColor::canvas));
    palette.setColor(group, QPalette::WindowText, color(DesignColor::textPrimary));
    palette.setColor(group, QPalette::Base, color(DesignColor::surface));
    palette.setColor(group, QPalette::AlternateBase, color(DesignColor::hover));
    palette.setColor(group, QPalette::Text, color(DesignColor::textPrimary));
    palette.setColor(group, QPalette::PlaceholderText, color(DesignColor::textTertiary));
    palette.setColor(group, QPalette::Button, color(DesignColor::surface));
    palette.setColor(group, QPalette::ButtonText, color(DesignColor::textPrimary));
    palette.setColor(group, QPalette::BrightText, color(DesignColor::highlight));
    palette.setColor(group, QPalette::Highlight, color(DesignColor::accent));
    palette.setColor(group, QPalette::HighlightedText, color(DesignColor::onAccent));
    palette.setColor(group, QPalette::ToolTipBase, color(DesignColor::surface));
    palette.setColor(group, QPalette::ToolTipText, color(DesignColor::textPrimary));
    palette.setColor(group, QPalette::Link, color(DesignColor::accent));
    palette.setColor(group, QPalette::Light, color(DesignColor::borderStrong));
    palette.setColor(group, QPalette::Midlight, color(DesignColor::border));
    palette.setColor(group, QPalette::Mid, color(DesignColor::border));
    palette.setColor(group, QPalette::Dark, color(DesignColor::divider));
    palette.setColor(group, QPalette::Shadow, color(DesignColor::shadow));
  }
  // Disabled controls lose the surface colour and sink into the canvas, with their text in the
  // tertiary colour.
  palette.setColor(QPalette::Disabled, QPalette::Window, color(DesignColor::canvas));
  palette.setColor(QPalette::Disabled, QPalette::Base, color(DesignColor::canvas));
  palette.setColor(QPalette::Disabled, QPalette::Button, color(DesignColor::canvas));
  for (const QPalette::ColorRole role :
       {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText}) {
    palette.setColor(QPalette::Disabled, role, color(DesignColor::textTertiary));
  }
  palette.setColor(QPalette::Disabled, QPalette::Highlight, color(DesignColor::border));
  palette.setColor(QPalette::Disabled, QPalette::HighlightedText, color(DesignColor::textTertiary));
  return palette;
}

bool opensInDarkPanel(const QWidget& window) {
  // A property that was never set reads as false, so ordinary windows need no marking.
  if (window.property(PanelSchemeFollower::kPanelProperty).toBool()) return true;
  const QWidget* parent = window.parentWidget();
  // The parent may be any control inside the panel, while the mark sits on its top-level window,
  // hence the step through window().
  return parent != nullptr &&
         parent->window()->property(PanelSchemeFollower::kDarkProperty).toBool();
}

void PanelSchemeFollower::install(const platform::DesktopAppearance* desktop) {
  // The application owns the filter and deletes it; the pointer then turns null, so a later
  // application in the same process can install its own.
  static QPointer<PanelSchemeFollower> installed;
  if (installed || qApp == nullptr) return;
  installed = new PanelSchemeFollower(qApp);
  qApp->installEventFilter(installed);
  if (desktop == nullptr) return;
  // A light desktop keeps the style's own palette, as before.
  const auto follow = [desktop] {
    if (desktop->prefersDark()) {
      QApplication::setPalette(schemePalette(ColorScheme::dark));
    } else {
      QApplication::setPalette(QApplication::style()->standardPalette());
    }
  };
  // At the start only a dark desktop needs a change. The light branch matters later, to undo the
  // dark palette when the desktop switches back.
  if (desktop->prefersDark()) follow();
  // With the filter as context, the connection ends when the filter is deleted.
  QObject::connect(desktop, &platform::DesktopAppearance::changed, installed, follow);
}

void PanelSchemeFollower::applyDark(QWidget& window) {
  // Windows opened from this one look for this mark, and it also lets eventFilter() skip a
  // repeated polish.
  window.setProperty(kDarkProperty, true);
  QPalette dark = schemePalette(ColorScheme::dark);
  // A see-through window (the panels draw their own shape) keeps its clear background.
  const QColor background = window.palette().color(QPalette::Window);
  if (window.testAttribute(Qt::WA_TranslucentBackground) || background.alpha() < 255) {
    dark.setColor(QPalette::Window, background);
  }
  // Shown again with the palette in place: nothing to hand down anew.
  if (window.palette() != dark || !window.testAttribute(Qt::WA_SetPalette)) {
    window.setPalette(dark);
  }
}

void PanelSchemeFollower::drawEntriesAsList(QComboBox& combo) {
  // Compared by class name because the delegate's class is private to Qt. A delegate of another
  // kind stays, which also makes a second call harmless.
  if (combo.itemDelegate()->inherits("QComboMenuDelegate")) {
    // The combo box is made the parent because setItemDelegate() does not take ownership.
    combo.setItemDelegate(new QStyledItemDelegate(&combo));
  }
}

bool PanelSchemeFollower::eventFilter(QObject* watched, QEvent* event) {
  // Tested first since the events of the whole application pass through here.
  if (event->type() != QEvent::Polish && event->type() != QEvent::Show) return false;
  if (!watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    // Before its list is first sized, so that the rows get the list's height.
    if (combo->window()->property(kDarkProperty).toBool()) drawEntriesAsList(*combo);
    // The combo box needs no palette of its own: it inherits its window's.
    return false;
  }
  // Child widgets inherit from their window, so only windows are given the palette.
  if (!widget->isWindow()) return false;
  // Polished once; shown again each time, since a drop-down gives its list the palette of a
  // plain menu whenever it opens.
  if (event->type() == QEvent::Polish && widget->property(kDarkProperty).toBool()) return false;
  if (!opensInDarkPanel(*widget)) return false;
  applyDark(*widget);
  // A drop-down drawn as a menu paints its entries in the application's menu palette, whatever
  // its own: drawn as a list, they take the dark one.
  if (auto* combo = qobject_cast<QComboBox*>(widget->parentWidget())) drawEntriesAsList(*combo);
  return false;
}

}  // namespace orvane
