/*
 * Sorts a company's Markdown notes into highlights, business points, cautions and questions to
 * ask, and merges those questions with the ones from the question bank. The notes pass through
 * line by line: headings build a stack, and other lines are cleaned, matched against a leading
 * label and then filed under the label's section, the nearest heading's section or highlights.
 * Question lines go through collectQuestions, which the merge of the bank entries uses too. The
 * keyword lists decide the section by plain substring match, and the order in which they are tried
 * settles headings that match several.
 */
#include "interview/bank/notch_company_cheat_sheet.h"

#include <QSet>
#include <algorithm>
#include <utility>

#include "foundation/regex.h"
#include "foundation/text.h"
#include "interview/bank/bank_markdown.h"
#include "interview/bank/bank_text.h"
#include "interview/bank/interview_text.h"

namespace orvane {

namespace {

using Section = NotchCompanyCheatSheet::Section;

// Counted in graphemes. Longer text before a colon is read as part of a sentence, so it can't
// choose a section as a label.
constexpr int kMaxLabelCharacters = 16;

QStringList utf8List(std::initializer_list<const char*> words) {
  QStringList list;
  for (const char* word : words) list.append(QString::fromUtf8(word));
  return list;
}

const QStringList& questionWords() {
  static const QStringList words = utf8List({"逆質問", "反问", "提问", "必问"});
  return words;
}

// Matched against headings, labels and whole entries alike, so a word added here also pulls lines
// out of business and highlights.
const QStringList& cautionWords() {
  static const QStringList words = utf8List({"确认", "確認", "注意", "核实", "转勤", "転勤", "驾照",
                                             "免許", "薪资", "給与", "年収", "給料"});
  return words;
}

const QStringList& businessWords() {
  static const QStringList words =
      utf8List({"事業", "业务", "產品", "产品", "サービス", "業務", "仕事内容"});
  return words;
}

// Highlights is the fallback anyway, but a match here still matters: it stops the outward search,
// so "### 強み" under "## 事業内容" files its lines as highlights.
const QStringList& highlightWords() {
  static const QStringList words =
      utf8List({"理念", "亮点", "特色", "強み", "魅力", "速查", "速记"});
  return words;
}

bool containsAny(const QString& text, const QStringList& words) {
  return std::ranges::any_of(words, [&](const QString& word) { return text.contains(word); });
}

QString withoutListMarker(const QString& text) {
  // Takes off one marker. The signs -, * and + need white space after them, which keeps a leading
  // "**" whole, while ・ and numbers do not: "2. 評価制度" and "２）評価制度" both give "評価制度".
  static const Regex marker(QString::fromUtf8(R"(^(?:[-*+]\s+|・\s*|[0-9０-９]+[.．、)）]\s*))"));
  if (auto found = marker.find(text)) return text.mid(found->end());
  return text;
}

// Lines split at every line-break character.
QStringList lines(const QString& text) {
  QStringList result;
  QString current;
  for (char32_t c : text::scalars(text)) {
    if (interview_text::isNewline(c)) {
      result.append(current);
      current.clear();
    } else {
      current += QString::fromUcs4(&c, 1);
    }
  }
  // The piece after the last break is added even when empty, so empty text gives one empty line
  // and callers must cope with blanks.
  result.append(current);
  return result;
}

bool isColon(QChar c) { return c == u':' || c == u'：'; }

// The label before the first colon that ends a non-empty piece, and the non-empty rest.
std::optional<std::pair<QString, QString>> labelAndRest(const QString& text) {
  qsizetype pieceStart = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (!isColon(text[i])) continue;
    // A colon with nothing before it is stepped over: "：転勤：あり" gives the label "転勤" and the rest
    // "あり". Later colons stay in the rest, and "転勤：" gives no label at all.
    if (i == pieceStart) {
      pieceStart = i + 1;
      continue;
    }
    const QString rest = text.mid(i + 1);
    if (rest.isEmpty()) return std::nullopt;
    return std::pair{text.mid(pieceStart, i - pieceStart), rest};
  }
  return std::nullopt;
}

// Used for comparing, not for display: "研修はありますか" and "研修はありますか？" share one key.
QString dedupeKey(const QString& item) {
  static const QString ends = QString::fromUtf8("。？?");
  qsizetype start = 0;
  qsizetype end = item.size();
  while (start < end && ends.contains(item[start])) ++start;
  while (end > start && ends.contains(item[end - 1])) --end;
  return item.mid(start, end - start);
}

}  // namespace

std::optional<Section> NotchCompanyCheatSheet::sectionForHeading(const QString& heading) {
  // The first matching list wins. "逆質問と確認" is questions although 確認 is a caution word, and "業務の注意"
  // is cautions although 業務 is a business word.
  if (containsAny(heading, questionWords())) return Section::questions;
  if (mentionsCaution(heading)) return Section::cautions;
  if (containsAny(heading, businessWords())) return Section::business;
  if (containsAny(heading, highlightWords())) return Section::highlights;
  return std::nullopt;
}

bool NotchCompanyCheatSheet::mentionsCaution(const QString& text) {
  return containsAny(text, cautionWords());
}

void NotchCompanyCheatSheet::collectQuestions(const QString& block, QStringList& into) {
  static const QStringList skippedStarts = utf8List({"（", "(", "⚠", "※"});
  // Both "か" and "か。" are listed because the full stop is not stripped before the test. A request
  // such as "教えてください。" matches none and is left out.
  static const QStringList questionEnds = utf8List({"？", "?", "か。", "か"});
  for (const QString& raw : lines(block)) {
    const QString line = withoutListMarker(interview_bank::cleanAnswerLine(raw));
    // Tested after the list marker is gone, so "- （…" is caught too. The whole line is dropped,
    // including a question after the closing bracket.
    if (std::ranges::any_of(skippedStarts,
                            [&](const QString& start) { return line.startsWith(start); })) {
      continue;
    }
    for (const interview_bank::MarkedSentence& sentence : interview_bank::markedSentences(line)) {
      // Drops the flagged sentence alone; its neighbours on the same line are still collected.
      if (sentence.flagged) continue;
      const QString trimmed = interview_text::trimmedFully(sentence.text);
      if (std::ranges::any_of(questionEnds,
                              [&](const QString& end) { return trimmed.endsWith(end); })) {
        into.append(trimmed);
      }
    }
  }
}

NotchCompanyCheatSheet NotchCompanyCheatSheet::fromNotes(const QString& notes) {
  // Needs the colon outside the bold text. It is matched against the uncleaned line, since
  // cleaning removes the asterisks.
  static const Regex boldLabel(QString::fromUtf8(R"(^(?:[-*+・]\s*)?\*\*[^*]+\*\*\s*[:：])"));
  NotchCompanyCheatSheet sheet;
  // The open headings, outermost first, with levels strictly rising. A heading without a section
  // is kept as nullopt.
  QList<std::pair<int, std::optional<Section>>> headings;
  for (const QString& raw : lines(notes)) {
    const QString line = interview_text::trimmed(raw);
    if (line.isEmpty() || line == QStringLiteral("---")) continue;

    int level = 0;
    while (level < line.size() && line[level] == u'#') ++level;
    // Closes headings of the same or a deeper level before pushing. After "## 事業内容" and "### 数字",
    // a "## 其他" removes both, so lines below it no longer count as business.
    if (level > 0) {
      while (!headings.isEmpty() && headings.last().first >= level) headings.removeLast();
      headings.append({level, sectionForHeading(line.mid(level))});
      continue;
    }

    const QString entry = withoutListMarker(interview_bank::cleanAnswerLine(line));
    if (entry.isEmpty()) continue;

    std::optional<Section> section;
    // Searches from the innermost heading outwards, so lines under "### 数字" inherit business from
    // "## 事業内容".
    for (auto it = headings.crbegin(); it != headings.crend(); ++it) {
      if (it->second) {
        section = it->second;
        break;
      }
    }

    bool hasLabel = false;
    bool labelIsQuestions = false;
    QString rest;
    if (auto split = labelAndRest(entry);
        split && text::graphemeCount(split->first) <= kMaxLabelCharacters) {
      rest = split->second;
      // A label that names a section beats the headings: "転勤：全国転勤あり" under "## 事業内容" becomes a
      // caution.
      const std::optional<Section> labelSection = sectionForHeading(split->first);
      if (labelSection) {
        section = labelSection;
        labelIsQuestions = labelSection == Section::questions;
      } else {
        hasLabel = true;
      }
    }

    switch (section.value_or(Section::highlights)) {
      case Section::questions: {
        // After a question label or a bold label, just the text behind the colon is searched. A
        // plain label such as "面接官へ：" stays part of the question.
        const bool afterColon = labelIsQuestions || (hasLabel && boldLabel.contains(line));
        collectQuestions(afterColon ? rest : entry, sheet.reverseQuestions);
        break;
      }
      case Section::cautions:
        sheet.cautions.append(entry);
        break;
      // Business and highlights lines that mention a caution word move to cautions. The entry is
      // stored with its label, unlike the questions above.
      case Section::business:
        (mentionsCaution(entry) ? sheet.cautions : sheet.business).append(entry);
        break;
      case Section::highlights:
        (mentionsCaution(entry) ? sheet.cautions : sheet.highlights).append(entry);
        break;
    }
  }
  return sheet;
}

QStringList NotchCompanyCheatSheet::reverseQuestionsFor(const QList<InterviewEntry>& bankEntries,
                                                        const QStringList& noteQuestions) {
  const QString reverse = QString::fromUtf8("逆質問");
  // These point into bankEntries, so the entries must not move while the lists are in use.
  QList<const InterviewEntry*> company;
  QList<const InterviewEntry*> general;
  for (const InterviewEntry& entry : bankEntries) {
    if (!entry.section.contains(reverse) && !entry.question.contains(reverse)) continue;
    (entry.source == interview_bank::kGeneralSource ? general : company).append(&entry);
  }

  // The order here sets both the display order and which spelling survives the duplicate check:
  // notes, then company, then general.
  QStringList collected = noteQuestions;
  for (const InterviewEntry* entry : company + general) {
    // The question field is searched if the section alone marks the entry. One that names 逆質問
    // itself is passed over and just its answer is read.
    if (entry->section.contains(reverse) && !entry->question.contains(reverse)) {
      collectQuestions(entry->question, collected);
    }
    collectQuestions(entry->answer, collected);
  }

  QStringList result;
  QSet<QString> seen;
  for (const QString& item : collected) {
    if (seen.contains(dedupeKey(item))) continue;
    seen.insert(dedupeKey(item));
    result.append(item);
  }
  return result;
}

}  // namespace orvane
