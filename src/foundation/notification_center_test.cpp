/*
 * Exercises registration, removal and delivery, with the stress on what observers do to the centre
 * while a post is running. Most observers append a label to a shared list, so one comparison
 * checks both who was called and in what order. Tokens are held in named variables throughout,
 * because a discarded token would remove its observer at once.
 */
#include "foundation/notification_center.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace orvane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class NotificationCenterTest : public ::testing::Test {
 protected:
  // An observer that records `label` and the "n" entry of the user info.
  NotificationCenter::Observer record(QString label) {
    // With label "a" and n = 1 this records "a:1"; without an "n" entry it records the bare label.
    return [this, label](const QVariantMap& userInfo) {
      calls.push_back(label + (userInfo.contains("n") ? ":" + userInfo["n"].toString() : ""));
    };
  }

  NotificationCenter center;
  std::vector<QString> calls;
};

TEST_F(NotificationCenterTest, DeliversToObserversOfThatNameInRegistrationOrder) {
  auto a = center.addObserver("changed", record("a"));
  // Registered between the two "changed" observers, so the test also shows that another name does
  // not disturb their order.
  auto other = center.addObserver("other", record("other"));
  auto b = center.addObserver("changed", record("b"));
  center.post("changed", {{"n", 1}});
  EXPECT_THAT(calls, ElementsAre("a:1", "b:1"));
  center.post("nobody listens");
  center.post("other");
  EXPECT_THAT(calls, ElementsAre("a:1", "b:1", "other"));
}

TEST_F(NotificationCenterTest, TokenRemovesTheObserver) {
  auto kept = center.addObserver("x", record("kept"));
  {
    // Removed by its token's destructor at the closing brace, whereas the third observer is
    // removed explicitly.
    auto scoped = center.addObserver("x", record("scoped"));
    EXPECT_TRUE(scoped.isRegistered());
  }
  auto removed = center.addObserver("x", record("removed"));
  center.removeObserver(removed);
  EXPECT_FALSE(removed.isRegistered());
  center.post("x");
  EXPECT_THAT(calls, ElementsAre("kept"));
}

TEST_F(NotificationCenterTest, MovedTokenKeepsTheObserverAndAssignmentReplacesIt) {
  auto original = center.addObserver("x", record("first"));
  // The original is left empty, so its destructor at the end of the test removes nothing.
  ObserverToken moved(std::move(original));
  EXPECT_TRUE(moved.isRegistered());
  center.post("x");
  // The new observer is registered before the assignment drops "first", yet only "second" is left
  // for the next post.
  moved = center.addObserver("x", record("second"));
  center.post("x");
  EXPECT_THAT(calls, ElementsAre("first", "second"));
}

TEST_F(NotificationCenterTest, ObserverRemovedDuringDeliveryIsNotCalledAfterwards) {
  // Declared ahead of the observer that captures it by reference, and filled in only afterwards so
  // that it comes second in the list. In the first post it is already in the snapshot and only its
  // cleared flag stops it; in the second it is no longer listed.
  ObserverToken later;
  auto remover = center.addObserver("x", [&](const QVariantMap&) {
    calls.push_back("remover");
    center.removeObserver(later);
  });
  later = center.addObserver("x", record("later"));
  center.post("x");
  center.post("x");
  EXPECT_THAT(calls, ElementsAre("remover", "remover"));
}

TEST_F(NotificationCenterTest, ObserverMayRemoveItselfWhileRunning) {
  // The observer's own captures are released by the removal; it must still finish safely.
  auto self = std::make_shared<ObserverToken>();
  auto payload = std::make_shared<QString>("still alive");
  *self = center.addObserver("x", [this, self, payload](const QVariantMap&) {
    self->reset();
    calls.push_back(*payload);
  });
  // Once the locals let go, the callback owns the token that keeps the callback alive. Resetting
  // the token from inside breaks that circle, and the expired weak pointer at the end proves that
  // nothing leaked.
  std::weak_ptr<ObserverToken> watch = self;
  self.reset();
  payload.reset();
  center.post("x");
  center.post("x");
  EXPECT_THAT(calls, ElementsAre("still alive"));
  EXPECT_TRUE(watch.expired());
}

TEST_F(NotificationCenterTest, ObserverAddedDuringDeliveryWaitsForTheNextPost) {
  std::vector<ObserverToken> added;
  auto adder = center.addObserver("x", [&](const QVariantMap&) {
    calls.push_back("adder");
    // Adds just one observer, so the second post gives exactly "adder" and "added".
    if (added.empty()) {
      added.push_back(center.addObserver("x", record("added")));
    }
  });
  center.post("x");
  EXPECT_THAT(calls, ElementsAre("adder"));
  center.post("x");
  EXPECT_THAT(calls, ElementsAre("adder", "adder", "added"));
}

TEST_F(NotificationCenterTest, NestedPostIsDeliveredInPlace) {
  auto outer = center.addObserver("outer", [&](const QVariantMap&) {
    calls.push_back("outer begins");
    // Delivery is a direct call, so "inner:2" is recorded before this line returns.
    center.post("inner", {{"n", 2}});
    calls.push_back("outer ends");
  });
  auto inner = center.addObserver("inner", record("inner"));
  center.post("outer");
  EXPECT_THAT(calls, ElementsAre("outer begins", "inner:2", "outer ends"));
}

TEST(NotificationCenterLifetimeTest, TokenOutlivingItsCentreIsInert) {
  ObserverToken token;
  {
    NotificationCenter center;
    token = center.addObserver("x", [](const QVariantMap&) {});
    EXPECT_TRUE(token.isRegistered());
  }
  EXPECT_FALSE(token.isRegistered());
  // Resetting a token whose centre is gone must be harmless.
  token.reset();
}

TEST(NotificationCenterDefaultTest, DefaultCentreIsOneSharedInstance) {
  auto& center = NotificationCenter::defaultCenter();
  EXPECT_EQ(&center, &NotificationCenter::defaultCenter());
  int calls = 0;
  // The default centre outlives this test. The token is declared after the counter, so it is
  // destroyed first and no observer is left pointing at a dead local.
  auto token =
      center.addObserver("NotificationCenterDefaultTest", [&](const QVariantMap&) { ++calls; });
  NotificationCenter::defaultCenter().post("NotificationCenterDefaultTest");
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace orvane
