/*
 * Builds the reply assistant store with the two stores it depends on, and offers it to callers as
 * free functions over simple values. Queries copy or convert what they read from the store. The
 * callbacks given to connectChanges carry no data, so a caller queries again after each one.
 * follow attaches a translation session through an adapter object that lives among the owner's
 * children.
 */
#include "app/reply_assist_store_bridge.h"

#include "foundation/user_defaults.h"
#include "interview/assist_profile_store.h"
#include "interview/missed_question_store.h"
#include "interview/reply_assist_store.h"
#include "interview/reply_session.h"
#include "model/data_layout.h"

namespace orvane {

// The member order matters: store is given profiles and the address of missed, so both are
// constructed before it and destroyed after it.
struct ReplyAssistStores::Parts {
  Parts(const Dependencies& d, const QString& profilesFile, const QString& missedFile)
      : profiles(profilesFile, d.scheduler),
        missed(missedFile, d.scheduler),
        store(ReplyAssistStore::Dependencies{.scheduler = d.scheduler,
                                             .defaults = d.defaults,
                                             .profiles = profiles,
                                             .readings = d.readings,
                                             .router = d.router,
                                             .briefing = nullptr,
                                             .missedQuestions = &missed,
                                             .aiPool = d.pool,
                                             .loadPool = d.pool,
                                             .meetingsFolder = std::nullopt}) {}

  AssistProfileStore profiles;
  MissedQuestionStore missed;
  ReplyAssistStore store;
};

ReplyAssistStores::ReplyAssistStores(Dependencies dependencies) {
  const DataLayout layout = DataLayout::current(dependencies.defaults);
  // Each path falls back on its own, so giving only profilesFile leaves the missed questions in
  // the layout's default place.
  parts_ = std::make_unique<Parts>(
      dependencies, dependencies.profilesFile.value_or(AssistProfileStore::defaultFilePath(layout)),
      dependencies.missedQuestionsFile.value_or(MissedQuestionStore::defaultFilePath(layout)));
}

// Defined here, where Parts is complete, because unique_ptr must see the full type to delete it.
ReplyAssistStores::~ReplyAssistStores() = default;

ReplyAssistStore& ReplyAssistStores::store() const { return parts_->store; }

AssistProfileStore& ReplyAssistStores::profiles() const { return parts_->profiles; }

namespace reply_assist_bridge {

namespace {

constexpr const char* kFollowedSessionName = "orvane.replyAssistFollowedSession";

Phase fromReplyPhase(const ReplyPhase& phase) {
  // Only a failed phase carries a message. A value outside the enum falls past the switch and
  // reads as idle.
  switch (phase.kind()) {
    case ReplyPhase::Kind::failed:
      return {Phase::Kind::failed, phase.message()};
    case ReplyPhase::Kind::idle:
      return {Phase::Kind::idle, {}};
    case ReplyPhase::Kind::thinking:
      return {Phase::Kind::thinking, {}};
    case ReplyPhase::Kind::ready:
      return {Phase::Kind::ready, {}};
  }
  return {};
}

}  // namespace

void follow(ReplyAssistStore& store, TranslationSessionStore* session, QObject& owner) {
  // The store lets go of the old reply session before that object is deleted. The name search
  // among the owner's direct children finds it without a pointer being kept, and when there is
  // none, deleting the null result does nothing.
  store.followSession(nullptr);
  delete owner.findChild<SessionStoreReplySession*>(QString::fromLatin1(kFollowedSessionName),
                                                    Qt::FindDirectChildrenOnly);
  if (session == nullptr) return;
  auto* followed = new SessionStoreReplySession(*session, &owner);
  followed->setObjectName(QString::fromLatin1(kFollowedSessionName));
  store.followSession(followed);
}

void connectChanges(ReplyAssistStore& store, QObject& context, Changes changes) {
  // Callbacks left empty are not connected, since calling an empty std::function throws. The
  // connections end with context, and a second connectChanges call adds to them rather than
  // replacing them.
  const auto on = [&](auto signal, const std::function<void()>& slot) {
    if (slot) QObject::connect(&store, signal, &context, slot);
  };
  on(&ReplyAssistStore::interviewBankChanged, changes.bank);
  for (auto signal :
       {&ReplyAssistStore::interviewHitChanged, &ReplyAssistStore::interviewHeardChanged,
        &ReplyAssistStore::phaseChanged, &ReplyAssistStore::rewritePhaseChanged,
        &ReplyAssistStore::rewriteChanged, &ReplyAssistStore::optionsChanged}) {
    on(signal, changes.answer);
  }
  on(&ReplyAssistStore::modeChanged, changes.mode);
  on(&ReplyAssistStore::isAudioStalledChanged, changes.audioStalled);
}

TranslationBackground translationBackground(const ReplyAssistStore& store) {
  return store.translationBackground();
}

QString memoryText(const ReplyAssistStore& store) { return store.memoryTracker().memory; }

QList<BankEntry> bankEntries(const ReplyAssistStore& store) {
  QList<BankEntry> entries;
  for (const InterviewEntry& entry : store.interviewBank().entries()) {
    // The id gets the same cast to int as in hitEntryId, so the two results can be compared.
    entries.append({static_cast<int>(entry.id), !entry.points.isEmpty()});
  }
  return entries;
}

std::optional<int> hitEntryId(const ReplyAssistStore& store) {
  if (!store.interviewHit()) return std::nullopt;
  return static_cast<int>(store.interviewHit()->entry.id);
}

std::optional<QString> heardQuestion(const ReplyAssistStore& store) {
  return store.interviewHeard();
}

Phase phase(const ReplyAssistStore& store) { return fromReplyPhase(store.phase()); }

Phase rewritePhase(const ReplyAssistStore& store) { return fromReplyPhase(store.rewritePhase()); }

std::optional<QString> shownAnswerText(const ReplyAssistStore& store) {
  // Empty text is reported as no answer, so a caller never receives an empty string.
  QString text = store.shownAnswerText();
  if (text.isEmpty()) return std::nullopt;
  return text;
}

void chooseBankEntry(ReplyAssistStore& store, int id) {
  // An id that is not in the bank changes nothing. The return ends the walk over the entries as
  // soon as the store has been called.
  for (const InterviewEntry& entry : store.interviewBank().entries()) {
    if (entry.id == id) {
      store.chooseBankEntry(entry);
      return;
    }
  }
}

AssistMode mode(const ReplyAssistStore& store) { return store.mode(); }

void setMode(ReplyAssistStore& store, AssistMode mode) { store.setMode(mode); }

bool isAudioStalled(const ReplyAssistStore& store) { return store.isAudioStalled(); }

}  // namespace reply_assist_bridge
}  // namespace orvane
