#include "ui/interview/interview_bank_page_rules.h"

#include "interview/bank/bank_markdown.h"
#include "interview/bank/notch_company_cheat_sheet.h"
#include "model/text/ui_text_bank_views.h"

namespace orvane::bank_page {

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

QString shownNote(const QString& item) {
  // A sub-title the import kept as "【title】": shown without its brackets, and in the interface
  // language when it is one of the company file's own headings.
  if (item.size() > 2 && item.startsWith(u'【') && item.endsWith(u'】') &&
      item.indexOf(u'【', 1) < 0) {
    const QString title = item.mid(1, item.size() - 2).trimmed();
    return UIText::bankPageSubtitle(title).value_or(title);
  }
  return item;
}

namespace {

QStringList shownNotes(const QStringList& items) {
  QStringList shown;
  for (const QString& item : items) shown.append(shownNote(item));
  return shown;
}

}  // namespace

QuickNotes quickNotes(const QString& companyNotes, const QList<InterviewEntry>& entries) {
  const NotchCompanyCheatSheet sheet = NotchCompanyCheatSheet::fromNotes(companyNotes);
  return {.highlights = shownNotes(sheet.highlights),
          .business = shownNotes(sheet.business),
          .cautions = shownNotes(sheet.cautions),
          .reverseQuestions =
              NotchCompanyCheatSheet::reverseQuestionsFor(entries, sheet.reverseQuestions)};
}

QList<DetailLine> detailLines(const InterviewEntry& entry) {
  QList<DetailLine> lines;
  for (const QString& point : entry.points) {
    if (point.startsWith(u'⚠')) {
      lines.append({DetailLine::Kind::warningPoint, point});
    } else {
      lines.append({DetailLine::Kind::point, QString::fromUtf8("・") + point});
    }
  }
  if (entry.points.isEmpty()) {
    lines.append({DetailLine::Kind::answer, entry.answer.left(kAnswerPreviewLength)});
  }
  for (const QString& caution : entry.cautions) {
    lines.append({DetailLine::Kind::caution, QString::fromUtf8("※ ") + caution});
  }
  return lines;
}

}  // namespace orvane::bank_page
