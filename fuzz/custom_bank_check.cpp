// The custom bank check over a pasted or imported bank, and the Markdown it would save.
#include "fuzz/fuzz_input.h"
#include "interview/bank/custom_bank_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvane;
  const auto check = CustomBankImport::check(fuzz::textOf(data, size), QStringLiteral("Acme"));
  (void)check.document.markdown();
  (void)check.isImportable();
  (void)check.toConfirmCount();
  return 0;
}
