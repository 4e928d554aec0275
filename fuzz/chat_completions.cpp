// The streamed reply of an outside chat-completions service, line by line.
#include "cloud/chat_completions_client.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvane;
  const QString body = fuzz::textOf(data, size);
  for (const auto line : QStringView(body).split(u'\n'))
    (void)ChatCompletionsClient::parseStreamLine(line);
  return 0;
}
