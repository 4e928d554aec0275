#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace orvane::platform {

// Bounds on the one archive entry a .docx is read from: a zip bomb is refused before it is
// inflated past them.
inline constexpr qint64 kDocxMaxEntryBytes = 64 * 1024 * 1024;
inline constexpr qint64 kDocxMaxCompressionRatio = 200;

// The text of a WordprocessingML body ("word/document.xml"): runs' text, tabs as "\t", breaks
// and paragraph ends as "\n". Deleted text and field instructions are left out. None when the
// XML is malformed.
std::optional<QString> wordprocessingText(const QByteArray& documentXml);

// The text of the .docx file at `path`; none when it is no zip archive, has no readable
// "word/document.xml" within the bounds above, or that entry is malformed.
std::optional<QString> docxText(const QString& path);

}  // namespace orvane::platform
