#pragma once

// The company cheat sheet of the prompter and the bank page: the company notes sorted into
// highlights, business and cautions, and the reverse questions to ask the interviewer. Pure text
// processing, any thread.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "interview/bank/interview_entry.h"

namespace orvane {

struct NotchCompanyCheatSheet {
  enum class Section { highlights, business, cautions, questions };

  QStringList highlights;
  QStringList business;
  QStringList cautions;
  QStringList reverseQuestions;

  bool operator==(const NotchCompanyCheatSheet&) const = default;

  // Reads the company notes (Markdown) line by line under their headings.
  static NotchCompanyCheatSheet fromNotes(const QString& notes);

  // The reverse questions to show: the notes' questions, then those of the company's and the
  // general bank's reverse-question entries, without repeats.
  static QStringList reverseQuestionsFor(const QList<InterviewEntry>& bankEntries,
                                         const QStringList& noteQuestions);

  static std::optional<Section> sectionForHeading(const QString& heading);
  // Whether the text names one of the twelve caution words (transfers, licences, pay, checks).
  static bool mentionsCaution(const QString& text);
  // Appends the question sentences of a text block.
  static void collectQuestions(const QString& block, QStringList& into);
};

}  // namespace orvane
