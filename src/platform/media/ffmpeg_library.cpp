#include "platform/media/ffmpeg_library.h"

#include <QString>
#include <cstdlib>
#include <optional>

#include "foundation/shared_libraries.h"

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
  const auto fail = [&loaded](const QString& detail, const SharedLibraryError& error) {
    loaded.error = MediaError{.code = MediaError::Code::invalidData,
                              .detail = detail,
                              .systemMessage = error.systemMessage};
  };
  // Each after the ones it links to, so that its own dependencies are found already loaded.
  const auto libraries =
      SharedLibraries::open({ORVANE_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR),
                             ORVANE_SONAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR),
                             ORVANE_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR),
                             ORVANE_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR)});
  if (!libraries) {
    fail(QStringLiteral("FFmpeg's %1 could not be opened").arg(libraries.error().name),
         libraries.error());
    return loaded;
  }
#define ORVANE_FFMPEG_RESOLVE(name)                                                    \
  if (auto found = libraries->find<decltype(&::name)>(#name)) {                        \
    loaded.library.name = *found;                                                      \
  } else {                                                                             \
    fail(QStringLiteral("FFmpeg has no %1").arg(QLatin1String(#name)), found.error()); \
    return loaded;                                                                     \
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
