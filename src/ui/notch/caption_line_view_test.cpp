/*
 * Runs real caption line views against a manual scheduler, a fake appearance and a recording
 * clipboard, so that time moves when a test advances it. The tests look through the child widgets
 * for texts, titles and chips, follow a live revision through its hold, and save a picture of a
 * finished and a live line in two languages.
 */
#include "ui/notch/caption_line_view.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>
#include <vector>

#include "platform/desktop/clipboard.h"
#include "support/fake_desktop_appearance.h"
#include "support/ui_language.h"
#include "ui/design/chip.h"
#include "ui/design/design_color.h"
#include "ui/design/streaming_transcript_text.h"

#ifndef ORVANE_SCREENSHOT_DIR
// Used when the build does not define a folder; a relative path like this one resolves against the
// working directory.
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane {
namespace {

// Raw and display texts are set alike, so a test can compare what a view shows with the string it
// passed in. The fresh id keeps two lines from counting as the same one.
CaptionLine makeLine(const QString& source, const QString& translation) {
  CaptionLine line;
  line.id = QUuid::createUuid();
  line.sourceText = line.sourceDisplayText = source;
  line.translatedText = line.translatedDisplayText = translation;
  return line;
}

// The text view has no meta-object of its own: findChildren would return every label.
std::vector<StreamingTranscriptText*> textViews(const QWidget& view) {
  std::vector<StreamingTranscriptText*> found;
  for (auto* label : view.findChildren<QLabel*>()) {
    if (auto* text = dynamic_cast<StreamingTranscriptText*>(label)) found.push_back(text);
  }
  return found;
}

TEST(CaptionLineViewTest, ShowsTitlesTextsAndTheChipColumnOnlyWithALabel) {
  ManualScheduler scheduler;
  test::FakeDesktopAppearance appearance(true);
  RecordingClipboard clipboard;
  auto line = makeLine("Hola a todos", "Hello everyone");
  CaptionLineView plain(line, true, false, scheduler, appearance, clipboard);
  const auto texts = textViews(plain);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->text(), "Hola a todos");
  EXPECT_EQ(texts[1]->text(), "Hello everyone");
  // The labels that are not text views include the column titles. contains() is used since neither
  // their order nor their number matters here.
  QStringList titles;
  for (auto* label : plain.findChildren<QLabel*>()) {
    if (dynamic_cast<StreamingTranscriptText*>(label) == nullptr) titles << label->text();
  }
  EXPECT_TRUE(titles.contains("ORIGINAL"));
  EXPECT_TRUE(titles.contains("TRANSLATION"));
  line.speaker = Speaker::me;
  line.speakerLabel = QStringLiteral("Me");
  // The same line now has a label and no translation pane, so one text view and one chip are
  // expected.
  CaptionLineView withChip(line, false, true, scheduler, appearance, clipboard);
  EXPECT_EQ(textViews(withChip).size(), 1u);
  EXPECT_TRUE(plain.findChildren<Chip*>().isEmpty());
  const auto chips = withChip.findChildren<Chip*>();
  ASSERT_EQ(chips.size(), 1);
  EXPECT_EQ(chips.front()->text(), "Me");
  EXPECT_EQ(chips.front()->parentWidget()->width(), 72);
}

TEST(CaptionLineViewTest, ALiveRewriteIsHeldBeforeItShows) {
  ManualScheduler scheduler;
  test::FakeDesktopAppearance appearance(true);
  RecordingClipboard clipboard;
  auto line = makeLine("I think we", "Je pense que nous");
  CaptionLineView view(line, true, true, scheduler, appearance, clipboard);
  line.sourceText = line.sourceDisplayText = "I sink";
  ++line.revision;
  view.update(line, true);
  auto* source = textViews(view).front();
  EXPECT_EQ(source->text(), "I think we");
  scheduler.advance(std::chrono::milliseconds(280));
  EXPECT_EQ(source->text(), "I sink");
  // The key follows the revision at once, whatever the text hold does: one increment from the
  // line's first revision gives 2.
  EXPECT_EQ(view.key().revision, 2);
}

TEST(CaptionLineViewTest, GrabsLiveAndTranslatedLines) {
  for (const char* tag : {"en-US", "zh-CN"}) {
    const test::UiLanguage language(tag);
    ManualScheduler scheduler;
    test::FakeDesktopAppearance appearance(true);
    RecordingClipboard clipboard;
    // Declared after the scheduler, appearance and clipboard, so it is destroyed first, together
    // with the views that hold references to them.
    QWidget panel;
    panel.setAutoFillBackground(true);
    QPalette palette = panel.palette();
    palette.setColor(QPalette::Window, DesignColor::canvas.resolve(ColorScheme::dark));
    panel.setPalette(palette);
    auto* layout = new QVBoxLayout(&panel);
    auto done = makeLine("Buenos días a todos.", "Good morning, everyone.");
    auto live = makeLine("Hoy vamos a hablar del", "Today we are going to talk about");
    live.speaker = Speaker::other;
    live.speakerLabel = QStringLiteral("Dana");
    // Adding a view to the layout makes it a child of the panel, which then owns and deletes it.
    layout->addWidget(new CaptionLineView(done, true, false, scheduler, appearance, clipboard));
    layout->addWidget(new CaptionLineView(live, true, true, scheduler, appearance, clipboard));
    panel.resize(640, 320);
    panel.show();
    // Moves scheduled work on by two seconds, so the picture does not catch the views in their
    // first instant.
    scheduler.advance(std::chrono::seconds(2));
    const QImage image = panel.grab().toImage();
    QDir().mkpath(ORVANE_SCREENSHOT_DIR);
    // The first two letters of the tag name the picture: "zh-CN" ends up in
    // caption-lines-live-zh.png.
    const QString file = QStringLiteral(ORVANE_SCREENSHOT_DIR "/caption-lines-live-%1.png")
                             .arg(QString::fromLatin1(tag).left(2));
    EXPECT_TRUE(image.save(file)) << file.toStdString();
  }
}

}  // namespace
}  // namespace orvane
