// The stored briefing files, as a crash or a hand edit left them: a record and a company draft.
#include <QJsonDocument>

#include "briefing/briefing_record.h"
#include "briefing/company_interview_draft.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvane;
  const QJsonDocument document = QJsonDocument::fromJson(fuzz::bytesOf(data, size));
  const QJsonValue value =
      document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
  const auto record = BriefingRecord::fromJson(value);
  if (record) (void)record->toJson();
  const auto draft = CompanyInterviewDraft::fromJson(value);
  if (draft) (void)draft->toJson();
  return 0;
}
