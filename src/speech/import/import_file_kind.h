#pragma once

#include <QString>
#include <QStringList>

namespace orvane {

// What an imported file is, told from its name alone.
enum class ImportFileKind { audio, video, text, unsupported };

// The kind of the file at `path` (a path or a bare file name): by its extension, ignoring case;
// an extension outside the known sets goes by the system's MIME type for it.
ImportFileKind importFileKind(const QString& path);

// The types the import's file chooser offers, as MIME names ("audio/*" stands for every audio
// type): audio, video and plain text, then the system's type for "md" when it knows one.
QStringList importAllowedContentTypes();

}  // namespace orvane
