#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QString>

#include "ui/design/design_color.h"

class QAbstractButton;
class QVBoxLayout;

namespace orvane {

// The look of the account page's cards: content padded on a surface of radius 14 with an
// inner outline, 1 pt in the border colour or 1.5 pt in the accent.
struct AccountCardStyle {
  static constexpr double kCornerRadius = 14;

  bool highlight = false;
  double padding = 24;

  ColorToken outlineColor() const { return highlight ? DesignColor::accent : DesignColor::border; }
  double outlineWidth() const { return highlight ? 1.5 : 1.0; }
};

// A card in that style; its content goes into layout().
class AccountCard : public QFrame {
  Q_OBJECT

 public:
  explicit AccountCard(AccountCardStyle style, QWidget* parent = nullptr);

  const AccountCardStyle& style() const { return style_; }
  void setHighlight(bool highlight);
  QVBoxLayout& content() const { return *content_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  AccountCardStyle style_;
  QVBoxLayout* content_;
};

// A one-line label that cuts its text in the middle when it is too narrow; text() stays whole.
class MiddleElidedLabel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The account views resolve their colours in the scheme of the nearest widget that
// applyAccountScheme() marked (light when none is): style sheets and symbols are kept with their
// tokens and resolved again whenever the scheme changes.

// A stand-in for `token` in a style sheet given to setAccountStyle().
QString cssColor(const ColorToken& token);
// `css` with every colour stand-in resolved in `scheme`.
QString resolveAccountCss(const QString& css, ColorScheme scheme);
// Gives `widget` the style sheet `css`, resolved now and again on every scheme change.
void setAccountStyle(QWidget* widget, const QString& css);
// The scheme `widget` paints in.
ColorScheme accountSchemeOf(const QWidget* widget);
// Marks `root` as painting in `scheme` and resolves every style and symbol below it again.
void applyAccountScheme(QWidget* root, ColorScheme scheme);
// A symbol of the icon table in `tint`, `side` points square; resolved again like the styles.
QLabel* symbolLabel(const QString& name, const ColorToken& tint, int side,
                    QWidget* parent = nullptr);
void setSymbol(QLabel* label, const QString& name, const ColorToken& tint, int side);
void setSymbolIcon(QAbstractButton* button, const QString& name, const ColorToken& tint, int side);

// A capsule button: filled with its tint when prominent, outlined in it otherwise.
QPushButton* capsuleButton(const QString& text, bool prominent,
                           const ColorToken& tint = DesignColor::accent, QWidget* parent = nullptr);
// A flat text button in `color`.
QPushButton* plainButton(const QString& text, const ColorToken& color, int pointSize,
                         QWidget* parent = nullptr);
// A label in `color` at `pointSize`, wrapping.
QLabel* textLabel(const QString& text, const ColorToken& color, int pointSize,
                  QFont::Weight weight = QFont::Normal, QWidget* parent = nullptr);

}  // namespace orvane
