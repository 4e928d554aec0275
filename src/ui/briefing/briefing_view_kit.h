#pragma once

// The pieces the live summary, the record card and the minutes view share: a rounded card
// frame, the capsule chip, a row of chips that stacks into a column when it does not fit, and a
// grid of adaptive columns.

#include <QAbstractButton>
#include <QList>
#include <QWidget>
#include <optional>

#include "ui/briefing/briefing_page_kit.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"

namespace orvane {

namespace platform {
class DesktopAppearance;
}

// Fills its rounded rectangle and outlines it by a 1-point stroke drawn inside.
class BriefingCardFrame : public QWidget {
 public:
  BriefingCardFrame(ColorToken fill, std::optional<ColorToken> stroke, double radius,
                    const platform::DesktopAppearance& appearance, QWidget* parent = nullptr);

  void setColors(ColorToken fill, std::optional<ColorToken> stroke);
  ColorToken fill() const { return fill_; }
  std::optional<ColorToken> stroke() const { return stroke_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ColorToken fill_;
  std::optional<ColorToken> stroke_;
  double radius_;
  const platform::DesktopAppearance& appearance_;
};

// A capsule chip: 13-pt medium title on one line at its full size, padded 14 by 7.
class BriefingChip : public BriefingPageButton {
 public:
  static constexpr FontToken kFont{13, QFont::Medium};

  BriefingChip(const QString& title, ColorToken tint, bool prominent,
               const platform::DesktopAppearance& appearance, QWidget* parent = nullptr);

  bool isProminent() const { return isFilled(); }
};

// Its children side by side when they fit the width, else one under the other; never wrapped
// or squeezed.
class BriefingChipRow : public QWidget {
 public:
  static constexpr int kSpacing = 8;

  explicit BriefingChipRow(QWidget* parent = nullptr);

  void addChip(QWidget* chip);
  const QList<QWidget*>& chips() const { return chips_; }
  // Whether `width` holds all chips in one row.
  bool fitsInRow(int width) const;
  bool isStacked() const { return !fitsInRow(width()); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void place();
  int rowWidth() const;

  QList<QWidget*> chips_;
};

// Cells in as many columns of at least `minColumn` as the width holds, each row as tall as its
// tallest cell (at least `minCell`), cells stretched to their column.
class BriefingAdaptiveGrid : public QWidget {
 public:
  BriefingAdaptiveGrid(int minColumn, int spacing, int minCell, QWidget* parent = nullptr);

  void addCell(QWidget* cell);
  int columnsFor(int width) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  int layOut(int width, bool apply) const;

  QList<QWidget*> cells_;
  int minColumn_;
  int spacing_;
  int minCell_;
};

}  // namespace orvane
