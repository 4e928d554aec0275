#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QSizeF>

#include "platform/desktop/desktop_appearance.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"

namespace orvane {

// The standard action capsule of the work window and the pages built like it: filled with its
// tint when prominent, else outlined in it.
class WorkbenchCapsuleButton : public QAbstractButton {
  Q_OBJECT

 public:
  static constexpr FontToken kFont{13, QFont::Medium};
  static constexpr double kSidePadding = 16;
  static constexpr double kMinimumHeight = 32;

  WorkbenchCapsuleButton(const QString& text, bool isProminent, const ColorToken& tint,
                         platform::DesktopAppearance& appearance, QWidget* parent = nullptr);

  bool isProminent() const { return isProminent_; }
  const ColorToken& tint() const { return tint_; }
  // A symbol of the icon table before the text, in the label's colour; empty for none.
  void setSymbolName(const QString& name);
  const QString& symbolName() const { return symbolName_; }

  // 0.4 whenever disabled, pressed or not; 0.78 while pressed; else 1.
  static double opacity(bool isEnabled, bool isPressed);
  // The label padded 16 on each side, at least 32 high.
  static QSizeF size(const QSizeF& label);
  // The label's colour: on-accent text on the fill, else the tint.
  static ColorToken labelColor(bool isProminent, const ColorToken& tint);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double symbolWidth() const;

  bool isProminent_;
  ColorToken tint_;
  platform::DesktopAppearance& appearance_;
  QString symbolName_;
};

// The lighter capsule for secondary actions: primary text, no fill, a 1-pt strong border.
class QuietCapsuleButton : public QAbstractButton {
  Q_OBJECT

 public:
  static constexpr FontToken kFont{13, QFont::Medium};
  static constexpr double kSidePadding = 14;
  static constexpr double kMinimumHeight = 28;

  QuietCapsuleButton(const QString& text, platform::DesktopAppearance& appearance,
                     QWidget* parent = nullptr);

  // 0.4 whenever disabled; 0.6 while pressed; else 1.
  static double opacity(bool isEnabled, bool isPressed);
  // The label padded 14 on each side, at least 28 high.
  static QSizeF size(const QSizeF& label);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  platform::DesktopAppearance& appearance_;
};

// A small section caption: upper case, 11 pt medium monospaced, tracked 0.8, secondary text.
class WorkbenchMonoLabel : public QLabel {
  Q_OBJECT

 public:
  WorkbenchMonoLabel(const QString& text, platform::DesktopAppearance& appearance,
                     QWidget* parent = nullptr);

  // The text as shown: every letter in upper case.
  static QString shownText(const QString& text);
  // The monospaced font of the design at `token`'s size and weight.
  static QFont monospacedFont(const FontToken& token);

 private:
  void applyColor();

  platform::DesktopAppearance& appearance_;
};

}  // namespace orvane
