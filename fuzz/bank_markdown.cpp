// A bank file written by a person or an outside AI.
#include "interview/bank/bank_markdown.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvane;
  const QString text = fuzz::textOf(data, size);
  (void)interview_bank::parseMarkdown(text, QStringLiteral("通用"));
  for (const auto& line : text.split(u'\n')) {
    (void)interview_bank::companyNotesName(line);
    (void)interview_bank::stripNumbering(line);
  }
  return 0;
}
