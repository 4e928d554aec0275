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

// A line of a note section: an item, or a sub-title of the company's notes that heads the items
// after it.
struct NoteLine {
  enum class Kind { item, subtitle };
  Kind kind = Kind::item;
  QString text;  // as shown
  bool operator==(const NoteLine&) const = default;
};
using NoteLines = QList<NoteLine>;

struct QuickNotes {
  NoteLines highlights;
  NoteLines business;
  NoteLines cautions;
  QStringList reverseQuestions;
  // No highlight, business or caution items: the "no quick notes yet" text follows.
  bool isMissingNotes() const {
    return highlights.isEmpty() && business.isEmpty() && cautions.isEmpty();
  }
  bool operator==(const QuickNotes&) const = default;
};
// A lone "【title】" line of the notes: its title, the company file's own headings in the
// interface language; nothing for any other line.
std::optional<QString> noteSubtitle(const QString& item);
// The notes of one section as the page shows them: each sub-title heads the items after it, and
// one with no item under it is left out.
NoteLines noteLines(const QStringList& items);
// The company's notes sorted into the page's sections; the reverse questions are the notes'
// followed by those of the bank's reverse-question entries, without repeats.
QuickNotes quickNotes(const QString& companyNotes, const QList<InterviewEntry>& entries);

// One line of an expanded entry.
struct DetailLine {
  enum class Kind { point, warningPoint, answer, caution };
  Kind kind = Kind::point;
  QString text;  // as shown
  bool operator==(const DetailLine&) const = default;
};
inline constexpr qsizetype kAnswerPreviewLength = 400;
// The points, each whole as the bank file has it ("⚠" ones unchanged, the others after "・"), else
// the first 400 characters of the answer; then the cautions after "※ ".
QList<DetailLine> detailLines(const InterviewEntry& entry);

}  // namespace orvane::bank_page
