// The debrief and report reply of the AI.
#include <QTimeZone>

#include "fuzz/fuzz_input.h"
#include "interview/records/interview_debrief_runner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvane;
  // A constant time keeps the result a function of the input bytes alone, so a failing input can
  // be run again with the same outcome.
  const QDateTime at = QDateTime::fromSecsSinceEpoch(1'700'000'000, QTimeZone::utc());
  (void)InterviewDebriefRunner::parse(fuzz::textOf(data, size), QStringLiteral("Acme"),
                                      AssistProvider::orvaneCloud, at);
  return 0;
}
