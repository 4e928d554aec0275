#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// How caption text is cut before it goes to a translator. Pure functions, any thread.
namespace orvane {

// The segments of one line: the trimmed line when it has at most 240 UTF-16 units; otherwise
// cut after a sentence end once the piece has 80 units, or at white space once it has 240,
// never inside a protected term. A line without sentence ends or white space stays whole.
QStringList splitLineForTranslation(const QString& line, const QStringList& protectedTerms);

// The text's paragraphs (split at blank lines), each the segments of its non-empty lines;
// paragraphs without segments are left out.
QList<QStringList> translationSegments(const QString& text, const QStringList& protectedTerms);

// The segments packed in order into chunks of at most 600 Unicode scalars, joined with "\n"
// (the newlines count). A single longer segment is a chunk of its own. Nothing for a blank text.
QStringList chunkTextForTranslation(const QString& text);

}  // namespace orvane
