#pragma once

// Small pieces the bank page and the custom bank sheet share: labels and symbols coloured by a
// design token and coloured again when the desktop appearance changes.

#include <QLabel>
#include <QLayout>
#include <QWidget>

#include "platform/desktop/desktop_appearance.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"

namespace orvane::bank_views {

// A label in `font` and `color`, re-coloured on every appearance change.
QLabel* label(const QString& text, const FontToken& font, const ColorToken& color,
              platform::DesktopAppearance& appearance, QWidget* parent);
// Gives `label` the colour again on each appearance change.
void tint(QLabel* label, const ColorToken& color, platform::DesktopAppearance& appearance);

// Hides `widget` and deletes it later; until then no look-up by name finds it or its children.
void retire(QWidget* widget);
// Empties `layout`, retiring each of its widgets.
void retireAll(QLayout* layout);

// A symbol of the design's icon table at `size` points, in `color`.
class SymbolView : public QWidget {
 public:
  SymbolView(QString name, double size, const ColorToken& color,
             platform::DesktopAppearance& appearance, QWidget* parent);
  const QString& name() const { return name_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString name_;
  double size_;
  ColorToken color_;
  platform::DesktopAppearance& appearance_;
};

// A plain box that draws a 1-pt hairline along its top and/or bottom edge.
class HairlineBox : public QWidget {
 public:
  HairlineBox(bool top, bool bottom, platform::DesktopAppearance& appearance, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool top_;
  bool bottom_;
  platform::DesktopAppearance& appearance_;
};

}  // namespace orvane::bank_views
