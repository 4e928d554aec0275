/*
 * Turns bank answers, caption lines and rewrites into the plain strings the prompter shows. One
 * group cleans marked-up answers sentence by sentence and joins them; the other finds which
 * captions carried a question and gathers their translations. An empty string stands for nothing
 * to show throughout. Apart from the process-wide question line id, nothing is kept between calls.
 */
#include "ui/prompter/prompter_text.h"

#include <QHash>

#include "interview/bank/bank_text.h"
#include "interview/bank/interview_entry.h"
#include "interview/bank/interview_match.h"
#include "interview/reply/reply_assist_store.h"
#include "ui/prompter/prompter_line.h"

namespace orvane::PrompterText {

namespace {

// Tabs and space separators, the ideographic space included; line breaks stay.
bool isInlineBlank(QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; }

// Narrows a half-open range from both ends. For a text of blanks alone the two ends meet and the
// result is empty.
QString trimmedInline(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && isInlineBlank(text.at(begin))) ++begin;
  while (end > begin && isInlineBlank(text.at(end - 1))) --end;
  return text.mid(begin, end - begin);
}

// The order matters: quote marks go first, since they hide the dash, and the dash before the bold
// markers. ">> - **x**" becomes "- **x**", then "**x**", then "x". Only one dash is taken, and
// only with a space after it, so "-5" keeps its sign.
QString speakableSentence(const QString& sentence) {
  QString text = trimmedInline(sentence);
  while (text.startsWith(u'>')) text = trimmedInline(text.mid(1));
  if (text.startsWith(QLatin1String("- "))) text = text.mid(2);
  text.remove(QStringLiteral("**"));
  return trimmedInline(text);
}

}  // namespace

// Made on the first call and random, so it differs between runs and must not be stored.
QUuid questionLineId() {
  static const QUuid id = QUuid::createUuid();
  return id;
}

QString speakableAnswer(const InterviewEntry& entry) {
  QString out;
  for (const interview_bank::MarkedSentence& sentence :
       interview_bank::markedSentences(entry.answer)) {
    if (sentence.flagged) continue;
    out += speakableSentence(sentence.text);
  }
  return out;
}

QString bankAnswer(const InterviewMatch& match, const QString& separator) {
  QStringList parts;
  if (QString first = speakableAnswer(match.entry); !first.isEmpty()) parts.append(first);
  if (match.second) {
    if (QString second = speakableAnswer(*match.second); !second.isEmpty()) parts.append(second);
  }
  return parts.join(separator);
}

QString firstNonBlank(const std::optional<QString>& first, const std::optional<QString>& second,
                      const std::optional<QString>& third) {
  for (const std::optional<QString>* value : {&first, &second, &third}) {
    if (!*value) continue;
    if (QString trimmed = (*value)->trimmed(); !trimmed.isEmpty()) return trimmed;
  }
  return {};
}

// Walks back from the newest caption, putting each source in front of the text so far, until that
// text contains the question. Comparing without white space lets a question match across line
// breaks.
QString questionTranslation(const QString& question, const QList<CaptionLine>& history,
                            const QList<CaptionLine>& current, bool enabled) {
  const QString wanted = compacted(question);
  if (!enabled || wanted.isEmpty()) return {};
  QList<const CaptionLine*> collected;  // newest first
  QString accumulated;
  bool found = false;
  for (qsizetype i = history.size() - 1; i >= 0; --i) {
    const CaptionLine& line = history.at(i);
    const QString source = compacted(line.sourceText);
    if (source.isEmpty()) continue;
    collected.append(&line);
    accumulated.prepend(source);
    if (accumulated.contains(wanted)) {
      found = true;
      break;
    }
    // Checked after the match, so a question completed by the twelfth line is still found. Lines
    // with an empty source do not count.
    if (collected.size() >= kQuestionLineLimit) return {};
  }
  if (!found) return {};

  // The newest revision of each collected line, searched from the end until every one is known.
  QHash<QUuid, const CaptionLine*> revised;
  for (const CaptionLine* line : collected) revised.insert(line->id, nullptr);
  qsizetype unresolved = revised.size();
  for (qsizetype i = current.size() - 1; i >= 0 && unresolved > 0; --i) {
    auto entry = revised.find(current.at(i).id);
    // The search runs from the end, so the first hit for an id is its newest revision and older
    // ones are passed over.
    if (entry == revised.end() || *entry != nullptr) continue;
    *entry = &current.at(i);
    --unresolved;
  }
  QStringList translations;
  // Collected newest first, so read backwards to restore the spoken order. A line with no revision
  // in the current list falls back to its history form.
  for (qsizetype i = collected.size() - 1; i >= 0; --i) {
    const CaptionLine* line = revised.value(collected.at(i)->id);
    if (line == nullptr) line = collected.at(i);
    // A failure notice in a line's translation place is no part of the question's translation.
    if (line->translationState != CaptionLine::TranslationState::translated) continue;
    if (QString text = line->translatedDisplayText.trimmed(); !text.isEmpty()) {
      translations.append(text);
    }
  }
  return translations.join(u' ');
}

QString rewriteFullTranslation(const TranslationSessionStore* session,
                               const ReplyAssistStore* assist, const QString& fallback,
                               bool showsFull) {
  // The session is tested first: without one the fallback is shown even when the switch is off.
  if (session == nullptr) return fallback;
  if (!showsFull || assist == nullptr) return {};
  return fullTranslationOf(assist->rewrite());
}

QString fullTranslationOf(const std::optional<ReplyOption>& rewrite) {
  if (!rewrite || rewrite->ja.trimmed().isEmpty() || !rewrite->full) return {};
  return *rewrite->full;
}

}  // namespace orvane::PrompterText
