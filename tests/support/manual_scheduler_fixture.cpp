/*
 * Moves a manual scheduler on by one step, running posted work before any virtual time passes.
 */
#include "manual_scheduler_fixture.h"

namespace orvane::test::fixture_detail {

bool runOneStep(ManualScheduler& scheduler) {
  if (scheduler.hasPostedWork()) {
    scheduler.runPending();
    return true;
  }
  const auto next = scheduler.nextDueTime();
  if (!next) {
    return false;
  }
  // advance() takes a span: with now at 2 s and the next timer at 5 s, it gets 3 s.
  scheduler.advance(*next - scheduler.now());
  return true;
}

}  // namespace orvane::test::fixture_detail
