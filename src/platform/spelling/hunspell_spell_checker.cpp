/*
 * Splits text into words and asks Hunspell about them, answering with ranges in UTF-16 units.
 * checkSpelling() and guesses() both fetch the language's entry from dictionary(), which loads it
 * on first use and keeps the answer. An entry converts between QString and the dictionary's own
 * byte encoding around its calls into Hunspell. The map of entries has no lock, so an instance
 * must stay on one thread.
 */
#include "platform/spelling/hunspell_spell_checker.h"

#include <hunspell.hxx>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <optional>
#include <string>
#include <vector>

#include "foundation/text.h"

namespace orvane::platform {

namespace {

constexpr char16_t kApostrophe = u'\'';
constexpr char16_t kRightSingleQuote = u'\u2019';

bool isApostrophe(char32_t c) { return c == kApostrophe || c == kRightSingleQuote; }

// Marks keep a letter written with a combining accent in one word. Digits count so that "abc123"
// is one run that checkSpelling() can skip whole, instead of "abc" being checked alone.
bool isWordCharacter(char32_t c) {
  return text::isLetter(c) || text::isMark(c) || text::isDecimalDigit(c);
}

// Reads the code point at `i`, which must lie inside `s`, and sets `width` to the units it took: 2
// for U+1F600, 1 for "a". A lone surrogate comes back as its own value with width 1, so a scan
// still advances.
char32_t scalarAt(const QString& s, qsizetype i, qsizetype* width) {
  const QChar unit = s.at(i);
  if (unit.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
    *width = 2;
    return QChar::surrogateToUcs4(unit, s.at(i + 1));
  }
  *width = 1;
  return unit.unicode();
}

// The words of `s` in order: runs of letters, marks and digits, an apostrophe between two of
// them belonging to the word.
std::vector<SpellingRange> wordRanges(const QString& s) {
  std::vector<SpellingRange> result;
  qsizetype i = 0;
  while (i < s.size()) {
    qsizetype width = 0;
    if (!isWordCharacter(scalarAt(s, i, &width))) {
      i += width;
      continue;
    }
    const qsizetype start = i;
    i += width;
    while (i < s.size()) {
      const char32_t c = scalarAt(s, i, &width);
      if (isWordCharacter(c)) {
        i += width;
        continue;
      }
      // An apostrophe joins only when a word character follows: "isn't" is one range of 5 units,
      // while in "dogs' tails" the first range ends after 4.
      qsizetype nextWidth = 0;
      if (isApostrophe(c) && i + width < s.size() &&
          isWordCharacter(scalarAt(s, i + width, &nextWidth))) {
        i += width + nextWidth;
        continue;
      }
      break;
    }
    result.push_back({.location = start, .length = i - start});
  }
  return result;
}

bool holdsDigit(const QString& word) {
  for (char32_t c : text::scalars(word)) {
    if (text::isDecimalDigit(c)) return true;
  }
  return false;
}

// Hunspell spells encodings the ISO way without the first hyphen ("ISO8859-1").
QByteArray converterName(const char* dictionaryEncoding) {
  QByteArray name = QByteArray(dictionaryEncoding).trimmed().toUpper();
  if (name.startsWith("ISO8859")) name.insert(3, '-');
  // The prefix is 12 characters long, so "MICROSOFT-CP1251" becomes "windows-1251".
  if (name.startsWith("MICROSOFT-CP")) name = "windows-" + name.mid(12);
  return name;
}

}  // namespace

class HunspellSpellChecker::Dictionary {
 public:
  Dictionary(const QString& affix, const QString& words)
      : hunspell_(QFile::encodeName(affix).constData(), QFile::encodeName(words).constData()) {
    // The encoding is known only after Hunspell has read the affix file. A name Qt does not know
    // leaves the converters invalid, and dictionary() then discards the entry.
    const QByteArray name = converterName(hunspell_.get_dic_encoding());
    encoder_ = QStringEncoder(name.constData());
    decoder_ = QStringDecoder(name.constData());
  }

  bool isValid() const { return encoder_.isValid() && decoder_.isValid(); }

  // Words the dictionary cannot encode are not its words, so they are misspelled.
  bool spell(const QString& word) {
    const std::optional<std::string> encoded = encode(word);
    return encoded && hunspell_.spell(*encoded);
  }

  QStringList suggest(const QString& word) {
    QStringList result;
    const std::optional<std::string> encoded = encode(word);
    if (!encoded) return result;
    for (const std::string& guess : hunspell_.suggest(*encoded)) {
      result.append(decoder_.decode(QByteArrayView(guess.data(), qsizetype(guess.size()))));
    }
    return result;
  }

 private:
  std::optional<std::string> encode(const QString& word) {
    // Dictionaries list the typewriter apostrophe; typographic text uses the curly one.
    QString normalized = word;
    normalized.replace(kRightSingleQuote, kApostrophe);
    // Storing into a QByteArray runs Qt's lazy conversion, so that hasError() below speaks of this
    // word.
    const QByteArray bytes = encoder_.encode(normalized);
    if (encoder_.hasError()) {
      // The encoder keeps its error state between calls; without the reset, later words would be
      // refused as well.
      encoder_.resetState();
      return std::nullopt;
    }
    return bytes.toStdString();
  }

  Hunspell hunspell_;
  QStringEncoder encoder_;
  QStringDecoder decoder_;
};

HunspellSpellChecker& HunspellSpellChecker::shared() {
  static HunspellSpellChecker instance{QString::fromLatin1(kSystemDictionaryDirectory)};
  return instance;
}

HunspellSpellChecker::HunspellSpellChecker(QString dictionaryDirectory)
    : dictionaryDirectory_(std::move(dictionaryDirectory)) {}

// Defined here because destroying the map needs the full Dictionary type, which the header only
// declares.
HunspellSpellChecker::~HunspellSpellChecker() = default;

QStringList HunspellSpellChecker::availableLanguages() const {
  const QDir directory(dictionaryDirectory_);
  QStringList languages;
  for (const QFileInfo& affix :
       directory.entryInfoList({QStringLiteral("*.aff")}, QDir::Files, QDir::Name)) {
    const QString stem = affix.completeBaseName();
    if (directory.exists(stem + QStringLiteral(".dic"))) languages.append(stem);
  }
  return languages;
}

qint64 HunspellSpellChecker::uniqueSpellDocumentTag() { return ++lastDocumentTag_; }

HunspellSpellChecker::Dictionary* HunspellSpellChecker::dictionary(const QString& language) {
  if (const auto found = dictionaries_.find(language); found != dictionaries_.end()) {
    return found->second.get();
  }
  std::unique_ptr<Dictionary> loaded;
  // The name becomes a file name: nothing that could leave the folder.
  if (!language.isEmpty() && !language.contains(u'/') && !language.startsWith(u'.')) {
    const QDir directory(dictionaryDirectory_);
    const QString affix = directory.filePath(language + QStringLiteral(".aff"));
    const QString words = directory.filePath(language + QStringLiteral(".dic"));
    if (QFileInfo::exists(affix) && QFileInfo::exists(words)) {
      loaded = std::make_unique<Dictionary>(affix, words);
      if (!loaded->isValid()) loaded.reset();
    }
  }
  Dictionary* result = loaded.get();
  // Null is stored too, so a language that failed to load is looked up on disk once. The raw
  // pointer taken above stays valid, since moving the unique_ptr does not move the Dictionary.
  dictionaries_.emplace(language, std::move(loaded));
  return result;
}

std::optional<SpellingRange> HunspellSpellChecker::checkSpelling(const QString& text,
                                                                 qsizetype startingAt,
                                                                 const QString& language,
                                                                 qint64 /*documentTag*/) {
  Dictionary* checker = dictionary(language);
  if (!checker) return std::nullopt;
  // The text is split from its beginning even for a later start, so word borders do not depend on
  // `startingAt`: from 6 in "This sentense", the word at 5 is skipped rather than read as
  // "entense".
  for (const SpellingRange& range : wordRanges(text)) {
    if (range.location < startingAt) continue;
    const QString word = text.mid(range.location, range.length);
    if (holdsDigit(word)) continue;
    if (!checker->spell(word)) return range;
  }
  return std::nullopt;
}

QStringList HunspellSpellChecker::guesses(const QString& text, SpellingRange range,
                                          const QString& language, qint64 /*documentTag*/) {
  Dictionary* checker = dictionary(language);
  // A range that is empty or does not fit the text gives no guesses; mid() would quietly cut it to
  // fit instead.
  if (!checker || range.location < 0 || range.length < 1 ||
      range.location + range.length > text.size()) {
    return {};
  }
  return checker->suggest(text.mid(range.location, range.length));
}

}  // namespace orvane::platform
