/*
 * Checks the panel's minimum size twice: as a pure calculation from form and content, then on a
 * real Qt panel whose content is set, grown and removed.
 */
#include "ui/windows/prompter_panel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <limits>

namespace orvane {
namespace {

TEST(PrompterPanelMinimumTest, TheFormsMinimumGrowsToTheContentsFixedRows) {
  struct Case {
    AnswerDisplayMode mode;
    platform::Size content;
    platform::Size expected;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Width and height grow separately: 352 by 120 widens the window form but keeps its height of
  // 160. A size that is not a number counts as zero, and the caption bar ignores its content.
  const Case cases[] = {
      {AnswerDisplayMode::window, {0, 0}, {280, 160}},
      {AnswerDisplayMode::window, {352, 120}, {352, 160}},
      {AnswerDisplayMode::window, {300, 190}, {300, 190}},
      {AnswerDisplayMode::window, {nan, nan}, {280, 160}},
      {AnswerDisplayMode::notch, {400, 50}, {400, 96}},
      {AnswerDisplayMode::captionBar, {600, 300}, {280, 90}},
  };
  for (const Case& c : cases) {
    const platform::Size minimum = prompterPanelMinimum(c.mode, c.content);
    EXPECT_EQ(minimum.width, c.expected.width) << int(c.mode) << ' ' << c.content.width;
    EXPECT_EQ(minimum.height, c.expected.height) << int(c.mode) << ' ' << c.content.height;
  }
}

// The window form shows its status row whole at its smallest: the panel's minimum follows the
// content's, also when the content's rows change later.
TEST(PrompterPanelMinimumTest, ThePanelFollowsItsContent) {
  auto panel = makeQtPrompterPanel(AnswerDisplayMode::window);
  auto* widget = dynamic_cast<QWidget*>(panel.get());
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->minimumSize(), QSize(280, 160));
  auto content = std::make_unique<QWidget>();
  content->setMinimumSize(360, 100);
  // Kept as a plain pointer because the panel takes ownership on the next line.
  QWidget* shown = content.get();
  panel->setContent(std::move(content));
  EXPECT_EQ(widget->minimumSize(), QSize(360, 160));
  shown->setMinimumSize(420, 200);
  // The panel recomputes its minimum on a layout request. Qt posts that event, so it is delivered
  // by hand here, with no event loop running.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  EXPECT_EQ(widget->minimumSize(), QSize(420, 200));
  panel->setContent(nullptr);
  EXPECT_EQ(widget->minimumSize(), QSize(280, 160));
}

}  // namespace
}  // namespace orvane
