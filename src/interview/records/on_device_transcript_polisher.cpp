/*
 * Cuts a transcript into chunks, has the language model clean them one after another and joins the
 * answers. polish wraps polishText and turns its structured error into display text; polishText
 * trims, checks that a model can be used, then awaits one request per entry of chunks. chunks
 * drives two kinds of ChunkPacker that append to one shared list, so the order in which they are
 * flushed is the order of the text sent and returned.
 */
#include "interview/records/on_device_transcript_polisher.h"

#include <utility>

#include "foundation/text.h"
#include "model/text/ui_text.h"

namespace orvane {

namespace {

bool isWhite(QChar c) { return text::isWhitespace(c.unicode()); }

// Without white space and line breaks at both ends.
QString trimmedFully(const QString& text) {
  qsizetype start = 0;
  qsizetype end = text.size();
  while (start < end && isWhite(text[start])) ++start;
  while (end > start && isWhite(text[end - 1])) --end;
  return text.mid(start, end - start);
}

// Packs pieces into chunks under the limit; `separator` joins pieces inside one chunk.
class ChunkPacker {
 public:
  ChunkPacker(QStringList& out, QString separator)
      : out_(out), separator_(std::move(separator)), separatorLength_(separator_.size()) {}

  void add(const QString& piece, qsizetype length) {
    // A chunk that is empty or only white space is not closed here, so a piece over the limit
    // still gets in and later leaves whole. With paragraphs of 1000 characters, the second gives
    // 1000 + 1000 + 2 = 2002 and joins; the third would give 2002 + 1000 + 2 = 3004 and starts a
    // new chunk.
    if (length_ + length + separatorLength_ > OnDeviceTranscriptPolisher::kChunkLimit &&
        !trimmedFully(chunk_).isEmpty()) {
      out_.append(trimmedFully(chunk_));
      chunk_ = piece;
      length_ = length;
      return;
    }
    if (!chunk_.isEmpty()) {
      chunk_ += separator_;
      length_ += separatorLength_;
    }
    chunk_ += piece;
    length_ += length;
  }

  void flush() {
    const QString trimmed = trimmedFully(chunk_);
    if (!trimmed.isEmpty()) out_.append(trimmed);
    chunk_.clear();
    length_ = 0;
  }

 private:
  QStringList& out_;
  const QString separator_;
  // Must stay declared after separator_: members initialize in this order, and the length is read
  // from the member because the parameter has been moved from.
  const qsizetype separatorLength_;
  QString chunk_;
  // Sum of the lengths given to add plus the separators, in characters. It can be smaller than
  // chunk_.size(), which counts UTF-16 units.
  qsizetype length_ = 0;
};

}  // namespace

QString OnDeviceTranscriptPolisherError::localizedDescription() const {
  switch (kind) {
    case Kind::unavailable:
      return UIText::fixTyposUnavailable(detail);
    case Kind::frameworkUnavailable:
      return UIText::fixTyposUnavailableInVersion();
    case Kind::model:
      return detail;
  }
  return detail;
}

QString OnDeviceTranscriptPolisher::instructions() {
  return QStringLiteral(
      "You clean up saved live transcript text. Preserve the original language, meaning, order, "
      "names, numbers, and technical terms. Do not summarize. Do not translate. Fix obvious "
      "speech-to-text word errors, casing, punctuation, spacing, repeated filler fragments, and "
      "stutters only when the correction is clear. Return only the cleaned transcript text.");
}

QString OnDeviceTranscriptPolisher::prompt(const QString& chunk) {
  return QStringLiteral("Clean this transcript text. Return only the cleaned text.\n\n") + chunk;
}

QStringList OnDeviceTranscriptPolisher::chunks(const QString& text) {
  QStringList out;
  ChunkPacker paragraphs(out, QStringLiteral("\n\n"));
  for (const QString& raw : text.split(QStringLiteral("\n\n"))) {
    const QString paragraph = trimmedFully(raw);
    if (paragraph.isEmpty()) continue;
    const qsizetype length = text::graphemeCount(paragraph);
    if (length <= kChunkLimit) {
      paragraphs.add(paragraph, length);
      continue;
    }
    // The short paragraphs gathered so far must go out before the cut lines, or they would land
    // behind later text. The reset also makes the next short paragraph start a chunk of its own
    // instead of joining them.
    paragraphs.flush();
    ChunkPacker lines(out, QStringLiteral("\n"));
    for (const QString& line : paragraph.split(QLatin1Char('\n'))) {
      // Lines go in untrimmed, so indentation inside a chunk survives; only the ends of the
      // finished chunk are trimmed.
      lines.add(line, text::graphemeCount(line));
    }
    lines.flush();
  }
  paragraphs.flush();
  return out;
}

OnDeviceTranscriptPolisher::OnDeviceTranscriptPolisher(platform::LanguageModelService& service)
    : service_(service) {}

QCoro::Task<std::expected<QString, OnDeviceTranscriptPolisherError>>
OnDeviceTranscriptPolisher::polishText(QString text) {
  using Error = OnDeviceTranscriptPolisherError;
  const QString trimmed = trimmedFully(text);
  // Comes before the availability checks, so a blank text succeeds even on a system without a
  // model.
  if (trimmed.isEmpty()) co_return QString();
  if (!service_.isFrameworkAvailable()) {
    co_return std::unexpected(Error{.kind = Error::Kind::frameworkUnavailable, .detail = {}});
  }
  if (const auto unavailable = service_.defaultModelUnavailability()) {
    // The text for a missing model is taken in the current interface language and stored in the
    // error; other reasons pass on the service's own detail.
    const bool noModel =
        unavailable->reason == platform::LanguageModelUnavailability::Reason::noModelOnSystem;
    co_return std::unexpected(Error{
        .kind = Error::Kind::unavailable,
        .detail = noModel ? UIText::systemHasNoOnDeviceLanguageModel() : unavailable->detail});
  }
  QStringList kept;
  for (const QString& chunk : chunks(trimmed)) {
    // Owned by this iteration, so the session stays alive across the await below and ends before
    // the next chunk gets its own.
    const std::unique_ptr<platform::LanguageModelSession> session =
        service_.makeSession(instructions());
    auto request = session->respond(prompt(chunk));
    const std::expected<QString, platform::LanguageModelError> answer = co_await std::move(request);
    // Kind keeps its default, model. Answers already collected in kept are dropped, and later
    // chunks are not asked.
    if (!answer) co_return std::unexpected(Error{.detail = answer.error().description});
    const QString cleaned = trimmedFully(*answer);
    // An empty answer would silently delete part of the transcript, so the chunk goes back in as
    // it was.
    kept.append(cleaned.isEmpty() ? chunk : cleaned);
  }
  co_return kept.join(QStringLiteral("\n\n"));
}

QCoro::Task<std::expected<QString, QString>> OnDeviceTranscriptPolisher::polish(QString text) {
  auto request = polishText(std::move(text));
  const std::expected<QString, OnDeviceTranscriptPolisherError> result =
      co_await std::move(request);
  if (!result) co_return std::unexpected(result.error().localizedDescription());
  co_return *result;
}

}  // namespace orvane
