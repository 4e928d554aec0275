#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace orvane {

// One imported file's transcript on its way into a briefing record.
struct ImportedTranscript {
  QString fileName;  // last path component; names the segment's source
  QDateTime startedAt;
  QDateTime endedAt;
  QString text;                   // untrimmed
  QStringList companyCandidates;  // BriefingMerger::companyNameCandidates of `text`, best first

  bool operator==(const ImportedTranscript&) const = default;
};

}  // namespace orvane
