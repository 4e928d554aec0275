#pragma once

#include <QLayout>
#include <QList>
#include <QRectF>
#include <optional>

namespace orvane {

// How the transcript arranges its rows, oldest first, in a box: the newest row on the bottom
// edge (or, when every row fits and `topWhenFits`, the rows from the top), the oldest dropped
// when the box is too short. With `newestFloor` an older row still within its reading hold stays
// while the newest is open, the newest squeezing into what is left, and an oversized newest row
// takes the whole box. Dropped rows are placed far above the box and keep their state.
struct CaptionTailLayout {
  static constexpr double kHiddenY = -100000;
  // Heights within half a point of the box still fit.
  static constexpr double kFitSlack = 0.5;

  double spacing = 10;
  std::optional<double> height = std::nullopt;  // the reported height's limit without a cap
  std::optional<double> cap = std::nullopt;     // the reported height's limit, before `height`
  bool topWhenFits = false;
  std::optional<double> newestFloor = std::nullopt;
  // The least height the box keeps whatever its rows and limits: one whole caption line, so that
  // a box made as small as it goes still shows a line whole.
  std::optional<double> least = std::nullopt;

  struct Row {
    double height = 0;  // at the box's width
    bool held = false;  // within its reading hold
    bool open = false;  // no real translation yet; read from the newest row only
  };
  struct Placement {
    double y = 0;
    double height = 0;  // proposed
    bool hidden = false;

    bool operator==(const Placement&) const = default;
  };

  // The height to report for rows of `heights` (at the reported width) under a proposed height;
  // none or an infinite one is unbounded.
  double heightThatFits(const QList<double>& heights, std::optional<double> proposedHeight) const;
  // Where each row goes inside `bounds`: hidden rows at kHiddenY.
  QList<Placement> place(const QRectF& bounds, const QList<Row>& rows) const;
  // How many of the newest rows fit in `boxHeight`; the newest always counts.
  int fitCount(const QList<double>& heights, double boxHeight) const;
};

// Applies a CaptionTailLayout to widgets: each row is measured at the layout's width (its height
// for that width), placed where the arrangement says and given the proposed height; hidden rows
// stay children, out of sight.
class CaptionTailBoxLayout final : public QLayout {
 public:
  explicit CaptionTailBoxLayout(QWidget* parent = nullptr);
  ~CaptionTailBoxLayout() override;

  void setArrangement(const CaptionTailLayout& arrangement);
  const CaptionTailLayout& arrangement() const { return arrangement_; }
  // Appends a row with its layout values.
  void addRow(QWidget* row, bool held, bool open);
  // Rows move from `from` (per row; none: no move) towards their places as the progress goes from
  // 0 to 1; at 1 they stand in place.
  void setTransition(QList<std::optional<QRect>> from);
  void setProgress(double progress);
  double progress() const { return progress_; }

  // What the last setGeometry placed, in the order of the rows.
  const QList<CaptionTailLayout::Placement>& placements() const { return placements_; }
  QList<CaptionTailLayout::Row> rows(int width) const;

  void addItem(QLayoutItem* item) override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  int count() const override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  int minimumHeightForWidth(int width) const override;
  void setGeometry(const QRect& rect) override;
  Qt::Orientations expandingDirections() const override { return Qt::Vertical; }

 private:
  struct Entry {
    QLayoutItem* item;
    bool held;
    bool open;
  };
  QList<double> heights(int width) const;

  CaptionTailLayout arrangement_;
  QList<Entry> entries_;
  QList<CaptionTailLayout::Placement> placements_;
  QList<std::optional<QRect>> from_;
  double progress_ = 1;
};

}  // namespace orvane
