// The caption board's grabs, on the dark panel in English and Chinese, for a reviewer to look at.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/speaker.h"
#include "model/text/ui_text_capture.h"
#include "platform/desktop/clipboard.h"
#include "session/translation_session_store_test_fixture.h"
#include "support/fake_desktop_appearance.h"
#include "ui/design/design_color.h"
#include "ui/notch/caption_board_view.h"

#ifndef ORVANE_SCREENSHOT_DIR
// Used when the build sets no directory; being relative, it then lands under the test's working
// directory.
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane::test {
namespace {

using namespace std::chrono_literals;

// One language's texts for all the grabs. The source and translation arrays run in parallel: the
// same index is the same sentence. The suffix ends the file names, and the tag is what the
// interface language is set from.
struct Sample {
  const char* tag;
  const char* suffix;
  QString source[4];
  QString translation[4];
  QString status;
  QString permission;
};

// The empty suffix leaves the file names bare and is also how the suite's name generator tells
// this sample from the Chinese one.
Sample english() {
  return {"en-US",
          "",
          {QStringLiteral("Gracias a todos por venir hoy."),
           QStringLiteral("Vamos a revisar el plan del trimestre."),
           QStringLiteral("Primero, las ventas de la región norte"),
           QStringLiteral("La próxima semana presentaremos")},
          {QStringLiteral("Thank you all for coming today."),
           QStringLiteral("Let's review the plan for the quarter."),
           QStringLiteral("First, the sales of the northern region"),
           QStringLiteral("Next week we will present")},
          QStringLiteral("Starting the system audio capture…"),
          QStringLiteral("Audio capture permission was denied. Allow it and start again.")};
}

Sample chinese() {
  return {
      "zh-CN",
      "-zh",
      {QStringLiteral("Thank you all for coming today."),
       QStringLiteral("Let's review the plan for the quarter."),
       QStringLiteral("First, the sales of the northern region"),
       QStringLiteral("Next week we will present")},
      {QString::fromUtf8("感谢大家今天到来。"), QString::fromUtf8("我们来回顾一下本季度的计划。"),
       QString::fromUtf8("首先是北部地区的销售"), QString::fromUtf8("下周我们将介绍")},
      QString::fromUtf8("正在启动系统音频采集…"),
      QString::fromUtf8("音频采集权限被拒绝。请允许后重新开始。")};
}

// Runs each picture once per sample. A test prepares the store first, then calls show() to build
// the board on a dark panel, then grab() to write the file; the store, scheduler and builders come
// from the base fixture.
class CaptionBoardScreenshotsTest : public TranslationSessionStoreTest,
                                    public ::testing::WithParamInterface<Sample> {
 protected:
  // The base part must be ready before makeStore(), and the language is set before the store and
  // the widgets exist, so their texts are taken in it.
  void SetUp() override {
    TranslationSessionStoreTest::SetUp();
    language.emplace(GetParam().tag);
    makeStore();
    store->setSourceLanguage(builtInLanguage("es-ES"));
    store->setTargetLanguage(builtInLanguage("en-US"));
  }
  // The reverse of the setup: the panel's widgets are connected to the store, so they go before
  // the base fixture is torn down.
  void TearDown() override {
    panel.reset();
    language.reset();
    TranslationSessionStoreTest::TearDown();
  }

  // The returned board belongs to the panel and stays valid until the next show() or TearDown().
  CaptionBoardView& show(QSize size = {820, 560}) {
    panel = std::make_unique<QWidget>();
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, DesignColor::canvas.resolve(ColorScheme::dark));
    panel->setPalette(palette);
    auto* layout = new QVBoxLayout(panel.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* board = new CaptionBoardView(*store, viewportState, {scheduler, appearance, clipboard});
    layout->addWidget(board);
    panel->resize(size);
    panel->show();
    // The fake scheduler moves only when told to, so delayed work from the first layout runs here
    // and not in the middle of a test.
    scheduler.advance(2s);
    return *board;
  }

  // Lets pending delayed work finish before the picture is taken. With the name "live" the Chinese
  // sample writes caption-board-live-zh.png and the English one caption-board-live.png.
  void grab(const char* name) {
    scheduler.advance(2s);
    const QImage image = panel->grab().toImage();
    QDir().mkpath(ORVANE_SCREENSHOT_DIR);
    const QString file =
        QStringLiteral(ORVANE_SCREENSHOT_DIR "/caption-board-%1%2.png")
            .arg(QString::fromLatin1(name), QString::fromLatin1(GetParam().suffix));
    EXPECT_TRUE(image.save(file)) << file.toStdString();
  }

  // Each call makes a new id, so lines with the same text still count as different rows. The index
  // wraps after four texts: line(5) reads the same as line(1).
  CaptionLine line(int i, bool isFinal = true) const {
    CaptionLine made;
    made.id = QUuid::createUuid();
    made.sourceText = made.sourceDisplayText = GetParam().source[i % 4];
    made.translatedText = made.translatedDisplayText = GetParam().translation[i % 4];
    made.isFinal = isFinal;
    return made;
  }

  std::optional<UiLanguage> language;
  FakeDesktopAppearance appearance{true};
  RecordingClipboard clipboard;
  CaptionFeedViewportState viewportState;
  std::unique_ptr<QWidget> panel;
};

TEST_P(CaptionBoardScreenshotsTest, Empty) {
  show();
  grab("empty");
}

// Both samples' texts contain a word that statusMentionsPermission() looks for, and that alone
// brings up the card.
TEST_P(CaptionBoardScreenshotsTest, PermissionCard) {
  store->setStatusMessage(GetParam().permission);
  show();
  grab("permission");
}

TEST_P(CaptionBoardScreenshotsTest, Starting) {
  store->setIsStarting(true);
  store->setStatusMessage(GetParam().status);
  show();
  grab("starting");
}

// Covers three kinds of row in one picture: a final line without a speaker, a final line from the
// other side, and an unfinished line of one's own.
TEST_P(CaptionBoardScreenshotsTest, Live) {
  store->setIsRunning(true);
  CaptionLine done = line(0);
  CaptionLine second = line(1);
  second.speaker = Speaker::other;
  second.speakerLabel = speakerLabel(Speaker::other);
  CaptionLine live = line(2, false);
  live.speaker = Speaker::me;
  live.speakerLabel = speakerLabel(Speaker::me);
  store->setLines({done, second, live});
  show();
  grab("live");
}

TEST_P(CaptionBoardScreenshotsTest, LongText) {
  CaptionLine longLine = line(1);
  QString source;
  QString translation;
  while (source.size() <= 4200) source += GetParam().source[source.size() % 3] + QLatin1Char(' ');
  // The length so far picks the next sentence from the first three. In English the first one and
  // its space make 32 characters, and 32 % 3 picks the third next.
  while (translation.size() <= 4200) {
    translation += GetParam().translation[translation.size() % 3] + QLatin1Char(' ');
  }
  longLine.sourceText = longLine.sourceDisplayText = source;
  longLine.translatedText = longLine.translatedDisplayText = translation;
  store->setLines({line(0), longLine});
  show({820, 640});
  grab("long-text");
}

TEST_P(CaptionBoardScreenshotsTest, ReadingBack) {
  QList<CaptionLine> lines;
  for (int i = 0; i < 12; ++i) lines.append(line(i));
  store->setLines(lines);
  CaptionBoardView& board = show();
  QScrollBar& bar = *board.feed()->scrollArea()->verticalScrollBar();
  // The pressed and released signals frame the move as a drag by the user. The jump button checked
  // below appears only once the feed has stopped following the latest line.
  emit bar.sliderPressed();
  bar.setValue(bar.maximum() / 2);
  emit bar.sliderReleased();
  ASSERT_TRUE(board.feed()->jumpButton()->isVisible());
  grab("reading-back");
}

INSTANTIATE_TEST_SUITE_P(Languages, CaptionBoardScreenshotsTest,
                         ::testing::Values(english(), chinese()), [](const auto& sample) {
                           // GoogleTest allows only letters, digits and underscores here, so the
                           // tag and the suffix, which contain a hyphen, can't serve as names.
                           return std::string(sample.param.suffix).empty() ? "English" : "Chinese";
                         });

}  // namespace
}  // namespace orvane::test
