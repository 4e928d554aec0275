/*
 * Opens the FFmpeg libraries at run time and fills a table with their functions, so that the
 * back-end calls them through pointers. The first load() or api() call does the work inside
 * loadedOnce(), whose static keeps the result, good or bad, for later calls. A missing library or
 * function becomes a MediaError that names it.
 */
#include "platform/media/ffmpeg_library.h"

#include <QString>

#include "foundation/shared_libraries.h"

namespace orvane::platform::ffmpeg {

namespace {

#define ORVANE_STRING(x) #x
// The extra macro step expands the version constant before # quotes it: "avutil" with a major of 7
// gives "libavutil.so.7". The major comes from the headers compiled against, because struct
// layouts may differ between majors.
#define ORVANE_SONAME(lib, major) "lib" lib ".so." ORVANE_STRING(major)

std::expected<Library, SharedLibraryError> functions(const SharedLibraries& libraries) {
  Library table;
#define ORVANE_FFMPEG_FIND(name) ORVANE_FIND_FUNCTION(libraries, table, name)
  // The list in the header expands to one lookup per function, so a name added there is both
  // declared and looked up.
  ORVANE_FFMPEG_FUNCTIONS(ORVANE_FFMPEG_FIND)
#undef ORVANE_FFMPEG_FIND
  return table;
}

std::expected<Library, MediaError> open() {
  const auto failure = [](const QString& detail, const SharedLibraryError& error) {
    return std::unexpected(MediaError{.code = MediaError::Code::invalidData,
                                      .detail = detail,
                                      .systemMessage = error.systemMessage});
  };
  // Each after the ones it links to, so that its own dependencies are found already loaded.
  const auto libraries =
      SharedLibraries::open({ORVANE_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR),
                             ORVANE_SONAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR),
                             ORVANE_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR),
                             ORVANE_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR)});
  if (!libraries) {
    return failure(QStringLiteral("FFmpeg's %1 could not be opened").arg(libraries.error().name),
                   libraries.error());
  }
  auto table = functions(*libraries);
  if (!table) {
    return failure(QStringLiteral("FFmpeg has no %1").arg(table.error().name), table.error());
  }
  return *table;
}

const LoadedFunctions<Library, MediaError>& loadedOnce() {
  // Kept open for the run: the codecs' threads and tables must outlive every caller.
  static const LoadedFunctions<Library, MediaError> loaded(open());
  return loaded;
}

}  // namespace

std::expected<const Library*, MediaError> load() { return loadedOnce().load(); }

const Library& api() { return loadedOnce().api(); }

}  // namespace orvane::platform::ffmpeg
