#include "platform/media/ffmpeg_library.h"

#include <dlfcn.h>

#include <QString>
#include <cstdlib>
#include <iterator>
#include <optional>

namespace orvane::platform::ffmpeg {

namespace {

#define ORVANE_STRING(x) #x
#define ORVANE_SONAME(lib, major) "lib" lib ".so." ORVANE_STRING(major)

struct Loaded {
  Library library;
  std::optional<MediaError> error;
};

Loaded open() {
  Loaded loaded;
  // Each after the ones it links to, so that its own dependencies are found already loaded.
  const char* const names[] = {ORVANE_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR),
                               ORVANE_SONAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR),
                               ORVANE_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR),
                               ORVANE_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR)};
  void* handles[std::size(names)] = {};
  const auto fail = [&loaded](const QString& detail) {
    const char* reason = dlerror();
    loaded.error = MediaError{.code = MediaError::Code::invalidData,
                              .detail = detail,
                              .systemMessage = reason ? QString::fromLocal8Bit(reason) : QString()};
  };
  for (std::size_t i = 0; i < std::size(names); ++i) {
    handles[i] = dlopen(names[i], RTLD_NOW | RTLD_LOCAL);
    if (handles[i] == nullptr) {
      fail(QStringLiteral("FFmpeg's %1 could not be opened").arg(QLatin1String(names[i])));
      return loaded;
    }
  }
  const auto find = [&handles](const char* name) -> void* {
    for (void* handle : handles) {
      if (void* symbol = dlsym(handle, name)) return symbol;
    }
    return nullptr;
  };
#define ORVANE_FFMPEG_RESOLVE(name)                                       \
  loaded.library.name = reinterpret_cast<decltype(&::name)>(find(#name)); \
  if (loaded.library.name == nullptr) {                                   \
    fail(QStringLiteral("FFmpeg has no %1").arg(QLatin1String(#name)));   \
    return loaded;                                                        \
  }
  ORVANE_FFMPEG_FUNCTIONS(ORVANE_FFMPEG_RESOLVE)
#undef ORVANE_FFMPEG_RESOLVE
  return loaded;
}

const Loaded& loadedOnce() {
  // Kept open for the run: the codecs' threads and tables must outlive every caller.
  static const Loaded loaded = open();
  return loaded;
}

}  // namespace

std::expected<const Library*, MediaError> load() {
  const Loaded& loaded = loadedOnce();
  if (loaded.error) return std::unexpected(*loaded.error);
  return &loaded.library;
}

const Library& api() {
  const Loaded& loaded = loadedOnce();
  if (loaded.error) std::abort();
  return loaded.library;
}

}  // namespace orvane::platform::ffmpeg
