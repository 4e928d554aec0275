#pragma once

// What the interview bank page shows, apart from the widgets.

#include <QList>
#include <QMargins>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>

#include "interview/bank/interview_entry.h"

namespace orvane::bank_page {

// The entries of the page: those whose source is exactly the company, or "通用" without one.
QList<InterviewEntry> visibleEntries(const QList<InterviewEntry>& entries,
                                     const std::optional<QString>& company);

// "01", "02" … "99", then "100" and on in full.
QString entryNumber(qsizetype position);

// An entry's header: its keyboard-focus frame stands 1 point inside its edge, and the number,
// question and chevron keep the row's padding inside the frame.
inline constexpr double kEntryFocusInset = 1;
inline constexpr QMargins kEntryPadding{8, 5, 8, 5};
// The focus frame of a header of `size`, the rounded rectangle's path.
QRectF entryFocusFrame(const QSizeF& size);
// The header layout's margins: the frame's inset and the padding.
QMargins entryHeaderMargins();

struct QuickNotes {
  QStringList highlights;
  QStringList business;
  QStringList cautions;
  QStringList reverseQuestions;
  // No highlights, business or cautions: the "no quick notes yet" text follows.
  bool isMissingNotes() const {
    return highlights.isEmpty() && business.isEmpty() && cautions.isEmpty();
  }
  bool operator==(const QuickNotes&) const = default;
};
// A note line as the page shows it: a lone "【title】" sub-title without its brackets, the
// company file's own headings in the interface language; any other line as written.
QString shownNote(const QString& item);
// The company's notes sorted into the page's sections (each line as shown); the reverse questions
// are the notes' followed by those of the bank's reverse-question entries, without repeats.
QuickNotes quickNotes(const QString& companyNotes, const QList<InterviewEntry>& entries);

// One line of an expanded entry.
struct DetailLine {
  enum class Kind { point, warningPoint, answer, caution };
  Kind kind = Kind::point;
  QString text;  // as shown
  bool operator==(const DetailLine&) const = default;
};
inline constexpr qsizetype kAnswerPreviewLength = 400;
// The points ("⚠" ones unchanged, the others after "・"), else the first 400 characters of the
// answer; then the cautions after "※ ".
QList<DetailLine> detailLines(const InterviewEntry& entry);

}  // namespace orvane::bank_page
