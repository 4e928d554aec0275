// The layout editor in the real application: Ctrl+, opens the settings, the display section's
// "Edit layout…" shows the editor; a module switched on there and a slider moved by key store the
// layout of the form in force.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QSlider>
#include <QTextDocumentFragment>

#include "app/application.h"
#include "e2e/app_ui_fixture.h"
#include "foundation/user_defaults.h"
#include "model/prompter_layout.h"
#include "ui/prompter/prompter_sample.h"
#include "ui/prompter/prompter_screen_preview.h"

namespace orvane::test {
namespace {

class LayoutEditorUiTest : public ApplicationUiTest {};

// Makes two separate edits, a module click and a slider key, then looks for both in one stored
// layout, so an edit that overwrote the other would fail the test.
TEST_F(LayoutEditorUiTest, TheEditorStoresTheLayoutOfTheFormInForce) {
  QJsonObject settings = returningUserSettings();
  // The mode decides which form is in force, and with it the settings key read at the end.
  settings.insert(QStringLiteral("orvane.answerDisplay.mode"), QStringLiteral("window"));
  writeSettings(settings);
  Application& application = launch();
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  press(start, Qt::Key_Comma, Qt::ControlModifier);
  QWidget* settingsWindow = waitForWidget(QStringLiteral("orvane.settings"));
  ASSERT_NE(settingsWindow, nullptr);
  auto* display = waitForWidget<QAbstractButton>(QStringLiteral("orvane.settings.notch"));
  ASSERT_NE(display, nullptr);
  click(display);
  settle();
  auto* edit = waitForWidget<QAbstractButton>(QStringLiteral("orvane.display.editLayout"));
  ASSERT_NE(edit, nullptr);
  click(edit);
  QWidget* editor = waitForWidget(QStringLiteral("orvane.layout"));
  ASSERT_NE(editor, nullptr);
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.layout.preview")), nullptr);

  auto* pager = waitForWidget<QAbstractButton>(QStringLiteral("orvane.layout.module.bankPager"));
  ASSERT_NE(pager, nullptr);
  // The click toggles the module, and the final check wants it enabled, so the test relies on it
  // starting switched off.
  click(pager);

  auto* font = find<QSlider>(QStringLiteral("orvane.layout.fontSize"));
  ASSERT_NE(font, nullptr);
  // Read before the key press, because the check is relative: a slider at 20 must be stored as 21.
  // The starting value must therefore lie below the slider's maximum.
  const int before = font->value();
  font->setFocus();
  press(font, Qt::Key_Right);
  const QString key = QStringLiteral("orvane.display.layout.window");
  // Polls the stored value, not the widgets. While nothing is stored yet the layout is empty and
  // the condition is simply false, so the wait goes on.
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto data = application.defaults().dataValue(key);
        const auto layout = data ? PrompterLayout::fromJson(*data) : std::nullopt;
        return layout && layout->answerFontSize == before + 1 &&
               layout->isEnabled(PrompterModule::bankPager);
      },
      kWindowTimeout));
  settle();
  grab(editor->window(), QStringLiteral("e2e-layout-editor"));
}

// Checks the long answer twice: first through the label's text and geometry, then through the
// pixels of the grabbed preview, since a label can hold the right text and still not be painted
// where it belongs.
TEST_F(LayoutEditorUiTest, TheWindowPreviewShowsTheLongAnswer) {
  QJsonObject settings = returningUserSettings();
  settings.insert(QStringLiteral("orvane.answerDisplay.mode"), QStringLiteral("window"));
  writeSettings(settings);
  launch();
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  press(start, Qt::Key_Comma, Qt::ControlModifier);
  auto* display = waitForWidget<QAbstractButton>(QStringLiteral("orvane.settings.notch"));
  ASSERT_NE(display, nullptr);
  click(display);
  settle();
  auto* edit = waitForWidget<QAbstractButton>(QStringLiteral("orvane.display.editLayout"));
  ASSERT_NE(edit, nullptr);
  click(edit);
  QWidget* preview = waitForWidget(QStringLiteral("orvane.layout.preview"));
  ASSERT_NE(preview, nullptr);
  auto* longSample = waitForWidget<QAbstractButton>(QStringLiteral("orvane.layout.sample.long"));
  ASSERT_NE(longSample, nullptr);
  click(longSample);
  settle();
  auto* picture = qobject_cast<PrompterScreenPreview*>(preview);
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(picture->panel(), nullptr);
  auto* answer = picture->panel()->findChild<QLabel*>(QStringLiteral("orvane.prompter.answerText"));
  ASSERT_NE(answer, nullptr);
  EXPECT_TRUE(answer->isVisible());
  EXPECT_GT(answer->width(), 0);
  EXPECT_GT(answer->height(), 0);
  // The label's text is read as HTML and reduced to plain text first, so markup cannot break the
  // match. The sample's first 40 characters are enough to identify it.
  EXPECT_TRUE(QTextDocumentFragment::fromHtml(answer->text())
                  .toPlainText()
                  .contains(PrompterSample::longAnswer().left(40)))
      << answer->text().toStdString();
  // The answer starts with its first line under the newest caption, not drawn across it.
  QWidget* panelWidget = picture->panel();
  auto* caption = panelWidget->findChild<QWidget*>(QStringLiteral("caption.newest"));
  ASSERT_NE(caption, nullptr);
  // Both positions are mapped into the panel, since widgets with different parents have no common
  // coordinates. An answer line starting exactly at the caption's bottom edge passes.
  const int captionBottom = caption->mapTo(panelWidget, QPoint(0, caption->height())).y();
  for (const char* name : {"orvane.prompter.answerQuestion", "orvane.prompter.answerText"}) {
    auto* line = panelWidget->findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_NE(line, nullptr) << name;
    EXPECT_GE(line->mapTo(panelWidget, QPoint()).y(), captionBottom) << name;
  }

  // The picture itself shows it: white answer text in the panel's lower half, where the answer
  // module sits under the captions.
  const QImage image = picture->grab().toImage();
  // Panel coordinates are in screen units and are multiplied by this scale to reach the preview.
  // The scaled screen is taken as centred across the widget and starting at its top: a 600 wide
  // widget showing a 1920 wide screen at 0.25 has 480 of picture, so `left` is 60.
  const double scale = picture->scale();
  const QRectF panel = picture->panelRectOnScreen();
  const double left = (picture->width() - picture->geometry().screenSize().width() * scale) / 2;
  // With a panel top of 40, a height of 400 and a scale of 0.25, the half starts at 60 and is 50
  // high. Clipping to the image keeps the pixel reads below within bounds.
  const QRect lowerHalf =
      QRectF(left + panel.left() * scale, (panel.top() + panel.height() / 2) * scale,
             panel.width() * scale, panel.height() / 2 * scale)
          .toRect()
          .intersected(image.rect());
  // Lightness runs from 0 to 255. Asking for more than 100 pixels above 150 keeps a few stray
  // light pixels from passing as text.
  int bright = 0;
  for (int y = lowerHalf.top(); y <= lowerHalf.bottom(); ++y) {
    for (int x = lowerHalf.left(); x <= lowerHalf.right(); ++x) {
      if (QColor(image.pixel(x, y)).lightness() > 150) ++bright;
    }
  }
  EXPECT_GT(bright, 100) << "the answer is not drawn in the preview";
  // Nothing of the panel spills below it.
  const QRect below =
      QRectF(left + panel.left() * scale, panel.bottom() * scale + 2, panel.width() * scale, 10)
          .toRect()
          .intersected(image.rect());
  // The strip starts 2 pixels under the panel and is 10 high, which leaves out the panel's own
  // edge. The limit of 245 is stricter than the 150 above, so only nearly white pixels count as
  // spilled text and a merely light backdrop does not.
  int spilled = 0;
  for (int y = below.top(); y <= below.bottom(); ++y) {
    for (int x = below.left(); x <= below.right(); ++x) {
      if (QColor(image.pixel(x, y)).lightness() > 245) ++spilled;
    }
  }
  EXPECT_EQ(spilled, 0) << "the answer is drawn outside the panel";
  grab(preview->window(), QStringLiteral("e2e-layout-preview-long-answer"));
}

}  // namespace
}  // namespace orvane::test
