/*
 * Turns transcripts into named text files and reads a folder of them back as a list. For a save,
 * the line texts are joined into paragraphs, fileSet() trims them and picks the names, and
 * writeFileSet() puts them on disk. For a listing, the folder's entries are filtered, previewed,
 * paired by parseFileName() and buildSavedTranscripts(), then sorted by date. Both directions
 * depend on the same suffixes: a pair name that fileSet() writes but parseFileName() does not know
 * would be listed as two transcripts. The functions share no state besides the files.
 */
#include "session/transcript_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QHash>
#include <QStringDecoder>
#include <algorithm>
#include <map>

#include "foundation/text.h"
#include "model/text/ui_text_capture.h"

namespace orvane::transcript_files {
namespace {

// Tab, LF to CR and NEL are control characters in Unicode, not separators, so the category test
// alone would miss them. The separators bring in the plain, no-break and ideographic spaces.
bool isBlank(char32_t c) {
  if (c == U'\t' || (c >= 0x0A && c <= 0x0D) || c == 0x85) return true;
  switch (QChar::category(c)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
      return true;
    default:
      return false;
  }
}

constexpr QLatin1String kTxt(".txt");

struct Suffix {
  QLatin1String text;
  SavedTranscriptPart part;
};
// A name can end with at most one of these, so their order does not matter. fileSet() writes the
// underscore spellings; the hyphen ones are recognised as well. The match is case-sensitive.
constexpr Suffix kSuffixes[] = {
    {QLatin1String("_original.txt"), SavedTranscriptPart::original},
    {QLatin1String("_translation.txt"), SavedTranscriptPart::translation},
    {QLatin1String("-original.txt"), SavedTranscriptPart::original},
    {QLatin1String("-translation.txt"), SavedTranscriptPart::translation},
};

// Also used for a lone half of a pair: it keeps its full file name as id, and its text becomes the
// source text even when the file is a translation.
SavedTranscript singleFile(const SavedTranscriptFile& file) {
  return {.id = file.fileName,
          .title = SavedTranscript::makeTitle(file.previewText, file.fileName),
          .sourceText = file.previewText,
          .translatedText = std::nullopt,
          .sourceFileName = file.fileName,
          .translationFileName = std::nullopt,
          .updatedAt = file.updatedAt};
}

}  // namespace

// Two indexes close in from both ends; in a text of blanks only they meet, which gives an empty
// string.
QString trimmed(const QString& text) {
  // Every blank character is a single UTF-16 unit.
  qsizetype first = 0;
  qsizetype last = text.size();
  while (first < last && isBlank(text[first].unicode())) ++first;
  while (last > first && isBlank(text[last - 1].unicode())) --last;
  if (first == 0 && last == text.size()) return text;
  return text.mid(first, last - first);
}

bool hasContent(const QString& text) { return !trimmed(text).isEmpty(); }

// Blank texts are dropped before the join, since an empty one between two others would leave four
// line feeds in a row.
QString joinParagraphs(const QStringList& texts) {
  QStringList kept;
  for (const QString& text : texts) {
    QString cut = trimmed(text);
    if (!cut.isEmpty()) kept.append(std::move(cut));
  }
  return kept.join(QStringLiteral("\n\n"));
}

// Each unwanted character becomes "-" unless the one before it did: "Hello, world!" turns into
// "Hello-world-" and is then trimmed to "Hello-world". A hyphen of the text itself is kept and
// ends the run, so "a - b" gives "a---b".
QString titleSlug(const QString& text) {
  QString line;
  // Only lines of no length are skipped. A first line of spaces is still taken and ends in the
  // untitled slug.
  for (const QString& candidate : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    line = candidate;
    break;
  }
  if (line.isEmpty()) line = UIText::untitledTranscriptSlug();
  // Punctuation, symbols and emoji become spaces, then every run of white space one "-".
  QString slug;
  bool inSpace = false;
  for (const char32_t c : text::scalars(line)) {
    // Marks are kept so that an accent stored as its own code point stays with its letter.
    const bool kept =
        text::isLetter(c) || text::isMark(c) || text::isDecimalDigit(c) || c == U'-' || c == U'_';
    const bool space = !kept || isBlank(c) || text::isWhitespace(c);
    if (space) {
      if (!inSpace) slug.append(QLatin1Char('-'));
      inSpace = true;
      continue;
    }
    inSpace = false;
    slug.append(QString::fromUcs4(&c, 1));
  }
  const auto trimmable = [](QChar c) { return c == u'.' || c == u'-' || c == u'_' || c == u' '; };
  qsizetype first = 0;
  qsizetype last = slug.size();
  while (first < last && trimmable(slug[first])) ++first;
  while (last > first && trimmable(slug[last - 1])) --last;
  slug = slug.mid(first, last - first);
  // The cut comes after the trimming, so the result may end with "-". It counts graphemes, so a
  // character made of several code points is not split.
  if (!slug.isEmpty()) return text::graphemePrefix(slug, kSlugCharacters);
  // Reached when nothing but trimmed characters was left, as for "...", which becomes a single "-"
  // first.
  return UIText::untitledTranscriptSlug().replace(QLatin1Char(' '), QLatin1Char('-'));
}

// Only the last ".txt" goes, so "a.txt.txt" gives "a.txt"; a name without one comes back
// unchanged.
QString stem(const QString& name) {
  return name.endsWith(kTxt) ? name.left(name.size() - kTxt.size()) : name;
}

QStringList nameVariants(const QString& name) {
  const QString s = stem(name);
  return {name, s + QLatin1String("_original.txt"), s + QLatin1String("_translation.txt"),
          s + QLatin1String("-original.txt"), s + QLatin1String("-translation.txt")};
}

// Without a translation, the pair mode gives the "_original" file alone and the translation mode
// falls back to the source, so no empty file is made in its place.
QList<TranscriptFile> fileSet(SavedTranscriptContentMode mode, const QString& sourceText,
                              const QString& translatedText, const QString& baseFileName) {
  const QString source = trimmed(sourceText);
  const QString translation = trimmed(translatedText);
  switch (mode) {
    case SavedTranscriptContentMode::original:
      return {{baseFileName, source}};
    case SavedTranscriptContentMode::originalAndTranslation: {
      const QString s = stem(baseFileName);
      QList<TranscriptFile> files{{s + QLatin1String("_original.txt"), source}};
      if (!translation.isEmpty())
        files.append({s + QLatin1String("_translation.txt"), translation});
      return files;
    }
    case SavedTranscriptContentMode::translation:
      return {{baseFileName, translation.isEmpty() ? source : translation}};
  }
  return {};
}

kept_files::Item keptItem(const UnsavedTranscript& transcript) {
  const QString base = stem(transcript.baseFileName);
  kept_files::Item item{.stem = base, .files = {}};
  for (const TranscriptFile& file : fileSet(transcript.mode, transcript.sourceText,
                                            transcript.translatedText, transcript.baseFileName)) {
    // Each name from fileSet() begins with the stem, so cutting its length leaves the suffix: for
    // "A.txt" that is ".txt" in a single-file mode and "_original.txt" for the first half of a
    // pair.
    item.files.append({.suffix = file.fileName.mid(base.size()), .content = file.text.toUtf8()});
  }
  return item;
}

// Both spellings lead to one key: "X_original.txt" and "X-translation.txt" each lose their suffix
// and become "X.txt", which is how the halves meet.
std::optional<std::pair<QString, SavedTranscriptPart>> parseFileName(const QString& fileName) {
  for (const Suffix& suffix : kSuffixes) {
    if (!fileName.endsWith(suffix.text)) continue;
    return std::pair{fileName.left(fileName.size() - suffix.text.size()) + kTxt, suffix.part};
  }
  return std::nullopt;
}

QList<SavedTranscript> buildSavedTranscripts(const QList<SavedTranscriptFile>& files) {
  struct Partial {
    std::optional<SavedTranscriptFile> original;
    std::optional<SavedTranscriptFile> translation;
  };
  QList<SavedTranscript> result;
  // Ordered by key so that pairs of equal dates always list the same way.
  std::map<QString, Partial> partials;
  for (const SavedTranscriptFile& file : files) {
    const auto parsed = parseFileName(file.fileName);
    if (!parsed) {
      result.append(singleFile(file));
      continue;
    }
    Partial& partial = partials[parsed->first];
    (parsed->second == SavedTranscriptPart::original ? partial.original : partial.translation) =
        file;
  }
  for (const auto& [key, partial] : partials) {
    if (partial.original && partial.translation) {
      // The id is the shared key, not the name of either half; the date is that of the newer half.
      result.append(
          {.id = key,
           .title = SavedTranscript::makeTitle(partial.original->previewText, key),
           .sourceText = partial.original->previewText,
           .translatedText = partial.translation->previewText,
           .sourceFileName = partial.original->fileName,
           .translationFileName = partial.translation->fileName,
           .updatedAt = std::max(partial.original->updatedAt, partial.translation->updatedAt)});
    } else {
      // An entry is made only when a half is stored in it, so if the original is absent the
      // translation is there.
      result.append(singleFile(partial.original ? *partial.original : *partial.translation));
    }
  }
  return result;
}

QString previewText(const QString& path) {
  // Listed as the application starts: what was swapped for a pipe since it was listed is not
  // waited on.
  const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat info {};
  // The type is read from the open descriptor, so it belongs to the very file the reads below use,
  // whatever the path points to by then.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return {};
  }
  QByteArray bytes(kPreviewBytes, Qt::Uninitialized);
  qsizetype filled = 0;
  // One read may return fewer bytes than asked for, so reading goes on until the buffer is full or
  // the file ends.
  while (filled < kPreviewBytes) {
    const ssize_t got = ::read(fd, bytes.data() + filled, size_t(kPreviewBytes - filled));
    if (got < 0) {
      filled = 0;  // a read failure gives no bytes
      break;
    }
    if (got == 0) break;
    filled += got;
  }
  ::close(fd);
  // The buffer starts uninitialised; what was not filled must go before decoding.
  bytes.truncate(filled);
  // Invalid and cut sequences become U+FFFD.
  return trimmed(QString::fromUtf8(bytes));
}

QString sourceTextFromLines(const QList<CaptionLine>& lines) {
  QStringList texts;
  texts.reserve(lines.size());
  for (const CaptionLine& line : lines) texts.append(line.sourceText);
  return joinParagraphs(texts);
}

// Lines without a translation leave no gap: three lines with text, two of them translated, give
// three source paragraphs but two here.
QString translationTextFromLines(const QList<CaptionLine>& lines, const QString& placeholder) {
  QStringList texts;
  texts.reserve(lines.size());
  for (const CaptionLine& line : lines) {
    // A notice (an error, a skipped line) stands where the translation would: it is no
    // translation, and saving it would leave only error texts of a failing engine on disk.
    if (line.translationState != CaptionLine::TranslationState::translated) continue;
    // Only the line's text is trimmed for this test, so `placeholder` must come without blanks at
    // its ends to match.
    if (trimmed(line.translatedText) == placeholder) continue;
    texts.append(line.translatedText);
  }
  return joinParagraphs(texts);
}

// The folder is made inside the loop, so an empty set creates nothing. Files written before a
// failure stay on disk.
std::expected<void, files::FileError> writeFileSet(const QString& folder,
                                                   const QList<TranscriptFile>& set) {
  for (const TranscriptFile& file : set) {
    if (const auto made = files::makeDirectories(folder); !made) return made;
    const auto written =
        files::writeAtomic(folder + QLatin1Char('/') + file.fileName, file.text.toUtf8());
    if (!written) return written;
  }
  return {};
}

namespace {

// Creating the folder first makes a missing one list as empty instead of failing.
std::expected<std::vector<files::DirEntry>, files::FileError> listFolder(const QString& folder) {
  if (const auto made = files::makeDirectories(folder); !made) return std::unexpected(made.error());
  return files::listDirectory(folder, /*skipHidden=*/true);
}

// A regular file, or a link to one; a folder named like a transcript is none.
bool isTranscriptEntry(const files::DirEntry& entry) {
  // The name is tested before the file system is asked. stat() follows links, so a link whose
  // target is gone fails and is left out.
  if (entry.isDirectory || !entry.name.endsWith(kTxt)) return false;
  struct stat info {};
  return ::stat(entry.path.toLocal8Bit().constData(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::expected<QStringList, files::FileError> transcriptPaths(const QString& folder) {
  const auto listed = listFolder(folder);
  if (!listed) return std::unexpected(listed.error());
  QStringList paths;
  for (const files::DirEntry& entry : *listed) {
    if (isTranscriptEntry(entry)) paths.append(entry.path);
  }
  return paths;
}

std::expected<QList<SavedTranscript>, files::FileError> listSavedTranscripts(
    const QString& folder) {
  const auto listed = listFolder(folder);
  if (!listed) return std::unexpected(listed.error());
  QList<SavedTranscriptFile> found;
  for (const files::DirEntry& entry : *listed) {
    if (!isTranscriptEntry(entry)) continue;
    found.append({.fileName = entry.name,
                  .previewText = previewText(entry.path),
                  .updatedAt = entry.modified});  // invalid (earliest) when unknown
  }
  QList<SavedTranscript> built = buildSavedTranscripts(found);
  // The sort is stable, so equal dates keep the order of the build: single files first, then the
  // pairs by key.
  std::stable_sort(
      built.begin(), built.end(),
      [](const SavedTranscript& a, const SavedTranscript& b) { return a.updatedAt > b.updatedAt; });
  return built;
}

}  // namespace orvane::transcript_files
