/*
 * Decides from wording alone whether Japanese speech is a question. Both tests first reduce the
 * text to normalised characters without white space or trailing marks, then run ordered checks
 * over shared word lists, where the first that applies settles the answer. The order carries
 * meaning: the exclusions stand before the endings they would otherwise match, and the two tests
 * place the question mark check differently.
 */
#include "interview/bank/question_detection.h"

#include <QStringList>

#include "foundation/text.h"
#include "interview/bank/interview_text.h"

namespace orvane {

namespace {

QStringList listOf(std::initializer_list<const char*> words) {
  QStringList list;
  for (const char* word : words) list.append(QString::fromUtf8(word));
  return list;
}

struct WordLists {
  // The question mark is absent on purpose of the checks below, which rely on it still being
  // there.
  QStringList trailingMarks = interview_text::characters(QString::fromUtf8("。.、,!！…ー〜~"));
  // Several of these end like real questions: "そうですか" also ends in "ですか". They must be tested
  // before the question endings.
  QStringList nonQuestionEndings =
      listOf({"そうですか", "そうなんですか", "なるほどですか", "というか", "っていうか", "とか",
              "かどうか", "かな", "そうか", "そっか", "そうかそうか"});
  QStringList questionEndings = listOf(
      {"ですか", "ますか", "でしょうか", "ませんか", "ましたか", "でしたか", "ですかね", "ますかね",
       "ください", "下さい", "教えて", "聞かせて", "いただけますか", "いただけませんか"});
  QStringList requestEndings = listOf({"お願いします", "お願いいたします", "願います"});
  QStringList fullerEndings =
      listOf({"か", "かね", "ください", "下さい", "教えて", "聞かせて", "どうぞ"});
  QStringList greetings = listOf({"こんにちは", "こんばんは"});
  QStringList questionWords =
      listOf({"なぜ",     "何故",       "どうして",     "なんで",   "何を",     "何が",
              "何か",     "なにか",     "何で",         "どんな",   "どのよう", "どういう",
              "どう思",   "どうです",   "どうでしょう", "どこ",     "いつ",     "どれ",
              "どちら",   "どのくらい", "どれくらい",   "いくら",   "理由",     "教えて",
              "お聞かせ", "聞かせて",   "お聞きしたい", "伺いたい", "聞きたい", "教えていただ"});
  QString signOff = QString::fromUtf8("よろしくお願い");
};

const WordLists& lists() {
  static const WordLists instance;
  return instance;
}

// Normalised, without white space, without trailing marks; as characters.
QStringList prepared(const QString& text) {
  QStringList chars;
  for (const QString& c : interview_text::characters(interview_text::normalized(text))) {
    if (!interview_text::isWhite(*text::scalars(c).begin())) chars.append(c);
  }
  while (!chars.isEmpty() && lists().trailingMarks.contains(chars.last())) chars.removeLast();
  return chars;
}

bool endsWithAny(const QString& s, const QStringList& endings) {
  for (const QString& ending : endings) {
    if (s.endsWith(ending)) return true;
  }
  return false;
}

bool containsAny(const QString& s, const QStringList& words) {
  for (const QString& word : words) {
    if (s.contains(word)) return true;
  }
  return false;
}

// Looks at the last 12 characters, which just hold "よろしくお願いいたします" (7 + 5), so the phrase earlier
// in a long text does not count.
bool hasSignOff(const QStringList& chars) {
  return chars.mid(std::max<qsizetype>(0, chars.size() - 12))
      .join(QString())
      .contains(lists().signOff);
}

}  // namespace

bool hasQuestionEnding(const QString& text) {
  const QStringList chars = prepared(text);
  if (chars.size() < 4) return false;
  // Stands before the question mark check, so "今日はよろしくお願いします?" is rejected here, while
  // looksLikeQuestion accepts it.
  if (hasSignOff(chars)) return false;
  const QString s = chars.join(QString());
  if (chars.last() == QLatin1String("?")) return true;
  if (endsWithAny(s, lists().nonQuestionEndings)) return false;
  if (endsWithAny(s, lists().questionEndings)) return true;
  return endsWithAny(s, lists().requestEndings);
}

bool looksLikeQuestion(const QString& text, bool strict) {
  const QStringList chars = prepared(text);
  if (chars.isEmpty()) return false;
  if (strict && chars.size() <= 4) return false;
  const QString s = chars.join(QString());
  if (s.contains(QLatin1Char('?'))) return true;
  if (hasSignOff(chars)) return false;
  if (endsWithAny(s, lists().nonQuestionEndings)) return false;
  if (endsWithAny(s, lists().fullerEndings)) return true;
  // A text that breaks off after the topic counts as a question: "志望動機は" has five characters and
  // ends in は. The greetings end the same way and are excluded.
  if (chars.last() == QString::fromUtf8("は") && !endsWithAny(s, lists().greetings) &&
      chars.size() >= 4) {
    return true;
  }
  // Catches questions whose ending says nothing, such as "なぜそう思ったのか教えてもらえる".
  if (containsAny(s, lists().questionWords)) return true;
  // "自己紹介をお願いします" passes here in the normal form and fails in the strict one.
  return !strict && endsWithAny(s, lists().requestEndings);
}

}  // namespace orvane
