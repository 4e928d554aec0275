/*
 * Checks how a BufferedStream of ints displaces, refuses and ends its elements, first on one
 * thread for exact results, then with a second thread reading through next().
 */
#include "foundation/buffered_stream.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace orvane {
namespace {

using Stream = BufferedStream<int>;

std::vector<int> drain(Stream& stream) {
  std::vector<int> out;
  while (auto next = stream.tryNext()) out.push_back(*next);
  return out;
}

TEST(BufferedStreamTest, KeepsTheNewestElementsWhenFull) {
  Stream stream(3);
  EXPECT_EQ(stream.yield(1), Stream::YieldResult::enqueued);
  EXPECT_EQ(stream.yield(2), Stream::YieldResult::enqueued);
  EXPECT_EQ(stream.yield(3), Stream::YieldResult::enqueued);
  // With a limit of 3, yielding 4 pushes out 1 and yielding 5 pushes out 2; `dropped` reports that
  // loss, not a refusal of the new element.
  EXPECT_EQ(stream.yield(4), Stream::YieldResult::dropped);
  EXPECT_EQ(stream.yield(5), Stream::YieldResult::dropped);
  EXPECT_EQ(drain(stream), (std::vector<int>{3, 4, 5}));
}

TEST(BufferedStreamTest, FinishLetsTheConsumerReadWhatIsBufferedThenEnds) {
  Stream stream(4);
  stream.yield(1);
  stream.finish();
  EXPECT_EQ(stream.yield(2), Stream::YieldResult::terminated);
  // The stream is finished, but 1 is still buffered; the end comes once that is read.
  EXPECT_FALSE(stream.isAtEnd());
  EXPECT_EQ(stream.next(), 1);
  EXPECT_EQ(stream.next(), std::nullopt);
  EXPECT_TRUE(stream.isAtEnd());
}

TEST(BufferedStreamTest, TerminateDropsBufferedElements) {
  Stream stream(4);
  stream.yield(1);
  stream.terminate();
  EXPECT_EQ(stream.next(), std::nullopt);
  EXPECT_EQ(stream.yield(2), Stream::YieldResult::terminated);
}

TEST(BufferedStreamTest, NextWaitsForAnotherThread) {
  Stream stream(4);
  std::vector<int> received;
  std::thread consumer([&] {
    while (auto next = stream.next()) received.push_back(*next);
  });
  // Three elements fit the limit of 4, so none is displaced even if the consumer starts late.
  for (int i = 0; i < 3; ++i) stream.yield(i);
  stream.finish();
  consumer.join();
  EXPECT_EQ(received, (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace orvane
