/*
 * Presents the reply store and an optional briefing controller through the ReplyAssistant
 * interface. Queries read the store or controller at the moment of the call and convert the result
 * to the interface's types, while changes come back as the interface's coarser signals, after
 * which a listener asks again. Following a session puts an owned adapter between that session and
 * the reply store. A separate function installs callbacks on a session store, through which it
 * asks the assistant for its kind, its background and whether it may start.
 */
#include "app/store_reply_assistant.h"

#include <QPointer>

#include "briefing/briefing_session_controller.h"
#include "interview/reply/reply_assist_store.h"
#include "interview/reply/reply_session.h"
#include "model/text/ui_text_app.h"
#include "session/translation_session_store.h"

namespace orvane {

namespace {

// Serves as the handle to the adapter now followed: followSession() finds the old one by this
// name, so setting and searching must use the same text.
constexpr const char* kFollowedSessionName = "orvane.replyAssistFollowedSession";

// Only a failed phase carries a message; the others leave it empty.
AssistPhase toAssistPhase(const ReplyPhase& phase) {
  switch (phase.kind()) {
    case ReplyPhase::Kind::failed:
      return {AssistPhase::Kind::failed, phase.message()};
    case ReplyPhase::Kind::idle:
      return {AssistPhase::Kind::idle, {}};
    case ReplyPhase::Kind::thinking:
      return {AssistPhase::Kind::thinking, {}};
    case ReplyPhase::Kind::ready:
      return {AssistPhase::Kind::ready, {}};
  }
  // Reached only for a value outside the listed kinds; it gives a default phase.
  return {};
}

}  // namespace

// The store is used by reference throughout and must outlive this object. The briefing controller
// may be null, in which case briefingChanged is not forwarded from anywhere.
StoreReplyAssistant::StoreReplyAssistant(ReplyAssistStore& store,
                                         BriefingSessionController* briefing, QObject* parent)
    : ReplyAssistant(parent), store_(store), briefing_(briefing) {
  if (briefing_ != nullptr) {
    // The braced list needs signals of one and the same signature; one with different parameters
    // would need its own connect.
    for (auto signal :
         {&BriefingSessionController::isEnabledChanged, &BriefingSessionController::companyChanged,
          &BriefingSessionController::positionChanged}) {
      connect(briefing_, signal, this, &ReplyAssistant::briefingChanged);
    }
  }
  connect(&store_, &ReplyAssistStore::interviewBankChanged, this, &ReplyAssistant::bankChanged);
  // Six signals end in one answerChanged, so a step that changes both the phase and the options
  // notifies listeners twice.
  for (auto signal :
       {&ReplyAssistStore::interviewHitChanged, &ReplyAssistStore::interviewHeardChanged,
        &ReplyAssistStore::phaseChanged, &ReplyAssistStore::rewritePhaseChanged,
        &ReplyAssistStore::rewriteChanged, &ReplyAssistStore::optionsChanged}) {
    connect(&store_, signal, this, &ReplyAssistant::answerChanged);
  }
  connect(&store_, &ReplyAssistStore::modeChanged, this, &ReplyAssistant::modeChanged);
  connect(&store_, &ReplyAssistStore::isAudioStalledChanged, this,
          &ReplyAssistant::isAudioStalledChanged);
}

void StoreReplyAssistant::followSession(TranslationSessionStore* session) {
  // Comes before the delete, so that the store has let go of the old adapter by the time it is
  // destroyed.
  store_.followSession(nullptr);
  // Finds nothing on the first call, and deleting null does nothing. Removing the old adapter also
  // keeps the name unique among the children.
  delete findChild<SessionStoreReplySession*>(QString::fromLatin1(kFollowedSessionName),
                                              Qt::FindDirectChildrenOnly);
  // A null session means stop following; the old adapter is already gone here.
  if (session == nullptr) return;
  // Owned by this object as its parent, so the last adapter is freed with it if no later call
  // replaces it.
  auto* followed = new SessionStoreReplySession(*session, this);
  followed->setObjectName(QString::fromLatin1(kFollowedSessionName));
  store_.followSession(followed);
}

TranslationBackground StoreReplyAssistant::translationBackground() const {
  return store_.translationBackground();
}

QString StoreReplyAssistant::memoryText() const { return store_.memoryTracker().memory; }

QList<AssistBankEntry> StoreReplyAssistant::bankEntries() const {
  QList<AssistBankEntry> entries;
  for (const InterviewEntry& entry : store_.interviewBank().entries()) {
    entries.append({.id = static_cast<int>(entry.id), .hasPoints = !entry.points.isEmpty()});
  }
  return entries;
}

std::optional<int> StoreReplyAssistant::hitEntryId() const {
  if (!store_.interviewHit()) return std::nullopt;
  return static_cast<int>(store_.interviewHit()->entry.id);
}

std::optional<QString> StoreReplyAssistant::heardQuestion() const {
  return store_.interviewHeard();
}

AssistPhase StoreReplyAssistant::phase() const { return toAssistPhase(store_.phase()); }

AssistPhase StoreReplyAssistant::rewritePhase() const {
  return toAssistPhase(store_.rewritePhase());
}

// Turns an empty text into no value, so callers have one case for nothing to show.
std::optional<QString> StoreReplyAssistant::shownAnswerText() const {
  QString text = store_.shownAnswerText();
  if (text.isEmpty()) return std::nullopt;
  return text;
}

// Without a controller, this and the next two queries answer as for a briefing that is off: no
// company and no hotwords.
bool StoreReplyAssistant::isBriefingEnabled() const {
  return briefing_ != nullptr && briefing_->isEnabled();
}

bool StoreReplyAssistant::briefingHasCompany() const {
  return briefing_ != nullptr && briefing_->hasCompany();
}

QStringList StoreReplyAssistant::briefingHotwords() const {
  return briefing_ != nullptr ? briefing_->recognitionHotwords() : QStringList();
}

bool StoreReplyAssistant::canRegenerateAnswer() const { return store_.canRegenerateAnswer(); }

void StoreReplyAssistant::regenerateAnswer() { store_.regenerateAnswer(); }

void StoreReplyAssistant::deepenAnswer() { store_.deepenAnswer(); }

// Looks the id up in the bank as it is now. An id that is no longer there does nothing, so a
// choice from an outdated list is ignored.
void StoreReplyAssistant::chooseBankEntry(int id) {
  for (const InterviewEntry& entry : store_.interviewBank().entries()) {
    if (entry.id == id) {
      store_.chooseBankEntry(entry);
      return;
    }
  }
}

AssistMode StoreReplyAssistant::mode() const { return store_.mode(); }

void StoreReplyAssistant::setMode(AssistMode mode) { store_.setMode(mode); }

bool StoreReplyAssistant::isAudioStalled() const { return store_.isAudioStalled(); }

void wireSessionProviders(TranslationSessionStore& session, ReplyAssistant* assistant,
                          std::function<void()> showPrepareStep) {
  // The callbacks may be called after the assistant is destroyed. QPointer becomes null then, and
  // each callback falls back as if there were no briefing. What showPrepareStep captures has no
  // such guard and must live as long as the callbacks.
  QPointer<ReplyAssistant> followed = assistant;
  session.sessionKindProvider = [followed] {
    return followed && followed->isBriefingEnabled() ? CloudSessionKind::briefing
                                                     : CloudSessionKind::interview;
  };
  // Returns false only for an enabled briefing without a company. With a company, the hotwords are
  // handed over first; without a briefing, the store is left untouched.
  session.startPreparation = [followed, showPrepareStep](TranslationSessionStore& store) {
    if (!followed || !followed->isBriefingEnabled()) return true;
    if (followed->briefingHasCompany()) {
      store.recognitionHotwords = followed->briefingHotwords();
      return true;
    }
    const QString message = UIText::briefingNeedsCompanyMessage();
    store.setStatusMessage(message);
    store.setCaptureStartFailureMessage(message);
    // Clears any recovery action left from an earlier failure, so that it is not offered along
    // with this message.
    store.setCaptureStartRecoveryAction(std::nullopt);
    // The function may be empty, and calling an empty std::function would throw.
    if (showPrepareStep) showPrepareStep();
    return false;
  };
  session.briefingModeProvider = [followed] { return followed && followed->isBriefingEnabled(); };
  session.translationBackgroundProvider = [followed] {
    return followed ? followed->translationBackground() : TranslationBackground::empty();
  };
}

}  // namespace orvane
