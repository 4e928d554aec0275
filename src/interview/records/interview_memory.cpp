/*
 * Collects what is said in a live interview and condenses it for later answers. Each interviewer
 * turn goes two ways: its pieces feed the opening until a real question or enough shown answers
 * close it, and the whole turn joins the pending lines. When a turn reports that an update is due,
 * the owner calls startUpdate, runs summarize with the request, and hands the outcome to
 * applyUpdate or abandonUpdate. isUpdating keeps updates from overlapping, and the generation
 * number ties each outcome to the tracker it was started from.
 */
#include "interview/records/interview_memory.h"

#include <algorithm>
#include <array>

#include "foundation/text.h"
#include "interview/bank/interview_bank.h"
#include "interview/bank/interview_text.h"
#include "interview/bank/question_detection.h"

namespace orvane {

namespace {

const QString kElisionMarker = QStringLiteral("\n……（中略）……\n");
constexpr int kOpeningForRewriteMinimum = 30;  // characters
constexpr int kOpeningForRewriteLimit = 1500;

// A character from interview_text::characters may hold several code points; the first one stands
// for it in the white space and line break tests. An empty string gives 0.
char32_t firstCodePoint(const QString& character) {
  const QList<uint> points = character.toUcs4();
  return points.isEmpty() ? 0 : static_cast<char32_t>(points.first());
}

// Checks of the line and readiness that end in a question mark but are not interview questions.
const std::array<QString, 12>& connectionChecks() {
  static const std::array<QString, 12> checks = {
      QStringLiteral("よろしいでしょうか"), QStringLiteral("よろしいですか"),
      QStringLiteral("大丈夫でしょうか"),   QStringLiteral("大丈夫ですか"),
      QStringLiteral("聞こえますか"),       QStringLiteral("聞こえていますか"),
      QStringLiteral("聞こえてますか"),     QStringLiteral("見えますか"),
      QStringLiteral("見えていますか"),     QStringLiteral("映っていますか"),
      QStringLiteral("準備はよろしい"),     QStringLiteral("始めてもいい"),
  };
  return checks;
}

// The piece without white space and without the punctuation a recogniser scatters.
QString compacted(const QString& piece) {
  // Marks are removed everywhere, not just at the end, so "映っていますか…？" still ends with its check
  // phrase when isInterviewQuestion compares them.
  static const QString dropped = QStringLiteral("。.、,!！?？…");
  QString result;
  for (const QString& character : interview_text::characters(piece)) {
    if (interview_text::isWhite(firstCodePoint(character)) || dropped.contains(character)) {
      continue;
    }
    result += character;
  }
  return result;
}

}  // namespace

InterviewIntentTest bankIntentTest(const platform::ReadingService& readings) {
  return [&readings](const QString& piece) {
    // The reference is captured, not a copy, and one intent found in the piece is enough.
    return !InterviewBank::analyzeQuery(piece, readings).intents.isEmpty();
  };
}

QString elideMiddle(const QString& text, int limit) {
  if (text::graphemeCount(text) <= limit) return text;
  // The marker takes 10 characters of the limit. With a limit of 1500 the room is 1490, so 596
  // characters come from the start and 894 from the end. The lower bound of 0 keeps both counts
  // from going negative when the limit is shorter than the marker.
  const int room = std::max(0, limit - static_cast<int>(text::graphemeCount(kElisionMarker)));
  const int head = 2 * room / 5;
  return text::graphemePrefix(text, head) + kElisionMarker +
         text::graphemeSuffix(text, room - head);
}

// --- opening ------------------------------------------------------------------------------------

QStringList InterviewOpening::pieces(const QString& text) {
  static const QString enders = QStringLiteral("。？?！!");
  QStringList result;
  QString current;
  for (const QString& character : interview_text::characters(text)) {
    // A line break right after an ender finds nothing collected, so "です。\n次" gives two pieces and
    // no empty one between them.
    if (interview_text::isNewline(firstCodePoint(character))) {
      const QString piece = interview_text::trimmed(current);
      if (!piece.isEmpty()) result.append(piece);
      current.clear();
    } else if (enders.contains(character)) {
      // The ender is added before the piece is stored because hasQuestionEnding looks at how the
      // piece ends. This piece is not trimmed, so a space after the previous sentence stays at its
      // front.
      current += character;
      result.append(current);
      current.clear();
    } else {
      current += character;
    }
  }
  const QString rest = interview_text::trimmed(current);
  if (!rest.isEmpty()) result.append(rest);
  return result;
}

bool InterviewOpening::isInterviewQuestion(const QString& piece,
                                           const InterviewIntentTest& hasInterviewIntent) {
  // The order of the checks matters because the last one counts. Pieces that are no question and
  // connection checks leave first, so they never use up the small talk allowance.
  if (!hasQuestionEnding(piece)) return false;
  const QString bare = compacted(piece);
  for (const QString& check : connectionChecks()) {
    if (bare.endsWith(check)) return false;
  }
  const bool hasIntent = hasInterviewIntent && hasInterviewIntent(piece);
  // A question that names no interview intent is let through as small talk at most twice, and only
  // while the opening has up to 99 characters. raw does not yet hold the earlier pieces of the
  // turn being captured, since capture appends them after its loop. An empty intent test counts as
  // no intent.
  if (!hasIntent && text::graphemeCount(raw) <= kSmallTalkRawLimit &&
      smallTalkSkipped < kSmallTalkAllowance) {
    ++smallTalkSkipped;
    return false;
  }
  return true;
}

// Pieces are joined without a separator, so line breaks inside a turn disappear from the opening,
// while append puts one between turns. The piece that closes the opening and everything after it
// in the turn are dropped.
void InterviewOpening::capture(const QString& turn, const InterviewIntentTest& hasInterviewIntent) {
  if (isClosed) return;
  QString kept;
  for (const QString& piece : pieces(turn)) {
    if (isInterviewQuestion(piece, hasInterviewIntent)) {
      isClosed = true;
      break;
    }
    kept += piece;
  }
  // Runs after the loop even when a question has just closed the opening, so the words before that
  // question are still kept.
  append(kept);
}

void InterviewOpening::append(const QString& text) {
  const QString trimmed = interview_text::trimmedFully(text);
  if (trimmed.isEmpty()) return;
  if (!raw.isEmpty()) raw += u'\n';
  raw += trimmed;
  // Example: 5000 characters, a line feed and 1000 more make 6001, which is cut to 1500 + 1 + 3000
  // = 4501. The next cut therefore comes only after about 1500 further characters.
  if (text::graphemeCount(raw) > kGrowthLimit) {
    raw = text::graphemePrefix(raw, kKeptHead) + u'\n' + text::graphemeSuffix(raw, kKeptTail);
  }
}

QString InterviewOpening::forRewrite() const {
  const QString trimmed = interview_text::trimmedFully(raw);
  if (text::graphemeCount(trimmed) < kOpeningForRewriteMinimum) return {};
  return elideMiddle(trimmed, kOpeningForRewriteLimit);
}

// --- tracker ------------------------------------------------------------------------------------

bool InterviewMemoryTracker::recordInterviewerTurn(const QString& turn,
                                                   const InterviewIntentTest& hasInterviewIntent) {
  const QString trimmed = interview_text::trimmedFully(turn);
  if (trimmed.isEmpty()) return false;
  // The opening and the pending line are recorded before the isUpdating check, so a turn that
  // arrives during an update is kept for the next one.
  opening.capture(trimmed, hasInterviewIntent);
  pending.append(QString::fromUtf8(kInterviewerLabel) + trimmed);
  if (isUpdating) return false;
  // The first summary comes early when the interviewer opens with a long introduction.
  if (updatesApplied == 0 && memory.isEmpty() &&
      text::graphemeCount(trimmed) >= kFirstUpdateTurnLength) {
    return true;
  }
  // Lines of all three kinds count here, but the question is asked only on an interviewer turn. If
  // an update failed and its lines are still pending, the next turn reports it as due again.
  return pending.size() >= kPendingTrigger;
}

void InterviewMemoryTracker::recordShownAnswer(const QString& answer) {
  const QString trimmed = interview_text::trimmedFully(answer);
  if (trimmed.isEmpty()) return;
  opening.answersShown += 1;
  // Shown answers mean the interview is well under way, so the third one closes the opening even
  // if no question was recognised. Blank answers have already returned and do not count.
  if (opening.answersShown >= InterviewOpening::kClosingAnswers) opening.isClosed = true;
  pending.append(QString::fromUtf8(kShownAnswerLabel) + trimmed);
}

void InterviewMemoryTracker::recordOwnLine(const QString& line) {
  const QString trimmed = interview_text::trimmedFully(line);
  if (text::graphemeCount(trimmed) < kOwnLineMinimum) return;
  pending.append(QString::fromUtf8(kOwnLineLabel) + trimmed);
}

AIRequest InterviewMemoryTracker::updateRequest() const {
  AIRequest request;
  request.task = AIRequest::Task::notes;
  request.previousMemory = memory;
  // The suffix keeps the newest words when the pending lines are longer than the limit.
  request.newTranscript = text::graphemeSuffix(pending.join(u'\n'), kTranscriptLimit);
  return request;
}

std::optional<InterviewMemoryTracker::Update> InterviewMemoryTracker::startUpdate() {
  if (isUpdating || pending.isEmpty()) return std::nullopt;
  isUpdating = true;
  // The count of lines is fixed now. New lines are added at the end, so the first `consumed`
  // entries remain the ones this request was built from.
  return Update{updateRequest(), static_cast<int>(pending.size()), generation};
}

void InterviewMemoryTracker::abandonUpdate(int startedGeneration) {
  // A failure from before a reset must not clear the flag of an update that the new generation has
  // started.
  if (startedGeneration == generation) isUpdating = false;
}

void InterviewMemoryTracker::applyUpdate(const QString& text, int consumed, int startedGeneration) {
  // This has to come before the flag is cleared, for the same reason as in abandonUpdate.
  if (startedGeneration != generation) return;
  isUpdating = false;
  const QString trimmed = interview_text::trimmedFully(text);
  // A blank result ends the update but keeps both the old memory and the pending lines, so they go
  // out again with the next request.
  if (trimmed.isEmpty()) return;
  memory = text::graphemePrefix(trimmed, kMemoryLimit);
  // Counting applied updates switches off the early first summary in recordInterviewerTurn.
  updatesApplied += 1;
  // Lines that arrived while the update ran were not in it and stay for the next one.
  pending.remove(0, std::clamp<qsizetype>(consumed, 0, pending.size()));
}

InterviewMemoryTracker InterviewMemoryTracker::reset() const {
  InterviewMemoryTracker fresh;
  // A default tracker starts at generation 0, so without this step a late result from generation 0
  // would match the new tracker. The caller has to assign the returned value; this object is
  // unchanged.
  fresh.generation = generation + 1;
  return fresh;
}

// Static, so it touches no tracker state: the owner can go on recording lines while it blocks, and
// hands the text to applyUpdate afterwards. A failure of the router is passed on as it is.
std::expected<QString, AssistFailure> InterviewMemoryTracker::summarize(
    AssistModelRouter& router, const AIRequest& request, const CancellationToken& cancellation) {
  auto completion = router.complete(AssistRoute::cloudOnly, {}, request, QString(), QString(),
                                    kSummaryTimeoutSeconds, cancellation);
  if (!completion) return std::unexpected(completion.error());
  return completion->text;
}

}  // namespace orvane
