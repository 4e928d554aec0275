/*
 * Exercises the bounded input queue with a limit of three and plain integers, so that what
 * survives an overflow can be read off by value. The fixture collects the backpressure reports,
 * and the cases cover overflow, finishing by the producer and termination by the reader.
 */
#include "speech/speech_analyzer_input_queue.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

using Queue = SpeechAnalyzerInputQueue<int>;

class SpeechAnalyzerInputQueueTest : public testing::Test {
 protected:
  std::vector<std::int64_t> reports;
  Queue queue{3, [this](std::int64_t limit) { reports.push_back(limit); }};
};

TEST_F(SpeechAnalyzerInputQueueTest, KeepsTheNewestAndReportsTheFirstLossOnce) {
  for (int i = 0; i < 3; ++i) EXPECT_EQ(queue.yield(i), Queue::YieldOutcome::enqueued);
  EXPECT_EQ(queue.yield(3), Queue::YieldOutcome::dropped);
  EXPECT_EQ(queue.yield(4), Queue::YieldOutcome::dropped);
  // yield(3) displaces 0 and yield(4) displaces 1, yet one report arrives, carrying the limit 3.
  EXPECT_EQ(reports, (std::vector<std::int64_t>{3}));
  std::vector<int> read;
  while (auto next = queue.stream()->tryNext()) read.push_back(*next);
  EXPECT_EQ(read, (std::vector<int>{2, 3, 4}));
  // Room again, then a second overflow: still reported only once.
  for (int i = 0; i < 5; ++i) queue.yield(i);
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(SpeechAnalyzerInputQueueTest, AFinishedQueueRefusesWithoutReporting) {
  for (int i = 0; i < 3; ++i) queue.yield(i);
  queue.finish();
  queue.finish();
  EXPECT_EQ(queue.yield(9), Queue::YieldOutcome::finished);
  EXPECT_TRUE(reports.empty());
  std::vector<int> read;
  while (auto next = queue.stream()->next()) read.push_back(*next);
  EXPECT_EQ(read, (std::vector<int>{0, 1, 2}));
}

TEST_F(SpeechAnalyzerInputQueueTest, AConsumerThatGaveUpFinishesTheQueue) {
  queue.stream()->terminate();
  // The queue learns of the termination from the stream's answer to this yield; the next one is
  // refused by the queue's own flag.
  EXPECT_EQ(queue.yield(1), Queue::YieldOutcome::finished);
  EXPECT_EQ(queue.yield(2), Queue::YieldOutcome::finished);
  EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace orvane
