#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QString>

#include "ui/design/design_color.h"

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

// The colour of `token` in this view's appearance, for a style sheet.
QString cssColor(const ColorToken& token);
// A capsule button: filled with the accent when prominent, outlined in it otherwise.
QPushButton* capsuleButton(const QString& text, bool prominent, QWidget* parent = nullptr);
// A flat text button in `color`.
QPushButton* plainButton(const QString& text, const ColorToken& color, int pointSize,
                         QWidget* parent = nullptr);
// A label in `color` at `pointSize`, wrapping.
QLabel* textLabel(const QString& text, const ColorToken& color, int pointSize,
                  QFont::Weight weight = QFont::Normal, QWidget* parent = nullptr);

}  // namespace orvane
