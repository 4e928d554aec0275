#pragma once

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <expected>
#include <optional>
#include <utility>

#include "foundation/files.h"
#include "model/caption_line.h"
#include "model/saved_transcript.h"
#include "model/saved_transcript_content_mode.h"
#include "session/kept_files.h"

// The names and contents of transcript files, shared by the saver and the library.
namespace orvane {

// One file of a save: its name in the transcripts folder and its whole text.
struct TranscriptFile {
  QString fileName;
  QString text;
  bool operator==(const TranscriptFile&) const = default;
};

// A stop's transcript that could not be written, kept until a later save writes it.
struct UnsavedTranscript {
  QString sourceText;
  QString translatedText;
  QString baseFileName;
  SavedTranscriptContentMode mode = SavedTranscriptContentMode::originalAndTranslation;
  bool operator==(const UnsavedTranscript&) const = default;
};

enum class SavedTranscriptPart { original, translation };

// One ".txt" file of the folder, as the listing reads it.
struct SavedTranscriptFile {
  QString fileName;
  QString previewText;
  QDateTime updatedAt;
};

namespace transcript_files {

inline constexpr qsizetype kPreviewBytes = 4096;
inline constexpr int kSlugCharacters = 32;

// Trimmed of Unicode separators, tab and the line breaks (LF to CR, NEL) at both ends.
QString trimmed(const QString& text);
bool hasContent(const QString& text);
// Trimmed texts without the blank ones, one empty line between them.
QString joinParagraphs(const QStringList& texts);

// The slug of the first non-empty line: letters, digits, "-" and "_" kept, runs of anything
// else one "-", cut to 32 characters; the untitled text of the interface language otherwise.
QString titleSlug(const QString& text);
// `name` without its final ".txt".
QString stem(const QString& name);
// The name and its four pair spellings, in the order they are tested.
QStringList nameVariants(const QString& name);
// The files of one save of `sourceText` (trimmed; not empty) under `baseFileName` in `mode`.
QList<TranscriptFile> fileSet(SavedTranscriptContentMode mode, const QString& sourceText,
                              const QString& translatedText, const QString& baseFileName);

// A held transcript as the item kept outside the data folder: its files under the stem of its
// base name.
kept_files::Item keptItem(const UnsavedTranscript& transcript);

// The pair key ("<stem>.txt") and the part of a pair file name; none for a single file.
std::optional<std::pair<QString, SavedTranscriptPart>> parseFileName(const QString& fileName);
// Single files first in listing order, then pairs and lone halves.
QList<SavedTranscript> buildSavedTranscripts(const QList<SavedTranscriptFile>& files);
// At most the first 4096 bytes, decoded leniently, trimmed; empty when unreadable.
QString previewText(const QString& path);

// The source texts of the lines, one paragraph each.
QString sourceTextFromLines(const QList<CaptionLine>& lines);
// Their translations, without lines still showing `placeholder` or showing a notice.
QString translationTextFromLines(const QList<CaptionLine>& lines, const QString& placeholder);
// Creates `folder` and writes the files in order; stops at the first failure.
std::expected<void, files::FileError> writeFileSet(const QString& folder,
                                                   const QList<TranscriptFile>& files);
// The transcripts of `folder` (created when missing), newest first: regular ".txt" files and
// links to them, hidden ones skipped.
std::expected<QList<SavedTranscript>, files::FileError> listSavedTranscripts(const QString& folder);
// The ".txt" entries of `folder` that the listing takes.
std::expected<QStringList, files::FileError> transcriptPaths(const QString& folder);

}  // namespace transcript_files
}  // namespace orvane
