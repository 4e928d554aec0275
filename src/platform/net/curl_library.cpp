#include "platform/net/curl_library.h"

#include <QString>

#include "foundation/shared_libraries.h"

namespace orvane::platform::curl {

namespace {

constexpr auto kSoname = "libcurl.so.4";

std::expected<Library, SharedLibraryError> functions(const SharedLibraries& libraries) {
  Library table;
#define ORVANE_CURL_FIND(name) ORVANE_FIND_FUNCTION(libraries, table, name)
  ORVANE_CURL_FUNCTIONS(ORVANE_CURL_FIND)
#undef ORVANE_CURL_FIND
  return table;
}

std::expected<Library, TransportError> open() {
  const auto failure = [](const QString& detail) {
    return std::unexpected(TransportError{TransportError::Kind::other, detail});
  };
  const auto libraries = SharedLibraries::open({kSoname});
  if (!libraries) {
    return failure(QStringLiteral("libcurl could not be opened: ") + libraries.error().message());
  }
  const auto table = functions(*libraries);
  if (!table) {
    return failure(QStringLiteral("libcurl has no %1: ").arg(table.error().name) +
                   table.error().message());
  }
  // Once per process, before any other call, and while no other thread uses libcurl.
  if (const CURLcode code = table->curl_global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
    return failure(QStringLiteral("libcurl could not start: ") +
                   QString::fromUtf8(table->curl_easy_strerror(code)));
  }
  return *table;
}

const LoadedFunctions<Library, TransportError>& loadedOnce() {
  // Kept open for the run: transfers abandoned on worker threads may still be running at exit.
  static const LoadedFunctions<Library, TransportError> loaded(open());
  return loaded;
}

}  // namespace

std::expected<const Library*, TransportError> load() { return loadedOnce().load(); }

const Library& api() { return loadedOnce().api(); }

}  // namespace orvane::platform::curl
