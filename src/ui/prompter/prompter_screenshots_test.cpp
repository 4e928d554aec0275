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
#include "ui/prompter/prompter_transcript.h"
#include "ui/windows/prompter_model.h"
#include "ui/windows/scripted_reply_assistant_test_fixture.h"

#ifndef ORVANE_SCREENSHOT_DIR
// Used when the build defines no folder; being relative, it is resolved against the working
// directory of the test run.
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane {
namespace {

// Image pixels per logical pixel, applied to both the buffer sizes and their device pixel ratio,
// so that painting code can go on using logical coordinates.
constexpr qreal kScale = 2;

// Builds a finished caption line: the display texts equal the raw ones, the translation's recorded
// source equals the line's source, and each line gets a fresh identifier.
CaptionLine translated(const char* source, const char* translation,
                       Speaker speaker = Speaker::unknown) {
  CaptionLine line;
  line.speaker = speaker;
  line.id = QUuid::createUuid();
  line.sourceText = QString::fromUtf8(source);
  line.sourceDisplayText = line.sourceText;
  line.translatedText = QString::fromUtf8(translation);
  line.translatedDisplayText = line.translatedText;
  line.translatedSourceText = line.sourceText;
  line.isFinal = true;
  return line;
}

// The panel over a plain desktop-like backdrop, so its see-through background shows.
QImage grab(QWidget& widget) {
  // Leaves 24 logical pixels of backdrop on each side, matching the offset used when the panel is
  // drawn. A 704 by 340 widget gives 752 by 388, stored as 1504 by 776 pixels.
  const QSize size = widget.size() + QSize(48, 48);
  QImage image(size * kScale, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(kScale);
  image.fill(QColor(0x4a, 0x5a, 0x6e));
  // Rendered at the origin first: graphics effects misplace their children when rendered with
  // an offset.
  QImage panel(widget.size() * kScale, QImage::Format_ARGB32_Premultiplied);
  panel.setDevicePixelRatio(kScale);
  panel.fill(Qt::transparent);
  // With DrawChildren alone the window background is left out, so see-through parts stay
  // transparent in this buffer and let the backdrop show.
  widget.render(&panel, QPoint(), QRegion(), QWidget::DrawChildren);
  QPainter painter(&image);
  painter.drawImage(QPoint(24, 24), panel);
  // The painter has to let go of the image before it is returned.
  painter.end();
  return image;
}

void save(const QImage& image, const char* name) {
  const QString folder = QString::fromUtf8(ORVANE_SCREENSHOT_DIR);
  // A failed ASSERT leaves only this function, not the test that called it. An existing folder
  // counts as success.
  ASSERT_TRUE(QDir().mkpath(folder));
  EXPECT_TRUE(image.save(folder + QLatin1Char('/') + QString::fromLatin1(name)));
}

class PrompterScreenshotsTest : public test::TranslationSessionStoreTest {
 protected:
  void SetUp() override {
    // The store, the assistant's answer and the model are all filled here, before a test builds
    // its panel, so the panel finds its data from the start.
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
  // Builds a panel of one display form, sizes it before showing it so that the first layout uses
  // the test's size, and hands ownership to the test. The context points at the fixture's members,
  // so the panel must not outlive the fixture.
  std::unique_ptr<PrompterPanelRoot> root(AnswerDisplayMode mode, QSize size) {
    PrompterViewContext context;
    context.mode = mode;
    context.assistant = &assistant;
    context.model = &model;
    // Keeps the latest height asked for. The caption bar tests read it as soon as this method
    // returns, so they rely on a report arriving while the panel is built, sized or shown.
    context.reportBarNeed = [this](double height) { need = height; };
    auto made = std::make_unique<PrompterPanelRoot>(context, scheduler, appearance);
    made->resize(size);
    made->show();
    return made;
  }

  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  NotificationCenter center;
  // Built from the two members above, so it has to stay declared after them: members are created
  // in this order and destroyed in reverse.
  PrompterModel model{*defaults, center};
  test::ScriptedReplyAssistant assistant;
  test::FakeDesktopAppearance appearance;
  double need = 0;
};

TEST_F(PrompterScreenshotsTest, PrompterWindow) {
  auto window = root(AnswerDisplayMode::window, {704, 340});
  advance(0.3);
  // Checked before the grab, so that a panel without its lines or answer fails the test instead of
  // being saved as a picture.
  ASSERT_EQ(window->content()->transcript()->shownLines().size(), 2);
  ASSERT_TRUE(window->content()->hasAnswer());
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

// The transcript module in each form: chips for both speakers, a translation under each line and,
// where the rows lack room, the newest row squeezed to its last lines.
class PrompterTranscriptScreenshotsTest : public PrompterScreenshotsTest {
 protected:
  // Replaces the base set-up and does not call it: the lines here name their speakers, the
  // controls are left as the model has them, and the last line is long enough to run out of room.
  void SetUp() override {
    TranslationSessionStore& session = makeStore();
    session.setLines(
        {translated("Thank you for coming in today.", "今日はお越しいただきありがとうございます。",
                    Speaker::other),
         translated("Thank you for having me.", "お招きいただきありがとうございます。",
                    Speaker::me),
         translated("Could you walk me through a project where the plan changed late, what you "
                    "did about it, who you had to convince, and what you would do differently "
                    "if you could run it again?",
                    "計画が終盤で変わったプロジェクトについて、何をしたか、誰を説得したか、もう一度"
                    "やるなら何を変えるかを教えてください。",
                    Speaker::other)});
    assistant.shown = QString::fromUtf8(
        "計画が変わった時は、まず影響の大きい順に課題を並べ、関係者と優先順位を合わせました。");
    model.setSession(&session);
  }
};

TEST_F(PrompterTranscriptScreenshotsTest, Notch) {
  const AnswerDisplayMode mode = AnswerDisplayMode::notch;
  PrompterEnvironment environment;
  environment.visibleHeight = 1080;
  QWidget panel;
  panel.setAttribute(Qt::WA_StyledBackground);
  panel.setStyleSheet(QStringLiteral("background: black"));
  panel.resize(704, 300);
  // Declared after its parent widget so that it is destroyed first. In the other order the parent
  // would try to delete an object that lives on the stack.
  PrompterContentView content(mode, model.layout(mode),
                              PrompterSource::makeLive(store.get(), &assistant), environment,
                              scheduler, &appearance, &panel);
  // Insets of 24 at the sides and 12 above and below: 704 - 48 = 656 and 300 - 24 = 276.
  content.setGeometry(24, 12, 656, 276);
  panel.show();
  advance(0.5);
  ASSERT_NE(content.transcript(), nullptr);
  // The store holds three lines, so a count of 2 shows the limit at work and not a lack of lines.
  EXPECT_EQ(content.transcript()->shownLines().size(), 2) << "the notch shows two lines";
  save(grab(panel), "prompter-transcript-notch.png");
}

TEST_F(PrompterTranscriptScreenshotsTest, Window) {
  auto window = root(AnswerDisplayMode::window, {640, 420});
  advance(0.5);
  PrompterTranscript* transcript = window->content()->transcript();
  ASSERT_NE(transcript, nullptr);
  ASSERT_TRUE(transcript->options().cap.has_value()) << "an answer shows: the rows are capped";
  ASSERT_NE(transcript->newestRow(), nullptr);
  // The newest row is the long third line, which does not fit under the cap checked above.
  EXPECT_TRUE(transcript->newestRow()->isSqueezed());
  save(grab(*window), "prompter-transcript-window.png");
}

TEST_F(PrompterTranscriptScreenshotsTest, CaptionBar) {
  // With no answer shown, the height the bar asks for comes without one.
  assistant.shown.reset();
  auto bar = root(AnswerDisplayMode::captionBar, {960, 90});
  ASSERT_GT(need, 90);
  // Follows the need up to a ceiling of 220: a need of 150 gives 150, and a need of 300 gives 220.
  bar->resize(960, std::min(int(need), 220));
  advance(0.5);
  ASSERT_NE(bar->content()->transcript(), nullptr);
  EXPECT_EQ(bar->content()->transcript()->title(), nullptr);
  save(grab(*bar), "prompter-transcript-caption-bar.png");
}

TEST_F(PrompterScreenshotsTest, TranscriptSample) {
  // Without a session there are no live lines and the sample rows take their place. The store from
  // the set-up holds two lines and the sample three, so the count of 3 below tells them apart.
  model.setSession(nullptr);
  auto window = root(AnswerDisplayMode::window, {640, 420});
  advance(0.5);
  ASSERT_NE(window->content()->transcript(), nullptr);
  EXPECT_EQ(window->content()->transcript()->shownLines().size(), 3);
  save(grab(*window), "prompter-transcript-sample.png");
}

// The content view in each form: the notch and window with transcript and answer, the caption
// bar's card with the question, a live line and the answer, and a layout with nothing on.
class PrompterContentScreenshotsTest : public PrompterScreenshotsTest {
 protected:
  // The content on the panel's black, as the notch answer window shows it.
  void grabContent(AnswerDisplayMode mode, const PrompterLayout& layout, QSize size,
                   const char* name) {
    // The panel is declared before the content, its child, so that the content is destroyed first.
    QWidget panel;
    panel.setAttribute(Qt::WA_StyledBackground);
    panel.setStyleSheet(QStringLiteral("background: black"));
    panel.resize(size);
    PrompterEnvironment environment;
    environment.visibleHeight = 1080;
    PrompterContentView content(mode, layout, PrompterSource::makeLive(store.get(), &assistant),
                                environment, scheduler, &appearance, &panel);
    // The same insets as in the transcript test: a size of 704 by 340 leaves 656 by 316 for the
    // content.
    content.setGeometry(24, 12, size.width() - 48, size.height() - 24);
    panel.show();
    advance(0.5);
    save(grab(panel), name);
  }
};

TEST_F(PrompterContentScreenshotsTest, Notch) {
  grabContent(AnswerDisplayMode::notch, model.layout(AnswerDisplayMode::notch), {704, 340},
              "prompter-content-notch.png");
}

TEST_F(PrompterContentScreenshotsTest, Window) {
  auto window = root(AnswerDisplayMode::window, {640, 560});
  advance(0.5);
  ASSERT_NE(window->content()->transcript(), nullptr);
  ASSERT_NE(window->content()->answerModule(), nullptr);
  save(grab(*window), "prompter-content-window.png");
}

TEST_F(PrompterContentScreenshotsTest, CaptionBarCard) {
  // The second line is the question the assistant is said to have heard, and the third comes after
  // it, which gives the card a live line to show beside the question.
  store->setLines(
      {translated("本日はお越しいただき、ありがとうございます。", "Thank you for coming in today."),
       translated("前職ではどのようなお仕事をされていましたか。",
                  "What kind of work did you do at your previous job?"),
       translated("具体的なエピソードもあれば教えてください。",
                  "Please share a concrete episode if you have one.")});
  assistant.heard = QString::fromUtf8("前職ではどのようなお仕事をされていましたか。");
  // Assigning the field sends no signal by itself, so the change is announced by hand.
  emit assistant.answerChanged();
  auto bar = root(AnswerDisplayMode::captionBar, {960, 90});
  ASSERT_NE(bar->content()->card(), nullptr);
  ASSERT_TRUE(bar->content()->cardLiveLine().has_value());
  ASSERT_GT(need, 90);
  // Grown as the window controller grows it, until the need holds still.
  for (int i = 0; i < 4 && bar->height() != int(need); ++i) {
    // A new height can change the need in turn, so this runs at most four times. If 90 leads to a
    // need of 180 and 180 to one of 172, the third pass finds nothing left to do once 172 holds.
    bar->resize(960, int(need));
    advance(0.3);
  }
  // The loop also ends when its passes run out, so this check fails a bar whose need has not
  // settled.
  EXPECT_EQ(bar->height(), int(need));
  save(grab(*bar), "prompter-caption-bar-card.png");
}

TEST_F(PrompterContentScreenshotsTest, EmptyLayout) {
  // A copy, so switching every module off leaves the model's own layout as it is.
  PrompterLayout allOff = model.layout(AnswerDisplayMode::notch);
  for (PrompterModuleSetting& setting : allOff.modules) setting.isEnabled = false;
  // Only 120 high, which leaves 120 - 24 = 96 for the content.
  grabContent(AnswerDisplayMode::notch, allOff, {704, 120}, "prompter-empty-layout.png");
}

}  // namespace
}  // namespace orvane
