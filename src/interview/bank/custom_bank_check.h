#pragma once

#include <QList>
#include <QString>

#include "interview/bank/custom_bank_document.h"

namespace orvane {

// One finding of a custom bank check. The message and section are made in the interface
// language when the check runs.
struct CustomBankIssue {
  enum class Level {
    error,    // blocks saving
    warning,  // saved anyway
    fixed,    // a repair the check made
  };

  Level level = Level::warning;
  QString section;  // a section label, or "Q" + n for the n-th entry
  QString message;

  // "error", "warning" or "fixed", "|", the section, "|", the message.
  QString id() const;
  bool operator==(const CustomBankIssue&) const = default;
};

// A pasted bank normalised into a document, with the findings in the order they were made.
struct CustomBankCheck {
  CustomBankDocument document;
  QList<CustomBankIssue> issues;

  QList<CustomBankIssue> errors() const;
  QList<CustomBankIssue> warnings() const;
  QList<CustomBankIssue> fixes() const;
  // No error among the issues.
  bool isImportable() const;
  // Entries whose answer or points still carry a to-confirm marker.
  qsizetype toConfirmCount() const;

  bool operator==(const CustomBankCheck&) const = default;
};

}  // namespace orvane
