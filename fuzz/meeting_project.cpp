// The file that describes a meeting project beside its records.
#include "interview/persona/meeting_project.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvane;
  const auto project = MeetingProject::decode(fuzz::bytesOf(data, size));
  if (project) {
    (void)project->toJson();
    (void)meetingProjectFolder(QStringLiteral("/meetings"), project->name);
  }
  return 0;
}
