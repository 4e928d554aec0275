/*
 * Renders the console in its full and compact forms, and the stage header with a permission
 * message, into PNG files for people to look at. No pixels are compared; the checks in the helper
 * fail only when the folder or a file cannot be written. One store feeds all three pictures, so
 * its settings are made before the widgets that show them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include "model/text/ui_text_capture.h"
#include "session/translation_session_store_test_fixture.h"
#include "support/fake_desktop_appearance.h"
#include "ui/design/design_color.h"
#include "ui/workbench/console_bar_view.h"
#include "ui/workbench/stage_header_view.h"

#ifndef ORVANE_SCREENSHOT_DIR
// The fallback is a relative path, so it lands under the working directory of the test run.
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane {
namespace {

// Renders on the window background, as the captions page shows it.
void save(QWidget& widget, platform::DesktopAppearance& appearance, const char* name) {
  // Twice the pixels with a ratio of 2 keeps painting in the widget's own coordinates: 1120 by 60
  // becomes an image of 2240 by 120.
  QImage image(widget.size() * 2, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(2);
  image.fill(DesignColor::canvas.resolve(colorSchemeOf(appearance)));
  QPainter painter(&image);
  // DrawChildren without DrawWindowBackground leaves the widget's own backdrop out, so the canvas
  // colour filled in above shows through.
  widget.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
  painter.end();
  const QString folder = QString::fromUtf8(ORVANE_SCREENSHOT_DIR);
  // A fatal check returns from this helper only; the calling test goes on to its next picture.
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString file = folder + QLatin1Char('/') + QString::fromLatin1(name);
  EXPECT_TRUE(image.save(file)) << file.toStdString();
}

class ConsoleScreenshotsTest : public test::TranslationSessionStoreTest {
 protected:
  test::FakeDesktopAppearance appearance;
};

TEST_F(ConsoleScreenshotsTest, FullCompactAndTheHeaderWithThePermissionButton) {
  TranslationSessionStore& s = makeStore();
  s.setAudioInputSource(AudioInputSource::microphone);
  s.setIsDubbingEnabled(true);
  s.setTranslatedVoiceVolume(0.5);
  ConsoleBarView full(ConsoleBarView::Options{
      .session = s, .scheduler = scheduler, .appearance = appearance, .isCompact = false});
  full.resize(1120, 60);
  full.show();
  scheduler.runPending();
  save(full, appearance, "console-full.png");

  ConsoleBarView compact(ConsoleBarView::Options{
      .session = s, .scheduler = scheduler, .appearance = appearance, .isCompact = true});
  compact.resize(760, 60);
  compact.show();
  scheduler.runPending();
  save(compact, appearance, "console-compact.png");

  s.setStatusMessage(UIText::permissionRequired());
  StageHeaderView header(s, nullptr, appearance);
  header.resize(900, StageHeaderView::kHeight);
  header.show();
  save(header, appearance, "stage-header-permission.png");
}

}  // namespace
}  // namespace orvane
