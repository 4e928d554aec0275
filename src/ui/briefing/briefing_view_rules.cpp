/*
 * Computes what the briefing views show as plain values, so the widgets only have to display them.
 * For the live step, Inputs::of takes a snapshot of the controller and content() derives the whole
 * display from it; the results compare by value. The record and minutes functions work from a
 * stored record or its minutes in the same way, where an absent optional or empty list usually
 * means that a line, chip or section is left out. Only exportMinutesOutcome writes anything, and
 * it reports failure as a message for the user.
 */
#include "ui/briefing/briefing_view_rules.h"

#include "briefing/briefing_document.h"
#include "briefing/briefing_store.h"
#include "briefing/briefing_ui.h"
#include "foundation/files.h"
#include "foundation/text.h"
#include "model/text/ui_text_bank.h"
#include "model/text/ui_text_briefing_live.h"
#include "model/text/ui_text_dates.h"
#include "model/text/ui_text_storage.h"

namespace orvane {

namespace briefing_live {

// Copies the values out, so content() needs no controller and can be run on hand-made inputs.
Inputs Inputs::of(const BriefingSessionController& controller) {
  return Inputs{.isCapturing = controller.isCapturing(),
                .isQATime = controller.isQATime(),
                .liveUpdating = controller.liveUpdating(),
                .liveError = controller.liveError(),
                .notedPoints = controller.notedPointsCount(),
                .points = static_cast<int>(controller.liveState().points.size()),
                .statuses = controller.questionStatuses(),
                .suggestions = controller.liveState().suggestions};
}

// A question counts as covered when it has a quote, whether or not it was asked. Three questions
// of which one has a quote give "1 / 3", two entries in toAsk and one in covered.
Content content(const Inputs& in) {
  Content c;
  // Any one of the three is enough for the full summary, so it stays after capturing ends once
  // there are questions or points.
  c.explanationOnly = !in.isCapturing && in.statuses.isEmpty() && in.points == 0;
  qsizetype answered = 0;
  for (const auto& status : in.statuses) {
    if (status.quote) ++answered;
  }
  c.notedPoints = QString::number(in.notedPoints);
  c.coveredCount =
      QString::number(answered) + QStringLiteral(" / ") + QString::number(in.statuses.size());
  c.showsQABadge = in.isQATime;
  c.showsSpinner = in.liveUpdating;
  // Off during an update, so the button cannot ask for a second one meanwhile.
  c.refreshEnabled = in.isCapturing && !in.liveUpdating;
  if (in.liveError) c.errorLine = UIText::liveCloudUnavailable(*in.liveError);
  for (const auto& status : in.statuses) {
    if (!status.quote) {
      c.toAsk.append(status.text);
    } else {
      // isAsked changes only the wording of the row. The quote can be dereferenced here because
      // this branch is reached only when it is set.
      c.covered.append(
          CoveredRow{.title = status.isAsked ? UIText::liveAskedQuestion(status.text) : status.text,
                     .quote = QStringLiteral("「") + *status.quote + QStringLiteral("」")});
    }
  }
  // Without the second test, a session with no questions at all would be reported as fully
  // covered.
  c.allCovered = c.toAsk.isEmpty() && !in.statuses.isEmpty();
  c.toAskTitle = in.isQATime ? UIText::liveQuestionsToAskNow() : UIText::liveQuestionsToAsk();
  c.toAskTitleColor = in.isQATime ? DesignColor::success : DesignColor::textSecondary;
  c.toAskFill = in.isQATime ? DesignColor::successTint : DesignColor::surface;
  c.toAskStroke = in.isQATime ? DesignColor::success : DesignColor::border;
  c.suggestions = in.suggestions;
  return c;
}

}  // namespace briefing_live

namespace record_card {

// QString::size() would count UTF-16 units, so a letter followed by a combining accent would count
// as two.
qsizetype characterCount(const QString& text) { return text::graphemeCount(text); }

// Minutes without a generation time are never stale, and segments from other sources are ignored.
// With minutes generated at 15:00, a live segment ending at 15:00 leaves them current and one
// ending at 15:01 makes them stale.
bool minutesAreStale(const BriefingRecord& record) {
  if (!record.minutesGeneratedAt) return false;
  for (const BriefingSegment& segment : record.segments) {
    if (segment.source == QLatin1String(BriefingSegment::kLiveSource) &&
        segment.endedAt > *record.minutesGeneratedAt) {
      return true;
    }
  }
  return false;
}

QString title(const BriefingRecord& record) {
  return UIText::fullDateTime(record.firstSegmentStart());
}

QString summaryLine(const BriefingRecord& record, std::optional<qsizetype> characters) {
  return UIText::recordSummaryLine(record.position, record.segments.size(), characters);
}

// The list order is the display order. Before there are minutes the standard chip carries its tier
// title and is the prominent one; afterwards it offers regeneration and no chip is prominent.
QList<ChipLook> generateChips(const BriefingRecord& record, bool showsTranscriptButton) {
  const bool hasMinutes = record.minutes.has_value();
  QList<ChipLook> chips;
  if (showsTranscriptButton) {
    chips.append({Chip::transcript, UIText::recordViewTranscript(), DesignColor::accent, false});
  }
  chips.append(
      {Chip::standard,
       hasMinutes ? UIText::recordRegenerateMinutes() : briefingTierTitle(BriefingTier::standard),
       DesignColor::accent, !hasMinutes});
  chips.append({Chip::deep, briefingTierTitle(BriefingTier::deep), DesignColor::warning, false});
  return chips;
}

QList<ChipLook> exportChips(const BriefingRecord& record) {
  if (!record.minutes) return {};
  return {{Chip::exportPdf, UIText::recordExportPdf(), DesignColor::accent, false},
          {Chip::exportMarkdown, UIText::recordExportMarkdown(), DesignColor::accent, false},
          {Chip::merge, UIText::mergeIntoCompanyCard(), DesignColor::accent, false}};
}

// No phase gives an empty line. Any state other than working is shown as a failure with its
// message, so a state added to the enum would land there too.
PhaseLine phaseLine(const std::optional<BriefingWorkflow::Phase>& phase) {
  if (!phase) return {};
  if (phase->state == BriefingWorkflow::Phase::State::working)
    return {.working = true, .failure = std::nullopt};
  return {.working = false, .failure = phase->message};
}

QString tierTitle(const BriefingRecord& record) {
  // Minutes stored without a tier are labelled as standard.
  return briefingTierTitle(record.minutesTier.value_or(BriefingTier::standard));
}

std::optional<QString> generatedLine(const BriefingRecord& record) {
  if (!record.minutesGeneratedAt) return std::nullopt;
  return UIText::recordGeneratedAt(UIText::monthDayTime(*record.minutesGeneratedAt));
}

QString extension(ExportKind kind) {
  return kind == ExportKind::pdf ? QStringLiteral("pdf") : QStringLiteral("md");
}

ExportOutcome exportMinutesOutcome(const BriefingRecord& record, ExportKind kind,
                                   const QString& path) {
  // Returns before `path` is touched, and makes the dereferences of record.minutes below valid.
  if (!record.minutes) return {UIText::recordExportFailed(UIText::recordExportNoMinutes()), true};
  // A default-constructed expected<void> means success, so each branch has to assign its own
  // result.
  std::expected<void, files::FileError> written;
  if (kind == ExportKind::pdf) {
    written = BriefingDocument::writePdf(record, *record.minutes, path);
  } else {
    // A file the user saves where they chose is theirs: the umask decides who may read it.
    written = files::writeAtomic(path, BriefingDocument::markdown(record, *record.minutes).toUtf8(),
                                 files::kUserMode);
  }
  if (!written) return {UIText::recordExportFailed(UIText::fileErrorText(written.error())), true};
  // The message names just the file: "/a/b/minutes.pdf" becomes "minutes.pdf", and a path without
  // a slash is shown whole.
  const qsizetype slash = path.lastIndexOf(u'/');
  return {UIText::recordExported(slash < 0 ? path : path.mid(slash + 1)), false};
}

}  // namespace record_card

namespace minutes_view {

// The order of the add calls is the order on screen, so a new section goes where it should appear.
// Colours default to accent.
QList<Section> sections(const BriefingMinutes& m) {
  QList<Section> out;
  const auto add = [&out](SectionKind kind, QString title, ColorToken color = DesignColor::accent) {
    out.append(Section{kind, std::move(title), color});
  };
  if (!m.summary.isEmpty()) add(SectionKind::summary, {});
  if (!m.nameCheck.isEmpty()) {
    add(SectionKind::nameCheck, UIText::minutesNameCheckTitle(), DesignColor::warning);
  }
  if (m.fit) add(SectionKind::fit, UIText::minutesFitTitle());
  if (!m.cards.isEmpty()) add(SectionKind::cards, UIText::minutesCardsTitle());
  if (!m.positionFocus.isEmpty()) {
    add(SectionKind::positionFocus, UIText::minutesPositionFocusTitle());
  }
  if (!m.business.isEmpty()) add(SectionKind::business, UIText::minutesBusinessTitle());
  // One filled list of the three is enough, even if it is only `wanted`.
  if (!m.idealPerson.wanted.isEmpty() || !m.idealPerson.fit.isEmpty() ||
      !m.idealPerson.notFit.isEmpty()) {
    add(SectionKind::idealPerson, QStringLiteral("求める人物像"));
  }
  if (!m.training.isEmpty()) add(SectionKind::training, QStringLiteral("研修・配属"));
  if (!m.workStyle.isEmpty()) add(SectionKind::workStyle, QStringLiteral("働き方・福利厚生"));
  if (!m.culture.isEmpty()) add(SectionKind::culture, UIText::minutesCultureTitle());
  if (!m.selection.steps.isEmpty() || !m.selection.notes.isEmpty()) {
    add(SectionKind::selection, UIText::minutesSelectionTitle());
  }
  if (!m.preparedQuestions.isEmpty()) add(SectionKind::prepared, UIText::minutesPreparedTitle());
  if (!m.quotable.isEmpty()) add(SectionKind::quotable, UIText::minutesQuotableTitle());
  if (!m.reverseQuestions.isEmpty()) add(SectionKind::reverse, UIText::minutesReverseTitle());
  if (m.research) add(SectionKind::research, UIText::minutesResearchTitle());
  return out;
}

double fitFraction(qint64 score) {
  // 130 gives 1.0, 72 gives 0.72 and -5 gives 0.0, so the bar never leaves its track.
  return static_cast<double>(std::clamp<qint64>(score, 0, 100)) / 100.0;
}

ColorToken fitColor(qint64 score) {
  // The higher threshold must be tested first, or 80 would already match the 45 test and turn
  // amber.
  if (score >= 70) return DesignColor::success;
  if (score >= 45) return DesignColor::warning;
  return DesignColor::danger;
}

bool idealPersonInColumns(const BriefingMinutes& m) {
  // Having a fit, research or any cards is what marks minutes as new-style; no version field is
  // read. With only `wanted` filled the section still appears, but not in columns.
  const bool newStyle = m.fit.has_value() || m.research.has_value() || !m.cards.isEmpty();
  return newStyle && (!m.idealPerson.fit.isEmpty() || !m.idealPerson.notFit.isEmpty());
}

StatusLabel statusLabel(const QString& status) {
  if (status == QLatin1String("answered")) {
    return {UIText::minutesStatusAnswered(), DesignColor::success};
  }
  if (status == QLatin1String("partial")) {
    // Shares the colour of answered; only the text tells them apart.
    return {UIText::minutesStatusPartial(), DesignColor::success};
  }
  return {UIText::minutesStatusNotCovered(), DesignColor::warning};
}

namespace {
// Filtering before the join avoids a stray separator: a date with an empty note yields the date
// alone.
QString joinNonEmpty(const QStringList& parts, const QString& separator) {
  QStringList kept;
  for (const QString& part : parts) {
    if (!part.isEmpty()) kept.append(part);
  }
  return kept.join(separator);
}
}  // namespace

QString stepDetail(const BriefingMinutes::Step& step) {
  return joinNonEmpty({step.date, step.note}, QStringLiteral(" · "));
}

QString reverseDetail(const BriefingMinutes::ReverseQuestion& question) {
  return joinNonEmpty({question.zh, question.why}, QStringLiteral(" ／ "));
}

std::optional<QUrl> sourceLink(const QString& sourceUrl) {
  // QUrl lower-cases the scheme when parsing, so this test on the raw text is what turns away
  // "HTTPS:" or a leading space.
  if (!sourceUrl.startsWith(QLatin1String("https:"))) return std::nullopt;
  // Strict mode rejects malformed text, where the default tolerant mode would try to repair it.
  const QUrl url(sourceUrl, QUrl::StrictMode);
  if (!url.isValid() || url.scheme() != QLatin1String("https")) return std::nullopt;
  return url;
}

}  // namespace minutes_view

namespace briefing_review {

// Empty both before a first capture and when the store has no record under that id, so the caller
// has one empty case to handle.
std::optional<BriefingRecord> shownRecord(const std::optional<QUuid>& lastRecordId,
                                          const BriefingStore& store) {
  if (!lastRecordId) return std::nullopt;
  return store.record(*lastRecordId);
}

}  // namespace briefing_review

}  // namespace orvane
