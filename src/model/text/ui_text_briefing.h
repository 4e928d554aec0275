#pragma once

// Texts of company briefings.

#include <QString>

namespace orvane::UIText {

// The titles of the two tiers of briefing minutes, on a record's card.
QString standardMinutesTitle();
QString deepMinutesTitle();

// The briefing store's messages: record files skipped at start, a failed record or draft write
// with the failure's own description.
QString briefingRecordsSkipped(qint64 count, const QString& folder);
QString briefingRecordSaveFailed(const QString& detail);
QString briefingDraftSaveFailed(const QString& detail);

// The failures of the briefing AI requests. `kind` is the stored name of the reply ("纪要",
// "实时要点", "改稿建议"), named in the interface language.
QString briefingBadOutput(const QString& kind);
QString briefingEmptyTranscript();

}  // namespace orvane::UIText
