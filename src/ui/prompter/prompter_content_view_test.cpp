/*
 * Drives the prompter content view through a scripted assistant, a session store and a
 * hand-advanced scheduler, and checks which widgets stand and what heights leave the view. A test
 * changes the store's lines or the assistant's texts, and the signals of those objects make the
 * view read its sources again. Fit reports and bar needs come back through sinks that append to
 * lists, so a test can look at the latest one or at the lack of any. The last test swaps the sinks
 * for a real window controller on a fake panel and follows the need to the panel's frame.
 */
#include "ui/prompter/prompter_content_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollArea>
#include <cmath>

#include "foundation/notification_center.h"
#include "model/display_frames.h"
#include "model/text/ui_text_capture.h"
#include "model/text/ui_text_prompter_content.h"
#include "session/translation_session_store_test_fixture.h"
#include "support/fake_desktop_panel.h"
#include "support/fake_global_hot_keys.h"
#include "support/fake_screens.h"
#include "ui/prompter/prompter_content.h"
#include "ui/prompter/prompter_fit_scroll.h"
#include "ui/prompter/prompter_tabs.h"
#include "ui/prompter/prompter_transcript.h"
#include "ui/windows/prompter_model.h"
#include "ui/windows/prompter_shortcuts.h"
#include "ui/windows/prompter_window_controller.h"
#include "ui/windows/scripted_reply_assistant_test_fixture.h"

namespace orvane {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// Repeats one sentence, so the count alone sets how tall the answer gets. Tests pick a count that
// overflows the size they give the view, such as 12 sentences in a notch view of 560 by 300.
QString longAnswer(int sentences) {
  QString text;
  for (int i = 0; i < sentences; ++i) {
    text += QStringLiteral("I led the logistics team that cut shipping time by a third. ");
  }
  return text;
}

// A finished line from the other speaker, with display texts equal to the raw ones. Each call
// makes a new line unless an id is passed; passing the same id again stands for a revision of that
// line.
CaptionLine spoken(const QString& source, const QString& translation,
                   QUuid id = QUuid::createUuid()) {
  CaptionLine made;
  made.id = id;
  made.sourceText = source;
  made.sourceDisplayText = source;
  made.translatedText = translation;
  made.translatedDisplayText = translation;
  made.isFinal = true;
  made.speaker = Speaker::other;
  return made;
}

// The views are locals of the test bodies, so they go before the fixture's members do. The
// destructor of a notch view still reports through its sink, and `reports` must be alive then.
class PrompterContentViewTest : public test::TranslationSessionStoreTest {
 protected:
  // Takes the store a test has already filled, and makes one only when there is none. A test that
  // wants its lines in the view's first reading therefore calls makeStore() before makeView().
  PrompterSource liveSource() {
    auto& session = store ? *store : makeStore();
    return PrompterSource::makeLive(&session, &assistant);
  }
  // Without a layout the mode's defaults apply. A notch view gets the recording fit sink unless
  // the test brought its own; the other modes get none, so a test about them must set one itself.
  std::unique_ptr<PrompterContentView> makeView(AnswerDisplayMode mode,
                                                std::optional<PrompterLayout> layout = {},
                                                PrompterEnvironment environment = {}) {
    if (!environment.fitSink && mode == AnswerDisplayMode::notch) {
      environment.fitSink = [this](std::optional<PrompterFitReport> fit) {
        reports.push_back(fit);
      };
    }
    return std::make_unique<PrompterContentView>(
        mode, layout.value_or(PrompterLayout::defaults(mode)), liveSource(), std::move(environment),
        scheduler, nullptr);
  }
  PrompterEnvironment barSink() {
    PrompterEnvironment environment;
    environment.barNeedSink = [this](double need) { needs.push_back(need); };
    return environment;
  }
  // The text is set before the signal goes out, because the view reads the assistant while
  // handling it. A nullopt takes the answer away.
  void answer(const std::optional<QString>& text) {
    assistant.shown = text;
    emit assistant.answerChanged();
  }
  // Setting the heard question sends no signal of its own; the one from answer() makes the view
  // read both, so question and answer arrive in a single refresh.
  void ask(const QString& question, const QString& text) {
    assistant.heard = question;
    answer(text);
  }

  test::ScriptedReplyAssistant assistant;
  std::vector<std::optional<PrompterFitReport>> reports;
  std::vector<double> needs;
};

// Follows one notch view through a short answer, a long one and its own end. The reported natural
// height is the scroll's own plus what the transcript lacks: 40 of answer and 12 of shortfall
// would be reported as 52.
TEST_F(PrompterContentViewTest, TheNotchAnswerScrollReportsItsHeightsWithTheTranscriptShortfall) {
  assistant.shown = QStringLiteral("Thank you, I am glad to be here.");
  auto view = makeView(AnswerDisplayMode::notch);
  view->resize(560, 300);
  view->show();
  PrompterFitScroll* scroll = view->fitScroll();
  ASSERT_NE(scroll, nullptr);
  // The answer area takes the height the page leaves: the notch window counts the rest of the
  // page as chrome, so a hugged viewport would keep it from ever shrinking.
  EXPECT_FALSE(scroll->options().hugsContent);
  ASSERT_FALSE(reports.empty());
  ASSERT_TRUE(reports.back().has_value());
  const PrompterFitReport shortFit = *reports.back();
  EXPECT_EQ(shortFit.natural, scroll->natural() + view->captionShortfall());
  EXPECT_GT(shortFit.natural, 0);
  EXPECT_EQ(shortFit.viewport, scroll->height());
  // The viewport is the room the page gives and not the height of the text, so for a short answer
  // it must exceed the natural height.
  EXPECT_GT(shortFit.viewport, scroll->natural()) << "a short answer leaves room below it";
  EXPECT_EQ(scroll->content()->y(), 0) << "the short answer sits at the top";

  // More than the page holds: the natural height goes past the visible one.
  answer(longAnswer(12));
  // No event loop runs in the test, so the layout requests posted by the longer text are delivered
  // by hand before the new report is read.
  QCoreApplication::sendPostedEvents();
  ASSERT_TRUE(reports.back().has_value());
  EXPECT_GT(reports.back()->natural, reports.back()->viewport);

  // Destroys the view while the sink is still there; its last report must be an empty one, so that
  // the receiver stops counting the old heights.
  view.reset();
  ASSERT_FALSE(reports.empty());
  EXPECT_FALSE(reports.back().has_value()) << "a view that goes withdraws its report";
}

// Each turn hands over a copy of the environment, as makeView moves its own away. The check comes
// after the view is gone, so it also covers a withdrawal sent from the destructor.
TEST_F(PrompterContentViewTest, TheOtherFormsNeverReportFits) {
  PrompterEnvironment environment;
  environment.fitSink = [this](std::optional<PrompterFitReport> fit) { reports.push_back(fit); };
  for (const AnswerDisplayMode mode : {AnswerDisplayMode::window, AnswerDisplayMode::captionBar}) {
    auto view = makeView(mode, {}, environment);
    view->resize(560, 300);
    view->show();
    answer(longAnswer(3));
    EXPECT_NE(view->fitScroll(), nullptr);
    view.reset();
    EXPECT_TRUE(reports.empty()) << toRaw(mode).toStdString();
  }
}

// Two ways to an empty page: every module turned off, and a bar whose one remaining module has
// nothing to show. The second must recover by itself once an answer comes.
TEST_F(PrompterContentViewTest, EmptyLayoutsShowOnlyTheEmptyLayoutText) {
  PrompterLayout allOff = PrompterLayout::defaults(AnswerDisplayMode::notch);
  for (PrompterModuleSetting& setting : allOff.modules) setting.isEnabled = false;
  auto notch = makeView(AnswerDisplayMode::notch, allOff);
  ASSERT_NE(notch->emptyText(), nullptr);
  EXPECT_EQ(notch->emptyText()->text(), UIText::prompterEmptyLayout());
  EXPECT_TRUE(notch->shownModules().isEmpty());
  EXPECT_EQ(notch->transcript(), nullptr);
  EXPECT_EQ(notch->fitScroll(), nullptr);

  // The bar with only the answer on and no answer: nothing shows either.
  PrompterLayout answerOnly = PrompterLayout::defaults(AnswerDisplayMode::captionBar);
  answerOnly.setModule(PrompterModule::transcript, false);
  auto bar = makeView(AnswerDisplayMode::captionBar, answerOnly);
  ASSERT_NE(bar->emptyText(), nullptr);
  answer(u8("はい、粘り強さです。"));
  EXPECT_EQ(bar->emptyText(), nullptr) << "an answer brings the answer module back";
  EXPECT_NE(bar->captionAnswer(), nullptr);
}

// The card needs both a heard question and an answer. The test goes from transcript to card and
// back, and on the way checks that the newer of the two stored lines becomes the live line.
TEST_F(PrompterContentViewTest, AQuestionWithAnAnswerShowsTheCardInsteadOfTheTranscript) {
  makeStore().setLines({spoken(u8("本日はよろしくお願いします。"), u8("今天请多关照。")),
                        spoken(u8("では始めましょう。"), u8("那我们开始吧。"))});
  auto view = makeView(AnswerDisplayMode::captionBar, {}, barSink());
  view->resize(900, 220);
  view->show();
  EXPECT_NE(view->transcript(), nullptr) << "no answer: the transcript";
  EXPECT_EQ(view->card(), nullptr);
  EXPECT_EQ(view->fitScroll(), nullptr) << "and no answer module";

  ask(u8("志望動機を教えてください"), u8("御社の物流で地域を支えたいからです。"));
  EXPECT_EQ(view->transcript(), nullptr);
  EXPECT_EQ(view->emptyText(), nullptr) << "the card is a module";
  ASSERT_NE(view->card(), nullptr);
  ASSERT_TRUE(view->cardQuestion().has_value());
  EXPECT_EQ(view->cardQuestionView()->line().text, u8("志望動機を教えてください"));
  EXPECT_EQ(view->cardAnswer()->content().text, u8("御社の物流で地域を支えたいからです。"));
  EXPECT_FALSE(view->cardAnswer()->content().showsChip) << "the row's own chip stands beside it";
  ASSERT_TRUE(view->cardLiveLine().has_value());
  EXPECT_EQ(view->cardLiveLine()->text, u8("では始めましょう。"));
  ASSERT_NE(view->cardLiveLineView(), nullptr);
  EXPECT_FALSE(view->cardLiveLineView()->isHidden());

  // The answer goes: back to the transcript.
  answer(std::nullopt);
  EXPECT_EQ(view->card(), nullptr);
  EXPECT_NE(view->transcript(), nullptr);
}

// The stored line differs from the heard question only by its closing full stop, so the comparison
// has to look past that mark to see them as the same.
TEST_F(PrompterContentViewTest, ALiveLineRepeatingTheQuestionIsNotShown) {
  makeStore().setLines({spoken(u8("志望動機を教えてください。"), u8("请说说你的动机。"))});
  auto view = makeView(AnswerDisplayMode::captionBar, {}, barSink());
  view->resize(900, 220);
  view->show();
  ask(u8("志望動機を教えてください"), u8("御社の物流で地域を支えたいからです。"));
  ASSERT_NE(view->card(), nullptr);
  EXPECT_FALSE(view->cardLiveLine().has_value());
  // Both outcomes are accepted, as the live line's widget may be absent or merely hidden.
  EXPECT_TRUE(view->cardLiveLineView() == nullptr || view->cardLiveLineView()->isHidden());
}

TEST_F(PrompterContentViewTest,
       ATranslatingNewestLineGivesWayToAHeldTranslatedOneUntilItsHoldEnds) {
  TranslationSessionStore& session = makeStore();
  // Kept in a variable so that the second setLines passes the same id, and the store still holds
  // the line the card is showing.
  const CaptionLine older = spoken(u8("ありがとうございます。"), u8("谢谢。"));
  session.setLines({older});
  auto view = makeView(AnswerDisplayMode::captionBar, {}, barSink());
  view->resize(900, 220);
  view->show();
  ask(u8("志望動機を教えてください"), u8("御社の物流で地域を支えたいからです。"));
  ASSERT_TRUE(view->cardLiveLine().has_value());
  EXPECT_EQ(view->cardLiveLine()->text, older.sourceDisplayText);

  // The placeholder as translation marks the newest line as still being translated, which is what
  // lets the older, translated line stay for the rest of its hold.
  const CaptionLine newest = spoken(u8("では次の質問です。"), UIText::translatingPlaceholder());
  session.setLines({older, newest});
  ASSERT_TRUE(view->cardLiveLine().has_value());
  EXPECT_EQ(view->cardLiveLine()->text, older.sourceDisplayText) << "still held, translated";
  ASSERT_TRUE(view->cardLiveLine()->heldUntil.has_value());

  // 0.05 s after its hold the card looks again: the newest line.
  const int builds = view->moduleBuilds();
  // Goes from now to the hold's end plus the slack: with 2 s of hold left, the clock moves 2.05 s.
  // The card's own timer must then change the line, since neither store nor assistant signals
  // anything.
  scheduler.advance(*view->cardLiveLine()->heldUntil - scheduler.now() +
                    secondsToDuration(PrompterContentView::kLiveHoldSlack));
  ASSERT_TRUE(view->cardLiveLine().has_value());
  EXPECT_EQ(view->cardLiveLine()->text, newest.sourceDisplayText);
  EXPECT_EQ(view->moduleBuilds(), builds) << "the live line changes in place";
}

// Ten revisions under one id take the text from 2 to 22 characters. The text must follow while the
// build count stands still, as a rebuild for each revision would replace the widgets while
// captions stream in.
TEST_F(PrompterContentViewTest, RevisingTheNewestLineRebuildsNoModule) {
  TranslationSessionStore& session = makeStore();
  const QUuid id = QUuid::createUuid();
  session.setLines({spoken(u8("では"), u8("那么"), id)});
  auto view = makeView(AnswerDisplayMode::captionBar, {}, barSink());
  view->resize(900, 220);
  view->show();
  ask(u8("志望動機を教えてください"), u8("御社の物流で地域を支えたいからです。"));
  const int builds = view->moduleBuilds();
  QString text = u8("では");
  for (int i = 0; i < 10; ++i) {
    text += u8("次に");
    session.setLines({spoken(text, u8("那么接下来"), id)});
  }
  EXPECT_EQ(view->cardLiveLine()->text, text);
  EXPECT_EQ(view->moduleBuilds(), builds);
}

// The tab is changed through the selection model, not by a click. The model is declared before the
// view and so outlives it. Hiding the scroll instead of removing it keeps the same widget for the
// way back.
TEST_F(PrompterContentViewTest, TheReverseQuestionsTabHidesTheAnswer) {
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  NotificationCenter center;
  PrompterModel model{*defaults, center};
  PrompterLayout layout = PrompterLayout::defaults(AnswerDisplayMode::window);
  layout.setModule(PrompterModule::tabs, true);
  PrompterEnvironment environment;
  environment.selectionModel = &model;
  assistant.shown = u8("粘り強さです。");
  auto view = makeView(AnswerDisplayMode::window, layout, environment);
  view->resize(640, 560);
  view->show();
  ASSERT_NE(view->tabs(), nullptr);
  ASSERT_NE(view->fitScroll(), nullptr);
  EXPECT_FALSE(view->fitScroll()->isHidden());
  model.setSelection({.tab = NotchAnswerTab::reverseQuestions, .rescue = std::nullopt});
  EXPECT_TRUE(view->fitScroll()->isHidden());
  model.setSelection({.tab = NotchAnswerTab::answer, .rescue = std::nullopt});
  EXPECT_FALSE(view->fitScroll()->isHidden());
}

// 40 per cent of 501 is 200.4, and the cap is the whole number 200. The cap depends on the answer,
// so it must be absent before one shows and appear without a resize.
TEST_F(PrompterContentViewTest, TheWindowTranscriptIsCappedAt40PerCentWhileAnAnswerShows) {
  auto view = makeView(AnswerDisplayMode::window);
  view->resize(640, 501);
  view->show();
  ASSERT_NE(view->transcript(), nullptr);
  EXPECT_EQ(view->transcript()->options().cap, std::nullopt) << "no answer, no cap";
  answer(u8("粘り強さです。"));
  EXPECT_EQ(view->transcript()->options().cap, 200);
  EXPECT_EQ(view->transcriptCap(501), 200);
}

// Long captions above a long answer in a small window: the captions give way, the answer keeps
// its least height inside the view.
TEST_F(PrompterContentViewTest, LongCaptionsInASmallWindowLeaveTheAnswerInView) {
  const QString caption = longAnswer(4);
  // The second line adds a full stop and another translation ending, so the two long captions are
  // not the same text twice.
  makeStore().setLines({spoken(caption, caption + u8("（译）")),
                        spoken(caption + u8("。"), caption + u8("（再译）"))});
  auto view = makeView(AnswerDisplayMode::window);
  view->resize(420, 420);
  view->show();
  answer(longAnswer(8));
  // The list is built before the first resize, so the minimum is measured once, at 420 by 420. It
  // is the tightest case: the size the view itself says is enough.
  for (const int height : {420, 260, view->minimumContentHeight()}) {
    view->resize(420, height);
    // Applies the new height at once; otherwise the geometry read below could still be that of the
    // previous size.
    view->layout()->activate();
    PrompterFitScroll* scroll = view->fitScroll();
    ASSERT_NE(scroll, nullptr);
    // Worked out anew for each height from the scroll's present natural height, so the bound
    // matches the content as it is laid out now.
    const std::optional<int> least =
        prompterAnswerLeast(AnswerDisplayMode::window, scroll->natural(),
                            PrompterLayout::defaults(AnswerDisplayMode::window).answerFontSize);
    ASSERT_TRUE(least.has_value());
    EXPECT_GE(scroll->height(), *least) << "at " << height;
    EXPECT_LE(scroll->geometry().bottom(), view->height()) << "at " << height;
  }
}

// Question and answer are set before the view is made, so the card is there from the first
// measurement. Both sinks are given, to show that the bar's need goes to its own sink and leaves
// the fit sink alone.
TEST_F(PrompterContentViewTest, TheBarNeedGrowsWithTheAnswerAndGoesOnlyToTheSink) {
  PrompterEnvironment environment = barSink();
  bool fitted = false;
  environment.fitSink = [&](std::optional<PrompterFitReport>) { fitted = true; };
  ask(u8("志望動機を教えてください"), u8("はい。"));
  auto view = makeView(AnswerDisplayMode::captionBar, {}, environment);
  view->resize(900, 120);
  view->show();
  QCoreApplication::sendPostedEvents();
  ASSERT_FALSE(needs.empty());
  const double before = needs.back();
  EXPECT_EQ(needs.back(), view->lastBarNeed());
  answer(longAnswer(6));
  QCoreApplication::sendPostedEvents();
  const CaptionBarFrames frames = view->barFrames();
  EXPECT_GT(needs.back(), before + 40);
  // Recomputes the need from the frames and height of this moment, which proves that the last
  // delivery was not made from an earlier layout.
  EXPECT_EQ(needs.back(), prompterCaptionBarNeed(frames, view->height(), std::nullopt));
  EXPECT_FALSE(fitted) << "the bar never reports fits";
}

// With a fit sink and no bar-need sink, the need is still measured and kept in lastBarNeed(), but
// it must not be passed on as a fit report.
TEST_F(PrompterContentViewTest, UnderAFitSinkTheNeedGoesNowhere) {
  PrompterEnvironment environment;
  bool fitted = false;
  environment.fitSink = [&](std::optional<PrompterFitReport>) { fitted = true; };
  ask(u8("志望動機を教えてください"), u8("はい。"));
  auto view = makeView(AnswerDisplayMode::captionBar, {}, environment);
  view->resize(900, 120);
  view->show();
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(view->lastBarNeed().has_value()) << "measured";
  EXPECT_FALSE(fitted) << "but given to no one";
}

// A prompter panel on the fake desktop.
class FakePanel final : public PrompterPanel {
 public:
  platform::Rect frame() const override { return frame_; }
  // Reports each frame change at once, inside the call, whoever makes it. The level is ignored,
  // and content handed over is destroyed when setContent returns.
  void setFrame(const platform::Rect& frame) override {
    frame_ = frame;
    if (onFrameChanged) onFrameChanged();
  }
  void orderFront() override { visible_ = true; }
  void orderOut() override { visible_ = false; }
  bool isVisible() const override { return visible_; }
  void setLevel(PrompterPanelLevel) override {}
  void setContent(std::unique_ptr<QWidget>) override {}

 private:
  platform::Rect frame_;
  bool visible_ = false;
};

// The whole path without sinks: the view measures, hands the need to the controller, and the
// controller resizes the panel. The controller is declared before the view, so it is still there
// when the view goes.
TEST_F(PrompterContentViewTest, WithoutSinksTheNeedGrowsThePrompterWindowsCaptionBar) {
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  NotificationCenter center;
  test::FakeScreens screens{{test::FakeScreens::plain({0, 0, 1440, 900})}};
  test::FakePointerEvents pointer;
  PrompterModel model{*defaults, center};
  test::FakeGlobalHotKeys hotKeys;
  PrompterShortcuts shortcuts{hotKeys, scheduler, model};
  FakePanel* panel = nullptr;
  PrompterWindowController controller(PrompterWindowController::Dependencies{
      .scheduler = scheduler,
      .notifications = center,
      .defaults = *defaults,
      .screens = screens,
      .pointer = pointer,
      .model = model,
      .shortcuts = shortcuts,
      .makePanel =
          [&](AnswerDisplayMode) {
            auto made = std::make_unique<FakePanel>();
            // The controller owns the panel; this raw pointer just lets the test read its frame.
            panel = made.get();
            return made;
          },
  });
  const platform::Rect bar{200, 100, 800, 90};
  // Must be stored before show(), which opens the bar at the saved frame. The 90 height is the
  // mark that the need has to pass.
  storeDisplayFrame(bar, AnswerDisplayMode::captionBar, *defaults);
  controller.show(AnswerDisplayMode::captionBar, &assistant);
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->frame(), bar);

  PrompterEnvironment environment;
  environment.windowController = &controller;
  ask(u8("志望動機を教えてください"), longAnswer(3));
  auto view = makeView(AnswerDisplayMode::captionBar, {}, environment);
  view->resize(746, 49);
  view->show();
  QCoreApplication::sendPostedEvents();
  ASSERT_TRUE(view->lastBarNeed().has_value());
  // Without a need above the present 90 the bar would have no reason to grow, and the height check
  // below would prove nothing.
  ASSERT_GT(*view->lastBarNeed(), 90);
  // Runs the work waiting on the scheduler, so the panel's height is compared after the growth has
  // been carried out.
  scheduler.runPending();
  EXPECT_EQ(panel->frame().height, *view->lastBarNeed());
  controller.hide();
}

}  // namespace
}  // namespace orvane
