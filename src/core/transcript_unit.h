#pragma once

#include <QString>

namespace orvane {

// One line of a transcript: its trimmed text and what stands before it.
struct TranscriptUnit {
  // "" for the first unit, "\n" for a further line of a paragraph, "\n\n" for the first line of
  // a new paragraph.
  QString separatorBefore;
  QString text;

  friend bool operator==(const TranscriptUnit&, const TranscriptUnit&) = default;
};

}  // namespace orvane
