/*
 * Checks that a coroutine waiting on an AsyncReply gets the first value before resolve() returns,
 * that a value already there needs no suspension, and that a destroyed frame is not resumed.
 */
#include "foundation/async_reply.h"

#include <gtest/gtest.h>

#include <QString>
#include <optional>

#include "support/owned_coroutine.h"

namespace orvane {
namespace {

using test::OwnedCoroutine;

// Takes the reply by value, so the frame keeps the shared slot alive by itself.
OwnedCoroutine await(AsyncReply<QString> reply, std::optional<QString>* received) {
  received->emplace(co_await reply.wait());
}

TEST(AsyncReplyTest, ResolveResumesTheWaitingCoroutineWithTheFirstValue) {
  AsyncReply<QString> reply;
  std::optional<QString> received;
  OwnedCoroutine waiting = await(reply, &received);
  EXPECT_FALSE(waiting.done());
  EXPECT_FALSE(reply.isResolved());

  reply.resolve("first");
  EXPECT_TRUE(waiting.done());
  EXPECT_EQ(received, "first");
  // The slot's optional stays engaged after the coroutine has moved its value out, so this second
  // value is dropped.
  reply.resolve("second");
  EXPECT_EQ(received, "first");
  EXPECT_TRUE(reply.isResolved());
}

TEST(AsyncReplyTest, CopiesShareOneSlot) {
  AsyncReply<QString> reply;
  const AsyncReply<QString> copy = reply;
  std::optional<QString> received;
  OwnedCoroutine waiting = await(copy, &received);
  reply.resolve("shared");
  EXPECT_TRUE(copy.isResolved());
  EXPECT_EQ(received, "shared");
}

TEST(AsyncReplyTest, AValueResolvedBeforeTheWaitIsTakenAtOnce) {
  AsyncReply<QString> reply;
  reply.resolve("early");
  std::optional<QString> received;
  OwnedCoroutine waiting = await(reply, &received);
  EXPECT_TRUE(waiting.done());
  EXPECT_EQ(received, "early");
}

TEST(AsyncReplyTest, ALateResolveNeverResumesADestroyedFrame) {
  AsyncReply<QString> reply;
  std::optional<QString> received;
  OwnedCoroutine waiting = await(reply, &received);
  // The frame's awaiter clears the stored handle as it dies, so the resolve below stores its value
  // and resumes nothing.
  waiting.destroy();
  reply.resolve("late");
  EXPECT_TRUE(reply.isResolved());
  EXPECT_FALSE(received.has_value());
}

}  // namespace
}  // namespace orvane
