/*
 * Drives the panel root through a real model backed by in-memory defaults and a manually advanced
 * scheduler. The tests set up or change the model and then look at the root: which children exist,
 * where they lie, how the controls fade, what the window's minimum becomes and how a press turns
 * into a window move. Because a layout change makes the root rebuild its children, a child pointer
 * taken before model.setLayout() is stale after it and must be fetched from the root again.
 */
#include "ui/prompter/prompter_panel_root.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "foundation/notification_center.h"
#include "foundation/user_defaults.h"
#include "support/fake_desktop_appearance.h"
#include "support/manual_scheduler_fixture.h"
#include "ui/design/listening_meter.h"
#include "ui/prompter/prompter_content_view.h"
#include "ui/prompter/prompter_control_bar.h"
#include "ui/prompter/prompter_fit_scroll.h"
#include "ui/prompter/prompter_panel_body.h"
#include "ui/prompter/prompter_sample.h"
#include "ui/prompter/prompter_transcript.h"
#include "ui/windows/floating_caption_handles.h"
#include "ui/windows/prompter_model.h"
#include "ui/windows/prompter_panel.h"
#include "ui/windows/prompter_panel_style.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;

class PrompterPanelRootTest : public test::ManualSchedulerTest {
 protected:
  // Roots keep pointers and references to the fixture's members, so they must be gone before the
  // fixture is. The callback records each height reported for the bar in needs.
  std::unique_ptr<PrompterPanelRoot> makeRoot(AnswerDisplayMode mode) {
    PrompterViewContext context;
    context.mode = mode;
    context.model = &model;
    context.reportBarNeed = [this](double height) { needs.push_back(height); };
    auto root = std::make_unique<PrompterPanelRoot>(context, scheduler, appearance);
    root->resize(720, 200);
    root->show();
    return root;
  }
  // Goes through the model, so a root already alive would rebuild as well; only the caption bar's
  // layout changes.
  void setStatusModule(bool enabled) {
    PrompterLayout layout = model.layout(AnswerDisplayMode::captionBar);
    for (PrompterModuleSetting& setting : layout.modules) {
      if (setting.module == PrompterModule::status) setting.isEnabled = enabled;
    }
    model.setLayout(layout, AnswerDisplayMode::captionBar);
  }

  // Declared before model, which is built from *defaults and center; members are constructed in
  // this order and destroyed in reverse.
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  NotificationCenter center;
  PrompterModel model{*defaults, center};
  test::FakeDesktopAppearance appearance;
  std::vector<double> needs;
};

TEST_F(PrompterPanelRootTest, WithoutASessionTheSampleShowsInTheSameChrome) {
  // The context carries a model but no assistant, and the content falls back to the sample lines
  // and answer.
  auto root = makeRoot(AnswerDisplayMode::window);
  ASSERT_NE(root->content(), nullptr);
  ASSERT_NE(root->content()->transcript(), nullptr);
  EXPECT_EQ(root->content()->transcript()->shownLines(), PrompterSample::lines());
  EXPECT_EQ(root->content()->answerText(), PrompterSample::shortAnswer());
  EXPECT_NE(root->controls(), nullptr);
}

// The window form's smallest frame holds its paddings, the status row and one whole caption line
// under the transcript's title, and follows the font size the layout editor sets.
TEST_F(PrompterPanelRootTest, TheWindowsMinimumHoldsTheStatusRowAndOneCaptionLineAtEveryFontSize) {
  auto panel = makeQtPrompterPanel(AnswerDisplayMode::window);
  auto* window = dynamic_cast<QWidget*>(panel.get());
  ASSERT_NE(window, nullptr);
  auto made = makeRoot(AnswerDisplayMode::window);
  PrompterPanelRoot* root = made.get();
  panel->setContent(std::move(made));
  panel->orderFront();
  const PanelPaddings paddings = prompterPanelPaddings(AnswerDisplayMode::window);
  int smaller = 0;
  for (const double fontSize : {16.0, 30.0}) {
    PrompterLayout layout = model.layout(AnswerDisplayMode::window);
    layout.answerFontSize = fontSize;
    model.setLayout(layout, AnswerDisplayMode::window);
    // LayoutRequest events are posted and no event loop runs here, so they are delivered by hand
    // before the minimum is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // setLayout() made the root delete the former content; this one is new.
    PrompterContentView* content = root->content();
    ASSERT_NE(content, nullptr);
    ASSERT_NE(content->statusModule(), nullptr);
    ASSERT_NE(content->transcript(), nullptr);
    ASSERT_EQ(content->transcript()->options().fontSize, fontSize);
    const int status = content->statusModule()->minimumSizeHint().height();
    const int transcript = content->transcript()->title()->sizeHint().height() + 5 +
                           int(std::ceil(CaptionRow::wholeLineHeight(fontSize, true)));
    // The answer below keeps its least height; the column's spacing stands between.
    ASSERT_NE(content->fitScroll(), nullptr);
    const int answer = content->fitScroll()->minimumHeight();
    EXPECT_GT(answer, 0) << "the answer keeps a place of its own";
    // Adds up the column from top to bottom: paddings, status row, a gap of 12, the transcript's
    // title with 5 and one whole line, a gap of 12, the answer. The minimum is expected to be at
    // least 160; were both sums below that, the two heights would tie and the next check would
    // fail.
    const int expected =
        int(paddings.top + paddings.bottom) + status + 12 + transcript + 12 + answer;
    EXPECT_EQ(window->minimumHeight(), std::max(expected, 160)) << fontSize;
    EXPECT_GT(window->minimumHeight(), smaller) << "a larger font needs a taller window";
    smaller = window->minimumHeight();

    // Shrunk to it, the first caption line lies whole inside the transcript's rows.
    window->resize(window->minimumSize());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    content = root->content();
    CaptionRow* first = nullptr;
    for (CaptionRow* row : content->transcript()->rows()) {
      // Rows scrolled out above have negative coordinates. QRect::bottom() is top + height - 1, so
      // a row 20 high at y = -20 ends at -1 and is skipped, while one at -19 ends at 0, is taken
      // and then fails the containment check.
      if (row->geometry().bottom() >= 0) {
        first = row;
        break;
      }
    }
    ASSERT_NE(first, nullptr) << fontSize;
    QWidget* area = content->transcript()->rowsArea();
    EXPECT_TRUE(area->rect().contains(first->geometry())) << fontSize;
    const QRect areaInWindow(area->mapTo(window, QPoint()), area->size());
    EXPECT_TRUE(window->rect().contains(areaInWindow)) << fontSize;
  }
}

TEST_F(PrompterPanelRootTest, TheWindowControlsFadeInWithinFifteenHundredths) {
  auto root = makeRoot(AnswerDisplayMode::window);
  EXPECT_EQ(root->controlsOpacity(), 0);
  EXPECT_TRUE(root->controls()->testAttribute(Qt::WA_TransparentForMouseEvents));
  model.setControlsVisible(true);
  EXPECT_FALSE(root->controls()->testAttribute(Qt::WA_TransparentForMouseEvents));
  // 0.05 falls inside the 0.15 fade; the next step brings the total to 0.20, past its end.
  advance(0.05);
  EXPECT_GT(root->controlsOpacity(), 0);
  EXPECT_LT(root->controlsOpacity(), 1);
  advance(0.15);
  EXPECT_EQ(root->controlsOpacity(), 1);
}

TEST_F(PrompterPanelRootTest, TheGripExistsOnlyWhileTheControlsShow) {
  auto root = makeRoot(AnswerDisplayMode::captionBar);
  EXPECT_EQ(root->grip(), nullptr);
  EXPECT_NE(root->strip(), nullptr) << "the strip is always there";
  EXPECT_EQ(root->controls(), nullptr);
  model.setControlsVisible(true);
  ASSERT_NE(root->grip(), nullptr);
  EXPECT_EQ(root->grip()->geometry(), QRect(720 - 28, 200 - 28, 28, 28));
  model.setControlsVisible(false);
  // The grip is deleted rather than hidden, so the pointer itself goes back to null.
  EXPECT_EQ(root->grip(), nullptr);
}

TEST_F(PrompterPanelRootTest, TheMeterShowsOnlyWhenTheStatusRowIsOff) {
  setStatusModule(true);
  EXPECT_EQ(makeRoot(AnswerDisplayMode::captionBar)->meter(), nullptr);
  setStatusModule(false);
  EXPECT_NE(makeRoot(AnswerDisplayMode::captionBar)->meter(), nullptr);
  EXPECT_EQ(makeRoot(AnswerDisplayMode::window)->meter(), nullptr);
}

TEST_F(PrompterPanelRootTest, APressOnTheBodyDragsTheWindow) {
  PrompterViewContext context;
  context.mode = AnswerDisplayMode::window;
  context.model = &model;
  platform::Rect frame{100, 100, 400, 200};
  context.dragHost.frame = [&] { return frame; };
  context.dragHost.setFrame = [&](const platform::Rect& to) { frame = to; };
  // With no visible frame and a zero minimum size, the expected frame is the start plus the plain
  // drag distance.
  context.dragHost.visibleFrame = [] { return std::optional<platform::Rect>(); };
  context.dragHost.minimumSize = [] { return platform::Size{0, 0}; };
  PrompterPanelRoot root(context, scheduler, appearance);
  root.resize(400, 200);
  root.show();
  // Inside the body's padding, where no control takes the press.
  const QPoint at(root.body()->width() / 2, 3);
  // The topmost child here is the body, which has no mouse handlers; Qt passes the event on to the
  // root, whose handler sends it to the drag surface.
  QWidget* hit = root.childAt(at);
  ASSERT_NE(hit, nullptr);
  const QPointF global = hit->mapToGlobal(QPointF(hit->mapFrom(&root, at)));
  QMouseEvent press(QEvent::MouseButtonPress, hit->mapFrom(&root, QPointF(at)), global,
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(hit, &press);
  QMouseEvent move(QEvent::MouseMove, hit->mapFrom(&root, QPointF(at)) + QPointF(30, 20),
                   global + QPointF(30, 20), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(hit, &move);
  EXPECT_EQ(frame.x, 130);
  EXPECT_EQ(frame.y, 80) << "y grows upwards on the desktop";
}

TEST_F(PrompterPanelRootTest, TheCaptionBarHandsItsMeasuredNeedToTheController) {
  auto root = makeRoot(AnswerDisplayMode::captionBar);
  ASSERT_FALSE(needs.empty());
  // The content's need holds the bar's paddings already: it goes on as it is.
  EXPECT_EQ(needs.back(), root->content()->lastBarNeed());
  EXPECT_EQ(needs.back(), std::ceil(needs.back()));
  // Drops the caption bar's reports, so the check below concerns the window form, which gets the
  // same callback but must report nothing.
  needs.clear();
  makeRoot(AnswerDisplayMode::window);
  EXPECT_TRUE(needs.empty());
}

}  // namespace
}  // namespace orvane
