/*
 * Checks that hot-key actions become the right calls on the assistant, the prompter model and the
 * installed callbacks. The model and the shortcut set are real, while the key service is a fake
 * and the scripted assistant records each call as text. Most tests feed actions straight into
 * handle(), which acts at once; one presses a fake key and has to run the scheduler before
 * anything happens. The fixture installs the set for one owner before each test, and the later
 * tests install it again to check takeover, release and a destroyed assistant.
 */
#include "ui/windows/prompter_shortcuts.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "foundation/notification_center.h"
#include "foundation/user_defaults.h"
#include "support/fake_global_hot_keys.h"
#include "support/log_capture.h"
#include "support/manual_scheduler_fixture.h"
#include "support/qt_printing.h"
#include "ui/windows/prompter_model.h"
#include "ui/windows/reply_assistant.h"

namespace orvane {
namespace {

using Action = NotchAnswerHotKeyAction;

// An assistant whose state the test sets and whose calls it records.
class ScriptedAssistant final : public ReplyAssistant {
 public:
  void followSession(TranslationSessionStore*) override {}
  TranslationBackground translationBackground() const override { return {}; }
  QString memoryText() const override { return {}; }
  bool isBriefingEnabled() const override { return false; }
  bool briefingHasCompany() const override { return false; }
  QStringList briefingHotwords() const override { return {}; }
  QList<AssistBankEntry> bankEntries() const override { return bank; }
  std::optional<int> hitEntryId() const override { return hit; }
  std::optional<QString> heardQuestion() const override { return heard; }
  AssistPhase phase() const override { return currentPhase; }
  AssistPhase rewritePhase() const override { return currentRewritePhase; }
  std::optional<QString> shownAnswerText() const override { return shown; }
  bool canRegenerateAnswer() const override { return canRegenerate; }
  void regenerateAnswer() override { calls << QStringLiteral("regenerate"); }
  void deepenAnswer() override { calls << QStringLiteral("deepen"); }
  // Moving the hit along with the recorded call lets paging continue from the chosen entry, so a
  // run of key presses walks the bank instead of choosing the same entry again.
  void chooseBankEntry(int id) override {
    calls << QStringLiteral("choose %1").arg(id);
    hit = id;
  }
  AssistMode mode() const override { return AssistMode::interview; }
  bool isAudioStalled() const override { return false; }

  QList<AssistBankEntry> bank;
  std::optional<int> hit;
  std::optional<QString> heard;
  AssistPhase currentPhase;
  AssistPhase currentRewritePhase;
  std::optional<QString> shown;
  bool canRegenerate = false;
  QStringList calls;
};

// Put into the selection before an action so that a test can tell whether the action cleared it.
const NotchRescuePhrase kPhrase{QStringLiteral("again"), QStringLiteral("もう一度"),
                                QStringLiteral("もういちど"), QStringLiteral("再说一遍")};

// Member order matters: the set keeps references to the service, the scheduler and the model, so
// they are declared before it and destroyed after it. The assistant and the owner may go first
// because the set holds both weakly.
class PrompterShortcutsTest : public test::ManualSchedulerTest {
 protected:
  // Three entries are enough to tell wrapping from stepping. No hit is set, so the first paging
  // step in a test starts from outside the bank.
  void SetUp() override {
    assistant.bank = {{11, true}, {22, false}, {33, true}};
    shortcuts.install(
        &owner, &assistant, [this] { ++toggles; }, [this] { ++reveals; });
  }
  QStringList pageLines() const { return logs.messages(QStringLiteral("[NotchHotKey] page")); }

  test::LogCapture logs;
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  NotificationCenter center;
  PrompterModel model{*defaults, center};
  test::FakeGlobalHotKeys service;
  PrompterShortcuts shortcuts{service, scheduler, model};
  ScriptedAssistant assistant;
  QObject owner;
  int toggles = 0;
  int reveals = 0;
};

// Steps larger than the bank wrap as a modulo of its size. From 22 (index 1) a step of -4 gives
// -3, which wraps to index 0 and id 11; from 11 (index 0) a step of 7 gives 7 mod 3 = 1 and id 22.
TEST(NextBankEntryIdTest, WrapsBothWaysForAnyStep) {
  const QList<int> ids = {11, 22, 33};
  struct Case {
    std::optional<int> current;
    int step;
    std::optional<int> expected;
  };
  // The id 99 is not in the list and counts as no hit: only the sign of the step matters then, so
  // -2 gives the last entry, 33, and not the one before it.
  const std::vector<Case> cases = {
      {std::nullopt, 1, 11}, {std::nullopt, -1, 33}, {33, 1, 11}, {11, -1, 33},
      {22, 1, 33},           {22, -4, 11},           {11, 7, 22}, {99, 1, 11},
      {99, -2, 33},          {22, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nextBankEntryId(ids, c.current, c.step), c.expected)
        << c.current.value_or(-1) << " " << c.step;
  }
  EXPECT_EQ(nextBankEntryId({}, std::nullopt, 1), std::nullopt);
}

TEST_F(PrompterShortcutsTest, PagingKeysShowTheAnswerTabAndWalkTheBank) {
  // Starting on another tab with a phrase set shows that paging both switches to the answer tab
  // and drops the phrase.
  model.setSelection({NotchAnswerTab::cheatSheet, kPhrase});
  shortcuts.handle(Action::next);  // no hit: the first entry
  EXPECT_EQ(model.selection(), (NotchAnswerSelection{NotchAnswerTab::answer, std::nullopt}));
  shortcuts.handle(Action::previousBracket);  // from the first: the last
  shortcuts.handle(Action::nextBracket);      // from the last: the first
  shortcuts.handle(Action::previous);
  EXPECT_EQ(assistant.calls, (QStringList{"choose 11", "choose 33", "choose 11", "choose 33"}));
  // The walk above left the hit on 33. Without the reset a backward step would lead to 22 and
  // would not test the case without a hit.
  assistant.hit.reset();
  assistant.calls.clear();
  shortcuts.handle(Action::previous);  // no hit: the last entry
  EXPECT_EQ(assistant.calls, QStringList{"choose 33"});
  EXPECT_TRUE(pageLines().isEmpty());
}

// The logged number is the signed step, so the key and the direct call leave different lines.
TEST_F(PrompterShortcutsTest, PagingAnEmptyBankOnlyLogs) {
  assistant.bank.clear();
  shortcuts.handle(Action::next);
  shortcuts.page(-1);
  EXPECT_TRUE(assistant.calls.isEmpty());
  EXPECT_EQ(pageLines(), (QStringList{"[NotchHotKey] page 1: bank is empty",
                                      "[NotchHotKey] page -1: bank is empty"}));
}

// The tab is already selected when its key arrives, so the reveal must not depend on a change of
// tab.
TEST_F(PrompterShortcutsTest, TabKeysClearTheRescuePhraseSelectAndRevealEvenWhenSelected) {
  QSignalSpy changed(&model, &PrompterModel::selectionChanged);
  const std::vector<std::pair<Action, NotchAnswerTab>> cases = {
      {Action::answerTab, NotchAnswerTab::answer},
      {Action::reverseQuestionsTab, NotchAnswerTab::reverseQuestions},
      {Action::cheatSheetTab, NotchAnswerTab::cheatSheet},
  };
  int round = 0;
  for (const auto& [action, tab] : cases) {
    model.setSelection({tab, kPhrase});
    shortcuts.handle(action);
    ++round;
    EXPECT_EQ(model.selection(), (NotchAnswerSelection{tab, std::nullopt}));
    EXPECT_EQ(reveals, round);
  }
  // Each of the three rounds changes the selection twice: once when the test sets the phrase and
  // once when the key clears it.
  EXPECT_EQ(changed.count(), 6);
  EXPECT_EQ(toggles, 0);
  shortcuts.handle(Action::toggleExpanded);
  EXPECT_EQ(toggles, 1);
}

// A refused generate leaves the whole selection alone, phrase included. An allowed one switches to
// the answer tab and regenerates but does not reveal the window, unlike deepen and the tab keys.
TEST_F(PrompterShortcutsTest, GenerateOnlyWhenTheAssistantAllowsIt) {
  model.setSelection({NotchAnswerTab::cheatSheet, kPhrase});
  shortcuts.handle(Action::generate);
  EXPECT_EQ(model.selection(), (NotchAnswerSelection{NotchAnswerTab::cheatSheet, kPhrase}));
  EXPECT_TRUE(assistant.calls.isEmpty());

  assistant.canRegenerate = true;
  shortcuts.handle(Action::generate);
  EXPECT_EQ(model.selection(), (NotchAnswerSelection{NotchAnswerTab::answer, std::nullopt}));
  EXPECT_EQ(assistant.calls, QStringList{"regenerate"});
  EXPECT_EQ(reveals, 0);
}

// Deepening needs a heard question and a shown answer, and neither the answer nor its rewrite may
// be in the thinking phase. A failed phase does not block it.
TEST_F(PrompterShortcutsTest, DeepenNeedsAQuestionAnAnswerAndNoThinking) {
  const AssistPhase thinking{AssistPhase::Kind::thinking, {}};
  const AssistPhase failed{AssistPhase::Kind::failed, QStringLiteral("offline")};
  struct Case {
    std::optional<QString> heard;
    std::optional<QString> shown;
    AssistPhase phase;
    AssistPhase rewrite;
    bool deepens;
  };
  const std::vector<Case> cases = {
      {std::nullopt, "answer", {}, {}, false},     {"question", std::nullopt, {}, {}, false},
      {"question", "answer", thinking, {}, false}, {"question", "answer", {}, thinking, false},
      {"question", "answer", failed, {}, true},    {"question", "answer", {}, {}, true},
  };
  for (const Case& c : cases) {
    assistant.calls.clear();
    // The counter restarts for each case, so the expected count is 1 or 0 whatever the earlier
    // cases did.
    reveals = 0;
    assistant.heard = c.heard;
    assistant.shown = c.shown;
    assistant.currentPhase = c.phase;
    assistant.currentRewritePhase = c.rewrite;
    model.setSelection({NotchAnswerTab::reverseQuestions, kPhrase});
    shortcuts.handle(Action::deepen);
    if (c.deepens) {
      EXPECT_EQ(assistant.calls, QStringList{"deepen"});
      EXPECT_EQ(model.selection(), (NotchAnswerSelection{NotchAnswerTab::answer, std::nullopt}));
      EXPECT_EQ(reveals, 1);
    } else {
      EXPECT_TRUE(assistant.calls.isEmpty());
      EXPECT_EQ(model.selection().tab, NotchAnswerTab::reverseQuestions);
      EXPECT_EQ(reveals, 0);
    }
  }
}

// The service only queues the action, so the assistant hears nothing until the scheduler runs.
// With no hit, the forward key then chooses the first entry.
TEST_F(PrompterShortcutsTest, PressedKeysReachTheSetOnALaterTurn) {
  EXPECT_EQ(shortcuts.available().size(), 10u);
  service.pressKey(platform::HotKeyKey::down);
  EXPECT_TRUE(assistant.calls.isEmpty());
  scheduler.runPending();
  EXPECT_EQ(assistant.calls, QStringList{"choose 11"});
}

// Setting an equal set is silent, and a takeover signals once although it registers the keys anew.
TEST_F(PrompterShortcutsTest, AvailableSignalsOnlyOnChangeAndFollowsTheRegisteredKeys) {
  QSignalSpy changed(&shortcuts, &PrompterShortcuts::availableChanged);
  shortcuts.setAvailable(shortcuts.available());
  EXPECT_EQ(changed.count(), 0);
  // The refused key takes effect at the next registration, which the second install triggers: nine
  // of the ten actions remain and the hint for the previous entry goes.
  service.failKey(platform::HotKeyKey::up, 10);
  QObject other;
  shortcuts.install(&other, &assistant, {}, {});
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(shortcuts.available().size(), 9u);
  EXPECT_FALSE(shortcuts.available().contains(Action::previous));
  shortcuts.release(&other);
}

TEST_F(PrompterShortcutsTest, OnlyTheOwnerReleases) {
  QObject notchWindow;
  // Adding 10 instead of 1 tells the new owner's callback from the one installed in SetUp.
  shortcuts.install(&notchWindow, &assistant, [this] { toggles += 10; }, {});
  // The window that owned the set before hides: nothing changes.
  shortcuts.release(&owner);
  EXPECT_EQ(shortcuts.available().size(), 10u);
  EXPECT_EQ(service.registered().size(), 10u);
  shortcuts.handle(Action::toggleExpanded);
  EXPECT_EQ(toggles, 10);

  shortcuts.release(&notchWindow);
  EXPECT_TRUE(shortcuts.available().empty());
  EXPECT_TRUE(service.registered().empty());
  EXPECT_EQ(shortcuts.owner(), nullptr);
  EXPECT_EQ(shortcuts.assistant(), &assistant);  // the assistant stays
  // After the release the toggle callback no longer runs, so the count stays at 10.
  shortcuts.handle(Action::toggleExpanded);
  EXPECT_EQ(toggles, 10);
}

// The assistant dies while the set is still installed, so the weak pointer must read as null in
// each action that needs it.
TEST_F(PrompterShortcutsTest, AGoneAssistantTurnsTheAnswerKeysIntoNothing) {
  auto gone = std::make_unique<ScriptedAssistant>();
  gone->bank = {{1, false}};
  // Regenerating would be allowed, so the unchanged tab below comes from the missing assistant and
  // not from a refusal.
  gone->canRegenerate = true;
  shortcuts.install(&owner, gone.get(), {}, {});
  gone.reset();
  model.setSelection({NotchAnswerTab::cheatSheet, std::nullopt});
  shortcuts.handle(Action::generate);
  shortcuts.handle(Action::deepen);
  shortcuts.page(1);
  EXPECT_EQ(model.selection().tab, NotchAnswerTab::cheatSheet);
  // A missing assistant is not logged as an empty bank.
  EXPECT_TRUE(pageLines().isEmpty());
}

}  // namespace
}  // namespace orvane
