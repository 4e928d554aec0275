// The Markdown of an AI-written report, block by block and inline.
#include <variant>

#include "fuzz/fuzz_input.h"
#include "ui/design/markdown_blocks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvane;
  const QString text = fuzz::textOf(data, size);
  for (const auto& block : parseMarkdownBlocks(text)) {
    std::visit([](const auto& item) { (void)parseInlineMarkdown(item.text); }, block.value);
  }
  (void)parseInlineMarkdown(text);
  return 0;
}
