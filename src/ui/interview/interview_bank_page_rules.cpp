/*
 * Turns bank data into the plain lines, numbers and measures that the bank page lays out, without
 * making widgets or keeping state. Entries are filtered by source, and notes and details become
 * lists of lines tagged with a kind, from which the page picks font and colour.
 */
#include "ui/interview/interview_bank_page_rules.h"

#include "interview/bank/bank_markdown.h"
#include "interview/bank/notch_company_cheat_sheet.h"
#include "model/text/ui_text_bank_views.h"

namespace orvane::bank_page {

// Keeps the bank's order and compares the source exactly. Without a company the general bank's
// entries are taken.
QList<InterviewEntry> visibleEntries(const QList<InterviewEntry>& entries,
                                     const std::optional<QString>& company) {
  const QString& source = company ? *company : interview_bank::kGeneralSource;
  QList<InterviewEntry> visible;
  for (const InterviewEntry& entry : entries) {
    if (entry.source == source) visible.append(entry);
  }
  return visible;
}

QString entryNumber(qsizetype position) {
  // Pads to two digits and lets longer numbers grow: 3 gives "03", 120 gives "120".
  return QStringLiteral("%1").arg(position, 2, 10, QLatin1Char('0'));
}

QRectF entryFocusFrame(const QSizeF& size) {
  return QRectF(QPointF(), size)
      .adjusted(kEntryFocusInset, kEntryFocusInset, -kEntryFocusInset, -kEntryFocusInset);
}

QMargins entryHeaderMargins() {
  const int inset = int(kEntryFocusInset);
  return kEntryPadding + QMargins(inset, inset, inset, inset);
}

// "【A】" gives A, or the UI's own wording for it if there is one. "【A】和【B】" has a second opening
// bracket and stays an item, as does a pair with nothing or just spaces inside.
std::optional<QString> noteSubtitle(const QString& item) {
  // A sub-title the import kept as "【title】" in place of a heading.
  if (item.size() > 2 && item.startsWith(u'【') && item.endsWith(u'】') &&
      item.indexOf(u'【', 1) < 0) {
    const QString title = item.mid(1, item.size() - 2).trimmed();
    if (title.isEmpty()) return std::nullopt;
    return UIText::bankPageSubtitle(title).value_or(title);
  }
  return std::nullopt;
}

// Drops sub-titles with no items under them. From "【A】", "【B】", "x", "【C】" remain B and x: B
// replaces A, and the check after the loop removes C.
NoteLines noteLines(const QStringList& items) {
  NoteLines lines;
  for (const QString& item : items) {
    if (const std::optional<QString> title = noteSubtitle(item)) {
      // A sub-title straight after another heads nothing.
      if (!lines.isEmpty() && lines.last().kind == NoteLine::Kind::subtitle) lines.removeLast();
      lines.append({NoteLine::Kind::subtitle, *title});
    } else {
      lines.append({NoteLine::Kind::item, item});
    }
  }
  if (!lines.isEmpty() && lines.last().kind == NoteLine::Kind::subtitle) lines.removeLast();
  return lines;
}

QuickNotes quickNotes(const QString& companyNotes, const QList<InterviewEntry>& entries) {
  const NotchCompanyCheatSheet sheet = NotchCompanyCheatSheet::fromNotes(companyNotes);
  return {.highlights = noteLines(sheet.highlights),
          .business = noteLines(sheet.business),
          .cautions = noteLines(sheet.cautions),
          .reverseQuestions =
              NotchCompanyCheatSheet::reverseQuestionsFor(entries, sheet.reverseQuestions)};
}

QList<DetailLine> detailLines(const InterviewEntry& entry) {
  QList<DetailLine> lines;
  // The points are cut to the prompter's tag length; the page has room for the whole text.
  const QStringList& points =
      entry.wholePoints.size() == entry.points.size() ? entry.wholePoints : entry.points;
  for (const QString& point : points) {
    if (point.startsWith(u'⚠')) {
      lines.append({DetailLine::Kind::warningPoint, point});
    } else {
      lines.append({DetailLine::Kind::point, QString::fromUtf8("・") + point});
    }
  }
  // An entry without points shows the start of its answer instead, up to kAnswerPreviewLength
  // characters.
  if (entry.points.isEmpty()) {
    lines.append({DetailLine::Kind::answer, entry.answer.left(kAnswerPreviewLength)});
  }
  for (const QString& caution : entry.cautions) {
    lines.append({DetailLine::Kind::caution, QString::fromUtf8("※ ") + caution});
  }
  return lines;
}

}  // namespace orvane::bank_page
