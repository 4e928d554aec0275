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
#include "ui/prompter/prompter_panel_body.h"
#include "ui/prompter/prompter_sample.h"
#include "ui/prompter/prompter_transcript.h"
#include "ui/windows/floating_caption_handles.h"
#include "ui/windows/prompter_model.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;

class PrompterPanelRootTest : public test::ManualSchedulerTest {
 protected:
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
  void setStatusModule(bool enabled) {
    PrompterLayout layout = model.layout(AnswerDisplayMode::captionBar);
    for (PrompterModuleSetting& setting : layout.modules) {
      if (setting.module == PrompterModule::status) setting.isEnabled = enabled;
    }
    model.setLayout(layout, AnswerDisplayMode::captionBar);
  }

  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  NotificationCenter center;
  PrompterModel model{*defaults, center};
  test::FakeDesktopAppearance appearance;
  std::vector<double> needs;
};

TEST_F(PrompterPanelRootTest, WithoutASessionTheSampleShowsInTheSameChrome) {
  auto root = makeRoot(AnswerDisplayMode::window);
  ASSERT_NE(root->content(), nullptr);
  ASSERT_NE(root->content()->transcript(), nullptr);
  EXPECT_EQ(root->content()->transcript()->shownLines(), PrompterSample::lines());
  EXPECT_EQ(root->content()->answerText(), PrompterSample::shortAnswer());
  EXPECT_NE(root->controls(), nullptr);
}

TEST_F(PrompterPanelRootTest, TheWindowControlsFadeInWithinFifteenHundredths) {
  auto root = makeRoot(AnswerDisplayMode::window);
  EXPECT_EQ(root->controlsOpacity(), 0);
  EXPECT_TRUE(root->controls()->testAttribute(Qt::WA_TransparentForMouseEvents));
  model.setControlsVisible(true);
  EXPECT_FALSE(root->controls()->testAttribute(Qt::WA_TransparentForMouseEvents));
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
  context.dragHost.visibleFrame = [] { return std::optional<platform::Rect>(); };
  context.dragHost.minimumSize = [] { return platform::Size{0, 0}; };
  PrompterPanelRoot root(context, scheduler, appearance);
  root.resize(400, 200);
  root.show();
  // Inside the body's padding, where no control takes the press.
  const QPoint at(root.body()->width() / 2, 3);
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
  needs.clear();
  makeRoot(AnswerDisplayMode::window);
  EXPECT_TRUE(needs.empty());
}

}  // namespace
}  // namespace orvane
