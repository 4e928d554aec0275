#include "platform/synthesis/espeak_library.h"

#include <cstdlib>
#include <optional>

namespace orvane::platform::espeak {

namespace {

struct Loaded {
  Library library;
  std::optional<SharedLibraryError> error;
};

Loaded open() {
  Loaded loaded;
  const auto libraries = SharedLibraries::open({"libespeak-ng.so.1"});
  if (!libraries) {
    loaded.error = libraries.error();
    return loaded;
  }
#define ORVANE_ESPEAK_RESOLVE(name)                             \
  if (auto found = libraries->find<decltype(&::name)>(#name)) { \
    loaded.library.name = *found;                               \
  } else {                                                      \
    loaded.error = found.error();                               \
    return loaded;                                              \
  }
  ORVANE_ESPEAK_FUNCTIONS(ORVANE_ESPEAK_RESOLVE)
#undef ORVANE_ESPEAK_RESOLVE
  return loaded;
}

const Loaded& loadedOnce() {
  // Kept open for the run, like the state espeak-ng starts (it is never terminated).
  static const Loaded loaded = open();
  return loaded;
}

}  // namespace

std::expected<const Library*, SharedLibraryError> load() {
  const Loaded& loaded = loadedOnce();
  if (loaded.error) return std::unexpected(*loaded.error);
  return &loaded.library;
}

const Library& api() {
  const Loaded& loaded = loadedOnce();
  if (loaded.error) std::abort();
  return loaded.library;
}

}  // namespace orvane::platform::espeak
