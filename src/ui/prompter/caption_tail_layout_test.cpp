/*
 * Checks the caption arrangement first as plain arithmetic on row heights, then through real
 * widgets in a box. Rows are given as heights with two flags, and the expected placements are
 * written out as numbers and compared exactly, so a shift of a fraction of a point fails. The
 * widget tests at the end go through the layout's own measuring, placing and moving, and read back
 * whole-number geometry and minimum heights that follow from the same arithmetic.
 */
#include "ui/prompter/caption_tail_layout.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace orvane {
namespace {

using Placement = CaptionTailLayout::Placement;
using Row = CaptionTailLayout::Row;
constexpr double kHidden = CaptionTailLayout::kHiddenY;

// Builds rows that are neither held nor open, so the keep-held rule can't come into play and the
// heights alone decide.
QList<Row> rows(std::initializer_list<double> heights) {
  QList<Row> out;
  for (const double h : heights) out.append({h, false, false});
  return out;
}

// Two rows need 30 + 10 + 30 = 70. A box of 69.5 allows 69.5 + 0.5 = 70, so both stay and the
// upper one sticks out to -0.5; a box of 69 allows only 69.5 and keeps just the newest. Three rows
// need 110 and fill that box exactly.
TEST(CaptionTailLayoutTest, TwoRowsFitWithinHalfAPointAndOneBelowIt) {
  const CaptionTailLayout layout{.spacing = 10};
  struct Case {
    double box;
    QList<Placement> expected;
  };
  const std::vector<Case> cases = {
      {69.5, {{kHidden, 30, true}, {-0.5, 30, false}, {39.5, 30, false}}},
      {69, {{kHidden, 30, true}, {kHidden, 30, true}, {39, 30, false}}},
      {110, {{0, 30, false}, {40, 30, false}, {80, 30, false}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(layout.place(QRectF(0, 0, 300, c.box), rows({30, 30, 30})), c.expected) << c.box;
  }
  EXPECT_EQ(layout.fitCount({30, 30, 30}, 69.5), 2);
  EXPECT_EQ(layout.fitCount({30, 30, 30}, 69), 1);
}

TEST(CaptionTailLayoutTest, RowsThatFitStandAtTheTopOnlyWhenAsked) {
  // The box runs from 20 to 220, so positions counted from zero instead of in the coordinates of
  // the bounds would fail: 220 - 40 = 180 for the newest, then 180 - 10 - 30 = 140.
  const QRectF box(5, 20, 300, 200);
  const CaptionTailLayout bottom{.spacing = 10};
  EXPECT_EQ(bottom.place(box, rows({30, 40})),
            (QList<Placement>{{140, 30, false}, {180, 40, false}}))
      << "the newest touches the bottom edge";
  const CaptionTailLayout top{.spacing = 10, .topWhenFits = true};
  EXPECT_EQ(top.place(box, rows({30, 40})), (QList<Placement>{{20, 30, false}, {60, 40, false}}));
  // With a row dropped the rows stand at the bottom, topWhenFits or not.
  EXPECT_EQ(top.place(QRectF(0, 0, 300, 60), rows({30, 40})),
            (QList<Placement>{{kHidden, 30, true}, {20, 40, false}}));
}

TEST(CaptionTailLayoutTest, AnOversizedRowWithoutAFloorSticksOut) {
  const QRectF box(0, 0, 300, 100);
  EXPECT_EQ(CaptionTailLayout{}.place(box, rows({150})), (QList<Placement>{{-50, 150, false}}))
      << "bottom on the box's bottom edge";
  EXPECT_EQ(CaptionTailLayout{.topWhenFits = true}.place(box, rows({150})),
            (QList<Placement>{{0, 150, false}}))
      << "from the top, out below";
}

// The newest row wants 150 and is proposed the box's 100 instead. Older rows get a height of 0
// here, whereas an ordinary dropped row keeps its own height in its placement.
TEST(CaptionTailLayoutTest, AnOversizedNewestRowWithAFloorTakesTheBox) {
  const QRectF box(0, 10, 300, 100);
  const CaptionTailLayout layout{.spacing = 10, .newestFloor = 29};
  EXPECT_EQ(layout.place(box, rows({30, 150})),
            (QList<Placement>{{kHidden, 0, true}, {10, 100, false}}))
      << "older rows hidden with no height";
  // A box smaller than the floor still gives the newest row its floor.
  EXPECT_EQ(layout.place(QRectF(0, 0, 300, 20), rows({150})), (QList<Placement>{{0, 29, false}}));
}

TEST(CaptionTailLayoutTest, AHeldRowStaysWhileTheNewestIsOpen) {
  const QRectF box(0, 0, 300, 100);
  // The floor turns the keep-held rule on and says how far the newest may be squeezed: the held
  // row leaves it 100 - 40 - 10 = 50, which is above 29.
  const CaptionTailLayout layout{.spacing = 10, .newestFloor = 29};
  QList<Row> growing = {{30, false, false}, {40, true, false}, {60, false, true}};
  // Generally only the newest two would fit (60 + 10 + 40 = 110 > 100.5): the held row would go.
  EXPECT_EQ(layout.place(box, growing),
            (QList<Placement>{{kHidden, 30, true}, {0, 40, false}, {50, 50, false}}))
      << "the held row at the top, the newest squeezed into the rest";
  // Not open: the general rule drops the held row.
  QList<Row> settled = growing;
  settled.last().open = false;
  EXPECT_EQ(layout.place(box, settled),
            (QList<Placement>{{kHidden, 30, true}, {kHidden, 40, true}, {40, 60, false}}));
  // The held row visible anyway: the general rule.
  QList<Row> roomy = growing;
  // 40 + 10 + 40 = 90 now fits, so nothing is squeezed and the held row stands at 60 - 10 - 40 =
  // 10, not at the top of the box.
  roomy.last().height = 40;
  EXPECT_EQ(layout.place(box, roomy),
            (QList<Placement>{{kHidden, 30, true}, {10, 40, false}, {60, 40, false}}));
  // No room for the floor under the held row: the general rule.
  const QRectF tight(0, 0, 300, 75);
  // 40 + 10 + 29 = 79 is over 75.5, so the newest is not squeezed but stands whole at 75 - 60 =
  // 15.
  EXPECT_EQ(layout.place(tight, growing),
            (QList<Placement>{{kHidden, 30, true}, {kHidden, 40, true}, {15, 60, false}}));
  // Without a floor there is no keep-held rule.
  const CaptionTailLayout plain{.spacing = 10};
  EXPECT_EQ(plain.place(box, growing),
            (QList<Placement>{{kHidden, 30, true}, {kHidden, 40, true}, {40, 60, false}}));
}

TEST(CaptionTailLayoutTest, TheKeepHeldRuleTriesTheNextHeldRow) {
  // The general rule would keep the newest alone, as 60 + 10 + 30 = 100 is over 90.5. Starting
  // from the second held row leaves the newest 90 - 30 - 10 = 50, placed at 40.
  const CaptionTailLayout layout{.spacing = 10, .newestFloor = 20};
  const QList<Row> two = {{50, true, false}, {30, true, false}, {60, false, true}};
  // From the first held row: 50 + 30 + 20 + 20 = 120 > 90.5; from the second 30 + 10 + 20 fits.
  EXPECT_EQ(layout.place(QRectF(0, 0, 300, 90), two),
            (QList<Placement>{{kHidden, 50, true}, {0, 30, false}, {40, 50, false}}));
}

// With no limit the report is the rows and their gaps, 30 + 10 + 30 = 70. A height or cap is
// reported even when the rows need less, as 120 and 80 show, and a smaller proposal lowers it, as
// from 60 to 40. A single row of 80 wins over a proposal of 50 unless a floor lets it shrink, and
// then it stops at 29.
TEST(CaptionTailLayoutTest, TheReportedHeight) {
  struct Case {
    CaptionTailLayout layout;
    QList<double> heights;
    std::optional<double> proposed;
    double expected;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // Designated initializers have to follow the order in which CaptionTailLayout declares its
  // fields, so reordering the fields there breaks these tables.
  const std::vector<Case> cases = {
      {{.spacing = 10}, {}, std::nullopt, 0},
      {{.spacing = 10}, {30, 30}, std::nullopt, 70},
      {{.spacing = 10}, {30, 30}, inf, 70},
      {{.spacing = 10}, {30, 30}, 50, 50},
      {{.spacing = 10}, {80}, 50, 80},
      {{.spacing = 10, .newestFloor = 29}, {80}, 50, 50},
      {{.spacing = 10, .newestFloor = 29}, {80}, 10, 29},
      {{.spacing = 10, .height = 120, .cap = 60}, {30, 30}, std::nullopt, 60},
      {{.spacing = 10, .height = 120, .cap = 60}, {30, 30}, 40, 40},
      {{.spacing = 10, .height = 120}, {30, 30}, std::nullopt, 120},
      {{.spacing = 10}, {30}, -5, 30},
      {{.spacing = 10}, {}, -5, 0},
      // The least height holds whatever the rows, the proposal or the cap.
      {{.spacing = 10, .least = 61}, {}, std::nullopt, 61},
      {{.spacing = 10, .newestFloor = 32, .least = 61}, {90}, 20, 61},
      {{.spacing = 10, .cap = 48, .least = 61}, {30, 30}, std::nullopt, 61},
      {{.spacing = 10, .cap = 80, .least = 61}, {30, 30}, std::nullopt, 80},
      {{.spacing = 10, .least = 61}, {30, 30}, std::nullopt, 70},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.layout.heightThatFits(c.heights, c.proposed), c.expected)
        << c.heights.size() << " rows, proposed " << c.proposed.value_or(-1);
  }
  // NaN compares unequal to everything, so this passes only when the undefined proposal does not
  // carry through to the result.
  EXPECT_EQ(CaptionTailLayout{}.heightThatFits({}, std::nan("")), 0);
  EXPECT_TRUE(CaptionTailLayout{}.place(QRectF(0, 0, 100, 100), {}).isEmpty());
}

// A row of a fixed height whatever its width.
class FixedRow final : public QWidget {
 public:
  explicit FixedRow(int height) : height_(height) {}
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int) const override { return height_; }
  QSize sizeHint() const override { return {120, height_}; }

 private:
  int height_;
};

TEST(CaptionTailBoxLayoutTest, WidgetsGoWhereTheArrangementSaysAndHiddenOnesStay) {
  QWidget box;
  auto* layout = new CaptionTailBoxLayout(&box);
  layout->setArrangement({.spacing = 10});
  QList<FixedRow*> made;
  for (int i = 0; i < 3; ++i) {
    made.append(new FixedRow(30));
    layout->addRow(made.last(), false, false);
  }
  EXPECT_EQ(layout->heightForWidth(300), 110);
  // 70 has room for exactly two rows, 30 + 10 + 30, so the oldest is hidden.
  box.resize(300, 70);
  box.show();
  // Lays out at once, since no event loop runs here to deliver a posted layout request.
  layout->activate();
  EXPECT_EQ(made.at(0)->geometry(), QRect(0, int(kHidden), 300, 30));
  EXPECT_EQ(made.at(1)->geometry(), QRect(0, 0, 300, 30));
  EXPECT_EQ(made.at(2)->geometry(), QRect(0, 40, 300, 30));
  EXPECT_EQ(made.at(0)->parentWidget(), &box) << "a hidden row keeps its place in the tree";

  // Moving from the old places: half-way at progress 0.5.
  layout->setTransition({QRect(0, 100, 300, 30), std::nullopt, std::nullopt});
  layout->setProgress(0.5);
  EXPECT_EQ(made.at(0)->geometry().top(), int(kHidden)) << "hidden rows do not move";
  // Only the second row has a starting place. It goes from 100 to 0, so half-way it stands at 50.
  layout->setTransition({std::nullopt, QRect(0, 100, 300, 30), std::nullopt});
  layout->setProgress(0.5);
  EXPECT_EQ(made.at(1)->geometry().top(), 50);
  layout->setProgress(1);
  EXPECT_EQ(made.at(1)->geometry().top(), 0);
}

TEST(CaptionTailBoxLayoutTest, TheBoxsMinimumKeepsTheLeastHeightAndTheNewestFloor) {
  struct Case {
    CaptionTailLayout arrangement;
    int newest;
    int expected;
  };
  const Case cases[] = {
      {{.spacing = 10, .newestFloor = 32}, 90, 32},
      {{.spacing = 10, .newestFloor = 32, .least = 61}, 90, 61},
      {{.spacing = 10, .newestFloor = 32, .least = 61}, 20, 61},
      {{.spacing = 10, .cap = 48, .newestFloor = 32, .least = 61}, 90, 61},
      {{.spacing = 10, .cap = 70, .newestFloor = 32, .least = 61}, 90, 70},
      {{.spacing = 10, .newestFloor = 32, .least = 20.2}, 90, 32},
  };
  for (const Case& c : cases) {
    // Each case needs a new box, as a widget holds one layout at a time.
    QWidget box;
    auto* layout = new CaptionTailBoxLayout(&box);
    layout->setArrangement(c.arrangement);
    layout->addRow(new FixedRow(c.newest), false, false);
    EXPECT_EQ(layout->minimumSize().height(), c.expected)
        << c.arrangement.least.value_or(-1) << ' ' << c.newest;
  }
}

}  // namespace
}  // namespace orvane
