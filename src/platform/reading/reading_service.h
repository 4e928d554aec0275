#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace orvane::platform {

// One word of a segmented text with its romanised Japanese reading ("jiko", "shoukai"), lower
// case and without diacritics; none when the service knows no reading for it.
struct ReadingWord {
  QString text;
  std::optional<QString> romaji;

  bool operator==(const ReadingWord&) const = default;
};

// Japanese readings: cuts a text into words with their romanised readings, and turns romaji back
// into hiragana. Banks are indexed on the background pool while matching runs on the main thread,
// so every implementation is safe to call from any number of threads at once. Never fails: what
// it cannot read has no reading.
class ReadingService {
 public:
  virtual ~ReadingService() = default;

  // The words of `text` in order; white space belongs to no word.
  virtual QList<ReadingWord> words(const QString& text) const = 0;

  // `romaji` in hiragana; empty when it cannot be read as a whole (a Latin letter remains).
  virtual QString hiragana(const QString& romaji) const = 0;
};

}  // namespace orvane::platform
