#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <expected>
#include <functional>
#include <optional>

#include "translation/cloud_translation_error.h"
#include "translation/cloud_translation_result.h"

namespace orvane {

// Reads the streamed reply of "v1/translate": every line that begins with "data:" is one
// complete frame (no blank line between frames is needed); other lines are ignored. Lines are
// kept as raw bytes and decoded only when they are frames; a line may hold at most 64 KiB.
// Used on one thread at a time.
class CloudTranslationStreamReader {
 public:
  // The longest line, without its line feed.
  static constexpr qsizetype kLineLimit = 65536;

  using DeltaCallback = std::function<void(const QString& delta)>;
  using Outcome = std::expected<CloudTranslationResult, CloudTranslationError>;

  // The JSON object of one "data:" line; missing and null keys read as absent.
  struct Frame {
    std::optional<QString> delta;
    std::optional<bool> done;
    std::optional<QString> text;
    std::optional<QString> error;
    std::optional<TranslationUsage> usage;

    bool operator==(const Frame&) const = default;
  };

  explicit CloudTranslationStreamReader(DeltaCallback onDelta);

  // Reads the next bytes of the body, handing each non-empty delta to the callback at once.
  // Gives the outcome once the call ends: at the closing frame, or at a line over the limit
  // (skipped); nothing while the reading goes on. Feed nothing after an outcome.
  std::optional<Outcome> feed(QByteArrayView bytes);
  // The body ended without a closing frame; an unterminated last line is not read.
  static Outcome endOfBody() { return std::unexpected(CloudTranslationError::skipped); }

  // Nothing when the bytes are not a JSON object or a known key holds another type.
  static std::optional<Frame> decodeFrame(QByteArrayView json);

 private:
  std::optional<Outcome> readLine(QByteArrayView line);

  DeltaCallback onDelta_;
  QByteArray buffer_;
};

}  // namespace orvane
