#pragma once

#include <QString>
#include <QWidget>

#include "platform/desktop/desktop_appearance.h"
#include "ui/design/design_color.h"

namespace orvane {

// A small capsule label: its text verbatim (never looked up as a text key), with an optional
// symbol, in one line that is cut with an ellipsis when the chip is given less than it needs.
class Chip : public QWidget {
  Q_OBJECT

 public:
  Chip(const QString& text, const QString& symbolName, const ColorToken& tint,
       platform::DesktopAppearance& appearance, QWidget* parent = nullptr);

  const QString& text() const { return text_; }
  void setText(const QString& text);
  const QString& symbolName() const { return symbolName_; }
  void setSymbolName(const QString& name);
  const ColorToken& tint() const { return tint_; }
  void setTint(const ColorToken& tint);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  QString symbolName_;
  ColorToken tint_;
  platform::DesktopAppearance& appearance_;
};

}  // namespace orvane
