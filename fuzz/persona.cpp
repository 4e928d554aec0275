// The persona file, as a person or a crash left it, and the glossary text of its editor.
#include "fuzz/fuzz_input.h"
#include "interview/persona/assist_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvane;
  const QByteArray bytes = fuzz::bytesOf(data, size);
  const auto library = AssistProfileLibrary::decode(bytes);
  if (library) (void)library->encode();
  (void)ASRGlossaryEntry::parseEditorText(QString::fromUtf8(bytes));
  return 0;
}
