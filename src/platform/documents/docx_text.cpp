/*
 * Gets plain text out of a .docx in two steps: the main document entry is unpacked from the zip
 * archive into memory within fixed bounds, then its XML is walked as a stream and turned into
 * text. Either step can fail, and the caller sees the same empty result for both.
 */
#include "platform/documents/docx_text.h"

#include <zip.h>

#include <QFile>
#include <QXmlStreamReader>
#include <memory>

namespace orvane::platform {
namespace {

// Files come in a transitional and a strict flavour that differ in namespace; elements of either
// are read.
constexpr QLatin1String kTransitionalNamespace(
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main");
constexpr QLatin1String kStrictNamespace("http://purl.oclc.org/ooxml/wordprocessingml/main");
constexpr QLatin1String kCompatibilityNamespace(
    "http://schemas.openxmlformats.org/markup-compatibility/2006");

struct ArchiveCloser {
  // Discarding closes the archive without writing anything back.
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

std::optional<QByteArray> boundedEntry(zip_t* archive, const char* name) {
  const zip_int64_t index = zip_name_locate(archive, name, 0);
  if (index < 0) {
    return std::nullopt;
  }
  zip_stat_t stat;
  zip_stat_init(&stat);
  // libzip sets a bit in valid for each field it could fill in; a size without its bit must not be
  // used.
  if (zip_stat_index(archive, zip_uint64_t(index), 0, &stat) != 0 ||
      !(stat.valid & ZIP_STAT_SIZE) || !(stat.valid & ZIP_STAT_COMP_SIZE)) {
    return std::nullopt;
  }
  // Clamped before the cast, since a huge unsigned size could turn negative and pass the check.
  // Anything over the limit becomes 67108865, one too many, and is refused.
  const auto size = qint64(std::min<zip_uint64_t>(stat.size, zip_uint64_t(kDocxMaxEntryBytes) + 1));
  if (size > kDocxMaxEntryBytes) {
    return std::nullopt;
  }
  const auto compressed = qint64(std::min<zip_uint64_t>(stat.comp_size, zip_uint64_t(size)));
  // Whole-number division: 2009 bytes from 10 give 200 and pass, 2010 give 201 and are refused.
  // Testing for 0 first also avoids dividing by it.
  if (size > 0 && (compressed == 0 || size / compressed > kDocxMaxCompressionRatio)) {
    return std::nullopt;
  }
  std::unique_ptr<zip_file_t, EntryCloser> file(zip_fopen_index(archive, zip_uint64_t(index), 0));
  if (!file) {
    return std::nullopt;
  }
  // The header's size is the entry's own claim; never read past it.
  QByteArray bytes(size, Qt::Uninitialized);
  qint64 read = 0;
  while (read < size) {
    const zip_int64_t n = zip_fread(file.get(), bytes.data() + read, zip_uint64_t(size - read));
    if (n < 0) {
      return std::nullopt;
    }
    if (n == 0) {
      break;
    }
    read += n;
  }
  // An entry shorter than it claims is refused, as the rest of the buffer was never filled.
  if (read != size) {
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

std::optional<QString> wordprocessingText(const QByteArray& documentXml) {
  QXmlStreamReader xml(documentXml);
  QString out;
  // Inside <w:t>: only these elements' characters are the document's text.
  bool inText = false;
  while (!xml.atEnd()) {
    const auto token = xml.readNext();
    const bool ours =
        xml.namespaceUri() == kTransitionalNamespace || xml.namespaceUri() == kStrictNamespace;
    if (token == QXmlStreamReader::StartElement && xml.namespaceUri() == kCompatibilityNamespace &&
        xml.name() == u"Fallback") {
      // Text boxes come twice, as the drawing and as its older fallback; keep the first.
      xml.skipCurrentElement();
    } else if (token == QXmlStreamReader::StartElement && ours) {
      const auto name = xml.name();
      if (name == u"t") {
        // Deleted text and field instructions sit in elements with other names, so they never set
        // this flag and their characters are dropped.
        inText = true;
      } else if (name == u"tab") {
        out += u'\t';
      } else if (name == u"br" || name == u"cr") {
        out += u'\n';
      }
    } else if (token == QXmlStreamReader::EndElement && ours) {
      const auto name = xml.name();
      if (name == u"t") {
        inText = false;
      } else if (name == u"p") {
        out += u'\n';
      }
    } else if (token == QXmlStreamReader::Characters && inText) {
      // The reader may deliver one run's text in several pieces, so each is appended.
      out += xml.text();
    }
  }
  // An error also ends the loop, so it has to be told apart from the real end; the text gathered
  // so far is dropped.
  if (xml.hasError()) {
    return std::nullopt;
  }
  return out;
}

std::optional<QString> docxText(const QString& path) {
  int error = 0;
  std::unique_ptr<zip_t, ArchiveCloser> archive(
      zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error));
  if (!archive) {
    return std::nullopt;
  }
  const std::optional<QByteArray> xml = boundedEntry(archive.get(), "word/document.xml");
  if (!xml) {
    return std::nullopt;
  }
  return wordprocessingText(*xml);
}

}  // namespace orvane::platform
