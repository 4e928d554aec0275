/*
 * Builds the requests for a briefing's minutes, its live state and a rewritten interview draft,
 * sends them through an injected call, and checks the replies. Each of the three coroutines
 * follows the same path: build a size-limited request, await the call with a timeout, turn a
 * failed call into a BriefingError, then parse the reply or report bad output. The model access
 * and the clock are passed in as functions, so the building and reading steps work without a
 * network. The request builders share one step that fills in the company, position, date and
 * prepared questions.
 */
#include "briefing/briefing_service.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>
#include <utility>

#include "briefing/briefing_text.h"
#include "cloud/assist_model_router.h"
#include "foundation/background.h"
#include "foundation/json.h"
#include "foundation/text.h"
#include "foundation/user_defaults.h"

namespace orvane {

namespace {

using briefing_text::cutToCharacters;

// "notFit" -> "not_fit": every upper-case letter starts a new word.
QString snakeCaseKey(const QString& key) {
  QString result;
  // Room for four underscores; a key with more capitals just makes the string grow.
  result.reserve(key.size() + 4);
  for (qsizetype i = 0; i < key.size(); ++i) {
    const QChar c = key[i];
    if (c.isUpper()) {
      // No underscore before a leading capital. A run of capitals is split letter by letter, so
      // "companyURL" becomes "company_u_r_l".
      if (i > 0) result.append(u'_');
      result.append(c.toLower());
    } else {
      result.append(c);
    }
  }
  return result;
}

// Recurses through objects and arrays and renames keys only. Texts and numbers come back
// unchanged, so a value that looks like a key is not touched.
QJsonValue withSnakeCaseKeys(const QJsonValue& value) {
  if (value.isObject()) {
    QJsonObject converted;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
      converted.insert(snakeCaseKey(it.key()), withSnakeCaseKeys(it.value()));
    }
    return converted;
  }
  if (value.isArray()) {
    QJsonArray converted;
    for (const QJsonValue& element : value.toArray()) converted.append(withSnakeCaseKeys(element));
    return converted;
  }
  return value;
}

// Takes its arguments by value because the coroutine outlives the call that started it. The router
// and pool are plain pointers and must stay alive until the task ends.
QCoro::Task<std::expected<QString, AssistFailure>> completeThroughRouter(
    AssistModelRouter* router, BackgroundPool* pool, AIRequest request, double timeoutSeconds,
    CancellationToken cancellation) {
  // The router blocks its thread until the reply is complete.
  auto work = [router, request = std::move(request), timeoutSeconds](
                  const CancellationToken& token) -> std::expected<QString, AssistFailure> {
    auto completion = router->complete(AssistRoute::cloudOnly, {}, request, QString(), QString(),
                                       timeoutSeconds, token);
    if (!completion) return std::unexpected(std::move(completion.error()));
    return std::move(completion->text);
  };
  // The blocking work runs on the pool and this coroutine is suspended meanwhile, so the awaiting
  // thread stays free. The pool passes the work a token through which the router can notice a
  // cancellation.
  co_return co_await runInBackground(*pool, std::move(cancellation), std::move(work));
}

}  // namespace

BriefingService::BriefingService(Call call, const UserDefaults& defaults,
                                 std::function<QDateTime()> now)
    : call_(std::move(call)), defaults_(defaults), now_(std::move(now)) {}

BriefingService::Call BriefingService::routerCall(AssistModelRouter& router, BackgroundPool& pool) {
  // A plain lambda that hands everything on as coroutine parameters, so a running task does not
  // depend on this lambda's captures. It does hold the addresses of the router and pool, which
  // must outlive the returned function.
  return [router = &router, pool = &pool](AIRequest request, double timeoutSeconds,
                                          CancellationToken cancellation) {
    return completeThroughRouter(router, pool, std::move(request), timeoutSeconds,
                                 std::move(cancellation));
  };
}

// Shortens from the middle, keeping the start and a larger share of the end. Lengths are counted
// in graphemes, so a combined character is not split.
QString BriefingService::elide(const QString& text, int limit) {
  const QString trimmed = briefing_text::trimmed(text);
  if (text::graphemeCount(trimmed) <= limit) return trimmed;
  // A limit of 101 gives a head of 40, as the cast drops the fraction, and a tail of 61. Taking
  // the tail by subtraction makes the two add up to the limit exactly; the marker between them
  // comes on top of it.
  const int head = static_cast<int>(limit * 0.4);
  const int tail = limit - head;
  return text::graphemePrefix(trimmed, head) + QStringLiteral("\n……（中间省略）……\n") +
         text::graphemeSuffix(trimmed, tail);
}

void BriefingService::fillBriefingContext(AIRequest& request, const BriefingRecord& record) const {
  request.company = cutToCharacters(record.company, kCompanyLimit);
  request.position = cutToCharacters(record.position, kCompanyLimit);
  QDateTime date = record.firstSegmentStart();
  // Without segments the start is a placeholder in year 1, so the current time stands in for it.
  if (date == briefingDistantPast()) date = now_();
  // Segment times are instants, and the day depends on the zone: 20:00 UTC on 5 March is already 6
  // March nine hours further east. The local day is the one sent.
  request.meetingDate = date.toLocalTime().toString(QStringLiteral("yyyy-MM-dd"));
  const QString url = briefing_text::trimmed(record.companyUrl);
  if (url.toLower().startsWith(QLatin1String("https://"))) {
    request.companyUrl = cutToCharacters(url, kCompanyUrlLimit);
  } else {
    request.companyUrl.reset();
  }
  QStringList questions;
  for (const auto& question : record.preparedQuestions) {
    // Counts the questions kept so far, not those looked at, so an empty one does not use up a
    // place.
    if (questions.size() == kQuestionCount) break;
    const QString cut = cutToCharacters(question.text, kQuestionLimit);
    if (!cut.isEmpty()) questions.append(cut);
  }
  request.preparedQuestions = questions;
}

AIRequest::Profile BriefingService::requestProfile(const BriefingPersona& persona,
                                                   const QString& extraBackground) const {
  return AIRequest::Profile::make(persona.profile, extraBackground, /*deepen=*/false,
                                  japaneseLevelSetting(defaults_), defaults_);
}

double BriefingService::minutesTimeout(BriefingTier tier) {
  return tier == BriefingTier::deep ? kDeepMinutesTimeout : kStandardMinutesTimeout;
}

double BriefingService::rewriteTimeout(RewriteEffort effort) {
  return effort == RewriteEffort::deep ? kDeepRewriteTimeout : kQuickRewriteTimeout;
}

std::expected<AIRequest, BriefingError> BriefingService::minutesRequest(
    const BriefingRecord& record, BriefingTier tier, const BriefingPersona& persona,
    const QString& extraBackground) const {
  // The transcript leaves out blank segments, so a record whose segments hold only whitespace ends
  // here too, before any model call is made.
  const QString transcript = record.fullTranscript();
  if (transcript.isEmpty()) return std::unexpected(BriefingError::emptyTranscript());
  AIRequest request;
  request.task =
      tier == BriefingTier::deep ? AIRequest::Task::briefingDeep : AIRequest::Task::briefingMinutes;
  fillBriefingContext(request, record);
  request.briefingTranscript = elide(transcript, kTranscriptLimit);
  request.glossary = persona.glossary;
  request.profile = requestProfile(persona, extraBackground);
  return request;
}

AIRequest BriefingService::liveStateRequest(const BriefingRecord& record,
                                            const BriefingLiveState& previous,
                                            const QString& newText,
                                            const BriefingPersona& persona) const {
  AIRequest request;
  request.task = AIRequest::Task::briefingLive;
  fillBriefingContext(request, record);
  // The previous state goes along with the new text, so the model can update it without the whole
  // transcript being sent again.
  request.briefingState = cutToCharacters(previous.jsonText(), kLiveStateLimit);
  // Keeps the end of the new text when it is too long, so the latest words are the ones that
  // survive.
  request.newTranscript = text::graphemeSuffix(newText, kLiveTranscriptLimit);
  request.glossary = persona.glossary;
  return request;
}

AIRequest BriefingService::rewriteRequest(
    const BriefingRecord& record, const BriefingMinutes& minutes, const QString& companyName,
    const std::vector<AIRequest::Draft>& sources, const BriefingPersona& persona,
    const QString& extraBackground, RewriteEffort effort, const RewriteContext& context) const {
  AIRequest request;
  request.task = AIRequest::Task::briefingRewrite;
  request.effort = toRaw(effort);
  // Notes and memory go out only with a deep rewrite; a quick one ignores them even when the
  // context has them. Blank ones stay unset instead of being sent as empty texts.
  if (effort == RewriteEffort::deep) {
    const QString notes =
        cutToCharacters(briefing_text::trimmed(context.companyNotes), kCompanyNotesLimit);
    if (!notes.isEmpty()) request.companyNotes = notes;
    const QString memory =
        cutToCharacters(briefing_text::trimmed(context.interviewMemory), kInterviewMemoryLimit);
    if (!memory.isEmpty()) request.interviewMemory = memory;
  }
  fillBriefingContext(request, record);
  // Has to come after the shared step, which sets the company from the record and would overwrite
  // this name.
  request.company = companyName;
  // Works on a copy, so the caller's minutes keep the research and cards that are left out of the
  // request.
  BriefingMinutes sent = minutes;
  sent.research.reset();
  sent.cards.clear();
  const auto bytes = json::writeCompact(withSnakeCaseKeys(sent.toJson()));
  // If the JSON cannot be written, the request goes out with empty minutes rather than failing.
  request.briefingMinutes =
      bytes ? cutToCharacters(QString::fromUtf8(*bytes), kMinutesJsonLimit) : QString();
  std::vector<AIRequest::Draft> drafts;
  for (const auto& source : sources) {
    // Takes the first drafts in the order given. std::ssize is signed, which avoids comparing an
    // unsigned size with the limit.
    if (std::ssize(drafts) == kDraftCount) break;
    drafts.push_back({.kind = source.kind, .text = cutToCharacters(source.text, kDraftLimit)});
  }
  request.drafts = std::move(drafts);
  request.glossary = persona.glossary;
  request.profile = requestProfile(persona, extraBackground);
  return request;
}

std::expected<BriefingMinutes, BriefingError> BriefingService::readMinutes(
    const QString& reply, const BriefingRecord& record) {
  auto minutes = BriefingMinutes::parseReply(reply);
  if (!minutes) return std::unexpected(BriefingError::badOutput(QStringLiteral("纪要")));
  // What the reply says takes precedence; the record only fills a name the reply left empty.
  if (minutes->company.isEmpty()) minutes->company = record.company;
  if (minutes->position.isEmpty()) minutes->position = record.position;
  return std::move(*minutes);
}

std::expected<BriefingLiveState, BriefingError> BriefingService::readLiveState(
    const QString& reply, const BriefingRecord& record) {
  auto state = BriefingLiveState::parseReply(reply);
  if (!state) return std::unexpected(BriefingError::badOutput(QStringLiteral("实时要点")));
  const qint64 questions = record.preparedQuestions.size();
  // Indexes count from zero into the record's prepared questions. With three questions 0, 1 and 2
  // stay, while -1 and 3 are dropped, so code using them to look up a question stays within the
  // list.
  const auto inRange = [questions](qint64 i) { return i >= 0 && i < questions; };
  // mid() returns the whole list when it is shorter than the limit.
  state->points = state->points.mid(0, kLivePointCount);
  state->asked.removeIf([&](qint64 i) { return !inRange(i); });
  state->answered.removeIf([&](const BriefingLiveState::Answered& a) { return !inRange(a.i); });
  state->suggestions = state->suggestions.mid(0, kLiveSuggestionCount);
  return std::move(*state);
}

QCoro::Task<std::expected<BriefingMinutes, BriefingError>> BriefingService::generateMinutes(
    BriefingRecord record, BriefingTier tier, BriefingPersona persona, QString extraBackground,
    CancellationToken cancellation) const {
  auto request = minutesRequest(record, tier, persona, extraBackground);
  if (!request) co_return std::unexpected(std::move(request.error()));
  // Copied into the coroutine's frame so that nothing after the wait reads a member of this
  // object. The parameters are taken by value for the same reason.
  const Call call = call_;
  auto reply = co_await call(std::move(*request), minutesTimeout(tier), std::move(cancellation));
  if (!reply) co_return std::unexpected(BriefingError(std::move(reply.error())));
  co_return readMinutes(*reply, record);
}

QCoro::Task<std::expected<BriefingLiveState, BriefingError>> BriefingService::liveState(
    BriefingRecord record, BriefingLiveState previous, QString newText, BriefingPersona persona,
    CancellationToken cancellation) const {
  auto request = liveStateRequest(record, previous, newText, persona);
  const Call call = call_;
  auto reply = co_await call(std::move(request), kLiveTimeout, std::move(cancellation));
  if (!reply) co_return std::unexpected(BriefingError(std::move(reply.error())));
  // The record is kept across the wait because the reply's question indexes are checked against
  // it.
  co_return readLiveState(*reply, record);
}

QCoro::Task<std::expected<CompanyInterviewDraft, BriefingError>> BriefingService::rewriteDraft(
    BriefingRecord record, BriefingMinutes minutes, QString companyName,
    std::vector<AIRequest::Draft> sources, BriefingPersona persona, QString extraBackground,
    RewriteEffort effort, RewriteContext context, CancellationToken cancellation) const {
  auto request = rewriteRequest(record, minutes, companyName, sources, persona, extraBackground,
                                effort, context);
  const Call call = call_;
  // The clock is copied like the call, as it is needed only after the wait.
  const auto now = now_;
  auto reply = co_await call(std::move(request), rewriteTimeout(effort), std::move(cancellation));
  if (!reply) co_return std::unexpected(BriefingError(std::move(reply.error())));
  // Read once the reply is in, so the draft gets the time it arrived and not the time it was asked
  // for, which a slow rewrite can set well apart.
  auto draft = CompanyInterviewDraft::parseReply(*reply, companyName, now());
  if (!draft) co_return std::unexpected(BriefingError::badOutput(QStringLiteral("改稿建议")));
  co_return std::move(*draft);
}

}  // namespace orvane
