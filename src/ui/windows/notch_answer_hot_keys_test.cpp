/*
 * Drives the registry through a fake key service and a manually run scheduler, so a press and its
 * action can be observed as two separate moments. A test registers a handler that records actions,
 * presses a key on the service, and calls runPending to let the posted step happen. The captured
 * log lines are checked as well, since they are the only trace of presses that lead to no action.
 * The press table outlives each test; the fixture's registry empties it on destruction if it still
 * holds keys.
 */
#include "ui/windows/notch_answer_hot_keys.h"

#include <gtest/gtest.h>

#include "support/fake_global_hot_keys.h"
#include "support/log_capture.h"
#include "support/manual_scheduler_fixture.h"
#include "support/qt_printing.h"

namespace orvane {
namespace {

using Action = NotchAnswerHotKeyAction;
using platform::HotKeyKey;

// Member order matters: `hotKeys` is declared after `service`, so it is destroyed first and its
// destructor can still release its keys there.
class NotchAnswerHotKeysTest : public test::ManualSchedulerTest {
 protected:
  QStringList lines() const { return logs.messages(QStringLiteral("[NotchHotKey] ")); }
  // Builds a press that carries this registry's signature, for ids that no registered key would
  // produce.
  platform::HotKeyId idOf(std::uint32_t raw) const { return {NotchAnswerHotKeys::kSignature, raw}; }

  test::LogCapture logs;
  test::FakeGlobalHotKeys service;
  NotchAnswerHotKeys hotKeys{service, scheduler};
  std::vector<Action> handled;
};

// Spells out id, key and label for each action, so a change to only one of the switches shows up
// here. The rows stand in registration order, which the index comparison relies on.
TEST(NotchAnswerHotKeyActionTest, IdsKeysAndLabels) {
  struct Row {
    Action action;
    std::uint32_t id;
    HotKeyKey key;
    const char* label;
  };
  const std::vector<Row> rows = {
      {Action::toggleExpanded, 1, HotKeyKey::n, "Ctrl+Alt+N"},
      {Action::previous, 2, HotKeyKey::up, "Ctrl+Alt+↑"},
      {Action::next, 3, HotKeyKey::down, "Ctrl+Alt+↓"},
      {Action::generate, 4, HotKeyKey::returnKey, "Ctrl+Alt+Return"},
      {Action::previousBracket, 5, HotKeyKey::bracketLeft, "Ctrl+Alt+["},
      {Action::nextBracket, 6, HotKeyKey::bracketRight, "Ctrl+Alt+]"},
      {Action::answerTab, 7, HotKeyKey::one, "Ctrl+Alt+1"},
      {Action::reverseQuestionsTab, 8, HotKeyKey::two, "Ctrl+Alt+2"},
      {Action::cheatSheetTab, 9, HotKeyKey::three, "Ctrl+Alt+3"},
      {Action::deepen, 10, HotKeyKey::d, "Ctrl+Alt+D"},
  };
  // An assertion rather than an expectation, because the loop below indexes both lists by the same
  // counter.
  ASSERT_EQ(allNotchAnswerHotKeyActions().size(), qsizetype(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(allNotchAnswerHotKeyActions()[qsizetype(i)], rows[i].action);
    EXPECT_EQ(static_cast<std::uint32_t>(rows[i].action), rows[i].id);
    EXPECT_EQ(notchAnswerHotKeyActionFromId(rows[i].id), rows[i].action);
    EXPECT_EQ(hotKeyKey(rows[i].action), rows[i].key);
    EXPECT_EQ(shortcutLabel(rows[i].action), QString::fromUtf8(rows[i].label));
  }
  // 0 and 11 are the nearest ids on either side of the valid range.
  EXPECT_EQ(notchAnswerHotKeyActionFromId(0), std::nullopt);
  EXPECT_EQ(notchAnswerHotKeyActionFromId(11), std::nullopt);
}

// A successful install writes no line, so the log holds exactly one line per key, each ending in
// status 0.
TEST_F(NotchAnswerHotKeysTest, RegistrationTakesAllTenKeysInOrderAndLogsEach) {
  hotKeys.registerHotKeys([&](Action action) { handled.push_back(action); });
  EXPECT_EQ(hotKeys.registered().size(), 10u);
  const auto registered = service.registered();
  ASSERT_EQ(registered.size(), 10u);
  QStringList expected;
  for (Action action : allNotchAnswerHotKeyActions()) {
    expected << QStringLiteral("[NotchHotKey] register %1 → 0").arg(shortcutLabel(action));
  }
  EXPECT_EQ(lines(), expected);
  for (size_t i = 0; i < registered.size(); ++i) {
    EXPECT_EQ(registered[i].key, hotKeyKey(allNotchAnswerHotKeyActions()[qsizetype(i)]));
    EXPECT_EQ(registered[i].id.signature, NotchAnswerHotKeys::kSignature);
    // Ids start at 1, so the key at index 0 carries id 1.
    EXPECT_EQ(registered[i].id.id, i + 1);
  }
}

// The service gets its answer, true, at once, while the action waits for runPending. The log line
// is written in the posted step too, just before the action.
TEST_F(NotchAnswerHotKeysTest, APressIsDispatchedOnALaterTurnWithItsLogLine) {
  hotKeys.registerHotKeys([&](Action action) { handled.push_back(action); });
  EXPECT_EQ(service.pressKey(HotKeyKey::d), true);
  EXPECT_TRUE(handled.empty()) << "never inside the service's handler";
  scheduler.runPending();
  EXPECT_EQ(handled, std::vector<Action>{Action::deepen});
  EXPECT_EQ(lines().last(), QStringLiteral("[NotchHotKey] pressed Ctrl+Alt+D"));
}

// The first press uses a valid id, 10, so only its signature can cause the refusal. The second has
// the right signature and an id just past the last action.
TEST_F(NotchAnswerHotKeysTest, ForeignAndUnknownPresses) {
  hotKeys.registerHotKeys([&](Action action) { handled.push_back(action); });
  // Another signature is not this registry's: passed on, nothing queued.
  EXPECT_EQ(service.press({0x41424344, 10}), false);
  EXPECT_FALSE(scheduler.hasPostedWork());
  // Our signature with an unknown id: the line names the id, nothing runs.
  EXPECT_EQ(service.press(idOf(11)), true);
  // The step finds no action for 11, logs the bare number instead of a label, and then finds no
  // table entry to run.
  scheduler.runPending();
  EXPECT_TRUE(handled.empty());
  EXPECT_EQ(lines().last(), QStringLiteral("[NotchHotKey] pressed 11"));
}

// The second registration first undoes the first, which is why ten keys remain and not twenty,
// while the press handler has been installed twice.
TEST_F(NotchAnswerHotKeysTest, RegisteringTwiceKeepsTenKeysAndTheLatestHandler) {
  std::vector<Action> first;
  hotKeys.registerHotKeys([&](Action action) { first.push_back(action); });
  hotKeys.registerHotKeys([&](Action action) { handled.push_back(action); });
  EXPECT_EQ(service.registered().size(), 10u);
  EXPECT_EQ(service.installCount(), 2);
  service.pressKey(HotKeyKey::up);
  scheduler.runPending();
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(handled, std::vector<Action>{Action::previous});
}

// The failing key's status, 10, appears in its log line. Nine keys remain, and pressing the
// missing one gives no value at all, unlike the false of a refused press.
TEST_F(NotchAnswerHotKeysTest, AFailingKeyIsLeftOutWhileTheOthersWork) {
  service.failKey(HotKeyKey::up, 10);
  hotKeys.registerHotKeys([&](Action action) { handled.push_back(action); });
  EXPECT_EQ(hotKeys.registered().size(), 9u);
  EXPECT_FALSE(hotKeys.registered().contains(Action::previous));
  EXPECT_TRUE(lines().contains(QStringLiteral("[NotchHotKey] register Ctrl+Alt+↑ → 10")));
  EXPECT_EQ(service.pressKey(HotKeyKey::up), std::nullopt);
  service.pressKey(HotKeyKey::bracketLeft);
  scheduler.runPending();
  EXPECT_EQ(handled, std::vector<Action>{Action::previousBracket});
}

// Without a press handler no key is tried, so the log has the install line alone and no "register"
// lines. The press at the end gets no answer because there is no handler to give one.
TEST_F(NotchAnswerHotKeysTest, AFailedInstallRegistersNothing) {
  service.failInstall(platform::kHotKeyStatusNoDisplay);
  hotKeys.registerHotKeys([&](Action action) { handled.push_back(action); });
  EXPECT_TRUE(hotKeys.registered().empty());
  EXPECT_TRUE(service.registered().empty());
  EXPECT_EQ(
      lines(),
      QStringList{QStringLiteral("[NotchHotKey] install handler → -1 (including Ctrl+Alt+D)")});
  EXPECT_EQ(service.press(idOf(10)), std::nullopt);
}

// The press is posted while the keys are still registered, and the table is emptied before the
// step runs. The label is still logged because it comes from the id and not from the table.
TEST_F(NotchAnswerHotKeysTest, UnregisteringEmptiesEverythingAndAQueuedPressOnlyLogs) {
  hotKeys.unregisterAll();  // idle: nothing happens
  EXPECT_TRUE(hotKeys.registered().empty());
  hotKeys.registerHotKeys([&](Action action) { handled.push_back(action); });
  service.pressKey(HotKeyKey::n);
  hotKeys.unregisterAll();
  EXPECT_TRUE(service.registered().empty());
  EXPECT_FALSE(service.hasHandler());
  EXPECT_TRUE(hotKeys.registered().empty());
  scheduler.runPending();
  EXPECT_TRUE(handled.empty());
  EXPECT_EQ(lines().last(), QStringLiteral("[NotchHotKey] pressed Ctrl+Alt+N"));
}

// Two registries on separate services share one scheduler and one table. Registering `other`
// replaces the entries, yet `hotKeys` keeps its keys and handler on its own service. Its press of
// key 1 is therefore accepted, and id 7 leads to the other registry's handler.
TEST_F(NotchAnswerHotKeysTest, ThePressTableIsSharedByEveryRegistry) {
  test::FakeGlobalHotKeys otherService;
  NotchAnswerHotKeys other(otherService, scheduler);
  hotKeys.registerHotKeys([&](Action action) { handled.push_back(action); });
  std::vector<Action> otherHandled;
  other.registerHotKeys([&](Action action) { otherHandled.push_back(action); });
  // The first registry's press finds the latest registration's entry.
  service.pressKey(HotKeyKey::one);
  scheduler.runPending();
  EXPECT_TRUE(handled.empty());
  EXPECT_EQ(otherHandled, std::vector<Action>{Action::answerTab});
  // Drops the table entries, which refer to `otherHandled`, while that vector still exists.
  other.unregisterAll();
}

}  // namespace
}  // namespace orvane
