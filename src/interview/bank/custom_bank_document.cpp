/*
 * Writes a normalised bank as Markdown in a fixed order: title, quick card, numbered questions,
 * then reverse questions if there are any. Numbers come from list positions, so reordering the
 * entries renumbers them.
 */
#include "interview/bank/custom_bank_document.h"

#include "interview/bank/interview_text.h"

namespace orvane {

namespace {

bool isBlank(const QString& line) { return interview_text::trimmedFully(line).isEmpty(); }

}  // namespace

QString CustomBankDocument::markdown() const {
  QStringList lines;
  lines << QStringLiteral("# ") + company + QString::fromUtf8(" 题库") << QString()
        << QString::fromUtf8("## 公司速查卡") << QString();
  // Narrows the range to leave out blank lines at both ends of the notes; blank lines between
  // notes stay.
  qsizetype first = 0;
  qsizetype last = notes.size();
  while (first < last && isBlank(notes[first])) ++first;
  while (last > first && isBlank(notes[last - 1])) --last;
  if (first < last) {
    lines += notes.mid(first, last - first);
  } else {
    // Keeps the card section from being empty and marks it as still to confirm.
    lines << QString::fromUtf8("- 【要確認】公司信息还没有补充");
  }
  lines << QString() << QString::fromUtf8("## 面试常见问题 + 参考回答") << QString();
  for (qsizetype n = 0; n < entries.size(); ++n) {
    const Entry& entry = entries[n];
    lines << QStringLiteral("**Q%1. ").arg(n + 1) + entry.question + QStringLiteral("**");
    for (const QString& line : entry.answer) lines << QStringLiteral("> ") + line;
    if (!entry.points.isEmpty()) {
      lines << QString() << QString::fromUtf8("答题要点：") + entry.points;
    }
    // Follows the points, the position from which the import takes plain lines as extra again.
    lines += entry.extra;
    lines << QString();
  }
  if (!reverseQuestions.isEmpty()) {
    lines << QString::fromUtf8("## 逆質問") << QString();
    for (qsizetype n = 0; n < reverseQuestions.size(); ++n) {
      lines << QStringLiteral("%1. ").arg(n + 1) + reverseQuestions[n];
    }
    lines << QString();
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace orvane
