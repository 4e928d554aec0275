/*
 * Sorts files into audio, video, text or unsupported by file name alone, without opening them.
 * Fixed extension tables are asked first, and the system's MIME database decides the rest. The
 * same database supplies the Markdown type for the list of allowed content types.
 */
#include "speech/import/import_file_kind.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>
#include <QSet>

namespace orvane {

namespace {

const QSet<QString>& audioExtensions() {
  // Entries are lower case and without the dot, the form importFileKind looks up.
  static const QSet<QString> set{"m4a",  "mp3", "wav",  "aac", "aiff", "aif",
                                 "aifc", "caf", "flac", "m4b", "opus", "ogg"};
  return set;
}

const QSet<QString>& videoExtensions() {
  static const QSet<QString> set{"mp4", "mov", "m4v", "mpg", "mpeg", "3gp"};
  return set;
}

const QSet<QString>& textExtensions() {
  static const QSet<QString> set{"txt", "md", "markdown", "text"};
  return set;
}

// The system's type for a file-name extension; invalid when it knows none.
QMimeType systemType(const QString& extension) {
  if (extension.isEmpty()) return {};
  // The name is made up and need not exist, as MatchExtension looks only at the name.
  const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("file.") + extension,
                                                         QMimeDatabase::MatchExtension);
  // The fallback type means "some bytes": no type is known for the extension.
  if (!type.isValid() || type.isDefault()) return {};
  return type;
}

// True if the type or one of its ancestors starts with the family prefix, so a type filed under
// another family still counts through its parents.
bool belongsTo(const QMimeType& type, QStringView family) {
  if (type.name().startsWith(family)) return true;
  for (const QString& ancestor : type.allAncestors()) {
    if (ancestor.startsWith(family)) return true;
  }
  return false;
}

}  // namespace

ImportFileKind importFileKind(const QString& path) {
  // The text after the last "." of the last path component.
  const QString name = QFileInfo(path).fileName();
  // "Talk.M4A" gives "m4a" and "a.tar.gz" gives "gz". "notes" and "notes." both give an empty
  // extension, which ends as unsupported.
  const qsizetype dot = name.lastIndexOf(u'.');
  const QString extension = dot < 0 ? QString() : name.mid(dot + 1).toLower();
  // The tables come before the database, so the listed extensions keep their kind whatever the
  // system has registered.
  if (audioExtensions().contains(extension)) return ImportFileKind::audio;
  if (videoExtensions().contains(extension)) return ImportFileKind::video;
  if (textExtensions().contains(extension)) return ImportFileKind::text;
  const QMimeType type = systemType(extension);
  if (!type.isValid()) return ImportFileKind::unsupported;
  if (belongsTo(type, u"audio/")) return ImportFileKind::audio;
  if (belongsTo(type, u"video/")) return ImportFileKind::video;
  // Inheritance also accepts text formats whose own name is not text/plain.
  if (type.inherits(QStringLiteral("text/plain"))) return ImportFileKind::text;
  return ImportFileKind::unsupported;
}

QStringList importAllowedContentTypes() {
  QStringList types{QStringLiteral("audio/*"), QStringLiteral("video/*"),
                    QStringLiteral("text/plain")};
  // Markdown is added under the name the system gives it, and left out where the system knows
  // none.
  if (const QMimeType markdown = systemType(QStringLiteral("md")); markdown.isValid()) {
    types.push_back(markdown.name());
  }
  return types;
}

}  // namespace orvane
