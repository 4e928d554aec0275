#pragma once

#include <QString>
#include <QStringList>
#include <expected>

namespace orvane {

// A transcript made elsewhere, read for the import page: its text and what the page shows and
// offers of it, all worked out where the file is read, off the main thread.
struct ImportTextFile {
  // A briefing's transcript runs to tens of thousands of characters; a bigger file is not one,
  // and reading, checking and keeping it would only stall the application.
  static constexpr qint64 kMaxBytes = 2'000'000;

  struct Failure {
    enum class Kind { tooLarge, notText, notRegular, unreadable };
    Kind kind = Kind::unreadable;
    QString detail;  // the system's description, for unreadable

    // What the file's row says.
    QString localizedDescription() const;
    bool operator==(const Failure&) const = default;
  };

  QString text;
  qsizetype characters = 0;  // grapheme clusters of the trimmed text, as the record card counts
  QStringList companyCandidates;

  // Reads, checks and looks through the file at `path`; safe on any thread. A file over
  // kMaxBytes is refused before it is read; bytes that are not UTF-8, or hold NUL, are not text.
  static std::expected<ImportTextFile, Failure> read(const QString& path,
                                                     qint64 maxBytes = kMaxBytes);
  // The same checks on bytes already read.
  static std::expected<ImportTextFile, Failure> fromBytes(const QByteArray& bytes,
                                                          qint64 maxBytes = kMaxBytes);
};

}  // namespace orvane
