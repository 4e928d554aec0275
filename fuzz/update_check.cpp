// The update check's reply and its version grammar.
#include "fuzz/fuzz_input.h"
#include "ui/windows/app_update_checker.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvane;
  const QByteArray bytes = fuzz::bytesOf(data, size);
  const auto release = decodeLatestRelease(bytes);
  if (release) {
    (void)compareAppVersions(release->latest, release->min);
    (void)updateDownloadUrl(release->url);
  }
  const QString text = QString::fromUtf8(bytes);
  // One input supplies both versions: "1.2.31.3.0" is cut into "1.2.3" and "1.3.0". With an odd
  // length the second part is one character longer, and empty text gives two empty parts.
  const auto half = text.size() / 2;
  (void)parseAppVersion(text);
  (void)compareAppVersions(text.first(half), text.sliced(half));
  (void)updateDownloadUrl(text);
  return 0;
}
