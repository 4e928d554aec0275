#pragma once

#include <QString>
#include <QStringList>

namespace orvane {

// One question of the bank with its prepared answer.
struct InterviewEntry {
  qint64 id = 0;   // position in the loaded bank
  QString source;  // "通用" for the general bank, else the company name
  QString section;
  QString question;
  QString answer;      // lines joined with "\n"
  QStringList points;  // each cut to a tag's length
  // The points before the cut, one for each: what the bank page shows.
  QStringList wholePoints;
  QStringList cautions;
  qint64 ordinal = 0;  // number within its source, from 1

  bool operator==(const InterviewEntry&) const = default;

  // The first three sentences of the answer that need no confirming, cleaned and run together.
  QString briefAnswer() const;
};

}  // namespace orvane
