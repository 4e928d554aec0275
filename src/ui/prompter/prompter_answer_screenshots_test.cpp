// Offscreen grabs of the answer module on the reply assistant's real store: the prepared bank
// answer, a rewrite while it streams, reply options, the briefing note and the sample, written
// under screenshots/ in the build folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPainter>
#include <QVBoxLayout>
#include <future>
#include <thread>

#include "interview/reply/reply_assist_store_test_fixture.h"
#include "ui/prompter/prompter_answer.h"
#include "ui/prompter/prompter_answer_block.h"

#ifndef ORVANE_SCREENSHOT_DIR
// Used when the build does not define the folder; being relative, it is then resolved against the
// working directory.
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane {
namespace {

using test::u8;

ReplyOption makeOption(const QString& ja, const QString& zh,
                       std::optional<QString> full = std::nullopt) {
  ReplyOption option;
  option.ja = ja;
  option.zh = zh;
  option.full = std::move(full);
  return option;
}

// Pixels per logical unit in the saved images: the panel's width of 600 becomes 1200 pixels.
constexpr qreal kScale = 2;

// The rewrite runs on a thread of its own here: its streamed text arrives through the event loop.
bool waitFor(const std::function<bool()>& ready) {
  // Ten seconds bound the wait, so a result that does not arrive fails the test instead of hanging
  // it. The condition is tested before the deadline on each pass.
  QDeadlineTimer deadline(10000);
  while (!ready()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::yield();
  }
  return true;
}

// Returns void because ASSERT_TRUE leaves the function with a plain return.
void save(QWidget& content, const char* name) {
  // The prompter is always dark: the panel's black behind the module.
  QWidget panel;
  panel.setAutoFillBackground(true);
  QPalette palette = panel.palette();
  palette.setColor(QPalette::Window, NotchColor::black.resolve(ColorScheme::dark));
  panel.setPalette(palette);
  auto* layout = new QVBoxLayout(&panel);
  layout->setContentsMargins(20, 16, 20, 16);
  content.setParent(&panel);
  layout->addWidget(&content);
  // The width is set first and the height is then asked for at that width, since wrapped text has
  // no fixed height of its own. The 10 is only a placeholder.
  panel.resize(600, 10);
  panel.resize(600, layout->totalHeightForWidth(600));
  panel.show();
  // Delivers pending layout requests now, so the rows have their final places before they are
  // drawn.
  QCoreApplication::sendPostedEvents();
  QImage image(panel.size() * kScale, QImage::Format_ARGB32_Premultiplied);
  // With the ratio set, painting goes on in logical units while the image holds twice as many
  // pixels each way.
  image.setDevicePixelRatio(kScale);
  // A new QImage has uninitialised pixels, so it is filled before anything is drawn on it.
  image.fill(Qt::black);
  panel.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  const QString folder = QString::fromUtf8(ORVANE_SCREENSHOT_DIR);
  ASSERT_TRUE(QDir().mkpath(folder));
  EXPECT_TRUE(image.save(folder + QLatin1Char('/') + QString::fromLatin1(name)));
  // The caller owns the content, in one test as a local variable, so it is detached before the
  // panel's destructor would delete it as a child.
  content.setParent(nullptr);
}

class PrompterAnswerScreenshotsTest : public test::ReplyAssistStoreTest {
 protected:
  // A bank with a single question, which two of the tests say nearly word for word to get a hit.
  // The answer and the last line also carry notes marked as unconfirmed.
  static constexpr const char* kBank =
      "# A社 题库\n\n## 面试常见问题 + 参考回答\n\n"
      "**Q1. 志望動機を教えてください**\n"
      "> 結論から申し上げますと、A社の物流の仕組みで地域のお店を支えたいからです。\n"
      "> 学生時代は飲食店のアルバイトで、三年間シフト調整を担当しました。\n"
      "> 売上は十億円と聞いています（※要確認）。\n"
      "答题要点：事業への共感、アルバイトの経験\n"
      "- 本社：【要確認：移転予定】\n\n";

  // The file is written in the constructor, so it is there before SetUp() and the test body run.
  PrompterAnswerScreenshotsTest() { writeFile(u8("InterviewBank/题库/A社.md"), QByteArray(kBank)); }

  // The widget gets a bare pointer to the fixture's store. Held in a local variable of the test
  // body, it is destroyed before the fixture is. Reduced motion is on, so no picture catches rows
  // halfway through a fade.
  std::unique_ptr<PrompterAnswer> makeAnswer() {
    PrompterEnvironment environment;
    environment.defaults = defaults.get();
    PrompterSource source;
    source.live = PrompterSource::Live{nullptr, nullptr, store.get()};
    return std::make_unique<PrompterAnswer>(source, 22, false, environment, scheduler, true);
  }
};

TEST_F(PrompterAnswerScreenshotsTest, ThePreparedBankAnswer) {
  openFollowing();
  say(line(u8("志望動機を教えてください。")));
  ASSERT_TRUE(store->interviewHit().has_value());
  auto answer = makeAnswer();
  ASSERT_EQ(answer->liveContent()->main, PrompterLiveAnswerContent::Main::bank);
  save(*answer, "prompter-answer-bank.png");
}

TEST_F(PrompterAnswerScreenshotsTest, ARewriteWhileItStreams) {
  // The script below blocks until it is released, and the release comes from the test's own
  // thread. It therefore needs another thread; run on this one, it would wait for ever.
  BackgroundPool thread(1);
  aiPool = &thread;
  std::promise<void> release;
  // A shared future can be copied, so the lambda that captures it can be copied too.
  std::shared_future<void> released = release.get_future().share();
  rewriteScript = [released](const BankCall& call) -> std::expected<ReplyOption, QString> {
    ReplyOption option = makeOption(u8("結論から申し上げますと、御社(おんしゃ)の物流で地域の"),
                                    u8("结论：想用贵公司的物流支撑地方小店"));
    // Hands out the first part of the text and then holds the call open, which keeps the rewrite
    // in its streaming state until the image is saved.
    call.partial(option);
    released.wait();
    return option;
  };
  openFollowing();
  say(line(u8("志望動機を教えてください。")));
  auto answer = makeAnswer();
  ASSERT_TRUE(waitFor([&] { return store->rewrite().has_value(); }));
  ASSERT_TRUE(store->rewritePhase().isThinking());
  ASSERT_TRUE(answer->liveContent()->rewrite.has_value());
  EXPECT_TRUE(answer->liveContent()->rewrite->streaming);
  save(*answer, "prompter-answer-rewrite.png");
  release.set_value();
  // Lets the worker's final result come in through the event loop before the locals it depends on
  // go away.
  ASSERT_TRUE(waitFor([&] { return !store->rewritePhase().isThinking(); }));
}

TEST_F(PrompterAnswerScreenshotsTest, ReplyOptionsWithoutABankMatch) {
  // One option has a reading in brackets and the other has emphasis marks, so the picture covers
  // both kinds of text.
  replyScript = [](const CloudCall&) -> std::expected<QList<ReplyOption>, QString> {
    return QList<ReplyOption>{
        makeOption(u8("週末(しゅうまつ)は地域のボランティアに参加しています。"),
                   u8("周末参加社区志愿活动")),
        makeOption(u8("最近は**物流**の本を読んでいます。"), u8("最近在读物流相关的书"))};
  };
  openFollowing();
  say(line(u8("休みの日は何をしていますか。")));
  advance(3);
  auto answer = makeAnswer();
  ASSERT_EQ(answer->liveContent()->main, PrompterLiveAnswerContent::Main::options)
      << int(answer->liveContent()->main);
  save(*answer, "prompter-answer-options.png");
}

// Stands in for a briefing that is switched on, with a fixed company and three points, so the
// note's text is the same on each run.
class Briefing : public DisabledBriefingCapture {
 public:
  bool isEnabled() const override { return true; }
  QString company() const override { return u8("A社"); }
  int notedPointsCount() const override { return 3; }
};

TEST_F(PrompterAnswerScreenshotsTest, TheBriefingNote) {
  // Declared before the widget, so it is destroyed after it.
  Briefing on;
  briefing = &on;
  openFollowing();
  auto answer = makeAnswer();
  ASSERT_TRUE(answer->briefingNote().has_value());
  save(*answer, "prompter-answer-briefing.png");
}

TEST_F(PrompterAnswerScreenshotsTest, TheSample) {
  // The sample needs no store and no spoken line: its answer and gist come from the environment.
  PrompterEnvironment environment;
  environment.sampleAnswer =
      u8("結論から申し上げますと、私の強みは相手の立場に立って考えられることです。接客の"
         "アルバイトで三年間、お客様の声を店長に伝え続けました。");
  environment.sampleGist = u8("我的强项是能站在对方立场思考");
  PrompterAnswer answer(PrompterSource::sample(), 22, false, environment, scheduler, true);
  save(answer, "prompter-answer-sample.png");
}

}  // namespace
}  // namespace orvane
