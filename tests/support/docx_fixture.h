#pragma once

// Builds .docx files for tests with libzip; whoever includes this links libzip (the document
// readers' library brings it).

#include <zip.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <utility>
#include <vector>

namespace orvane::test {

// A zip archive at `path` holding `entries` (name, content), deflated; true on success.
inline bool writeZipFixture(const QString& path,
                            const std::vector<std::pair<QByteArray, QByteArray>>& entries) {
  int error = 0;
  zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) {
    return false;
  }
  for (const auto& [name, content] : entries) {
    // libzip reads the buffer at zip_close; the entries outlive it.
    zip_source_t* source =
        zip_source_buffer(archive, content.constData(), zip_uint64_t(content.size()), 0);
    if (!source || zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
      zip_source_free(source);
      zip_discard(archive);
      return false;
    }
  }
  return zip_close(archive) == 0;
}

// A .docx whose body holds `paragraphs`, each one run.
inline QByteArray wordDocumentXml(const QStringList& paragraphs) {
  QByteArray xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
      "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
      "<w:body>";
  for (const QString& paragraph : paragraphs) {
    xml += "<w:p><w:r><w:t xml:space=\"preserve\">" + paragraph.toHtmlEscaped().toUtf8() +
           "</w:t></w:r></w:p>";
  }
  return xml + "</w:body></w:document>";
}

}  // namespace orvane::test
