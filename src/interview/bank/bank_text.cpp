#include "interview/bank/bank_text.h"

#include <QSet>
#include <algorithm>
#include <array>

#include "foundation/regex.h"
#include "foundation/text.h"
#include "interview/bank/interview_text.h"

namespace orvane {

namespace {

constexpr std::array<const char*, 5> kMarkers = {"※", "要確認", "要确认", "待核实", "待確認"};

struct BracketPair {
  const char16_t* open;
  const char16_t* close;
};
constexpr std::array<BracketPair, 3> kBrackets = {{{u"（", u"）"}, {u"(", u")"}, {u"【", u"】"}}};

const Regex& anchorPattern() {
  static const Regex pattern(
      QString::fromUtf8("「[^」]{1,24}」|約?[0-9][0-9,.]*[年月日名回件社万円時間か以上前後半歳%]*|["
                        "\\p{Katakana}ー]{3,}|"
                        "[\\p{Han}々]{2,}"));
  return pattern;
}

const QSet<QString>& stopWords() {
  static const QSet<QString> words = [] {
    QSet<QString> set;
    for (const char* word : {"本日", "現在", "以上", "場合", "自分", "今後", "貴社", "御社", "当社",
                             "弊社", "一緒", "客様", "経験", "経验", "仕事", "理解"}) {
      set.insert(QString::fromUtf8(word));
    }
    return set;
  }();
  return words;
}

}  // namespace

bool containsConfirmationMarker(const QString& text) {
  static const QStringList markers = [] {
    QStringList list;
    for (const char* marker : kMarkers) list.append(QString::fromUtf8(marker));
    return list;
  }();
  return std::ranges::any_of(markers,
                             [&text](const QString& marker) { return text.contains(marker); });
}

std::optional<QString> nonBlank(const QString& text) {
  if (interview_text::trimmedFully(text).isEmpty()) return std::nullopt;
  return text;
}

namespace interview_bank {

QString cleanAnswerLine(const QString& line) {
  QString s = interview_text::trimmed(line);
  while (s.startsWith(QLatin1Char('>'))) s = interview_text::trimmed(s.mid(1));
  if (s.startsWith(QLatin1String("- "))) s = s.mid(2);
  s.remove(QLatin1String("**"));
  return interview_text::trimmed(s);
}

QStringList bracketSegments(const QString& text) {
  QStringList result;
  const QList<qsizetype> bounds = text::graphemeBoundaries(text);
  qsizetype start = 0;
  const BracketPair* pair = nullptr;
  int depth = 0;
  for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
    const QStringView c = QStringView(text).sliced(bounds[i], bounds[i + 1] - bounds[i]);
    if (pair == nullptr) {
      for (const BracketPair& candidate : kBrackets) {
        if (c == QStringView(candidate.open)) {
          pair = &candidate;
          depth = 1;
          start = bounds[i];
          break;
        }
      }
      continue;
    }
    if (c == QStringView(pair->close)) {
      if (--depth == 0) {
        result.append(text.mid(start, bounds[i + 1] - start));
        pair = nullptr;
      }
    } else if (c == QStringView(pair->open)) {
      ++depth;
    }
  }
  return result;
}

QString removingMarkedBrackets(const QString& text) {
  QString s = text;
  for (const QString& segment : bracketSegments(text)) {
    if (containsConfirmationMarker(segment)) s.remove(segment);
  }
  return s;
}

QStringList cautionNotes(const QString& line) {
  if (!containsConfirmationMarker(line)) return {};
  QStringList notes;
  for (const QString& segment : bracketSegments(line)) {
    if (!containsConfirmationMarker(segment)) continue;
    const int length = text::graphemeCount(segment);
    notes.append(text::graphemeMid(segment, 1, length - 2));
  }
  if (notes.isEmpty()) notes.append(line);
  for (QString& note : notes) note = interview_text::cutWithEllipsis(note, 60);
  return notes;
}

QStringList splitSentences(const QString& text) {
  QStringList result;
  const QList<qsizetype> bounds = text::graphemeBoundaries(text);
  // The piece is the characters from `start` up to the current one.
  qsizetype start = 0;
  for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
    const QStringView c = QStringView(text).sliced(bounds[i], bounds[i + 1] - bounds[i]);
    if (c == u"\n") {
      if (bounds[i] > start) result.append(text.mid(start, bounds[i] - start));
      start = bounds[i + 1];
      continue;
    }
    if (c == u"。" || c == u"！" || c == u"？") {
      result.append(text.mid(start, bounds[i + 1] - start));
      start = bounds[i + 1];
    }
  }
  const QString piece = text.mid(start);
  if (!interview_text::trimmedFully(piece).isEmpty()) result.append(piece);
  return result;
}

QList<MarkedSentence> markedSentences(const QString& text) {
  QList<MarkedSentence> result;
  for (const QString& sentence : splitSentences(text)) {
    const QString trimmed = interview_text::trimmedFully(sentence);
    if (trimmed.isEmpty()) continue;
    if (!containsConfirmationMarker(trimmed)) {
      result.append({sentence, false});
      continue;
    }
    if (!interview_text::trimmedFully(removingMarkedBrackets(trimmed)).isEmpty()) {
      result.append({sentence, true});
    } else if (!result.isEmpty()) {
      result.last().flagged = true;
    }
  }
  return result;
}

QString anchorSummary(const QString& sentence) {
  QStringList anchors;
  for (const RegexMatch& match : anchorPattern().findAll(sentence)) {
    const QString anchor = match.captured();
    if (stopWords().contains(anchor) || anchors.contains(anchor)) continue;
    anchors.append(anchor);
  }
  if (anchors.size() >= 2) return anchors.mid(0, 6).join(QStringLiteral(" · "));
  return interview_text::cutWithEllipsis(interview_text::trimmedFully(sentence), 34);
}

}  // namespace interview_bank
}  // namespace orvane
