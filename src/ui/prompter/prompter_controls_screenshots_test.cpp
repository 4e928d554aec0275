// Offscreen grabs of the prompter's controls over a panel's dark background: the window form's
// control bar with a live session running, and the caption strip while paused with its bar,
// written under screenshots/ in the build folder.

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>

#include "foundation/notification_center.h"
#include "foundation/user_defaults.h"
#include "session/translation_session_store_test_fixture.h"
#include "ui/prompter/capture_button.h"
#include "ui/prompter/prompter_caption_strip.h"
#include "ui/prompter/prompter_control_bar.h"
#include "ui/windows/prompter_model.h"

#ifndef ORVANE_SCREENSHOT_DIR
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane {
namespace {

constexpr qreal kScale = 2;

void save(QWidget& content, QSize size, const char* name) {
  QWidget panel;
  panel.setAutoFillBackground(true);
  QPalette palette = panel.palette();
  // What a see-through panel shows over a desktop: a dark grey behind the capsules.
  palette.setColor(QPalette::Window, QColor(0x26, 0x2F, 0x3A));
  panel.setPalette(palette);
  panel.resize(size + QSize(32, 24));
  content.setParent(&panel);
  content.setGeometry(16, 12, size.width(), size.height());
  panel.show();
  QCoreApplication::sendPostedEvents();
  QImage image(panel.size() * kScale, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(kScale);
  image.fill(Qt::black);
  panel.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  const QString folder = QString::fromUtf8(ORVANE_SCREENSHOT_DIR);
  ASSERT_TRUE(QDir().mkpath(folder));
  EXPECT_TRUE(image.save(folder + QLatin1Char('/') + QString::fromLatin1(name)));
  content.setParent(nullptr);
}

class PrompterControlsScreenshotsTest : public test::TranslationSessionStoreTest {
 protected:
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  NotificationCenter center;
  PrompterModel model{*defaults, center};
};

TEST_F(PrompterControlsScreenshotsTest, TheControlBar) {
  auto& session = makeStore();
  session.setIsRunning(true);
  PrompterControlBar bar(AnswerDisplayMode::window, PrompterSource::makeLive(&session, nullptr),
                         {});
  bar.adjustSize();
  ASSERT_TRUE(bar.endButton()->isVisibleTo(&bar));
  save(bar, bar.sizeHint(), "prompter-control-bar.png");
}

TEST_F(PrompterControlsScreenshotsTest, TheCaptionStripPaused) {
  auto& session = makeStore();
  session.setIsRunning(true);
  model.updateCaptureClock(true, false, scheduler.now());
  advance(754);
  session.setIsPaused(true);
  PrompterCaptionStrip strip(PrompterSource::makeLive(&session, nullptr), {}, &model, scheduler);
  strip.setControlsVisible(true);
  save(strip, QSize(560, 28), "prompter-caption-strip-paused.png");
  EXPECT_EQ(strip.tail(), prompter_controls::StripTail::bar);
}

}  // namespace
}  // namespace orvane
