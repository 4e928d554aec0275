/*
 * Follows a company talk while it is captioned: caption lines come in through ingest or
 * ingestChanged, are kept with running counts, and drive three hints, namely Q&A time, local
 * question matches and the cloud's live state. The first call with a running capture starts a
 * segment, which is stored at intervals as a checkpoint and finally by endCapture. Local matches
 * and the live state both refer to prepared questions by their index in nonEmptyQuestions(), and
 * questionStatuses() merges the two. Cloud updates run one at a time as a coroutine that has to
 * survive the end of the capture and of the controller itself. The form is written to the settings
 * whenever a setter runs.
 */
#include "briefing/briefing_session_controller.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <algorithm>
#include <array>

#include "briefing/briefing_merger.h"
#include "briefing/briefing_record.h"
#include "briefing/briefing_store.h"
#include "briefing/briefing_text.h"
#include "foundation/text.h"
#include "foundation/user_defaults.h"

namespace orvane {
namespace {

// One hit is enough, and the phrases are searched as plain substrings, so a short entry also
// matches inside a longer sentence.
constexpr std::array kQATimePhrases = {
    u"質疑応答", u"質問はありますか", u"ご質問", u"何か質問", u"逆質問", u"疑問点", u"聞きたいこと",
};

// A speaker that is unknown or not given leaves the text bare. storedMatchingText() recognises the
// user's own lines by the 【我】 prefix written here, so the two must change together.
QString labelled(const QString& text, std::optional<Speaker> speaker) {
  if (speaker == Speaker::other) return u"【对方】"_qs + text;
  if (speaker == Speaker::me) return u"【我】"_qs + text;
  return text;
}

struct Form {
  QString company;
  QString position;
  QString companyUrl;
  QList<PreparedQuestion> questions;
};

// All or nothing: a missing key, a wrong type or a single unreadable question rejects the whole
// form, so a half-read form never replaces the fields.
std::optional<Form> decodeForm(const QByteArray& data) {
  QJsonParseError error;
  const auto document = QJsonDocument::fromJson(data, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
  const QJsonObject object = document.object();
  const auto company = object.value(u"company"_qs);
  const auto position = object.value(u"position"_qs);
  const auto url = object.value(u"companyURL"_qs);
  const auto questions = object.value(u"questions"_qs);
  if (!company.isString() || !position.isString() || !url.isString() || !questions.isArray()) {
    return std::nullopt;
  }
  Form form{company.toString(), position.toString(), url.toString(), {}};
  for (const auto& value : questions.toArray()) {
    auto question = PreparedQuestion::fromJson(value);
    if (!question) return std::nullopt;
    form.questions.append(std::move(*question));
  }
  return form;
}

}  // namespace

BriefingSessionController::BriefingSessionController(BriefingStore& store, BriefingService service,
                                                     UserDefaults& defaults, Scheduler& scheduler,
                                                     PersonaProvider persona, QObject* parent)
    : QObject(parent),
      store_(store),
      service_(std::move(service)),
      defaults_(defaults),
      scheduler_(scheduler),
      persona_(std::move(persona)) {
  // Read straight into the field, as setEnabled would write the value back to the settings.
  isEnabled_ = defaults_.boolValue(QString::fromLatin1(kEnabledKey)).value_or(false);
  loadForm();
  // The stored record may have gained or lost text, so the cached copy is dropped and the next
  // matching pass reads everything, not just the changed lines.
  connect(&store_, &BriefingStore::recordsChanged, this, [this] {
    storedMatchingText_.reset();
    matchAll_ = true;
  });
}

// The cancelled coroutine may resume after this object is gone; runLiveUpdate checks for that
// before it touches a member.
BriefingSessionController::~BriefingSessionController() {
  if (liveToken_) liveToken_->cancel();
}

void BriefingSessionController::loadForm() {
  const auto data = defaults_.dataValue(QString::fromLatin1(kFormKey));
  if (!data) return;
  // The form is decoded completely before the first setter runs, because the setters save all four
  // fields. setCompany, for example, writes a form whose position is still empty; the stored data
  // is whole again once setQuestions has run.
  auto form = decodeForm(*data);
  if (!form) return;
  setCompany(form->company);
  setPosition(form->position);
  setCompanyUrl(form->companyUrl);
  setQuestions(form->questions);
}

void BriefingSessionController::saveForm() {
  QJsonArray questions;
  for (const auto& question : questions_) questions.append(question.toJson());
  const QJsonObject object{{u"company"_qs, company_},
                           {u"position"_qs, position_},
                           {u"companyURL"_qs, companyUrl_},
                           {u"questions"_qs, questions}};
  defaults_.set(QString::fromLatin1(kFormKey),
                QJsonDocument(object).toJson(QJsonDocument::Compact));
}

void BriefingSessionController::setEnabled(bool enabled) {
  const bool changed = isEnabled_ != enabled;
  isEnabled_ = enabled;
  // Written even when the value is unchanged, so the setting exists after the first call; the
  // signal is sent for a real change.
  defaults_.set(QString::fromLatin1(kEnabledKey), enabled);
  if (changed) emit isEnabledChanged();
}

void BriefingSessionController::setCompany(const QString& company) {
  const bool changed = company_ != company;
  // Kept as typed. Users of the value trim it, which lets the input field hold a trailing space
  // while the user is still typing.
  company_ = company;
  saveForm();
  if (changed) emit companyChanged();
}

void BriefingSessionController::setPosition(const QString& position) {
  const bool changed = position_ != position;
  position_ = position;
  saveForm();
  if (changed) emit positionChanged();
}

void BriefingSessionController::setCompanyUrl(const QString& url) {
  const bool changed = companyUrl_ != url;
  companyUrl_ = url;
  saveForm();
  if (changed) emit companyUrlChanged();
}

void BriefingSessionController::setQuestions(const QList<PreparedQuestion>& questions) {
  const bool changed = questions_ != questions;
  questions_ = questions;
  // New questions may match lines that were read long ago, so the next pass cannot limit itself to
  // the changed ones.
  if (changed) matchAll_ = true;
  saveForm();
  if (changed) emit questionsChanged();
}

void BriefingSessionController::setCapturing(bool value) {
  if (isCapturing_ == value) return;
  isCapturing_ = value;
  emit isCapturingChanged();
}

void BriefingSessionController::setLiveState(const BriefingLiveState& state) {
  if (liveState_ == state) return;
  liveState_ = state;
  emit liveStateChanged();
}

void BriefingSessionController::setQATime(bool value) {
  if (isQATime_ == value) return;
  isQATime_ = value;
  emit isQATimeChanged();
}

void BriefingSessionController::setLiveError(const std::optional<QString>& error) {
  if (liveError_ == error) return;
  liveError_ = error;
  emit liveErrorChanged();
}

void BriefingSessionController::setLiveUpdating(bool value) {
  if (liveUpdating_ == value) return;
  liveUpdating_ = value;
  emit liveUpdatingChanged();
}

// The cached matching text belongs to the last record and goes with it. When the id stays the same
// nothing is reset here, which is why beginCapture also resets the cache itself.
void BriefingSessionController::setLastRecordId(const std::optional<QUuid>& id) {
  if (lastRecordId_ == id) return;
  lastRecordId_ = id;
  storedMatchingText_.reset();
  matchAll_ = true;
  emit lastRecordIdChanged();
}

bool BriefingSessionController::hasCompany() const { return !briefing_text::isBlank(company_); }

QStringList BriefingSessionController::recognitionHotwords() const {
  return BriefingMerger::recognitionHotwordList(briefing_text::trimmed(company_), position_,
                                                kHotwordLimit);
}

// The position in this list is the index used by the live request, the live state and the local
// matches. With the texts "A", "" and "B", B has index 1, not 2, so code that looks up an index
// has to go through this list and not through `questions_`.
QList<PreparedQuestion> BriefingSessionController::nonEmptyQuestions() const {
  QList<PreparedQuestion> result;
  for (const auto& question : questions_) {
    if (!briefing_text::trimmedSpaces(question.text).isEmpty()) result.append(question);
  }
  return result;
}

std::optional<QString> BriefingSessionController::labelledLineText(const QUuid& lineId) const {
  const auto text = lineText_.constFind(lineId);
  if (text == lineText_.cend()) return std::nullopt;
  const auto speaker = lineSpeaker_.constFind(lineId);
  return labelled(*text,
                  speaker == lineSpeaker_.cend() ? std::nullopt : std::optional<Speaker>(*speaker));
}

// The maps and the two totals describe the same lines and must be emptied together; takeLine
// subtracts a line's old counts from the totals.
void BriefingSessionController::clearLines() {
  lineOrder_.clear();
  lineText_.clear();
  lineSpeaker_.clear();
  finalIds_.clear();
  linePosition_.clear();
  lineCharacters_.clear();
  lineSentences_.clear();
  finalCharacters_ = 0;
  sentenceCount_ = 0;
}

void BriefingSessionController::beginCapture() {
  setCapturing(true);
  segmentStart_ = scheduler_.wallNow();
  // One id for the whole capture lets later checkpoints find and replace the segment, and lets
  // storedMatchingText() leave it out.
  segmentId_ = QUuid::createUuid();
  segmentRecordId_.reset();
  scheduleCheckpoint();
  clearLines();
  // Counts characters of the lines just cleared, so it starts again with them.
  sentToLive_ = 0;
  matchAll_ = true;
  // The cache was filtered by the previous segment id. That segment is now stored text like any
  // other and has to be matched again.
  storedMatchingText_.reset();
  setLiveError(std::nullopt);
  // When the company's talk continues an existing record, the function returns early and keeps the
  // live state, local matches and Q&A flag. Otherwise they are cleared, since they belong to
  // another talk.
  const auto continued = BriefingMerger::continuableRecordId(briefing_text::trimmed(company_),
                                                             *segmentStart_, store_.records());
  if (continued && store_.record(*continued)) {
    // The hints of the earlier segment of the same record carry on.
    setLastRecordId(continued);
    return;
  }
  setLiveState({});
  if (!localAnswered_.isEmpty()) {
    localAnswered_.clear();
    emit localAnsweredChanged();
  }
  if (!localAsked_.isEmpty()) {
    localAsked_.clear();
    emit localAskedChanged();
  }
  setQATime(false);
  setLastRecordId(std::nullopt);
}

void BriefingSessionController::ingest(const QList<CaptionLine>& lines, bool isRunning) {
  // Lines that arrive after the captions stop are still taken until endCapture runs, so late
  // corrections reach the stored segment. Without a capture they are ignored.
  if (!isRunning && !isCapturing_) return;
  if (!isCapturing_) beginCapture();
  QList<QUuid> changedIds;
  for (const auto& line : lines) takeLine(line, changedIds);
  runHintSteps(changedIds);
}

void BriefingSessionController::ingestChanged(const QList<CaptionLine>& lines,
                                              const QList<qsizetype>& changed, bool isRunning) {
  if (!isRunning && !isCapturing_) return;
  if (!isCapturing_) beginCapture();
  QList<QUuid> changedIds;
  for (const qsizetype index : changed) {
    // The index list comes from the caller and may not fit the lines any more; indexes out of
    // range are skipped.
    if (index >= 0 && index < lines.size()) takeLine(lines[index], changedIds);
  }
  runHintSteps(changedIds);
}

// Adds or updates one line and keeps the totals in step without reading the other lines again. Ids
// of lines that really changed are appended to `changedIds`. A line whose text has become blank is
// ignored, so an earlier text for the same id stays.
void BriefingSessionController::takeLine(const CaptionLine& line, QList<QUuid>& changedIds) {
  ++linesRead_;
  QString text = briefing_text::trimmed(line.sourceText);
  if (text.isEmpty()) return;
  const auto known = lineText_.constFind(line.id);
  const bool isNew = known == lineText_.cend();
  const bool wasFinal = finalIds_.contains(line.id);
  // Once final, a line stays final, even if a later version arrives without the flag.
  const bool isFinal = wasFinal || line.isFinal;
  if (!isNew && *known == text && lineSpeaker_.value(line.id) == line.speaker &&
      wasFinal == isFinal) {
    return;
  }
  if (isNew) {
    linePosition_.insert(line.id, int(lineOrder_.size()));
    lineOrder_.append(line.id);
  } else {
    // The old counts leave the totals before the new ones enter. A final line corrected from 10 to
    // 12 characters changes the total by -10 + 12; a line that becomes final now has nothing to
    // subtract and adds its full count.
    const int characters = lineCharacters_.value(line.id);
    sentenceCount_ -= lineSentences_.value(line.id);
    if (wasFinal) finalCharacters_ -= characters;
  }
  lineText_.insert(line.id, std::move(text));
  lineSpeaker_.insert(line.id, line.speaker);
  if (isFinal) finalIds_.insert(line.id);
  // Read back after text and speaker are stored, so the label is counted too: 【我】 adds three
  // characters. The text was inserted above, so the optional has a value.
  const QString labelledText = *labelledLineText(line.id);
  const int characters = text::graphemeCount(labelledText);
  const int sentences = int(BriefingMerger::transcriptSentences(labelledText).size());
  lineCharacters_.insert(line.id, characters);
  lineSentences_.insert(line.id, sentences);
  sentenceCount_ += sentences;
  if (isFinal) finalCharacters_ += characters;
  changedIds.append(line.id);
}

void BriefingSessionController::runHintSteps(const QList<QUuid>& changedIds) {
  detectQATime();
  matchPreparedQuestionsLocally(changedIds);
  maybeRequestLiveUpdate();
}

// Gives the length of finalText() without building it. Final lines of 10, 20 and 5 characters give
// 35 + 2 line feeds = 37.
int BriefingSessionController::finalCharacterCount() const {
  // The final lines are joined with one line feed each.
  return finalIds_.isEmpty() ? 0 : finalCharacters_ + int(finalIds_.size()) - 1;
}

// The order matters. The capture flag goes first, so that storeSegment publishes the record id;
// the segment is stored while the lines and its id still exist; these are cleared last. Cancelling
// the token makes runLiveUpdate drop a reply that is still on its way.
void BriefingSessionController::endCapture() {
  setCapturing(false);
  checkpointTimer_.cancel();
  if (liveToken_) liveToken_->cancel();
  storeSegment(scheduler_.wallNow());
  clearLines();
  segmentStart_.reset();
  segmentRecordId_.reset();
  segmentId_ = QUuid();
}

void BriefingSessionController::scheduleCheckpoint() {
  checkpointTimer_ = scheduler_.after(kCheckpointInterval, [this] {
    // Without this check a timer that fires after the end would go on arming itself.
    if (!isCapturing_) return;
    saveCheckpoint();
    scheduleCheckpoint();
  });
}

void BriefingSessionController::saveCheckpoint() {
  if (!isCapturing_) return;
  storeSegment(scheduler_.wallNow());
}

// Joins the lines in the order they first appeared, not by their last change, and includes those
// that are not final yet, so a checkpoint loses nothing that was on screen.
QString BriefingSessionController::segmentText() const {
  QStringList parts;
  for (const auto& id : lineOrder_) {
    if (auto text = labelledLineText(id)) parts.append(std::move(*text));
  }
  return parts.join(u"\n\n"_qs);
}

// Without a company or any text nothing is stored, and a later checkpoint tries again with the
// lines still held.
void BriefingSessionController::storeSegment(const QDateTime& endedAt) {
  if (!hasCompany()) return;
  const QDateTime start = segmentStart_.value_or(endedAt);
  const BriefingSegment segment{segmentId_.isNull() ? QUuid::createUuid() : segmentId_, start,
                                endedAt, segmentText(),
                                QString::fromLatin1(BriefingSegment::kLiveSource)};
  if (briefing_text::isBlank(segment.text)) return;
  // A later checkpoint and the end replace what an earlier checkpoint stored.
  if (segmentRecordId_) {
    if (auto record = store_.record(*segmentRecordId_)) {
      // The record or the segment in it may have been removed since the last checkpoint. The code
      // then falls through and appends the segment anew under the same id.
      const auto held = std::find_if(record->segments.begin(), record->segments.end(),
                                     [&](const BriefingSegment& s) { return s.id == segment.id; });
      if (held != record->segments.end()) {
        *held = segment;
        store_.upsert(*record);
        if (!isCapturing_) setLastRecordId(record->id);
        return;
      }
    }
  }
  const auto id = store_.appendSegment(segment, briefing_text::trimmed(company_),
                                       briefing_text::trimmed(position_),
                                       briefing_text::trimmed(companyUrl_), nonEmptyQuestions());
  // May be empty when the store gave no id; the next checkpoint then appends instead of replacing.
  segmentRecordId_ = id;
  // While the capture runs, the hints keep the record they started with.
  if (id && !isCapturing_) setLastRecordId(id);
}

QString BriefingSessionController::currentTranscript() const {
  QStringList parts;
  for (const auto& id : lineOrder_) {
    if (auto text = labelledLineText(id)) parts.append(std::move(*text));
  }
  return parts.join(u'\n');
}

// Has to use the same labels and line feed as the counts in takeLine and finalCharacterCount(),
// because maybeRequestLiveUpdate cuts its suffix by their difference.
QString BriefingSessionController::finalText() const {
  QStringList parts;
  for (const auto& id : lineOrder_) {
    if (!finalIds_.contains(id)) continue;
    if (auto text = labelledLineText(id)) parts.append(std::move(*text));
  }
  return parts.join(u'\n');
}

// A line with an unknown speaker counts as the other party's, so without speaker detection all
// lines can still answer a question. The labels are left out, as they would end up in the quotes.
QString BriefingSessionController::otherPartyText() const {
  QStringList parts;
  for (const auto& id : lineOrder_) {
    if (lineSpeaker_.value(id, Speaker::unknown) == Speaker::me) continue;
    const auto text = lineText_.constFind(id);
    if (text != lineText_.cend()) parts.append(*text);
  }
  return parts.join(u'\n');
}

QString BriefingSessionController::ownText() const {
  QStringList parts;
  for (const auto& id : lineOrder_) {
    if (lineSpeaker_.value(id, Speaker::unknown) != Speaker::me) continue;
    const auto text = lineText_.constFind(id);
    if (text != lineText_.cend()) parts.append(*text);
  }
  return parts.join(u'\n');
}

// Builds the text on first use and keeps it until the record, the store or the capture changes. An
// empty result is kept as well, which spares a lookup per caption. The reference points into the
// cache and must not be held across a reset.
const QString& BriefingSessionController::storedMatchingText() const {
  if (storedMatchingText_) return *storedMatchingText_;
  QString stored;
  if (lastRecordId_) {
    if (auto record = store_.record(*lastRecordId_)) {
      // A checkpoint of this capture is matched from its lines, not twice.
      record->segments.removeIf([this](const BriefingSegment& s) { return s.id == segmentId_; });
      QStringList kept;
      for (const auto& line : record->fullTranscript().split(u'\n')) {
        if (!line.startsWith(u"【我】"_qs)) kept.append(line);
      }
      stored = kept.join(u'\n');
    }
  }
  storedMatchingText_ = std::move(stored);
  return *storedMatchingText_;
}

QString BriefingSessionController::answerMatchingText() const {
  const QString& stored = storedMatchingText();
  const QString other = otherPartyText();
  // The blank line keeps the end of the stored text and the start of the current lines from being
  // read as one sentence.
  return stored.isEmpty() ? other : stored + u"\n\n"_qs + other;
}

// Once set, the flag stays until a capture for another record begins, so the search stops after
// the first hit.
void BriefingSessionController::detectQATime() {
  if (isQATime_) return;
  QStringList recent;
  // Walks back from the newest line and prepends, which leaves the lines in spoken order.
  for (auto id = lineOrder_.crbegin(); id != lineOrder_.crend() && recent.size() < kQATimeLineCount;
       ++id) {
    if (lineSpeaker_.value(*id, Speaker::unknown) == Speaker::me) continue;
    // A line without text still counts among the last four other-party lines.
    recent.prepend(lineText_.value(*id));
  }
  // Joined without a separator so that a phrase split over two captions is found: 質疑 at the end of
  // one line and 応答 at the start of the next.
  const QString joined = recent.join(QString());
  for (const auto* phrase : kQATimePhrases) {
    if (joined.contains(QString::fromUtf16(phrase))) {
      setQATime(true);
      return;
    }
  }
}

// Looks for a quote per question in two texts: the other party's lines for an answer, the user's
// own lines for having asked. The first quote found is kept and that question is not searched
// again. After a reset of `matchAll_` the texts stay unset here and are built in full when a
// question first needs them.
void BriefingSessionController::matchPreparedQuestionsLocally(const QList<QUuid>& changedIds) {
  const auto questions = nonEmptyQuestions();
  std::optional<QString> answerText;
  std::optional<QString> own;
  if (matchAll_) {
    // Cleared before matching, so the full pass happens once and the next caption goes back to the
    // changed lines.
    matchAll_ = false;
  } else {
    // A line feed ends a sentence and earlier lines matched nothing: only the changed lines, in
    // their order, can give a quote now.
    if (changedIds.isEmpty()) return;
    QList<QUuid> ordered = changedIds;
    // The ids come in the order the caller listed them; sorting by position restores the order in
    // which the lines first appeared.
    std::sort(ordered.begin(), ordered.end(), [this](const QUuid& a, const QUuid& b) {
      return linePosition_.value(a) < linePosition_.value(b);
    });
    QStringList other;
    QStringList mine;
    for (const auto& id : ordered) {
      (lineSpeaker_.value(id, Speaker::unknown) == Speaker::me ? mine : other)
          .append(lineText_.value(id));
    }
    answerText = other.join(u'\n');
    own = mine.join(u'\n');
  }
  bool answeredAdded = false;
  bool askedAdded = false;
  for (int i = 0; i < questions.size(); ++i) {
    if (!localAnswered_.contains(i)) {
      if (!answerText) answerText = answerMatchingText();
      if (auto quote =
              BriefingMerger::bestMatchingQuote(questions[i].text, *answerText, kMatchThreshold)) {
        localAnswered_.insert(i, *quote);
        answeredAdded = true;
      }
    }
    if (!localAsked_.contains(i)) {
      if (!own) own = ownText();
      if (own->isEmpty()) continue;
      if (auto quote =
              BriefingMerger::bestMatchingQuote(questions[i].text, *own, kMatchThreshold)) {
        localAsked_.insert(i, *quote);
        askedAdded = true;
      }
    }
  }
  // Sent once after the loop, so that listeners see the finished set and not a state between two
  // questions.
  if (answeredAdded) emit localAnsweredChanged();
  if (askedAdded) emit localAskedChanged();
}

QList<BriefingSessionController::QuestionStatus> BriefingSessionController::questionStatuses()
    const {
  QHash<qint64, QString> aiQuotes;
  for (const auto& answered : liveState_.answered) {
    // If the reply names a question twice, the first quote wins.
    if (!aiQuotes.contains(answered.i)) aiQuotes.insert(answered.i, answered.quote);
  }
  QList<QuestionStatus> result;
  const auto questions = nonEmptyQuestions();
  for (int i = 0; i < questions.size(); ++i) {
    QuestionStatus status{questions[i].id, questions[i].text, std::nullopt, false};
    // The cloud's quote is preferred, and the local match fills in where there is none. Being
    // asked needs just one of the two sources.
    if (const auto ai = aiQuotes.constFind(i); ai != aiQuotes.cend()) {
      status.quote = *ai;
    } else if (const auto local = localAnswered_.constFind(i); local != localAnswered_.cend()) {
      status.quote = *local;
    }
    status.isAsked = liveState_.asked.contains(i) || localAsked_.contains(i);
    result.append(std::move(status));
  }
  return result;
}

QList<BriefingSessionController::QuestionStatus> BriefingSessionController::unansweredQuestions()
    const {
  QList<QuestionStatus> result;
  for (auto& status : questionStatuses()) {
    // Decided by whether a quote exists, not by its text: an empty quote from the cloud still
    // counts as answered.
    if (!status.quote) result.append(std::move(status));
  }
  return result;
}

QList<BriefingSessionController::QuestionStatus> BriefingSessionController::answeredQuestions()
    const {
  QList<QuestionStatus> result;
  for (auto& status : questionStatuses()) {
    if (status.quote) result.append(std::move(status));
  }
  return result;
}

int BriefingSessionController::notedPointsCount() const {
  if (!liveState_.points.isEmpty()) return int(liveState_.points.size());
  // Until the cloud has sent points, the count is estimated as one per four sentences, rounded
  // down and capped: 3 sentences give 0, 11 give 2.
  return std::min(sentenceCount_ / 4, kMaxNotedPoints);
}

// Runs after every ingest, so it must be cheap to refuse: the counts are compared before any text
// is joined. With 500 characters sent and 900 final ones, 400 are fresh, and if that reaches the
// minimum the last 400 characters of the final text go out.
void BriefingSessionController::maybeRequestLiveUpdate() {
  if (liveUpdating_) return;
  if (!hasCompany()) return;
  const int count = finalCharacterCount();
  const int fresh = count - sentToLive_;
  if (fresh < kLiveMinimumCharacters) return;
  if (lastLiveAt_ && scheduler_.now() - *lastLiveAt_ < secondsToDuration(kLiveMinimumSeconds)) {
    return;
  }
  startLiveUpdate(text::graphemeSuffix(finalText(), fresh), count);
}

// Skips the minimum length and the waiting time, and includes lines that are not final.
void BriefingSessionController::refreshLiveHints() {
  if (liveUpdating_) return;
  const QString text = currentTranscript();
  const int count = text::graphemeCount(text);
  int fresh = count - sentToLive_;
  // The count may have caught up with what was sent, or fallen below it after a correction. The
  // latest stretch of text is then sent again so that the refresh still has something to work on.
  if (fresh <= 0) fresh = kRefreshFallbackCharacters;
  startLiveUpdate(text::graphemeSuffix(text, fresh), count);
}

void BriefingSessionController::startLiveUpdate(const QString& newText, int upTo) {
  // Checked before the flag is set; returning after it would leave `liveUpdating_` on and block
  // further updates.
  if (briefing_text::isBlank(newText)) return;
  setLiveUpdating(true);
  // Taken at the start, so a failed request also holds back the next automatic one.
  lastLiveAt_ = scheduler_.now();
  const QDateTime now = scheduler_.wallNow();
  // A throwaway record that carries the form to the request; it is not put into the store.
  BriefingRecord record;
  record.id = QUuid::createUuid();
  record.company = briefing_text::trimmed(company_);
  record.position = position_;
  record.companyUrl = companyUrl_;
  record.preparedQuestions = nonEmptyQuestions();
  // The segment carries only the date of the talk.
  record.segments.append(BriefingSegment{QUuid::createUuid(), segmentStart_.value_or(now), now,
                                         QString(),
                                         QString::fromLatin1(BriefingSegment::kLiveSource)});
  auto persona = persona_ ? persona_(record.company) : BriefingPersona{};
  // A new token per request, because a cancelled one would end the next update at once. The member
  // copy is what endCapture and the destructor cancel.
  CancellationToken token;
  liveToken_ = token;
  runLiveUpdate(std::move(record), liveState_, newText, std::move(persona), upTo, token);
}

// The parameters are values because the coroutine goes on after startLiveUpdate has returned and
// its locals are gone.
QCoro::Task<> BriefingSessionController::runLiveUpdate(BriefingRecord record,
                                                       BriefingLiveState previous, QString newText,
                                                       BriefingPersona persona, int upTo,
                                                       CancellationToken token) {
  QPointer<BriefingSessionController> self(this);
  // The copy lives in the coroutine, so the call can finish even if the controller and its
  // `service_` are destroyed while waiting.
  const BriefingService service = service_;
  auto result = co_await service.liveState(std::move(record), std::move(previous),
                                           std::move(newText), std::move(persona), token);
  if (!self) co_return;
  // The capture ended meanwhile, so the reply is dropped. Writing `sentToLive_` here could spoil
  // the count of a capture started since.
  if (token.isCancelled()) {
    setLiveUpdating(false);
    co_return;
  }
  if (result) {
    setLiveState(*result);
    // The count from when the request was sent, so text that arrived during the wait is still
    // fresh for the next update.
    sentToLive_ = upTo;
    setLiveError(std::nullopt);
  } else {
    // The live state and `sentToLive_` stay as they were, so the unsent text goes out again with
    // the next request.
    setLiveError(result.error().localizedDescription());
  }
  setLiveUpdating(false);
}

}  // namespace orvane
