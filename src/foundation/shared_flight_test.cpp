/*
 * Checks who receives a flight's result and in what order, including a caller that comes after the
 * finish and a frame destroyed while suspended. Coroutines from waitFor() log a (who, result) pair
 * once they have the result, and the tests compare that log with the number given to finish().
 */
#include "foundation/shared_flight.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "support/owned_coroutine.h"

namespace orvane {
namespace {

using test::OwnedCoroutine;
using Flight = SharedFlight<int>;

// `received` is a plain pointer, so the vector must outlive the coroutine that writes to it.
OwnedCoroutine waitFor(std::shared_ptr<Flight> flight, int who,
                       std::vector<std::pair<int, int>>* received) {
  const int result = co_await flight->wait();
  received->emplace_back(who, result);
}

TEST(SharedFlightTest, EveryWaiterGetsTheResultInTheOrderTheyCame) {
  auto flight = std::make_shared<Flight>();
  std::vector<std::pair<int, int>> received;
  OwnedCoroutine first = waitFor(flight, 1, &received);
  OwnedCoroutine second = waitFor(flight, 2, &received);
  EXPECT_TRUE(received.empty());
  EXPECT_FALSE(flight->isFinished());

  flight->finish(7);
  EXPECT_TRUE(flight->isFinished());
  EXPECT_TRUE(first.done());
  EXPECT_TRUE(second.done());
  EXPECT_EQ(received, (std::vector<std::pair<int, int>>{{1, 7}, {2, 7}}));
}

TEST(SharedFlightTest, ALaterCallerGetsTheResultAtOnceAndTheFirstResultStays) {
  auto flight = std::make_shared<Flight>();
  flight->finish(3);
  // finish() returns early once a result is stored, so 4 is dropped and the late caller reads 3.
  flight->finish(4);
  std::vector<std::pair<int, int>> received;
  OwnedCoroutine late = waitFor(flight, 1, &received);
  EXPECT_TRUE(late.done());
  EXPECT_EQ(received, (std::vector<std::pair<int, int>>{{1, 3}}));
}

TEST(SharedFlightTest, AFrameDestroyedWhileWaitingIsSkipped) {
  auto flight = std::make_shared<Flight>();
  std::vector<std::pair<int, int>> received;
  OwnedCoroutine gone = waitFor(flight, 1, &received);
  OwnedCoroutine stays = waitFor(flight, 2, &received);
  // Destroying the frame runs the Awaiter's destructor, which empties the handle still queued in
  // the flight, so finish(5) resumes only the second.
  gone.destroy();
  flight->finish(5);
  EXPECT_TRUE(stays.done());
  EXPECT_EQ(received, (std::vector<std::pair<int, int>>{{2, 5}}));
}

}  // namespace
}  // namespace orvane
