/*
 * Checks the panel body on its own, without the panel root: content geometry, shadow strength,
 * painted background and the choice of a meter. The tests build a shown 600 by 240 body on sample
 * data through makeBody, and the expected rectangles and the sampled pixel count on that size. The
 * bodies are locals or temporaries of the tests, so they go before the fixture's scheduler and
 * appearance, which they refer to.
 */
#include "ui/prompter/prompter_panel_body.h"

#include <gtest/gtest.h>

#include <QImage>

#include "support/fake_desktop_appearance.h"
#include "support/manual_scheduler_fixture.h"
#include "ui/design/listening_meter.h"
#include "ui/prompter/prompter_content_view.h"
#include "ui/windows/prompter_panel_style.h"

namespace orvane {
namespace {

class PrompterPanelBodyTest : public test::ManualSchedulerTest {
 protected:
  std::unique_ptr<PrompterPanelBody> makeBody(AnswerDisplayMode mode, PrompterLayout layout) {
    auto body = std::make_unique<PrompterPanelBody>(mode, layout, PrompterSource::sample(),
                                                    PrompterEnvironment{}, scheduler, appearance);
    body->resize(600, 240);
    // Qt holds back a hidden widget's resizeEvent until it is shown; without show() the content
    // would keep the geometry the constructor gave it.
    body->show();
    return body;
  }
  static PrompterLayout withOpacity(AnswerDisplayMode mode, double opacity) {
    PrompterLayout layout = PrompterLayout::defaults(mode);
    layout.opacity = opacity;
    return layout;
  }

  test::FakeDesktopAppearance appearance;
};

TEST_F(PrompterPanelBodyTest, TheContentSitsInsideEachFormsPaddings) {
  // For the caption bar, 600 - 34 - 546 leaves 20 on the right and 240 - 34 - 199 leaves 7 below.
  const struct {
    AnswerDisplayMode mode;
    QRect content;
  } cases[] = {
      {AnswerDisplayMode::notch, QRect(20, 14, 560, 214)},
      {AnswerDisplayMode::window, QRect(20, 34, 560, 190)},
      {AnswerDisplayMode::captionBar, QRect(34, 34, 546, 199)},
  };
  for (const auto& c : cases) {
    auto body = makeBody(c.mode, PrompterLayout::defaults(c.mode));
    EXPECT_EQ(body->content()->geometry(), c.content) << toRaw(c.mode).toStdString();
  }
}

TEST_F(PrompterPanelBodyTest, ShadowsGrowAsTheBackgroundClears) {
  // The strengths fit a straight line from 0 at opacity 0.8 to 1 at 0.3, held at both ends: (0.8 -
  // 0.62) / 0.5 = 0.36.
  const struct {
    double opacity;
    double strength;
  } cases[] = {{1.0, 0}, {0.8, 0}, {0.62, 0.36}, {0.3, 1}, {0.2, 1}};
  for (const auto& c : cases) {
    auto body =
        makeBody(AnswerDisplayMode::window, withOpacity(AnswerDisplayMode::window, c.opacity));
    EXPECT_NEAR(body->shadowStrength(), c.strength, 1e-9) << c.opacity;
    EXPECT_EQ(body->content()->graphicsEffect() != nullptr, c.strength > 0) << c.opacity;
  }
}

TEST_F(PrompterPanelBodyTest, TheBackgroundIsBlackAtTheLayoutsOpacity) {
  auto body = makeBody(AnswerDisplayMode::window, withOpacity(AnswerDisplayMode::window, 0.6));
  QImage image(body->size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  // The flags leave out DrawChildren, so the pixels hold the body's own painting alone.
  body->render(&image, {}, {}, QWidget::DrawWindowBackground);
  // Away from the content and the rounded corners: the bare background.
  const QColor pixel = image.pixelColor(body->width() / 2, 4);
  EXPECT_NEAR(pixel.alphaF(), 0.6, 0.01);
  EXPECT_EQ(pixel.red(), 0);
  // The rounded corner stays clear.
  EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
}

TEST_F(PrompterPanelBodyTest, TheCaptionBarShowsAMeterOnlyWithoutItsStatusRow) {
  PrompterLayout layout = PrompterLayout::defaults(AnswerDisplayMode::captionBar);
  layout.setModule(PrompterModule::status, false);
  EXPECT_NE(makeBody(AnswerDisplayMode::captionBar, layout)->meter(), nullptr);
  // The form decides first: outside the caption bar no meter is made, whatever the status module
  // says.
  EXPECT_EQ(makeBody(AnswerDisplayMode::window, PrompterLayout::defaults(AnswerDisplayMode::window))
                ->meter(),
            nullptr);
  layout.setModule(PrompterModule::status, true);
  EXPECT_EQ(makeBody(AnswerDisplayMode::captionBar, layout)->meter(), nullptr);
}

}  // namespace
}  // namespace orvane
