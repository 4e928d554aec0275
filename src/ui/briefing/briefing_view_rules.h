#pragma once

// The decisions of the live briefing summary, the record card, the minutes view and the
// briefing review, apart from their widgets: what each shows, in which words and colours, and
// what is enabled.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <optional>

#include "briefing/briefing_live_state.h"
#include "briefing/briefing_minutes.h"
#include "briefing/briefing_record.h"
#include "briefing/briefing_session_controller.h"
#include "briefing/briefing_tier.h"
#include "briefing/briefing_workflow.h"
#include "ui/design/design_color.h"

namespace orvane {

class BriefingStore;

namespace briefing_live {

// What the summary and the panel read of the controller.
struct Inputs {
  bool isCapturing = false;
  bool isQATime = false;
  bool liveUpdating = false;
  std::optional<QString> liveError = std::nullopt;
  int notedPoints = 0;
  int points = 0;  // of the live state
  QList<BriefingSessionController::QuestionStatus> statuses = {};
  QList<BriefingLiveState::Suggestion> suggestions = {};

  static Inputs of(const BriefingSessionController& controller);
};

struct CoveredRow {
  QString title;                 // with the "asked" prefix when the user asked it
  std::optional<QString> quote;  // between corner brackets
  bool operator==(const CoveredRow&) const = default;
};

struct Content {
  // Only the explanatory line: nothing captured, no question, no point.
  bool explanationOnly = false;
  QString notedPoints;   // decimal
  QString coveredCount;  // "A / N"
  bool showsQABadge = false;
  bool showsSpinner = false;
  bool refreshEnabled = false;

  std::optional<QString> errorLine;
  // The first card: the questions still to ask; empty with `allCovered` or without questions.
  QStringList toAsk;
  bool allCovered = false;
  QString toAskTitle;
  ColorToken toAskTitleColor = DesignColor::textSecondary;
  ColorToken toAskFill = DesignColor::surface;
  ColorToken toAskStroke = DesignColor::border;
  QList<BriefingLiveState::Suggestion> suggestions;
  QList<CoveredRow> covered;

  bool operator==(const Content&) const = default;
};

Content content(const Inputs& inputs);

}  // namespace briefing_live

namespace record_card {

// The number of user-perceived characters (grapheme clusters).
qsizetype characterCount(const QString& text);

// A live segment ended strictly after the generation time.
bool minutesAreStale(const BriefingRecord& record);

QString title(const BriefingRecord& record);
QString summaryLine(const BriefingRecord& record, std::optional<qsizetype> characters);

enum class Chip { transcript, standard, deep, exportPdf, exportMarkdown, merge };

struct ChipLook {
  Chip chip;
  QString title;
  ColorToken tint = DesignColor::accent;
  bool prominent = false;
  bool operator==(const ChipLook&) const = default;
};

// The generate row, then (with minutes) the export row.
QList<ChipLook> generateChips(const BriefingRecord& record, bool showsTranscriptButton);
QList<ChipLook> exportChips(const BriefingRecord& record);

struct PhaseLine {
  bool working = false;
  std::optional<QString> failure;  // as the workflow stored it
  bool operator==(const PhaseLine&) const = default;
};
PhaseLine phaseLine(const std::optional<BriefingWorkflow::Phase>& phase);

// The tier row under the divider: the tier's title and, with a generation time, "generated …".
QString tierTitle(const BriefingRecord& record);
std::optional<QString> generatedLine(const BriefingRecord& record);

enum class ExportKind { pdf, markdown };
QString extension(ExportKind kind);

// Writes the minutes of `record` to `path` and says how it went ("exported: name" or "export
// failed: why"); a record without minutes writes nothing and fails.
struct ExportOutcome {
  QString message;
  bool failed = false;
};
ExportOutcome exportMinutesOutcome(const BriefingRecord& record, ExportKind kind,
                                   const QString& path);

}  // namespace record_card

namespace minutes_view {

enum class SectionKind {
  summary,
  nameCheck,
  fit,
  cards,
  positionFocus,
  business,
  idealPerson,
  training,
  workStyle,
  culture,
  selection,
  prepared,
  quotable,
  reverse,
  research,
};

struct Section {
  SectionKind kind;
  QString title;  // empty for the summary
  ColorToken titleColor = DesignColor::accent;
  bool operator==(const Section&) const = default;
};

// The sections shown, in order; each only when its condition holds.
QList<Section> sections(const BriefingMinutes& minutes);

// The bar's share of the width: the score clamped to 0…100, over 100.
double fitFraction(qint64 score);
// By the unclamped score: 70 and above green, 45 to 69 amber, below 45 red.
ColorToken fitColor(qint64 score);

// The two columns of the ideal candidate: new-style minutes with someone who fits or not.
bool idealPersonInColumns(const BriefingMinutes& minutes);

struct StatusLabel {
  QString text;
  ColorToken color;
  bool operator==(const StatusLabel&) const = default;
};
// Exact, case-sensitive match on "answered" and "partial"; anything else is not covered.
StatusLabel statusLabel(const QString& status);

// The step line under a label: the non-empty of date and note joined by " · ".
QString stepDetail(const BriefingMinutes::Step& step);
// The reverse question's second line: the non-empty of zh and why joined by " ／ ".
QString reverseDetail(const BriefingMinutes::ReverseQuestion& question);

// A source is a link only when it parses and its scheme is exactly "https".
std::optional<QUrl> sourceLink(const QString& sourceUrl);

}  // namespace minutes_view

namespace briefing_review {

// The record of the last capture, when the store still holds it.
std::optional<BriefingRecord> shownRecord(const std::optional<QUuid>& lastRecordId,
                                          const BriefingStore& store);

}  // namespace briefing_review

}  // namespace orvane
