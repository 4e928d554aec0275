// Settling the current line after a silence or at a pause, and the transcript lint that cleans
// up settled and rolled-over text.

#include "core/transcript_text_processor.h"
#include "foundation/regex.h"
#include "foundation/text.h"
#include "model/text/ui_text_capture.h"
#include "platform/spelling/spell_checker.h"
#include "session/transcript_lint.h"
#include "session/translation_session_store.h"
#include "translation/protected_terms.h"

namespace orvane {
namespace {

using Processor = TranscriptTextProcessor;

// Compiled once; a Regex is safe to share.
const Regex& strayCommaRuns() {
  // A comma counts as stray only after the line start, whitespace or another comma, so "oui,et"
  // does not match. The run also takes in later commas with whitespace between them: in "bonjour ,
  // , le" the match is " , ,".
  static const Regex regex(QStringLiteral("(^|[\\s,，])[,，]{1,}(\\s*[,，]+)*"));
  return regex;
}
const Regex& spaceBeforePunctuation() {
  static const Regex regex(QStringLiteral("\\s+([,.!?。！？])"));
  return regex;
}
const Regex& punctuationWithoutSpace() {
  static const Regex regex(QStringLiteral("([,.!?])(?=\\S)"));
  return regex;
}
const Regex& whitespaceRuns() {
  static const Regex regex(QStringLiteral("\\s+"));
  return regex;
}
const Regex& technicalWordCharacters() {
  static const Regex regex(QStringLiteral("[/\\\\@#_]"));
  return regex;
}

QString trimmedOfPunctuation(const QString& word) {
  const QList<uint> scalars = word.toUcs4();
  qsizetype first = 0;
  qsizetype last = scalars.size();
  while (first < last && text::isPunctuation(scalars.at(first))) ++first;
  while (last > first && text::isPunctuation(scalars.at(last - 1))) --last;
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(scalars.constData()) + first,
                           last - first);
}

bool startsUpperCase(const QString& word) {
  return !word.isEmpty() && QChar::isUpper(char32_t(word.toUcs4().first()));
}

QString trimmedOf(const QString& text, QStringView characters) {
  qsizetype start = 0;
  qsizetype end = text.size();
  while (start < end && characters.contains(text.at(start))) ++start;
  while (end > start && characters.contains(text.at(end - 1))) --end;
  return text.sliced(start, end - start);
}

}  // namespace

// Lengths are UTF-16 units, an empty word counting as 1. A guess may be at most 4 units longer and
// must reach a third of the word. Multiplying by 3 avoids rounding: 10 / 3 would give 3 and let 3
// letters replace 10.
bool isAcceptableSpellingGuess(const QString& word, const QString& guess) {
  if (guess.isEmpty() || guess.contains(QLatin1Char('\n'))) return false;
  const qsizetype c = std::max<qsizetype>(word.size(), 1);
  const qsizetype d = guess.size();
  return d <= c + 4 && 3 * d >= c;
}

// Whitespace keeps a sentence start open, while a digit or a quote closes it: in "end. 3 men" the
// digit uses up the start and "men" stays lower case.
QString capitalizingSentenceStarts(const QString& text) {
  QString result;
  result.reserve(text.size());
  bool atStart = true;
  for (const char32_t c : text::scalars(text)) {
    const QString character = QString::fromUcs4(&c, 1);
    if (atStart && text::isLetter(c)) {
      result.append(character.toUpper());
      atStart = false;
      continue;
    }
    result.append(character);
    if (c == U'.' || c == U'!' || c == U'?') {
      atStart = true;
    } else if (!text::isWhitespace(c)) {
      atStart = false;
    }
  }
  return result;
}

// Takes a single line, because the whitespace pass would turn a line break into a space. The comma
// pass must run first: "parcel ,today" loses its comma and becomes "parcel today", whereas closing
// up the space first would give "parcel, today".
QString lintTranscriptLine(const QString& line, const LanguageOption& language,
                           platform::SpellChecker& checker, qint64 documentTag) {
  QString text = strayCommaRuns().replaceAll(line, QStringLiteral(" "));
  text = spaceBeforePunctuation().replaceAll(text, QStringLiteral("$1"));
  text = punctuationWithoutSpace().replaceAll(text, QStringLiteral("$1 "));
  text = whitespaceRuns().replaceAll(text, QStringLiteral(" ")).trimmed();
  if (const auto spellLanguage = spellCheckerLanguage(language, checker.availableLanguages())) {
    text = fixSpelling(text, *spellLanguage, checker, documentTag);
  }
  // Spelling has to be fixed while sentence starts are still lower case: fixSpelling skips
  // capitalised English words, so "recieved it" would keep its error if it became "Recieved it"
  // first.
  if (language.id == QLatin1String("en-US")) text = capitalizingSentenceStarts(text);
  return trimmedOf(text, u" ,，");
}

QString fixSpelling(const QString& text, const QString& spellLanguage,
                    platform::SpellChecker& checker, qint64 documentTag) {
  const bool isEnglish = spellLanguage.startsWith(QLatin1String("en"));
  QString fixed = text;
  qsizetype position = 0;
  while (position < fixed.size()) {
    const std::optional<platform::SpellingRange> range =
        checker.checkSpelling(fixed, position, spellLanguage, documentTag);
    // Accepting only a non-empty range at or after position and inside the text keeps the loop
    // moving forward and the slicing and replacing within bounds.
    if (!range || range->length < 1 || range->location < position ||
        range->location + range->length > fixed.size()) {
      break;
    }
    const qsizetype wordEnd = range->location + range->length;
    const QString word = fixed.sliced(range->location, range->length);
    const QString core = trimmedOfPunctuation(word);
    const bool skips =
        text::graphemeCount(core) < 2 || text::containsWhere(core, text::isDecimalDigit) ||
        technicalWordCharacters().contains(core) || (isEnglish && startsUpperCase(core));
    if (skips) {
      position = wordEnd;
      continue;
    }
    const QStringList guesses = checker.guesses(fixed, *range, spellLanguage, documentTag);
    const QString guess = guesses.isEmpty() ? QString() : guesses.first().trimmed();
    if (!isAcceptableSpellingGuess(word, guess)) {
      position = wordEnd;
      continue;
    }
    fixed.replace(range->location, range->length, guess);
    // The search resumes behind the guess, not behind the old word: a 4-unit word at 2 replaced by
    // 5 units continues at 7. The replacement itself is not checked again.
    position = range->location + guess.size();
  }
  return fixed;
}

// Tries the id as it stands, then with underscores, then the part before the first hyphen:
// "en-GB", "en_GB", "en". Another region is no fallback, so a checker with just "en_US" gives
// nullopt for it.
std::optional<QString> spellCheckerLanguage(const LanguageOption& language,
                                            const QStringList& available) {
  QString underscored = language.id;
  underscored.replace(QLatin1Char('-'), QLatin1Char('_'));
  const QStringList parts = language.id.split(QLatin1Char('-'), Qt::SkipEmptyParts);
  QStringList candidates{language.id, underscored};
  if (!parts.isEmpty()) candidates.append(parts.first());
  for (const QString& candidate : candidates) {
    if (available.contains(candidate)) return candidate;
  }
  return std::nullopt;
}

// Settles the line on the given text, or on its own source text when none is given. currentLineId_
// is not reset here, so later text can continue the same line.
void TranslationSessionStore::finalizeCurrentLine(std::optional<QString> text) {
  if (!text) presentPendingCaption();
  if (!isRunning_ || !currentLineId_) return;
  const std::optional<qsizetype> index = lineIndex(*currentLineId_);
  if (!index) return;
  const CaptionLine line = lines_.at(*index);
  const QString settling = text.value_or(line.sourceText);
  const LanguageOption language = sourceLanguageByLineId_.value(line.id, sourceLanguage_);

  // One protected term anywhere keeps the whole text verbatim. Otherwise it is at least laid out,
  // and linted too when the setting is on.
  const QStringList terms = effectiveProtectedTerms();
  const QString settled = !terms.isEmpty() && !protectedTermRanges(settling, terms).isEmpty()
                              ? settling
                              : lintedTranscriptText(settling, language, isTranscriptLintEnabled_);
  const QString translation = organizedFinalTranslation(line.translatedText);
  // An unchanged line still goes on when its text is neither the translated nor the pending
  // source, so that its translation is queued below.
  if (settled == line.sourceText && translation == line.translatedText &&
      (settled == line.translatedSourceText || settled == pendingTranslationSourceText_)) {
    return;
  }

  setCommittedSourceText(settled);
  setCurrentPartialText(QString());
  CaptionLine updated = rewrittenLine(line, settled, line.isFinal);
  updated.translatedText = translation;
  updated.translatedDisplayText = displayText(translation);
  replaceLineAt(*index, updated);
  recordLineSourceLanguage(line.id, language);
  updateAutosaveDraft(settled, std::nullopt);
  // A line rewritten only because its translation was laid out anew already has a translation of
  // this text and is not queued again.
  if (line.translatedSourceText != settled) {
    enqueueTranslation(updated, language, targetLanguage_, false, false, false, std::nullopt);
  }
}

// The placeholder comes back untouched, so finalizeCurrentLine does not take a line still waiting
// for its translation as changed.
QString TranslationSessionStore::organizedFinalTranslation(const QString& translated) const {
  if (translated == UIText::translatingPlaceholder()) return translated;
  const QStringList terms = effectiveProtectedTerms();
  if (!terms.isEmpty() && !protectedTermRanges(translated, terms).isEmpty()) return translated;
  return Processor::organizeTranscript(translated, targetLanguage_.id);
}

QStringList TranslationSessionStore::effectiveProtectedTerms() const {
  if (isTranscribeOnly()) return {};
  return normalizedProtectedTerms(storedProtectedTermsText_.split(QLatin1Char('\n')));
}

// Built for repeated calls during quiet: an active task is not restarted, since calls arriving
// faster than the delay would otherwise put it off without end. When the task fires,
// finalizeCurrentLine checks again for a running session and a current line.
void TranslationSessionStore::scheduleSilenceFinalization() {
  if (!isRunning_ || !currentLineId_) return;
  if (scheduler_.now() - lastRecognitionAt_ <= kSilenceBeforeFinalization) return;
  if (silenceFinalizationTask_.isActive()) return;
  silenceFinalizationTask_ =
      scheduler_.after(kSilenceFinalizationDelay, [this] { finalizeCurrentLine(std::nullopt); });
}

void TranslationSessionStore::cancelSilenceFinalization() { silenceFinalizationTask_.cancel(); }

// Linting goes line by line within each paragraph so that the breaks between them survive. Pieces
// that lint to nothing, such as a lone comma, are dropped, and so is a paragraph left without
// lines.
QString TranslationSessionStore::lintedTranscriptText(const QString& text,
                                                      const LanguageOption& language,
                                                      bool enabled) const {
  if (!enabled) return Processor::organizeTranscript(text, language.id);
  QStringList paragraphs;
  for (const QString& paragraph : Processor::paragraphParts(text)) {
    QStringList lines;
    const QString organized = Processor::organizeParagraph(paragraph, language.id);
    for (const QString& piece : organized.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
      const QString linted = lintTranscriptLine(piece, language);
      if (!linted.isEmpty()) lines.append(linted);
    }
    const QString joined = lines.join(QLatin1Char('\n'));
    if (!joined.isEmpty()) paragraphs.append(joined);
  }
  return paragraphs.join(QStringLiteral("\n\n"));
}

QString TranslationSessionStore::lintTranscriptLine(const QString& line,
                                                    const LanguageOption& language) const {
  // The qualifier is needed because the member of the same name hides the namespace function.
  return orvane::lintTranscriptLine(line, language, spellChecker_, spellDocumentTag_);
}

QString TranslationSessionStore::fixSpelling(const QString& text,
                                             const LanguageOption& language) const {
  const std::optional<QString> spellLanguage = spellCheckerLanguage(language);
  if (!spellLanguage) return text;
  return orvane::fixSpelling(text, *spellLanguage, spellChecker_, spellDocumentTag_);
}

std::optional<QString> TranslationSessionStore::spellCheckerLanguage(
    const LanguageOption& language) const {
  return orvane::spellCheckerLanguage(language, spellChecker_.availableLanguages());
}

}  // namespace orvane
