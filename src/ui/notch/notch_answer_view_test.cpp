/*
 * Checks the notch answer panel on two levels: first the pure decisions (header, band parts,
 * shape, close order, indicator look), then a real NotchAnswerView on a plain or a simulated
 * notched screen. The view tests share one fixture: a test changes its state, model, session or
 * assistant and reads the outcome back through the view's accessors, while two counters and a list
 * record the calls the view makes to its actions and content factory. makeView fills the state
 * before it constructs the view, and scheduler time moves through advance(). The last test renders
 * each pairing of screen and form to an image.
 */
#include "ui/notch/notch_answer_view.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "foundation/notification_center.h"
#include "foundation/user_defaults.h"
#include "platform/desktop/notch_simulation.h"
#include "session/translation_session_store_test_fixture.h"
#include "support/fake_desktop_appearance.h"
#include "support/fake_screens.h"
#include "ui/windows/notch_answer_geometry.h"
#include "ui/windows/notch_answer_state.h"
#include "ui/windows/prompter_model.h"
#include "ui/windows/reply_assistant.h"

#ifndef ORVANE_SCREENSHOT_DIR
// Used when the build passes no directory. It is relative, so the images then land under the
// working directory of the test run.
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane {
namespace {

// `at` is in the widget's own coordinates. The events go straight to the widget with no hit test,
// so it receives them even where a child covers the point; Qt passes an ignored mouse event on to
// the parent. The release carries Qt::NoButton as its held buttons because the left one is up by
// then.
void tap(QWidget* widget, QPoint at) {
  const QPointF local(at);
  const QPointF global = widget->mapToGlobal(local);
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
}

// An assistant whose audio can stall.
class StallingAssistant final : public ReplyAssistant {
 public:
  // Stores the flag before emitting, so a slot that reads isAudioStalled() during the signal gets
  // the new value. It emits even when the value stays the same.
  void setAudioStalled(bool stalled) {
    stalled_ = stalled;
    emit isAudioStalledChanged();
  }
  bool isAudioStalled() const override { return stalled_; }

  // From here on the overrides give fixed, neutral answers, so the stall flag is the one thing
  // about this assistant that a test can change.
  void followSession(TranslationSessionStore*) override {}
  TranslationBackground translationBackground() const override { return {}; }
  QString memoryText() const override { return {}; }
  bool isBriefingEnabled() const override { return false; }
  bool briefingHasCompany() const override { return false; }
  QStringList briefingHotwords() const override { return {}; }
  QList<AssistBankEntry> bankEntries() const override { return {}; }
  std::optional<int> hitEntryId() const override { return std::nullopt; }
  std::optional<QString> heardQuestion() const override { return std::nullopt; }
  AssistPhase phase() const override { return {}; }
  AssistPhase rewritePhase() const override { return {}; }
  std::optional<QString> shownAnswerText() const override { return std::nullopt; }
  bool canRegenerateAnswer() const override { return false; }
  void regenerateAnswer() override {}
  void deepenAnswer() override {}
  void chooseBankEntry(int) override {}
  AssistMode mode() const override { return AssistMode::interview; }

 private:
  bool stalled_ = false;
};

// Any band height above zero gives the band in both forms. Only at height zero does the form
// decide: a pill when compact, no header when expanded.
TEST(NotchAnswerDecisionsTest, HeaderBandPartsAndRadii) {
  EXPECT_EQ(notchAnswerHeader(37, false), NotchAnswerHeader::band);
  EXPECT_EQ(notchAnswerHeader(37, true), NotchAnswerHeader::band);
  EXPECT_EQ(notchAnswerHeader(0, false), NotchAnswerHeader::pill);
  EXPECT_EQ(notchAnswerHeader(0, true), NotchAnswerHeader::none);
  const auto compact = notchAnswerBandParts(false);
  EXPECT_TRUE(compact.showsIndicator);
  EXPECT_FALSE(compact.showsClose);
  EXPECT_EQ(compact.chevron, "chevron.down");
  const auto expanded = notchAnswerBandParts(true);
  EXPECT_FALSE(expanded.showsIndicator);
  EXPECT_TRUE(expanded.showsClose);
  EXPECT_EQ(expanded.chevron, "chevron.up");
  EXPECT_EQ(notchAnswerShape(true), (NotchShape{12, 24}));
  EXPECT_EQ(notchAnswerShape(false), (NotchShape{6, 13}));
}

// Each step appends its name, so comparing the lists checks the order as well as which steps ran.
// Without a panel both prompter steps drop out, yet the answer window is still hidden.
TEST(NotchAnswerDecisionsTest, CloseHidesThePrompterFirstAndOnlyWithAPanel) {
  for (const bool hasPanel : {true, false}) {
    QStringList steps;
    runNotchAnswerClose({.prompterHasPanel = [hasPanel] { return hasPanel; },
                         .hidePrompter = [&steps] { steps << "hidePrompter"; },
                         .postVisibilityChange = [&steps] { steps << "post"; },
                         .hideAnswerWindow = [&steps] { steps << "hideAnswer"; }});
    EXPECT_EQ(steps, hasPanel ? QStringList({"hidePrompter", "post", "hideAnswer"})
                              : QStringList({"hideAnswer"}));
  }
}

// One row of the indicator table. `name` serves only to identify the row in a failure message; an
// unset `text` means the dot stands alone, which is not the same as an empty string.
struct IndicatorCase {
  const char* name;
  RecordingIndicatorKind kind;
  RecordingFacts facts;
  ColorToken dot;
  std::optional<QString> text;
  QString label;
};

class RecordingIndicatorTest : public ::testing::TestWithParam<IndicatorCase> {
 protected:
  // The expected labels are English, so the language is chosen in a fixture member, which is
  // constructed before the body of each case runs.
  test::UiLanguage english{"en-US"};
};

TEST_P(RecordingIndicatorTest, DotTextAndLabel) {
  const auto& c = GetParam();
  const auto look = recordingIndicatorLook(c.kind, c.facts, ManualScheduler::kStartTime);
  EXPECT_EQ(look.dot, c.dot) << c.name;
  EXPECT_EQ(look.text, c.text) << c.name;
  EXPECT_EQ(look.accessibleLabel, c.label) << c.name;
}

// `accumulated` is in seconds: 59 reads as 00:59, and 3723, which is 3600 + 2 * 60 + 3, reads as
// 1:02:03. runningSince is left alone, so the time shown does not depend on the `now` that is
// passed in.
RecordingFacts facts(bool running, bool paused, bool stalled, double accumulated = 0) {
  RecordingFacts result;
  result.isRunning = running;
  result.isPaused = paused;
  result.isAudioStalled = stalled;
  result.clock.accumulated = accumulated;
  return result;
}

// The rows fix which fact wins. The sample ignores a stall, and a lost session ignores isRunning.
// A stall sets the dot colour, but while running the time and the "Recording" label stay; the note
// replaces the time only when idle. A pause keeps the time and changes the dot and the label.
INSTANTIATE_TEST_SUITE_P(
    Table, RecordingIndicatorTest,
    ::testing::Values(
        IndicatorCase{"sample whatever the session", RecordingIndicatorKind::sample,
                      facts(false, false, true), prompterRecordingRed, QStringLiteral("12:48"),
                      "Recording"},
        IndicatorCase{"session gone", RecordingIndicatorKind::noSession, facts(true, false, false),
                      NotchColor::textTertiary, std::nullopt, "Not recording"},
        IndicatorCase{"running", RecordingIndicatorKind::live, facts(true, false, false, 59),
                      prompterRecordingRed, QStringLiteral("00:59"), "Recording"},
        IndicatorCase{"over an hour", RecordingIndicatorKind::live, facts(true, false, false, 3723),
                      prompterRecordingRed, QStringLiteral("1:02:03"), "Recording"},
        IndicatorCase{"paused", RecordingIndicatorKind::live, facts(true, true, false, 59),
                      DesignColor::paused, QStringLiteral("00:59"), "Paused"},
        IndicatorCase{"stalled while running", RecordingIndicatorKind::live,
                      facts(true, false, true, 59), NotchColor::warning, QStringLiteral("00:59"),
                      "Recording"},
        IndicatorCase{"stalled while idle", RecordingIndicatorKind::live, facts(false, false, true),
                      NotchColor::warning, QStringLiteral("Audio cut out"), "Not recording"},
        IndicatorCase{"idle", RecordingIndicatorKind::live, facts(false, false, false),
                      NotchColor::textTertiary, std::nullopt, "Not recording"}));

// With no runningSince the elapsed time is the accumulated part alone, so two hours later it still
// reads 00:59.
TEST(RecordingIndicatorClockTest, WithoutRunningSinceTheTimeStandsStill) {
  const RecordingFacts stillClock = facts(true, false, false, 59);
  const auto later = ManualScheduler::kStartTime + std::chrono::hours(2);
  EXPECT_EQ(recordingIndicatorLook(RecordingIndicatorKind::live, stillClock, later).text,
            QStringLiteral("00:59"));
  // Once runningSince is set, the time since then is added: 59 + 3 = 62 seconds, shown as 01:02.
  RecordingFacts running = stillClock;
  running.clock.runningSince = ManualScheduler::kStartTime;
  EXPECT_EQ(recordingIndicatorLook(RecordingIndicatorKind::live, running,
                                   ManualScheduler::kStartTime + std::chrono::seconds(3))
                .text,
            QStringLiteral("01:02"));
}

// `state` and `model` are built from answerDefaults and center, so those two must be declared
// first. A view refers to these members and its callbacks capture the fixture, which is why each
// test keeps its view in a local that dies before the fixture does.
class NotchAnswerViewTest : public test::TranslationSessionStoreTest {
 protected:
  test::FakeDesktopAppearance appearance{true, true};
  std::unique_ptr<UserDefaults> answerDefaults = UserDefaults::inMemory();
  NotificationCenter center;
  NotchAnswerState state{*answerDefaults};
  PrompterModel model{*answerDefaults, center};
  StallingAssistant assistant;
  int toggles = 0;
  int closes = 0;
  // One entry is added per content build, so the length of the list also shows how often the
  // content was made.
  QList<bool> builtSources;  // true: the sample

  // Fills the state with the band height, the notch width and the sizes of both forms. A screen
  // without a notch gives zero for height and width, which is what leads the view to a pill or to
  // no header. With both sizes set, a test can later switch the form with setExpanded alone.
  void applyScreen(bool notched) {
    const platform::Rect frame{0, 0, 1440, 900};
    const auto screen = notched ? platform::simulatedNotchedScreen({1440, 900}, frame)
                                : test::FakeScreens::plain(frame);
    const auto notch = notchRect(screen);
    const platform::Size answer{560, 260};
    state.setTopBandHeight(notch ? notch->height : 0);
    state.setNotchWidth(notch ? notch->width : 0);
    state.setCollapsedSize(answerPanelFrame(false, screen, notch, false, answer).size());
    state.setExpandedSize(answerPanelFrame(true, screen, notch, false, answer).size());
  }

  // The screen and the form go into the state first, so the view is constructed in the form under
  // test instead of switching to it afterwards.
  std::unique_ptr<NotchAnswerView> makeView(bool notched, bool expanded) {
    applyScreen(notched);
    state.setExpanded(expanded);
    auto view = std::make_unique<NotchAnswerView>(NotchAnswerView::Dependencies{
        .state = state,
        .assist = &assistant,
        .model = model,
        .scheduler = scheduler,
        .appearance = appearance,
        .toggle = [this] { ++toggles; },
        .close = [this] { ++closes; },
        .makeContent = [this](QWidget* parent, const PrompterSource& source) -> QWidget* {
          builtSources << source.isSample();
          // The parent owns the label, so the factory hands back a plain pointer and nothing here
          // deletes it.
          auto* content = new QLabel(parent);
          content->setWordWrap(true);
          content->setAlignment(Qt::AlignLeft | Qt::AlignTop);
          content->setStyleSheet(QStringLiteral("color: #E6F0F8; font-size: 15px;"));
          content->setText(
              source.isSample()
                  ? QStringLiteral(
                        "御社の製品が現場の課題を直接解決している点に惹かれました。"
                        "前職では顧客対応の自動化を担当し、問い合わせ件数を三割減らしました。")
                  : QStringLiteral("Live answer"));
          return content;
        }});
    // The view gets the expanded size in the compact form too, so a test can expand it in place
    // without resizing it.
    const auto size = state.expandedSize();
    view->resize(int(size.width), int(size.height));
    view->show();
    return view;
  }
};

TEST_F(NotchAnswerViewTest, ExpandedOnAPlainScreenHasNoHeaderAndTheContentStartsAtTheTop) {
  auto view = makeView(false, true);
  EXPECT_EQ(view->header(), NotchAnswerHeader::none);
  EXPECT_EQ(view->headerWidget(), nullptr);
  // The wings exist even when there is no header; they are hidden, not null. isVisibleTo asks
  // whether a wing would show along with the view, so the answer does not depend on the window
  // being on screen.
  EXPECT_FALSE(view->leftWing()->isVisibleTo(view.get()));
  EXPECT_FALSE(view->rightWing()->isVisibleTo(view.get()));
  ASSERT_NE(view->content(), nullptr);
  // Without a header only the inset of 6 remains above the content; under the 37-high band the
  // same inset gives 37 + 6.
  EXPECT_EQ(view->content()->geometry().top(), 6);
  // Measured from the panel's left edge, not the view's, so the check holds wherever the panel
  // sits inside the view.
  EXPECT_EQ(view->content()->geometry().left(), view->panelRect().left() + 12 + 18);
}

TEST_F(NotchAnswerViewTest, CompactOnAPlainScreenIsAPillThatToggles) {
  auto view = makeView(false, false);
  EXPECT_EQ(view->header(), NotchAnswerHeader::pill);
  auto* pill = view->headerWidget();
  ASSERT_NE(pill, nullptr);
  EXPECT_EQ(pill->height(), 30);
  EXPECT_EQ(pill->toolTip(), "Click to expand · Ctrl+Alt+N expands / collapses");
  // The compact form has no content widget at all, not a hidden one.
  EXPECT_EQ(view->content(), nullptr);
  tap(pill, QPoint(pill->width() / 2, 15));
  EXPECT_EQ(toggles, 1);
}

TEST_F(NotchAnswerViewTest, TheBandShowsInBothFormsWithItsControls) {
  auto view = makeView(true, false);
  EXPECT_EQ(view->header(), NotchAnswerHeader::band);
  EXPECT_EQ(view->chevronName(), "chevron.down");
  EXPECT_FALSE(view->closeButton()->isVisibleTo(view.get()));
  // The width comes from the simulated screen's notch by way of setNotchWidth, so this also checks
  // that the gap follows the state.
  EXPECT_EQ(view->notchGap()->width(), 200);
  EXPECT_EQ(view->leftWing()->height(), 37);

  // The same view is expanded in place, so the checks below rest on it reacting to the state
  // change.
  state.setExpanded(true);
  EXPECT_EQ(view->header(), NotchAnswerHeader::band);
  EXPECT_EQ(view->chevronName(), "chevron.up");
  EXPECT_TRUE(view->closeButton()->isVisibleTo(view.get()));
  EXPECT_EQ(view->closeButton()->toolTip(),
            "Close the notch prompter (Ctrl+Shift+A opens it again)");
  ASSERT_NE(view->content(), nullptr);
  EXPECT_EQ(view->content()->geometry().top(), 37 + 6);

  // Either wing, even its empty space, toggles; the close button closes; the notch does nothing.
  tap(view->leftWing(), QPoint(view->leftWing()->width() - 4, 10));
  // Both taps land 4 from the wing's inner end, beside the notch: the far end of the left wing and
  // the near end of the right one.
  tap(view->rightWing(), QPoint(4, 10));
  EXPECT_EQ(toggles, 2);
  // click() triggers the button without a mouse event, so no position is needed. The toggle count
  // has to stay at 2, which keeps closing apart from toggling.
  static_cast<QAbstractButton*>(view->closeButton())->click();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(toggles, 2);
  // The gap is 200 wide, so x = 100 is its middle.
  tap(view->notchGap(), QPoint(100, 10));
  EXPECT_EQ(toggles, 2);
}

TEST_F(NotchAnswerViewTest, TheContentShowsTheSampleWithoutALiveSession) {
  model.setForcesSample(true);
  auto view = makeView(true, true);
  EXPECT_EQ(builtSources, QList<bool>({true}));
  EXPECT_EQ(view->indicatorLook().text, QStringLiteral("12:48"));
  model.setForcesSample(false);
  auto& session = makeStore();
  model.setSession(&session);
  // The source, the session and the form have all changed by the end of these steps, yet just one
  // more build is expected, this time with the live source.
  state.setExpanded(false);
  state.setExpanded(true);
  EXPECT_EQ(builtSources, QList<bool>({true, false}));
  store.reset();  // the session is gone: a grey dot and the sample
  EXPECT_EQ(view->indicatorLook().dot, NotchColor::textTertiary);
  EXPECT_FALSE(view->indicatorLook().text.has_value());
}

TEST_F(NotchAnswerViewTest, TheRunningTimeAdvancesOnceASecond) {
  auto& session = makeStore();
  model.setSession(&session);
  session.setIsRunning(true);
  // The session's running flag and the model's capture clock are separate inputs. The flag makes
  // the indicator count as running, while the clock supplies the moment the time is counted from,
  // so the test has to set both.
  model.updateCaptureClock(true, false, scheduler.now());
  auto view = makeView(true, false);
  EXPECT_EQ(view->indicatorLook().text, QStringLiteral("00:00"));
  // 61 seconds is one minute and one second, hence 01:01.
  advance(61);
  EXPECT_EQ(view->indicatorLook().text, QStringLiteral("01:01"));
  // No time passes here, so the new dot colour comes from the stall signal alone. The session is
  // still running, so the time stays in place of the stall note.
  assistant.setAudioStalled(true);
  EXPECT_EQ(view->indicatorLook().dot, NotchColor::warning);
  EXPECT_EQ(view->indicatorLook().text, QStringLiteral("01:01"));
}

TEST_F(NotchAnswerViewTest, Grabs) {
  auto& session = makeStore();
  model.setSession(&session);
  session.setIsRunning(true);
  model.updateCaptureClock(true, false, scheduler.now());
  // 12 * 60 + 48 = 768, so the live compact form shows the same time as the sample in the expanded
  // one.
  advance(768);  // 12:48
  for (const bool notched : {false, true}) {
    for (const bool expanded : {false, true}) {
      model.setForcesSample(expanded);
      auto view = makeView(notched, expanded);
      // A coloured backdrop that makes the outline of the black panel visible in the image. It is
      // 80 wider than the view, 40 on each side, and 30 higher, all of it below.
      QWidget desk;
      desk.setAutoFillBackground(true);
      QPalette palette = desk.palette();
      palette.setColor(QPalette::Window, QColor(0x5B, 0x6F, 0x86));
      desk.setPalette(palette);
      const auto size = state.expandedSize();
      desk.resize(int(size.width) + 80, int(size.height) + 30);
      view->setParent(&desk);
      view->setGeometry(40, 0, int(size.width), int(size.height));
      desk.show();
      // Lets the pending show and layout events run before the grab.
      QApplication::processEvents();
      QDir().mkpath(ORVANE_SCREENSHOT_DIR);
      const QString file = QStringLiteral(ORVANE_SCREENSHOT_DIR "/notch-answer-%1%2.png")
                               .arg(expanded ? "expanded" : "collapsed")
                               .arg(notched ? "-notched" : "");
      EXPECT_TRUE(desk.grab().toImage().save(file)) << file.toStdString();
      // The view is now a child of `desk`, which is destroyed before `view` because it was
      // declared later, and would delete its children. Releasing the view here keeps it from being
      // deleted twice. The save is checked with EXPECT, not ASSERT, so a failure still reaches
      // this line.
      view.reset();
    }
  }
}

}  // namespace
}  // namespace orvane
