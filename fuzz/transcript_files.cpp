// Saved transcript files: their names as the folder lists them and their previews.
#include "session/transcript_files.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvane;
  const QByteArray bytes = fuzz::bytesOf(data, size);
  const QString text = QString::fromUtf8(bytes);
  for (const auto& name : text.split(u'\n')) {
    (void)transcript_files::parseFileName(name);
    (void)transcript_files::stem(name);
    (void)transcript_files::nameVariants(name);
  }
  (void)transcript_files::previewText(fuzz::fileWith(bytes, QStringLiteral("transcript.txt")));
  return 0;
}
