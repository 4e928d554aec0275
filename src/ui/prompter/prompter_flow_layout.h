#pragma once

// The wrapping row layout under the prompter's chips: children left to right at their ideal
// sizes, a new line when the next child would cross the right edge. `arrange` is the one
// computation; the QLayout applies it.

#include <QLayout>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <limits>

namespace orvane {

class PrompterFlowLayout : public QLayout {
 public:
  struct Arrangement {
    QList<QPointF> positions;  // top-left of each child, in child order
    QSizeF size;

    bool operator==(const Arrangement&) const = default;
  };

  // `spacing` is both the gap between neighbours and between lines. The first child of a line
  // never wraps, and a child that ends exactly at `maxWidth` stays; the width is the widest line,
  // capped at a finite `maxWidth`.
  static Arrangement arrange(const QList<QSizeF>& sizes, double spacing,
                             double maxWidth = std::numeric_limits<double>::infinity());

  explicit PrompterFlowLayout(double spacing, QWidget* parent = nullptr);
  ~PrompterFlowLayout() override;

  double flowSpacing() const { return spacing_; }

  void addItem(QLayoutItem* item) override;
  int count() const override { return int(items_.size()); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  void setGeometry(const QRect& rect) override;

 private:
  QList<QSizeF> itemSizes() const;

  double spacing_;
  QList<QLayoutItem*> items_;
};

}  // namespace orvane
