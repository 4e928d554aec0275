#pragma once

// The pieces every briefing page is made of: the header row with the close button and the
// capsule button of the page's actions, with the colours and fonts of the pages.

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>
#include <functional>
#include <optional>

#include "ui/design/design_color.h"
#include "ui/design/design_font.h"

namespace orvane {

namespace platform {
class DesktopAppearance;
}

struct BriefingPageFont {
  static constexpr FontToken title{20, QFont::DemiBold};
  static constexpr FontToken button{14, QFont::DemiBold};
  static constexpr FontToken transcript{14, QFont::Normal};
  static constexpr FontToken explanation{13, QFont::Normal};
  static constexpr FontToken notice{12, QFont::Normal};
  static constexpr FontToken fineprint{11, QFont::Normal};
  static constexpr double closeSymbolSize = 18;
};

// How a page button is painted: a filled capsule in its colour with the text-on-accent label, or
// a clear one with a 1-point inner stroke at 0.6 and the label in its colour; the whole button at
// 0.4 when disabled.
struct BriefingPageButtonLook {
  std::optional<ColorToken> fill;
  ColorToken label;
  ColorToken stroke;  // opacity 0 when filled
  double opacity = 1;

  static BriefingPageButtonLook of(ColorToken color, bool filled, bool enabled);
  bool operator==(const BriefingPageButtonLook&) const = default;
};

// A label in one colour of the pages, repainted when the desktop's appearance changes.
class BriefingPageLabel : public QLabel {
 public:
  BriefingPageLabel(const QString& text, FontToken font, ColorToken color,
                    const platform::DesktopAppearance& appearance, QWidget* parent = nullptr);

  ColorToken color() const { return color_; }

 private:
  void applyColor();

  ColorToken color_;
  const platform::DesktopAppearance& appearance_;
};

// The capsule action button. Disabled, it ignores clicks and keys and only its opacity shows it.
class BriefingPageButton : public QAbstractButton {
  Q_OBJECT

 public:
  BriefingPageButton(const QString& title, ColorToken color, bool filled,
                     const platform::DesktopAppearance& appearance, QWidget* parent = nullptr);

  BriefingPageButtonLook look() const;
  bool isFilled() const { return filled_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  // The same capsule in another font and padding (the record card's chips).
  BriefingPageButton(const QString& title, ColorToken color, bool filled, const FontToken& font,
                     QSize padding, const platform::DesktopAppearance& appearance, QWidget* parent);

  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  ColorToken color_;
  bool filled_;
  QSize padding_;
  const platform::DesktopAppearance& appearance_;
};

// The first row of every page: the title and, at the trailing edge, the close symbol.
class BriefingPageHeader : public QWidget {
  Q_OBJECT

 public:
  BriefingPageHeader(const QString& title, std::function<void()> close,
                     const platform::DesktopAppearance& appearance, QWidget* parent = nullptr);

  QString title() const { return title_->text(); }
  void setTitle(const QString& title) { title_->setText(title); }
  QAbstractButton* closeButton() const { return close_; }

 private:
  BriefingPageLabel* title_;
  QAbstractButton* close_;
};

// The row of a page's buttons at its trailing edge, padded 24 on every side.
QWidget* briefingPageButtonRow(std::initializer_list<QWidget*> buttons, QWidget* parent);

}  // namespace orvane
