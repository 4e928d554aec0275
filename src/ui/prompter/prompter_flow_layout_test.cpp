/*
 * Checks the wrapping layout in two steps: first the pure arrangement against a table of exact
 * positions and sizes, then a real layout with widgets, to see that its hints and geometry come
 * from the same numbers. The table uses a gap of 8 throughout.
 */
#include "ui/prompter/prompter_flow_layout.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace orvane {
namespace {

using Arrangement = PrompterFlowLayout::Arrangement;

// `name` is printed when a case fails.
struct FlowCase {
  const char* name;
  QList<QSizeF> sizes;
  double maxWidth;
  Arrangement expected;
};

const QSizeF kChip(50, 20);
// The same as the default limit of `arrange`: nothing ever wraps.
constexpr double kNoWidth = std::numeric_limits<double>::infinity();

class PrompterFlowArrangeTest : public ::testing::TestWithParam<FlowCase> {};

TEST_P(PrompterFlowArrangeTest, PlacesChildrenAtTheirIdealSizes) {
  const FlowCase& c = GetParam();
  EXPECT_EQ(PrompterFlowLayout::arrange(c.sizes, 8, c.maxWidth), c.expected) << c.name;
}

// Two chips need 50 + 8 + 50 = 108, so 108 keeps them together and 107 puts each on its own line,
// with tops at 0, 28 and 56 and a height of 76. The child 200 wide still starts at 0, but the
// reported width is capped at 120. Without a limit the width is 116 + 30 = 146 and the height is
// that of the tallest child, 26.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrompterFlowArrangeTest,
    ::testing::Values(FlowCase{"no children", {}, 120, {{}, QSizeF(0, 0)}},
                      FlowCase{"the third wraps",
                               {kChip, kChip, kChip},
                               120,
                               {{QPointF(0, 0), QPointF(58, 0), QPointF(0, 28)}, QSizeF(108, 48)}},
                      FlowCase{"ending exactly at the edge stays",
                               {kChip, kChip, kChip},
                               108,
                               {{QPointF(0, 0), QPointF(58, 0), QPointF(0, 28)}, QSizeF(108, 48)}},
                      FlowCase{"a point less wraps the second",
                               {kChip, kChip, kChip},
                               107,
                               {{QPointF(0, 0), QPointF(0, 28), QPointF(0, 56)}, QSizeF(50, 76)}},
                      FlowCase{"a child wider than the row stands alone",
                               {QSizeF(200, 20), kChip},
                               120,
                               {{QPointF(0, 0), QPointF(0, 28)}, QSizeF(120, 48)}},
                      FlowCase{
                          "no proposal: one line",
                          {kChip, kChip, QSizeF(30, 26)},
                          kNoWidth,
                          {{QPointF(0, 0), QPointF(58, 0), QPointF(116, 0)}, QSizeF(146, 26)}}));

// Gives a size hint that does not depend on style or font, so exact geometry can be expected.
class FixedWidget : public QWidget {
 public:
  explicit FixedWidget(QSize size) : size_(size) {}
  QSize sizeHint() const override { return size_; }

 private:
  QSize size_;
};

TEST(PrompterFlowLayoutTest, TheLayoutPlacesItsWidgetsAsArranged) {
  QWidget host;
  // The host owns the layout, and the widgets added to it become the host's children, so all of
  // them go with the host.
  auto* flow = new PrompterFlowLayout(8, &host);
  QList<QWidget*> children;
  for (int i = 0; i < 3; ++i) {
    children.append(new FixedWidget(QSize(50, 20)));
    flow->addWidget(children.last());
  }
  EXPECT_TRUE(flow->hasHeightForWidth());
  EXPECT_EQ(flow->heightForWidth(120), 48);
  // The hint knows no width: 3 * 50 + 2 * 8 = 166 on one line, against two lines of 20 + 8 + 20 =
  // 48 at width 120.
  EXPECT_EQ(flow->sizeHint(), QSize(166, 20));
  // An origin away from zero shows that the offset is applied: the second child lands at 10 + 58 =
  // 68, the wrapped third at 5 + 28 = 33.
  flow->setGeometry(QRect(10, 5, 120, 48));
  EXPECT_EQ(children[0]->geometry(), QRect(10, 5, 50, 20));
  EXPECT_EQ(children[1]->geometry(), QRect(68, 5, 50, 20));
  EXPECT_EQ(children[2]->geometry(), QRect(10, 33, 50, 20));
}

}  // namespace
}  // namespace orvane
