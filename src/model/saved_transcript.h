#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace orvane {

// A transcript saved in the data folder's "Transcripts" folder, as the library lists it.
struct SavedTranscript {
  QString id;  // set by the listing, never changed
  QString title;
  QString sourceText;
  std::optional<QString> translatedText;
  QString sourceFileName;
  std::optional<QString> translationFileName;
  QDateTime updatedAt;  // sorts the library, newest first

  bool operator==(const SavedTranscript&) const = default;

  // The first 48 characters of the first non-empty line, trimmed; when that line is blank, the
  // file name without ".txt".
  static QString makeTitle(const QString& text, const QString& fileName);
};

}  // namespace orvane
