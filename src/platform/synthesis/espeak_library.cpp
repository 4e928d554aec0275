#include "platform/synthesis/espeak_library.h"

namespace orvane::platform::espeak {

namespace {

std::expected<Library, SharedLibraryError> open() {
  const auto libraries = SharedLibraries::open({"libespeak-ng.so.1"});
  if (!libraries) return std::unexpected(libraries.error());
  Library table;
#define ORVANE_ESPEAK_FIND(name) ORVANE_FIND_FUNCTION(*libraries, table, name)
  ORVANE_ESPEAK_FUNCTIONS(ORVANE_ESPEAK_FIND)
#undef ORVANE_ESPEAK_FIND
  return table;
}

const LoadedFunctions<Library, SharedLibraryError>& loadedOnce() {
  // Kept open for the run, like the state espeak-ng starts (it is never terminated).
  static const LoadedFunctions<Library, SharedLibraryError> loaded(open());
  return loaded;
}

}  // namespace

std::expected<const Library*, SharedLibraryError> load() { return loadedOnce().load(); }

const Library& api() { return loadedOnce().api(); }

}  // namespace orvane::platform::espeak
