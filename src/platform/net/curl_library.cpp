#include "platform/net/curl_library.h"

#include <QString>
#include <cstdlib>
#include <optional>

#include "foundation/shared_libraries.h"

namespace orvane::platform::curl {

namespace {

constexpr auto kSoname = "libcurl.so.4";

struct Loaded {
  Library library;
  std::optional<TransportError> error;
};

Loaded open() {
  Loaded loaded;
  const auto fail = [&loaded](const QString& detail) {
    loaded.error = TransportError{TransportError::Kind::other, detail};
  };
  const auto libraries = SharedLibraries::open({kSoname});
  if (!libraries) {
    fail(QStringLiteral("libcurl could not be opened: ") + libraries.error().message());
    return loaded;
  }
#define ORVANE_CURL_RESOLVE(name)                                          \
  if (auto found = libraries->find<decltype(&::name)>(#name)) {            \
    loaded.library.name = *found;                                          \
  } else {                                                                 \
    fail(QStringLiteral("libcurl has no %1: ").arg(QLatin1String(#name)) + \
         found.error().message());                                         \
    return loaded;                                                         \
  }
  ORVANE_CURL_FUNCTIONS(ORVANE_CURL_RESOLVE)
#undef ORVANE_CURL_RESOLVE
  // Once per process, before any other call, and while no other thread uses libcurl.
  if (const CURLcode code = loaded.library.curl_global_init(CURL_GLOBAL_DEFAULT);
      code != CURLE_OK) {
    fail(QStringLiteral("libcurl could not start: ") +
         QString::fromUtf8(loaded.library.curl_easy_strerror(code)));
  }
  return loaded;
}

const Loaded& loadedOnce() {
  // Kept open for the run: transfers abandoned on worker threads may still be running at exit.
  static const Loaded loaded = open();
  return loaded;
}

}  // namespace

std::expected<const Library*, TransportError> load() {
  const Loaded& loaded = loadedOnce();
  if (loaded.error) return std::unexpected(*loaded.error);
  return &loaded.library;
}

const Library& api() {
  const Loaded& loaded = loadedOnce();
  if (loaded.error) std::abort();
  return loaded.library;
}

}  // namespace orvane::platform::curl
