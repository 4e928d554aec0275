// Offscreen grabs of the prompter window and the caption bar with a live store holding two
// translated lines and a shown answer, written under screenshots/ in the build folder.

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>

#include "session/translation_session_store_test_fixture.h"
#include "support/fake_desktop_appearance.h"
#include "ui/prompter/prompter_content_view.h"
#include "ui/prompter/prompter_control_bar.h"
#include "ui/prompter/prompter_panel_root.h"
#include "ui/windows/prompter_model.h"
#include "ui/windows/scripted_reply_assistant_test_fixture.h"

#ifndef ORVANE_SCREENSHOT_DIR
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane {
namespace {

constexpr qreal kScale = 2;

CaptionLine translated(const char* source, const char* translation) {
  CaptionLine line;
  line.id = QUuid::createUuid();
  line.sourceText = QString::fromUtf8(source);
  line.translatedText = QString::fromUtf8(translation);
  line.translatedSourceText = line.sourceText;
  line.isFinal = true;
  return line;
}

// The panel over a plain desktop-like backdrop, so its see-through background shows.
QImage grab(QWidget& widget) {
  const QSize size = widget.size() + QSize(48, 48);
  QImage image(size * kScale, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(kScale);
  image.fill(QColor(0x4a, 0x5a, 0x6e));
  // Rendered at the origin first: graphics effects misplace their children when rendered with
  // an offset.
  QImage panel(widget.size() * kScale, QImage::Format_ARGB32_Premultiplied);
  panel.setDevicePixelRatio(kScale);
  panel.fill(Qt::transparent);
  widget.render(&panel, QPoint(), QRegion(), QWidget::DrawChildren);
  QPainter painter(&image);
  painter.drawImage(QPoint(24, 24), panel);
  painter.end();
  return image;
}

void save(const QImage& image, const char* name) {
  const QString folder = QString::fromUtf8(ORVANE_SCREENSHOT_DIR);
  ASSERT_TRUE(QDir().mkpath(folder));
  EXPECT_TRUE(image.save(folder + QLatin1Char('/') + QString::fromLatin1(name)));
}

class PrompterScreenshotsTest : public test::TranslationSessionStoreTest {
 protected:
  void SetUp() override {
    TranslationSessionStore& session = makeStore();
    session.setLines({translated("本日はお越しいただき、ありがとうございます。",
                                 "Thank you for coming in today."),
                      translated("前職ではどのようなお仕事をされていましたか。",
                                 "What kind of work did you do at your previous job?")});
    assistant.shown = QString::fromUtf8(
        "前職では物流システムの開発を五年間担当し、チームリーダーとして出荷にかかる時間を"
        "三割短縮しました。");
    model.setSession(&session);
    model.setControlsVisible(true);
  }
  std::unique_ptr<PrompterPanelRoot> root(AnswerDisplayMode mode, QSize size) {
    PrompterViewContext context;
    context.mode = mode;
    context.assistant = &assistant;
    context.model = &model;
    context.reportBarNeed = [this](double height) { need = height; };
    auto made = std::make_unique<PrompterPanelRoot>(context, scheduler, appearance);
    made->resize(size);
    made->show();
    return made;
  }

  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  NotificationCenter center;
  PrompterModel model{*defaults, center};
  test::ScriptedReplyAssistant assistant;
  test::FakeDesktopAppearance appearance;
  double need = 0;
};

TEST_F(PrompterScreenshotsTest, PrompterWindow) {
  auto window = root(AnswerDisplayMode::window, {704, 340});
  advance(0.3);
  ASSERT_EQ(window->content()->content().captions.size(), 2);
  ASSERT_TRUE(window->content()->content().answer.has_value());
  save(grab(*window), "prompter-window.png");
}

TEST_F(PrompterScreenshotsTest, CaptionBar) {
  auto bar = root(AnswerDisplayMode::captionBar, {960, 90});
  ASSERT_GT(need, 90) << "two lines and an answer need more than the bar's own height";
  // Grown as the window controller would grow it for this need.
  bar->resize(960, int(need));
  advance(0.3);
  save(grab(*bar), "caption-bar.png");
}

}  // namespace
}  // namespace orvane
