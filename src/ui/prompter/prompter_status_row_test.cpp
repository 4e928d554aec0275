/*
 * Checks the prompter's status row in three layers: the pure rule functions, then the
 * PrompterStatusRow widget, then the row as the content view builds it. The rule tests pass
 * hand-made session states and compare plain values. The widget tests share a fixture whose
 * service callbacks record into counters, and they drive a session store, a capture clock model
 * and a manual scheduler. After an action whose effect is deferred they call settle() before
 * reading the row, and they move the clock with advance(). The last tests save pictures of the row
 * as PNG files.
 */
#include "ui/prompter/prompter_status_row.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/env.h"
#include "foundation/notification_center.h"
#include "foundation/user_defaults.h"
#include "interview/bank/interview_bank.h"
#include "interview/persona/assist_profile_store.h"
#include "interview/reply/reply_assist_store.h"
#include "model/data_layout.h"
#include "model/text/ui_text_company.h"
#include "model/text/ui_text_notch.h"
#include "model/text/ui_text_prompter.h"
#include "model/text/ui_text_prompter_status.h"
#include "model/text/ui_text_quit.h"
#include "session/translation_session_store_lifecycle_test_fixture.h"
#include "support/fake_desktop_appearance.h"
#include "support/fake_reading_service.h"
#include "support/ui_language.h"
#include "ui/design/listening_meter.h"
#include "ui/prompter/capture_button.h"
#include "ui/prompter/display_mode_switch.h"
#include "ui/prompter/prompter_content_view.h"
#include "ui/prompter/seal_mark.h"
#include "ui/windows/prompter_model.h"
#include "ui/windows/workbench_model.h"

namespace orvane {
namespace {

using namespace prompter_status;

// An ordinary function, not the u8 literal prefix. It decodes UTF-8, which the Chinese, Japanese
// and Korean texts need; fromLatin1 would turn each byte into a character of its own.
QString u8(const char* text) { return QString::fromUtf8(text); }

// A colour token has a value per colour scheme, so it is resolved to the dark one before it can be
// compared with a literal QColor.
QColor dark(const ColorToken& token) { return token.resolve(ColorScheme::dark); }

// --- the decisions ---

struct StateCase {
  // nullopt stands for the sample, which has no session behind it. SessionState values are written
  // in the order running, starting, paused.
  std::optional<SessionState> session;
  // Written in RowState's declaration order: recording, paused, can toggle pause, sample.
  RowState row;
  DotState dot;
};

class RowStateTest : public ::testing::TestWithParam<StateCase> {};

// The dot is computed from the expected row, not from what rowState returned, so a mistake in one
// rule does not show up as a failure of the other.
TEST_P(RowStateTest, TheSessionGivesTheRowItsDotAndWhetherItCanPause) {
  const StateCase c = GetParam();
  EXPECT_EQ(rowState(c.session), c.row);
  EXPECT_EQ(dotState(c.row), c.dot);
}

// The paused case has both isRecording and isPaused set, so it fails if dotState ever asks about
// recording before it asks about the pause.
INSTANTIATE_TEST_SUITE_P(
    Sessions, RowStateTest,
    ::testing::Values(
        // The sample records, may pause, and is never paused.
        StateCase{std::nullopt, {true, false, true, true}, DotState::recording},
        StateCase{SessionState{}, {false, false, false, false}, DotState::idle},
        // Starting records but has nothing to pause yet.
        StateCase{
            SessionState{false, true, false}, {true, false, false, false}, DotState::recording},
        StateCase{
            SessionState{true, false, false}, {true, false, true, false}, DotState::recording},
        StateCase{SessionState{true, false, true}, {true, true, true, false}, DotState::paused}));

TEST(PrompterStatusRulesTest, OnlyTheRecordingDotGlowsAndEachSaysWhatItMeans) {
  // The labels are translated texts, so the language has to be set before the first look is built.
  const test::UiLanguage chinese("zh-CN");
  const DotLook recording = dotLook(DotState::recording);
  EXPECT_EQ(recording.fill, prompterRecordingRed);
  // The message gives the fractions behind the bytes: 0.96 * 255 = 244.8, rounded to 245 or 0xF5;
  // 0.27 gives 69 or 0x45; 0.22 gives 56 or 0x38.
  EXPECT_EQ(dark(recording.fill), QColor(0xF5, 0x45, 0x38)) << "sRGB 0.96, 0.27, 0.22";
  EXPECT_TRUE(recording.glows);
  EXPECT_EQ(recording.accessibleLabel, u8("录制中"));
  const DotLook paused = dotLook(DotState::paused);
  EXPECT_EQ(paused.fill, DesignColor::paused);
  EXPECT_EQ(dark(paused.fill), QColor(0xE8B04A));
  // The amber differs between the schemes, so the light value is checked beside the dark one.
  EXPECT_EQ(paused.fill.resolve(ColorScheme::light), QColor(0xB97600));
  EXPECT_FALSE(paused.glows);
  EXPECT_EQ(paused.accessibleLabel, u8("已暂停"));
  const DotLook idle = dotLook(DotState::idle);
  EXPECT_EQ(dark(idle.fill), QColor(0x8197AB));
  EXPECT_FALSE(idle.glows);
  EXPECT_EQ(idle.accessibleLabel, u8("未录制"));
}

TEST(PrompterStatusRulesTest, TheMeterListensOnlyWhileRecordingAndNotPaused) {
  EXPECT_TRUE(meterActive(rowState(std::nullopt)));
  // A start under way already counts as recording, so the meter is on before the session runs.
  EXPECT_TRUE(meterActive(rowState(SessionState{false, true, false})));
  EXPECT_TRUE(meterActive(rowState(SessionState{true, false, false})));
  EXPECT_FALSE(meterActive(rowState(SessionState{true, false, true})));
  EXPECT_FALSE(meterActive(rowState(SessionState{})));
}

struct ClockCase {
  // Fractional on purpose: the cases include a value just below a full minute.
  double seconds;
  const char* text;
};

class ClockTextTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockTextTest, TheLiveClockShowsTheCaptureClocksWholeSeconds) {
  const ClockCase c = GetParam();
  // Only the accumulated time is set and runningSince keeps its default, so the expected text
  // follows from c.seconds alone.
  CaptureClock clock;
  clock.accumulated = c.seconds;
  const RowState running = rowState(SessionState{true, false, false});
  EXPECT_EQ(clockText(running, clock, ManualScheduler::kStartTime), QString::fromLatin1(c.text));
}

// 59.9 gives 00:59, so the fraction is cut off and not rounded up to 01:00. The hour field appears
// at 3600 seconds and is not padded: 1:00:00, not 01:00:00.
INSTANTIATE_TEST_SUITE_P(Times, ClockTextTest,
                         ::testing::Values(ClockCase{0, "00:00"}, ClockCase{59.9, "00:59"},
                                           ClockCase{3599, "59:59"}, ClockCase{3600, "1:00:00"},
                                           ClockCase{36000, "10:00:00"}));

TEST(PrompterStatusRulesTest, TheRunningStretchCountsAndTheSampleAlwaysShowsItsTime) {
  CaptureClock clock;
  clock.accumulated = 60;
  clock.runningSince = ManualScheduler::kStartTime;
  // The running stretch is added to the accumulated time: 60 + 65 = 125 seconds, shown as 02:05.
  const TimePoint later = ManualScheduler::kStartTime + std::chrono::seconds(65);
  EXPECT_EQ(clockText(rowState(SessionState{true, false, false}), clock, later), u8("02:05"));
  // The same clock and time are passed again, so 12:48 shows that the sample ignores both.
  EXPECT_EQ(clockText(rowState(std::nullopt), clock, later), u8("12:48"));
  EXPECT_EQ(sampleTitle(), u8("面接 · オーサワックス"));
}

TEST(PrompterStatusRulesTest, ThePillsFollowTheSession) {
  const test::UiLanguage english("en-US");
  EXPECT_FALSE(pausePill(rowState(SessionState{})).has_value()) << "nothing to pause when idle";
  EXPECT_FALSE(pausePill(rowState(SessionState{false, true, false})).has_value())
      << "nothing to pause while starting";
  const std::optional<PillLook> pause = pausePill(rowState(SessionState{true, false, false}));
  ASSERT_TRUE(pause.has_value());
  // Compares the whole look through PillLook's defaulted equality, which covers the symbol, the
  // text and both colour tokens. The resolved dark value is checked separately, as equal tokens
  // say nothing about the colour they hold.
  EXPECT_EQ(*pause, (PillLook{u8("pause.fill"), UIText::prompterPause(), NotchColor::textPrimary,
                              NotchColor::raised}));
  EXPECT_EQ(dark(pause->background), QColor(0x1C2A3A));
  const std::optional<PillLook> resume = pausePill(rowState(SessionState{true, false, true}));
  ASSERT_TRUE(resume.has_value());
  EXPECT_EQ(resume->symbol, u8("play.fill"));
  EXPECT_EQ(resume->text, u8("Resume"));
  EXPECT_TRUE(pausePill(rowState(std::nullopt)).has_value()) << "the sample shows both pills";

  const PillLook start = capturePill(rowState(SessionState{}));
  EXPECT_EQ(start.symbol, u8("record.circle"));
  EXPECT_EQ(start.text, u8("Start"));
  EXPECT_EQ(dark(start.foreground), QColor(0x4CC49A));
  EXPECT_EQ(start.background, NotchColor::success.withOpacity(0.18));
  // The sample, a starting, a running and a paused session share one pill, since each of them is
  // something a click can end.
  for (const std::optional<SessionState>& active :
       {std::optional<SessionState>(), std::optional(SessionState{false, true, false}),
        std::optional(SessionState{true, false, false}),
        std::optional(SessionState{true, false, true})}) {
    const PillLook end = capturePill(rowState(active));
    EXPECT_EQ(end.symbol, u8("stop.fill"));
    EXPECT_EQ(end.text, u8("End"));
    EXPECT_EQ(dark(end.foreground), QColor(0xF07A6E));
    EXPECT_EQ(end.background, NotchColor::danger.withOpacity(0.18));
  }
}

TEST(PrompterStatusRulesTest, NotSavedShowsInAmberWhileTheSaveFailureStands) {
  const test::UiLanguage english("en-US");
  // Any text would do: the rule asks whether there is a failure and does not put its words into
  // the pill.
  const std::optional<QString> failure = u8("/home/someone/Transcripts: Not a directory");
  // The idle state is in the list because a save failure may still stand when no capture runs; the
  // badge does not depend on the session being active.
  for (const SessionState& state :
       {SessionState{}, SessionState{true, false, false}, SessionState{true, false, true}}) {
    const std::optional<PillLook> badge = notSavedBadge(state, failure);
    ASSERT_TRUE(badge.has_value());
    EXPECT_EQ(*badge, (PillLook{u8("exclamationmark.triangle.fill"), u8("Not saved"),
                                NotchColor::warning, NotchColor::warning.withOpacity(0.18)}));
  }
  EXPECT_FALSE(notSavedBadge(SessionState{false, true, false}, failure)) << "a start is under way";
  EXPECT_FALSE(notSavedBadge(SessionState{true, false, false}, std::nullopt)) << "all saved";
  EXPECT_FALSE(notSavedBadge(std::nullopt, failure)) << "the sample has nothing to save";
}

TEST(PrompterStatusRulesTest, TheSwitchAndTheGearBelongToTheNotchOnly) {
  EXPECT_TRUE(showsModeSwitch(AnswerDisplayMode::notch));
  EXPECT_TRUE(showsGearMenu(AnswerDisplayMode::notch));
  for (AnswerDisplayMode mode : {AnswerDisplayMode::window, AnswerDisplayMode::captionBar}) {
    EXPECT_FALSE(showsModeSwitch(mode));
    EXPECT_FALSE(showsGearMenu(mode));
  }
}

TEST(PrompterStatusRulesTest, TheButtonsAskTheSessionForWhatApplies) {
  EXPECT_EQ(captureAction(SessionState{}), CaptureAction::start);
  EXPECT_EQ(captureAction(SessionState{false, true, false}), CaptureAction::stop);
  EXPECT_EQ(captureAction(SessionState{true, false, false}), CaptureAction::stop);
  // Paused without running does not arise from rowState's usual cases, but it still counts as
  // active, so the click stops and does not start a second capture.
  EXPECT_EQ(captureAction(SessionState{false, false, true}), CaptureAction::stop);
  EXPECT_EQ(pauseAction(SessionState{true, false, true}), PauseAction::resume);
  EXPECT_EQ(pauseAction(SessionState{true, false, false}), PauseAction::pause);
}

struct HintCase {
  // Given in the order running, starting, paused, as in StateCase.
  SessionState session;
  bool enabled;
  // True when the briefing names a company; the rule takes this answer and not the name itself.
  bool hasCompany;
  bool shows;
};

class CompanyHintTest : public ::testing::TestWithParam<HintCase> {};

TEST_P(CompanyHintTest, OnlyABriefingWithoutACompanyBeforeTheCapture) {
  const HintCase c = GetParam();
  EXPECT_EQ(showsCompanyHint(c.session, c.enabled, c.hasCompany), c.shows);
}

// The first case is the one that shows the hint. Each other case changes a single argument of it,
// so each condition is seen to hide the hint by itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompanyHintTest,
    ::testing::Values(HintCase{SessionState{}, true, false, true},
                      HintCase{SessionState{}, true, true, false},
                      HintCase{SessionState{}, false, false, false},
                      HintCase{SessionState{true, false, false}, true, false, false},
                      HintCase{SessionState{false, true, false}, true, false, false},
                      // A paused capture is still running.
                      HintCase{SessionState{true, false, true}, true, false, false}));

TEST(PrompterStatusRulesTest, FillingInLeavesThePreparePageAlone) {
  EXPECT_FALSE(fillCompanyChangesStep(WorkbenchStep::prepare));
  // Lists the steps by hand, so a step added to WorkbenchStep has to be added here to be covered.
  for (WorkbenchStep step :
       {WorkbenchStep::live, WorkbenchStep::review, WorkbenchStep::companies}) {
    EXPECT_TRUE(fillCompanyChangesStep(step));
  }
}

// Each language lives in its own block, so its object is destroyed before the next one is made and
// two settings do not overlap.
TEST(PrompterStatusTextTest, ChineseTextsAreConvertedAndEveryLanguageHasItsOwn) {
  {
    const test::UiLanguage language("zh-TW");
    EXPECT_EQ(UIText::prompterStatusEnd(), u8("結束"));
    EXPECT_EQ(UIText::prompterStatusStart(), u8("開始"));
    EXPECT_EQ(UIText::prompterFillCompany(), u8("去填寫"));
    EXPECT_EQ(dotLook(DotState::paused).accessibleLabel, u8("已暫停"));
  }
  {
    const test::UiLanguage language("zh-CN");
    EXPECT_EQ(UIText::prompterStatusSettingsTooltip(), u8("设置（Ctrl+,）"));
    EXPECT_EQ(UIText::prompterStatusOpenSettings(), u8("打开设置"));
    EXPECT_EQ(UIText::prompterFillCompany(), u8("去填写"));
  }
  {
    const test::UiLanguage language("ja-JP");
    EXPECT_EQ(UIText::prompterStatusSettingsTooltip(), u8("設定（Ctrl+,）"));
    EXPECT_EQ(UIText::prompterFillCompany(), u8("入力する"));
  }
  {
    const test::UiLanguage language("ko-KR");
    EXPECT_EQ(UIText::prompterStatusSettingsTooltip(), u8("설정 (Ctrl+,)"));
    EXPECT_EQ(UIText::prompterFillCompany(), u8("입력하기"));
  }
  const test::UiLanguage language("en-US");
  EXPECT_EQ(UIText::prompterStatusSettingsTooltip(), u8("Settings (Ctrl+,)"));
  EXPECT_EQ(UIText::prompterFillCompany(), u8("Fill it in"));
  EXPECT_EQ(UIText::prompterStatusEnd(), u8("End"));
}

// --- the row ---

class FakeBriefing : public DisabledBriefingCapture {
 public:
  bool isEnabled() const override { return enabled; }
  QString company() const override { return name; }
  // Keeps one handler: a second call replaces the first.
  void setChangeHandler(std::function<void()> handler) override { changed = std::move(handler); }

  // Stores both values before it calls the handler, because a handler that asks isEnabled() and
  // company() must get the new answers. The call is direct, so whatever the handler does has
  // happened when set() returns.
  void set(bool isEnabled, const QString& company) {
    enabled = isEnabled;
    name = company;
    if (changed) changed();
  }

  bool enabled = false;
  QString name;
  // Empty until a handler is set, which is why set() tests it: calling an empty std::function
  // throws.
  std::function<void()> changed;
};

// Supplies what a row needs beyond the session: models, a fixed appearance, an optional assist
// store over a fake briefing, and callbacks that only record. Tests build the session first, then
// the row from live(session).
class PrompterStatusRowTest : public test::TranslationSessionStoreLifecycleTest {
 protected:
  PrompterStatusRowTest() {
    // Runs after the members below are initialised, so the models were built before this key was
    // set.
    defaults->set(QString::fromLatin1(DataLayout::kDataFolderKey), dataFolder.path());
  }

  // The assist store was handed the base fixture's scheduler, so it is destroyed before the base
  // class takes down its own state.
  void TearDown() override {
    assistStore.reset();
    test::TranslationSessionStoreLifecycleTest::TearDown();
  }

  // The callbacks capture the fixture, so a row built with them must not outlive it. setMode keeps
  // the mode and drops the assistant it is given.
  PrompterStatusServices services() {
    return {
        .model = &model,
        .setMode = [this](AnswerDisplayMode mode, ReplyAssistant*) { chosenModes.append(mode); },
        .openSettings = [this] { ++settingsOpened; },
        .quit = [this] { ++quits; },
        .workbench = &workbench,
        .expandNotch = [this] { ++expansions; }};
  }

  std::unique_ptr<PrompterStatusRow> makeRow(const PrompterSource& source,
                                             AnswerDisplayMode mode = AnswerDisplayMode::notch) {
    auto row = std::make_unique<PrompterStatusRow>(source, mode, services(), scheduler, appearance);
    // The row is not placed in a window, so it gets its size here. expandedTo takes the larger
    // value for each side: a hint of 500 by 30 becomes 720 by 30, and the 0 leaves the height
    // alone.
    row->resize(row->sizeHint().expandedTo(QSize(720, 0)));
    return row;
  }

  // assistStore is null unless openAssistStore() ran before, so a test about the company hint must
  // call that first; the source keeps whatever pointer it gets here.
  PrompterSource live(TranslationSessionStore& session) {
    PrompterSource source;
    source.live = PrompterSource::Live{&session, nullptr, assistStore.get()};
    return source;
  }

  // The reply assistant store the company hint reads, over the fake briefing.
  ReplyAssistStore& openAssistStore() {
    // Both kinds of background work go to the one pool, which is built on the test's scheduler,
    // and settle() runs before the store is handed out.
    assistStore = std::make_unique<ReplyAssistStore>(ReplyAssistStore::Dependencies{
        .scheduler = scheduler,
        .defaults = *defaults,
        .profiles = profiles,
        .readings = readings,
        .briefing = &briefing,
        .aiPool = &pool,
        .loadPool = &pool,
        .meetingsFolder = dataFolder.path() + QStringLiteral("/meetings")});
    settle();
    return *assistStore;
  }

  // Asks whether the widget would be visible if the row were shown. The rows are mostly never
  // shown, and isVisible() would then be false for each child. Null counts as hidden, so a test
  // that expects a hidden widget should first check that it exists.
  static bool visible(const QWidget* widget, const QWidget* row) {
    return widget != nullptr && widget->isVisibleTo(row);
  }

  // Declared first, so the language is set before the other members are built. The widget tests
  // expect Chinese texts because of it.
  test::UiLanguage chinese{"zh-CN"};
  // Overrides the variable with no value, so the tests do not depend on what the machine running
  // them has set.
  env::ScopedOverride noBankFolder{InterviewBank::kFolderEnvironmentVariable, std::nullopt};
  // Members are initialised in declaration order, so this must stay above the models, whose
  // initialisers dereference it.
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  NotificationCenter center;
  PrompterModel model{*defaults, center};
  WorkbenchModel workbench{*defaults, scheduler};
  // The pixel checks below expect the dark values of the colour tokens.
  test::FakeDesktopAppearance appearance{true};
  AssistProfileStore profiles{dataFolder.path() + QStringLiteral("/assist-profiles.json"),
                              scheduler};
  test::FakeReadingService readings;
  BackgroundPool pool{scheduler};
  FakeBriefing briefing;
  // Null until openAssistStore() is called. It stands below the profiles, readings, pool and
  // briefing it refers to, so it would also be destroyed before them.
  std::unique_ptr<ReplyAssistStore> assistStore;
  // This list and the counters below are written only by the callbacks from services().
  QList<AnswerDisplayMode> chosenModes;
  int settingsOpened = 0;
  int quits = 0;
  int expansions = 0;
};

TEST_F(PrompterStatusRowTest, TheSampleShowsItsTimeTitleGlowingDotAndPills) {
  auto row = makeRow(PrompterSource::sample());
  EXPECT_EQ(row->clock()->text(), u8("12:48"));
  ASSERT_NE(row->title(), nullptr);
  EXPECT_EQ(row->title()->text(), u8("· 面接 · オーサワックス"));
  EXPECT_EQ(row->dotState(), DotState::recording);
  EXPECT_TRUE(dotLook(row->dotState()).glows);
  EXPECT_EQ(row->dot()->accessibleName(), u8("录制中"));
  EXPECT_TRUE(row->meter()->isActive());
  // The sample has a steady input level and no audio, so one bar above the rest height is enough
  // to show that the level reached the meter.
  const auto heights = row->meter()->targetHeights();
  EXPECT_TRUE(std::ranges::any_of(heights, [](double height) {
    return height > ListeningMeterModel::kRestHeight;
  })) << "the meter stands at -24 dB";
  EXPECT_TRUE(visible(row->pausePill(), row.get()));
  EXPECT_EQ(row->pausePill()->look().text, u8("暂停"));
  EXPECT_EQ(row->capturePill()->look().text, u8("结束"));
  ASSERT_NE(row->modeSwitch(), nullptr);
  ASSERT_NE(row->gearButton(), nullptr);
  EXPECT_EQ(row->gearButton()->toolTip(), u8("设置（Ctrl+,）"));
  EXPECT_EQ(row->gearButton()->accessibleName(), u8("打开设置"));
  EXPECT_EQ(row->companyHint(), nullptr) << "the sample has no briefing to ask about";
  EXPECT_EQ(row->seal()->sizeHint().height(), 16);

  // Its pills and switch do nothing.
  row->pausePill()->click();
  row->capturePill()->click();
  row->modeSwitch()->button(AnswerDisplayMode::window)->click();
  // Gives any deferred effect of the clicks a chance to happen, so the empty list means that
  // nothing was asked for and not that it was still waiting.
  settle();
  EXPECT_TRUE(chosenModes.isEmpty());
  EXPECT_EQ(row->pausePill()->look().text, u8("暂停"));
}

TEST_F(PrompterStatusRowTest, TheSamplesGearMenuOpensTheSettingsAndQuits) {
  auto row = makeRow(PrompterSource::sample());
  // Made without a parent, so the pointer here owns the menu. The actions are triggered directly,
  // without opening it.
  std::unique_ptr<QMenu> menu(row->makeGearMenu(nullptr));
  const QList<QAction*> actions = menu->actions();
  ASSERT_EQ(actions.size(), 3);
  EXPECT_EQ(actions[0]->text(), UIText::prompterSettings());
  EXPECT_EQ(actions[0]->text(), u8("设置…"));
  EXPECT_TRUE(actions[1]->isSeparator());
  EXPECT_EQ(actions[2]->text(), u8("退出 Orvane"));
  actions[0]->trigger();
  EXPECT_EQ(settingsOpened, 1);
  actions[2]->trigger();
  EXPECT_EQ(quits, 0) << "the quit flow starts on the next turn";
  settle();
  EXPECT_EQ(quits, 1);
}

TEST_F(PrompterStatusRowTest, TheWindowAndTheCaptionBarCarryNeitherSwitchNorGear) {
  for (AnswerDisplayMode mode : {AnswerDisplayMode::window, AnswerDisplayMode::captionBar}) {
    auto sample = makeRow(PrompterSource::sample(), mode);
    EXPECT_EQ(sample->modeSwitch(), nullptr);
    EXPECT_EQ(sample->gearButton(), nullptr);
    // Searches the widget tree as well, which would find a switch that was built but not reported
    // by modeSwitch().
    EXPECT_EQ(sample->findChild<DisplayModeSwitch*>(), nullptr);
  }
  auto& session = makeReadyStore();
  auto row = makeRow(live(session), AnswerDisplayMode::window);
  EXPECT_EQ(row->findChild<DisplayModeSwitch*>(), nullptr);
  EXPECT_EQ(row->gearButton(), nullptr);
}

TEST_F(PrompterStatusRowTest, AnIdleSessionShowsAGreyDotAndAStartPillThatStarts) {
  auto& session = makeReadyStore();
  auto row = makeRow(live(session));
  EXPECT_EQ(row->title(), nullptr) << "no title in the live row";
  EXPECT_EQ(row->dotState(), DotState::idle);
  EXPECT_EQ(row->dot()->accessibleName(), u8("未录制"));
  // Reads the painted pixel, so the test covers the drawing and not just the state. The value is
  // the dark idle colour from the rule tests.
  EXPECT_EQ(row->dot()->grab().toImage().pixelColor(5, 5), QColor(0x8197AB));
  EXPECT_FALSE(row->meter()->isActive());
  EXPECT_EQ(row->clock()->text(), u8("00:00"));
  // The pill exists but is hidden, as a session that is not running cannot be paused.
  EXPECT_FALSE(visible(row->pausePill(), row.get()));
  EXPECT_EQ(row->capturePill()->look().symbol, u8("record.circle"));
  EXPECT_EQ(row->capturePill()->look().text, u8("开始"));
  EXPECT_EQ(row->capturePill()->accessibleName(), u8("开始"));

  row->capturePill()->click();
  // The start may have finished within the click or still be under way, and either is accepted;
  // settle() then brings it to running.
  EXPECT_TRUE(session.isStarting() || session.isRunning());
  settle();
  ASSERT_TRUE(session.isRunning()) << session.statusMessage().toStdString();
  EXPECT_EQ(row->dotState(), DotState::recording);
  EXPECT_TRUE(row->meter()->isActive());
  EXPECT_EQ(row->capturePill()->look().text, u8("结束"));
  EXPECT_TRUE(visible(row->pausePill(), row.get()));
}

TEST_F(PrompterStatusRowTest, WhileStartingTheEndPillStopsTheStartAndThereIsNoPause) {
  // Set before startSession(), so that the start is held back and the session is still starting
  // after settle().
  holdTranscriberStarts = true;
  auto& session = makeReadyStore();
  session.startSession();
  settle();
  ASSERT_TRUE(session.isStarting());
  auto row = makeRow(live(session));
  EXPECT_EQ(row->dotState(), DotState::recording);
  EXPECT_EQ(row->capturePill()->look().text, u8("结束"));
  EXPECT_FALSE(visible(row->pausePill(), row.get()));

  // A starting session is active, so the click asks for a stop and cancels the start.
  row->capturePill()->click();
  settle();
  EXPECT_FALSE(session.isStarting());
  EXPECT_FALSE(session.isRunning());
  EXPECT_EQ(row->dotState(), DotState::idle);
  EXPECT_EQ(row->capturePill()->look().text, u8("开始"));
}

TEST_F(PrompterStatusRowTest, PausingTurnsTheDotAmberStopsTheMeterAndFreezesTheClock) {
  auto& session = startRunning();
  // The row takes its time from the model's capture clock, which nothing else in this test
  // updates. Each change of the session is therefore passed on by hand as running, paused and the
  // current time.
  model.updateCaptureClock(true, false, scheduler.now());
  auto row = makeRow(live(session));
  advance(65);
  EXPECT_EQ(row->clock()->text(), u8("01:05")) << "the clock advances each second";
  advance(1);
  EXPECT_EQ(row->clock()->text(), u8("01:06"));
  EXPECT_EQ(row->pausePill()->look().text, u8("暂停"));

  row->pausePill()->click();
  settle();
  ASSERT_TRUE(session.isPaused());
  // Without this update the clock would go on counting through the pause: 66 + 30 = 96 seconds, or
  // 01:36, at the check below.
  model.updateCaptureClock(session.isRunning(), session.isPaused(), scheduler.now());
  EXPECT_EQ(row->dotState(), DotState::paused);
  EXPECT_EQ(row->dot()->accessibleName(), u8("已暂停"));
  EXPECT_EQ(row->dot()->grab().toImage().pixelColor(5, 5), QColor(0xE8B04A));
  EXPECT_FALSE(row->meter()->isActive());
  EXPECT_EQ(row->pausePill()->look().symbol, u8("play.fill"));
  EXPECT_EQ(row->pausePill()->look().text, u8("继续"));
  EXPECT_EQ(row->capturePill()->look().text, u8("结束"));
  advance(30);
  EXPECT_EQ(row->clock()->text(), u8("01:06")) << "the clock stands still while paused";

  row->pausePill()->click();
  settle();
  EXPECT_FALSE(session.isPaused());
  EXPECT_EQ(row->dotState(), DotState::recording);
  EXPECT_TRUE(row->meter()->isActive());

  row->capturePill()->click();
  settle();
  EXPECT_FALSE(session.isRunning());
  // Reporting a session that no longer runs is what clears the model's time; stopping the session
  // does not do it here.
  model.updateCaptureClock(false, false, scheduler.now());
  EXPECT_EQ(row->clock()->text(), u8("00:00")) << "the clock returns to zero";
}

TEST_F(PrompterStatusRowTest, TheLiveSwitchChangesTheFormForTheRowsAssistant) {
  auto& session = makeReadyStore();
  auto row = makeRow(live(session));
  ASSERT_NE(row->modeSwitch(), nullptr);
  EXPECT_EQ(row->modeSwitch()->current(), AnswerDisplayMode::notch);
  row->modeSwitch()->button(AnswerDisplayMode::notch)->click();
  EXPECT_TRUE(chosenModes.isEmpty()) << "the form shown is no change";
  // The callback runs within the click, so no settle() is needed before the list is read.
  row->modeSwitch()->button(AnswerDisplayMode::window)->click();
  EXPECT_EQ(chosenModes, QList<AnswerDisplayMode>{AnswerDisplayMode::window});
}

TEST_F(PrompterStatusRowTest, TheCompanyHintAsksForABriefingsCompanyUntilTheCaptureStarts) {
  // Has to come before live(), which copies the store's pointer into the source.
  openAssistStore();
  auto& session = makeReadyStore();
  auto row = makeRow(live(session));
  ASSERT_NE(row->companyHint(), nullptr);
  EXPECT_FALSE(visible(row->companyHint(), row.get())) << "briefing mode is off";

  briefing.set(true, QString());
  // No settle() is needed: the briefing calls its change handler directly and the row follows in
  // the same turn.
  EXPECT_TRUE(visible(row->companyHint(), row.get()));
  const auto* text = row->companyHint()->findChild<QLabel*>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), UIText::briefingNeedsCompanyName());
  EXPECT_EQ(text->palette().color(QPalette::WindowText), QColor(0xE8B04A));
  EXPECT_EQ(row->fillCompanyButton()->text(), u8("去填写"));

  briefing.set(true, u8(" \n\t "));
  EXPECT_TRUE(visible(row->companyHint(), row.get())) << "blank space names no company";
  // The spaces around a real name do not make it blank, so the hint goes away.
  briefing.set(true, u8(" A社 "));
  EXPECT_FALSE(visible(row->companyHint(), row.get()));
  briefing.set(true, QString());
  ASSERT_TRUE(visible(row->companyHint(), row.get()));

  // Checked before settle(), while the session may still be starting: the hint must not wait for
  // the capture to run.
  row->capturePill()->click();
  EXPECT_FALSE(visible(row->companyHint(), row.get())) << "gone as soon as a capture starts";
  settle();
  ASSERT_TRUE(session.isRunning());
  EXPECT_FALSE(visible(row->companyHint(), row.get()));
  // The company is still blank, so the hint returns once the session is idle again.
  session.stopIfActive();
  settle();
  EXPECT_TRUE(visible(row->companyHint(), row.get()));
}

TEST_F(PrompterStatusRowTest, FillItInOpensThePreparePageAndExpandsTheNotch) {
  openAssistStore();
  briefing.set(true, QString());
  auto& session = makeReadyStore();
  auto row = makeRow(live(session));
  // Starts from a step other than prepare, so that the first click has something to change.
  workbench.setStep(WorkbenchStep::live);
  int stepChanges = 0;
  // Connected after setStep(), so the counter leaves out the change made by the test itself.
  QObject::connect(&workbench, &WorkbenchModel::stepChanged, [&] { ++stepChanges; });

  row->fillCompanyButton()->click();
  EXPECT_EQ(workbench.step(), WorkbenchStep::prepare);
  EXPECT_EQ(stepChanges, 1);
  EXPECT_EQ(expansions, 1);

  row->fillCompanyButton()->click();
  EXPECT_EQ(stepChanges, 1) << "on the prepare page it only expands";
  EXPECT_EQ(expansions, 2);
}

TEST_F(PrompterStatusRowTest, ARowWhoseSessionIsGoneShowsIdleAndIgnoresClicks) {
  auto& session = makeReadyStore();
  auto row = makeRow(live(session));
  // Destroys the session that the row was built on. The reference above must not be used from here
  // on, so the test asks the row alone.
  store.reset();
  row->capturePill()->click();
  row->pausePill()->click();
  // One more second passes, so that a clock tick also meets the missing session.
  advance(1);
  EXPECT_EQ(row->clock()->text(), u8("00:00"));
  EXPECT_EQ(row->dotState(), DotState::idle);
}

// --- in the content view ---

TEST_F(PrompterStatusRowTest, TheContentViewBuildsTheStatusModuleThroughItsEnvironment) {
  auto& session = makeReadyStore();
  const PrompterSource source = live(session);
  {
    // Left without a statusRow factory, while the layout has the status module on by default.
    PrompterEnvironment environment;
    PrompterContentView view(AnswerDisplayMode::notch,
                             PrompterLayout::defaults(AnswerDisplayMode::notch), source,
                             environment, scheduler, &appearance);
    EXPECT_EQ(view.statusModule(), nullptr) << "no factory, no status module";
  }
  PrompterEnvironment environment;
  // One factory serves the views below; each view passes its own mode, which decides whether the
  // row carries the switch and the gear.
  environment.statusRow = makePrompterStatusRow(services(), scheduler, appearance);
  PrompterContentView notch(AnswerDisplayMode::notch,
                            PrompterLayout::defaults(AnswerDisplayMode::notch), source, environment,
                            scheduler, &appearance);
  // The view owns the row, so this pointer is only borrowed; it is reused further down for the
  // window's row.
  auto* row = qobject_cast<PrompterStatusRow*>(notch.statusModule());
  ASSERT_NE(row, nullptr);
  EXPECT_NE(row->modeSwitch(), nullptr);
  ASSERT_NE(row->parentWidget(), nullptr);
  auto* column = qobject_cast<QVBoxLayout*>(row->parentWidget()->layout());
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->indexOf(row), 0) << "the layout puts the status first";

  PrompterContentView window(AnswerDisplayMode::window,
                             PrompterLayout::defaults(AnswerDisplayMode::window), source,
                             environment, scheduler, &appearance);
  row = qobject_cast<PrompterStatusRow*>(window.statusModule());
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->modeSwitch(), nullptr);

  PrompterLayout off = PrompterLayout::defaults(AnswerDisplayMode::notch);
  // The environment still has its factory, so a missing row can only come from the layout.
  off.setModule(PrompterModule::status, false);
  PrompterContentView without(AnswerDisplayMode::notch, off, source, environment, scheduler,
                              &appearance);
  EXPECT_EQ(without.statusModule(), nullptr) << "turned off in the layout";
  PrompterContentView bar(AnswerDisplayMode::captionBar,
                          PrompterLayout::defaults(AnswerDisplayMode::captionBar), source,
                          environment, scheduler, &appearance);
  EXPECT_EQ(bar.statusModule(), nullptr) << "the caption bar has no status row";
}

// --- grabs ---

#ifndef ORVANE_SCREENSHOT_DIR
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

// The row on the prompter's black panel, at twice the pixels, under screenshots/.
void grab(QWidget& row, int width, const char* name) {
  // Sets the picture's pixels per logical pixel.
  constexpr qreal kScale = 2;
  QWidget panel;
  panel.setAutoFillBackground(true);
  QPalette palette = panel.palette();
  palette.setColor(QPalette::Window, Qt::black);
  panel.setPalette(palette);
  row.setParent(&panel);
  // The 18 at the left and 14 at the top are repeated at the right and bottom by the 36 and 28
  // added below. A row 668 wide gives a panel 704 wide.
  row.setGeometry(18, 14, width, row.sizeHint().height());
  panel.resize(width + 36, row.sizeHint().height() + 28);
  panel.show();
  // Layout requests are posted events, so they are delivered here to have the row laid out before
  // it is painted.
  QCoreApplication::sendPostedEvents();
  QImage image(panel.size() * kScale, QImage::Format_ARGB32_Premultiplied);
  // Must be set before rendering. The painter then works in the panel's own coordinates while the
  // image holds twice the pixels: a width of 704 becomes 1408.
  image.setDevicePixelRatio(kScale);
  image.fill(Qt::black);
  // DrawChildren alone leaves out the panel's own background, which is why the image is filled
  // with black first.
  panel.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  const QString folder = QString::fromUtf8(ORVANE_SCREENSHOT_DIR);
  ASSERT_TRUE(QDir().mkpath(folder));
  EXPECT_TRUE(image.save(folder + QLatin1Char('/') + QString::fromLatin1(name)));
  // A QWidget deletes its children, and the caller's unique_ptr still owns the row, so the row
  // leaves the panel before the panel goes out of scope.
  row.setParent(nullptr);
}

TEST_F(PrompterStatusRowTest, GrabTheNotchSample) {
  auto row = makeRow(PrompterSource::sample());
  grab(*row, 668, "prompter-status-notch-sample.png");
}

TEST_F(PrompterStatusRowTest, GrabAPausedSession) {
  auto& session = startRunning();
  model.updateCaptureClock(true, false, scheduler.now());
  // 754 seconds are 12 * 60 + 34, the 12:34 expected below.
  advance(754);
  session.pauseSession();
  settle();
  model.updateCaptureClock(session.isRunning(), session.isPaused(), scheduler.now());
  // Built after the pause, so the row has to read the paused state when it is made and cannot rely
  // on a change signal.
  auto row = makeRow(live(session), AnswerDisplayMode::window);
  ASSERT_EQ(row->dotState(), DotState::paused);
  EXPECT_EQ(row->clock()->text(), u8("12:34"));
  grab(*row, 600, "prompter-status-paused.png");
}

TEST_F(PrompterStatusRowTest, GrabTheCompanyHint) {
  openAssistStore();
  // Set before the row is made, so the hint must show from the start without a change from the
  // briefing.
  briefing.set(true, QString());
  auto& session = makeReadyStore();
  auto row = makeRow(live(session));
  ASSERT_TRUE(visible(row->companyHint(), row.get()));
  grab(*row, 668, "prompter-status-company-hint.png");
}

}  // namespace
}  // namespace orvane
