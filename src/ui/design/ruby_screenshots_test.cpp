// Offscreen grabs of the ruby answer, the streaming text and the Markdown blocks, written under
// screenshots/ in the build folder for review.

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QVBoxLayout>

#include "support/fake_desktop_appearance.h"
#include "support/manual_scheduler_fixture.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/design/markdown_blocks.h"
#include "ui/design/ruby_answer_view.h"
#include "ui/design/streaming_transcript_text.h"

#ifndef ORVANE_SCREENSHOT_DIR
// Used when the build defines no folder; being relative, it then depends on the directory the test
// runs in.
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane {
namespace {

constexpr qreal kScale = 2;

// The image is allocated in device pixels and its ratio set to match, so the widget still draws in
// its own units: a panel 420 wide gives an image 840 wide.
QImage render(QWidget& widget) {
  QImage image(widget.size() * kScale, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(kScale);
  // A new QImage holds undefined pixels, so it has to be filled before anything is drawn over it.
  image.fill(Qt::transparent);
  widget.render(&image);
  return image;
}

void save(const QImage& image, const char* name) {
  const QString folder = QString::fromUtf8(ORVANE_SCREENSHOT_DIR);
  // A fatal failure leaves only this helper; the calling test goes on. An existing folder counts
  // as success.
  ASSERT_TRUE(QDir().mkpath(folder));
  EXPECT_TRUE(image.save(folder + QLatin1Char('/') + QString::fromLatin1(name)));
}

// A dark notch-like panel holding a column of widgets under small captions.
class Panel : public QWidget {
 public:
  explicit Panel(QColor background) {
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, background);
    // The captions are child labels without a palette of their own, so they pick up this text
    // colour from the panel.
    colours.setColor(QPalette::WindowText, NotchColor::textSecondary.resolve(std::nullopt));
    setPalette(colours);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(20, 16, 20, 16);
    column_->setSpacing(6);
  }
  void add(const QString& caption, QWidget* widget) {
    auto* label = new QLabel(caption, this);
    label->setFont(DesignFont::badge.font());
    // The first caption gets no extra space above it; later ones are set 12 apart from the widget
    // before.
    column_->addSpacing(column_->count() ? 12 : 0);
    column_->addWidget(label);
    // The layout makes the widget a child of the panel, which then deletes it.
    column_->addWidget(widget);
  }
  // Extra height goes below the content, not between captions and their widgets.
  void finish() { column_->addStretch(1); }

 private:
  QVBoxLayout* column_;
};

// Supplies the scheduler and the advance() call, so a test decides how much time passes.
class RubyScreenshotsTest : public test::ManualSchedulerTest {};

TEST_F(RubyScreenshotsTest, RubyAnswer) {
  const QString answer = QStringLiteral(
      "**結論**から申し上げますと、御社(おんしゃ)のOrvane社で3年間の経験(けいけん)を"
      "活(い)かしたいです。／製品(せいひん)を取り扱う(とりあつかう)仕事(しごと)に挑戦(ちょうせん)"
      "します！");
  Panel panel(NotchColor::black.resolve(std::nullopt));
  const QColor text = NotchColor::answerPrimary.resolve(std::nullopt);
  auto* streamed = new RubyAnswerView(&panel);
  // The four characters kept from the match are the bracket and せいひ, so the text breaks off inside
  // the reading of 製品, as a streamed answer can.
  const QString partial = answer.left(answer.indexOf(QStringLiteral("(せいひ")) + 4);
  streamed->setContent({.text = partial,
                        .streaming = true,
                        .fontSize = 20,
                        .company = QStringLiteral("Orvane"),
                        .color = text});
  auto* final = new RubyAnswerView(&panel);
  final->setContent({.text = answer,
                     .streaming = false,
                     .fontSize = 20,
                     .company = QStringLiteral("Orvane"),
                     .color = text});
  panel.add(QStringLiteral("STREAMING (unfinished reading hidden)"), streamed);
  panel.add(QStringLiteral("FINAL"), final);
  // The width is fixed first, because the wrapped answers decide the height. The second call then
  // takes the height for that width, or the size hint if the layout gives none.
  panel.resize(420, 10);
  panel.resize(
      420, panel.heightForWidth(420) > 0 ? panel.heightForWidth(420) : panel.sizeHint().height());
  panel.show();
  EXPECT_TRUE(final->currentLayout().reservesRuby);
  // One separator makes two groups and so two lines; the rows each group wraps into are not
  // counted here.
  EXPECT_EQ(final->currentLayout().lines.size(), 2);
  save(render(panel), "ruby-answer.png");
}

TEST_F(RubyScreenshotsTest, StreamingTextMidReveal) {
  Panel panel(NotchColor::raised.resolve(std::nullopt));
  const QColor colour = NotchColor::textPrimary.resolve(std::nullopt);
  // Each view gets a first text and then a longer one that begins with it, so the grab shows
  // settled text next to text still appearing.
  const QString settled = QStringLiteral("The quarterly numbers came in above what we expected, ");
  const QString grown = settled + QStringLiteral("mostly thanks to the new region in Asia.");
  const QString japanese = QStringLiteral("四半期の数字は予想を上回りました。");
  const QString japaneseGrown = japanese + QStringLiteral("主にアジアの新しい地域のおかげです。");

  auto* english = new StreamingTranscriptText(scheduler, &panel);
  auto* cjk = new StreamingTranscriptText(scheduler, &panel);
  for (StreamingTranscriptText* view : {english, cjk}) {
    view->setFont(DesignFont::translation.font());
    view->setForegroundColor(colour);
  }
  panel.add(QStringLiteral("MID-REVEAL, CHUNKED"), english);
  panel.add(QStringLiteral("MID-REVEAL, ONE PIECE"), cjk);
  // Without chunks the whole addition fades in as one piece over 0.1 seconds, in contrast to the
  // English view.
  cjk->setOptions({.chunked = false, .crossfadeSeconds = 0.1});
  english->setText(settled);
  cjk->setText(japanese);
  panel.finish();
  panel.resize(460, 300);
  panel.show();
  advance(1.0);  // the first texts settle
  english->setText(grown);
  cjk->setText(japaneseGrown);
  // 40 milliseconds is less than half of the 0.1 second fade, so the Japanese addition must still
  // be below full opacity.
  advance(0.040);  // a few chunks in, the newest still fading
  EXPECT_TRUE(english->reveal().isRevealing());
  EXPECT_FALSE(english->reveal().appearingText().isEmpty());
  EXPECT_LT(cjk->reveal().appearingOpacity(), 1.0);
  // The height is fitted only after the checks, and no time is advanced before the grab, so the
  // picture shows the moment that was checked.
  panel.resize(460, panel.layout()->heightForWidth(460));
  save(render(panel), "streaming-text.png");
}

TEST_F(RubyScreenshotsTest, MarkdownBlocks) {
  // Declared before the panel and therefore destroyed after it, so it outlives the view that was
  // built with it.
  test::FakeDesktopAppearance appearance(true);
  Panel panel(DesignColor::canvas.resolve(ColorScheme::dark));
  auto* view = new MarkdownBlocksView(appearance, &panel);
  // The sample puts headings, nested items, a rule, inline styles and a link in one picture. The
  // numbered list jumps from 2 to 10 to show a wider number, and the last paragraphs mix Japanese
  // and Chinese.
  view->setMarkdown(
      QStringLiteral("# Interview debrief\n"
                     "Overall a **strong** answer set, with one *hesitant* moment and a `retry`.\n"
                     "\n"
                     "## Strengths\n"
                     "- Clear structure: conclusion first\n"
                     "    - Numbers with units (3年, 40%)\n"
                     "    - Company research showed\n"
                     "- ~~Filler words~~ fewer than last time\n"
                     "---\n"
                     "### Next steps\n"
                     "1. Practise the salary question\n"
                     "2. Read [the guide](https://example.com/guide)\n"
                     "10. 面接(めんせつ)の練習を続ける\n"
                     "\n"
                     "日本語の段落：結論から話すと伝わりやすいです。\n"
                     "中文段落：回答结构清晰，数据具体。"));
  panel.add(QStringLiteral("MARKDOWN BLOCKS"), view);
  panel.resize(460, 10);
  panel.show();
  // The height is asked for again once the panel is shown at its final width, as the blocks wrap
  // to that width.
  panel.resize(460, panel.layout()->heightForWidth(460));
  save(render(panel), "markdown-blocks.png");
}

}  // namespace
}  // namespace orvane
