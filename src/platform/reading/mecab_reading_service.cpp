/*
 * Splits Japanese text into words with MeCab and romanises each word's kana through ICU, and turns
 * romaji back into hiragana through ICU alone. The dictionary is opened under a once flag by the
 * first call that needs it, and its outcome, good or bad, stays for the life of the object. Parse
 * state is local to each call and transliterators are local to each thread, so calls need no lock
 * after the opening. Failures are logged where a resource is opened and otherwise show up as empty
 * results or missing readings.
 */
#include "platform/reading/mecab_reading_service.h"

#include <mecab.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

#include <QByteArray>
#include <QFileInfo>
#include <QStringList>

#include "foundation/log.h"
#include "foundation/text.h"

namespace orvane::platform {

namespace {

// The IPA dictionary's field of the katakana reading.
constexpr int kReadingField = 7;

// ICU transliterators keep matching state, so each thread gets its own, created on first use.
icu::Transliterator* threadTransliterator(const char* id) {
  struct Holder {
    std::unique_ptr<icu::Transliterator> kanaToLatin;
    std::unique_ptr<icu::Transliterator> latinToHiragana;
  };
  thread_local Holder holder;
  // Every id but "Latin-Hiragana" lands in the kanaToLatin slot. A third id would get whatever
  // transliterator that slot already holds, so it needs a slot of its own.
  const bool toLatin = std::string_view(id) != "Latin-Hiragana";
  auto& slot = toLatin ? holder.kanaToLatin : holder.latinToHiragana;
  if (!slot) {
    UErrorCode status = U_ZERO_ERROR;
    slot.reset(icu::Transliterator::createInstance(icu::UnicodeString::fromUTF8(id), UTRANS_FORWARD,
                                                   status));
    if (U_FAILURE(status)) {
      log::error(QStringLiteral("reading"),
                 QStringLiteral("transliterator %1 unavailable: %2")
                     .arg(QString::fromLatin1(id), QString::fromLatin1(u_errorName(status))));
      // The slot stays empty after a failure, so the next call on this thread tries again and logs
      // again.
      slot.reset();
    }
  }
  return slot.get();
}

// Hiragana is first turned into katakana, so both scripts, even mixed in one word, go through the
// same Latin rules.
constexpr const char* kKanaToLatin = "Hiragana-Katakana; Katakana-Latin";
constexpr const char* kLatinToHiragana = "Latin-Hiragana";

QString transliterate(const char* id, const QString& input) {
  icu::Transliterator* transliterator = threadTransliterator(id);
  if (transliterator == nullptr) return {};
  icu::UnicodeString buffer(reinterpret_cast<const char16_t*>(input.utf16()),
                            static_cast<int32_t>(input.size()));
  transliterator->transliterate(buffer);
  // Transliteration edits the buffer in place and can change its length, so the result is sized
  // from the buffer, not from the input.
  return QString(reinterpret_cast<const QChar*>(buffer.getBuffer()), buffer.length());
}

bool isKanaWord(const QString& word) {
  if (word.isEmpty()) return false;
  for (char32_t c : text::scalars(word)) {
    // The long vowel mark is accepted by name, so a word such as "ラーメン" counts as kana.
    if (!text::isHiragana(c) && !text::isKatakana(c) && c != U'ー') return false;
  }
  return true;
}

bool isAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Covers Latin letters outside ASCII too, such as "ŋ", which isAsciiLetter would let through.
bool isLatinLetter(char32_t c) {
  UErrorCode status = U_ZERO_ERROR;
  return u_isalpha(static_cast<UChar32>(c)) &&
         uscript_getScript(static_cast<UChar32>(c), &status) == USCRIPT_LATIN;
}

QString defaultDictionaryDirectory() {
  // The Debian alternatives link may point at an EUC-JP dictionary; prefer the UTF-8 one.
  const QString utf8 = QStringLiteral("/var/lib/mecab/dic/ipadic-utf8");
  return QFileInfo(utf8).isDir() ? utf8 : QString();
}

}  // namespace

const MecabReadingService& MecabReadingService::shared() {
  // Never destroyed: a pool thread may still be reading, or opening the dictionary, at exit.
  static const MecabReadingService* const service =
      new MecabReadingService(defaultDictionaryDirectory());
  return *service;
}

MecabReadingService::MecabReadingService(QString dictionaryDirectory)
    : dictionaryDirectory_(std::move(dictionaryDirectory)) {}

const MeCab::Model* MecabReadingService::open() const {
  // Concurrent first callers wait here until the opening is finished. The flag is also set after a
  // failure, so a missing dictionary is neither retried nor logged twice.
  std::call_once(opened_, [this] {
    QByteArray arguments = "mecab";
    if (!dictionaryDirectory_.isEmpty()) arguments += " -d " + dictionaryDirectory_.toUtf8();
    model_.reset(MeCab::createModel(arguments.constData()));
    if (model_) tagger_.reset(model_->createTagger());
    if (!model_ || !tagger_) {
      // Dropping the model when only the tagger failed makes open() return null, and words()
      // relies on that before it uses tagger_.
      model_.reset();
      log::error(QStringLiteral("reading"), QStringLiteral("MeCab dictionary unavailable: %1")
                                                .arg(QString::fromUtf8(MeCab::getLastError())));
    }
  });
  return model_.get();
}

MecabReadingService::~MecabReadingService() = default;

std::optional<QString> MecabReadingService::romajiOfKana(const QString& kana) {
  const QString latin = text::folded(transliterate(kKanaToLatin, kana));
  // Also catches the empty string that transliterate returns when ICU has no transliterator.
  if (!text::containsWhere(latin, isAsciiLetter)) return std::nullopt;
  return latin;
}

QList<ReadingWord> MecabReadingService::words(const QString& input) const {
  QList<ReadingWord> result;
  if (input.trimmed().isEmpty()) return result;
  const MeCab::Model* model = open();
  if (model == nullptr) return result;
  // A lattice per call holds all parse state; the model and the tagger are only read.
  std::unique_ptr<MeCab::Lattice> lattice(model->createLattice());
  if (!lattice) return result;
  // These bytes must outlive the loop below, because the lattice and its nodes point into them.
  const QByteArray utf8 = input.toUtf8();
  lattice->set_sentence(utf8.constData(), static_cast<size_t>(utf8.size()));
  if (!tagger_->parse(lattice.get())) return result;
  for (const MeCab::Node* node = lattice->bos_node(); node != nullptr; node = node->next) {
    if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE) continue;
    ReadingWord word;
    // The surface is not null-terminated at the word's end, so its length must be passed. That
    // length leaves out white space before the word.
    word.text = QString::fromUtf8(node->surface, node->length);
    if (word.text.isEmpty()) continue;
    QString kana;
    if (node->stat != MECAB_UNK_NODE && node->feature != nullptr) {
      const QStringList fields = QString::fromUtf8(node->feature).split(QLatin1Char(','));
      // Index 7 needs at least 8 fields; shorter features and a "*" placeholder both leave the
      // word without a dictionary reading.
      if (fields.size() > kReadingField && fields[kReadingField] != QLatin1String("*")) {
        kana = fields[kReadingField];
      }
    }
    // Applies to dictionary words lacking a reading as well as to unknown words.
    if (kana.isEmpty() && isKanaWord(word.text)) kana = word.text;
    if (!kana.isEmpty()) word.romaji = romajiOfKana(kana);
    result.append(std::move(word));
  }
  return result;
}

QString MecabReadingService::hiragana(const QString& romaji) const {
  if (romaji.isEmpty()) return {};
  const QString kana = transliterate(kLatinToHiragana, romaji.toLower());
  // One leftover Latin letter rejects the whole result, so callers never get a half-converted
  // reading.
  if (text::containsWhere(kana, isLatinLetter)) return {};
  return kana;
}

}  // namespace orvane::platform
