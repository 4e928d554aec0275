// Inline furigana in an answer, whole and while it streams.
#include "ui/design/ruby_text.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvane;
  const QString text = fuzz::textOf(data, size);
  for (const auto& group : RubyText::parse(text, false)) (void)group.plainText();
  (void)RubyText::parse(text, true);
  (void)RubyText::containsRuby(text);
  return 0;
}
