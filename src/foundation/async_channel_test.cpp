/*
 * Exercises AsyncChannel with a consumer coroutine that records what it receives and when the
 * channel ends. A null executor shows resumption inside the sending call, while WorkQueue holds
 * resumptions back until drained, so a test can look at the state in between.
 */
#include "foundation/async_channel.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "support/owned_coroutine.h"

namespace orvane {
namespace {

using test::OwnedCoroutine;
using Channel = AsyncChannel<int>;

// The frame keeps only pointers, so the tests declare the channel, the vector and the flag before
// the consumer, which is then destroyed first.
OwnedCoroutine consume(Channel* channel, std::vector<int>* received, bool* ended) {
  while (auto element = co_await channel->next()) received->push_back(*element);
  *ended = true;
}

// Stands in for the consumer's thread: what the channel hands it runs when drained.
struct WorkQueue {
  Channel::Executor executor() {
    return [this](std::function<void()> work) {
      std::lock_guard lock(mutex);
      pending.push_back(std::move(work));
    };
  }
  int drain() {
    int ran = 0;
    for (;;) {
      std::function<void()> work;
      {
        std::lock_guard lock(mutex);
        if (pending.empty()) return ran;
        work = std::move(pending.front());
        pending.pop_front();
      }
      // Runs with the mutex released, because work that hands over more work locks it again
      // through the executor.
      work();
      ++ran;
    }
  }

  std::mutex mutex;
  std::deque<std::function<void()>> pending;
};

TEST(AsyncChannelTest, TheConsumerReadsWhatWasSentThenTheEnd) {
  // With no executor, send() resumes the waiting consumer before it returns, so the element is
  // visible right after the call.
  Channel channel(nullptr);
  std::vector<int> received;
  bool ended = false;
  OwnedCoroutine consumer = consume(&channel, &received, &ended);
  channel.send(1);
  EXPECT_EQ(received, std::vector{1});
  channel.send(2);
  channel.finish();
  EXPECT_TRUE(channel.isFinished());
  EXPECT_EQ(received, (std::vector{1, 2}));
  EXPECT_TRUE(ended);
  EXPECT_TRUE(consumer.done());
}

TEST(AsyncChannelTest, ElementsSentBeforeTheConsumerWaitsAreKeptAndLaterOnesDropped) {
  Channel channel(nullptr);
  channel.send(1);
  channel.send(2);
  channel.finish();
  channel.finish();
  channel.send(3);
  std::vector<int> received;
  bool ended = false;
  OwnedCoroutine consumer = consume(&channel, &received, &ended);
  // Both elements were queued before the consumer existed, so it reads them and the end without
  // ever suspending.
  EXPECT_EQ(received, (std::vector{1, 2}));
  EXPECT_TRUE(ended);
}

TEST(AsyncChannelTest, AWaitingConsumerResumesThroughTheExecutor) {
  WorkQueue queue;
  Channel channel(queue.executor());
  std::vector<int> received;
  bool ended = false;
  OwnedCoroutine consumer = consume(&channel, &received, &ended);
  channel.send(1);
  EXPECT_TRUE(received.empty());
  EXPECT_EQ(queue.drain(), 1);
  EXPECT_EQ(received, std::vector{1});
  // The consumer has taken the 1 and waits again; finish() merely queues its next resumption, so
  // the end shows only after another drain.
  EXPECT_FALSE(ended);
  channel.finish();
  EXPECT_FALSE(ended);
  EXPECT_EQ(queue.drain(), 1);
  EXPECT_TRUE(ended);
}

TEST(AsyncChannelTest, ElementsFromAnotherThreadReachTheConsumersThread) {
  WorkQueue queue;
  Channel channel(queue.executor());
  std::vector<int> received;
  bool ended = false;
  OwnedCoroutine consumer = consume(&channel, &received, &ended);
  std::thread producer([&channel] {
    for (int i = 0; i < 3; ++i) channel.send(i);
    channel.finish();
  });
  // Joining before the drain makes the result independent of timing: all three elements and the
  // end are in place when the consumer resumes.
  producer.join();
  EXPECT_TRUE(received.empty());
  // Only the first send found the consumer waiting; it reads the rest without suspending.
  EXPECT_EQ(queue.drain(), 1);
  EXPECT_EQ(received, (std::vector{0, 1, 2}));
  EXPECT_TRUE(ended);
  EXPECT_TRUE(consumer.done());
}

}  // namespace
}  // namespace orvane
