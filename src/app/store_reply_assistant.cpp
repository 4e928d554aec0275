#include "app/store_reply_assistant.h"

#include <QPointer>

#include "app/reply_assist_store_bridge.h"
#include "model/text/ui_text_app.h"
#include "session/translation_session_store.h"

namespace orvane {

namespace bridge = reply_assist_bridge;

namespace {

AssistPhase toAssistPhase(const bridge::Phase& phase) {
  switch (phase.kind) {
    case bridge::Phase::Kind::failed:
      return {AssistPhase::Kind::failed, phase.message};
    case bridge::Phase::Kind::idle:
      return {AssistPhase::Kind::idle, {}};
    case bridge::Phase::Kind::thinking:
      return {AssistPhase::Kind::thinking, {}};
    case bridge::Phase::Kind::ready:
      return {AssistPhase::Kind::ready, {}};
  }
  return {};
}

}  // namespace

StoreReplyAssistant::StoreReplyAssistant(ReplyAssistStore& store, QObject* parent)
    : ReplyAssistant(parent), store_(store) {
  bridge::connectChanges(store_, *this,
                         {.bank = [this] { emit bankChanged(); },
                          .answer = [this] { emit answerChanged(); },
                          .mode = [this] { emit modeChanged(); },
                          .audioStalled = [this] { emit isAudioStalledChanged(); }});
}

void StoreReplyAssistant::followSession(TranslationSessionStore* session) {
  bridge::follow(store_, session, *this);
}

TranslationBackground StoreReplyAssistant::translationBackground() const {
  return bridge::translationBackground(store_);
}

QString StoreReplyAssistant::memoryText() const { return bridge::memoryText(store_); }

QList<AssistBankEntry> StoreReplyAssistant::bankEntries() const {
  QList<AssistBankEntry> entries;
  for (const bridge::BankEntry& entry : bridge::bankEntries(store_)) {
    entries.append({.id = entry.id, .hasPoints = entry.hasPoints});
  }
  return entries;
}

std::optional<int> StoreReplyAssistant::hitEntryId() const { return bridge::hitEntryId(store_); }

std::optional<QString> StoreReplyAssistant::heardQuestion() const {
  return bridge::heardQuestion(store_);
}

AssistPhase StoreReplyAssistant::phase() const { return toAssistPhase(bridge::phase(store_)); }

AssistPhase StoreReplyAssistant::rewritePhase() const {
  return toAssistPhase(bridge::rewritePhase(store_));
}

std::optional<QString> StoreReplyAssistant::shownAnswerText() const {
  return bridge::shownAnswerText(store_);
}

void StoreReplyAssistant::chooseBankEntry(int id) { bridge::chooseBankEntry(store_, id); }

AssistMode StoreReplyAssistant::mode() const { return bridge::mode(store_); }

void StoreReplyAssistant::setMode(AssistMode mode) { bridge::setMode(store_, mode); }

bool StoreReplyAssistant::isAudioStalled() const { return bridge::isAudioStalled(store_); }

void wireSessionProviders(TranslationSessionStore& session, ReplyAssistant* assistant,
                          std::function<void()> showPrepareStep) {
  QPointer<ReplyAssistant> followed = assistant;
  session.sessionKindProvider = [followed] {
    return followed && followed->isBriefingEnabled() ? CloudSessionKind::briefing
                                                     : CloudSessionKind::interview;
  };
  session.startPreparation = [followed, showPrepareStep](TranslationSessionStore& store) {
    if (!followed || !followed->isBriefingEnabled()) return true;
    if (followed->briefingHasCompany()) {
      store.recognitionHotwords = followed->briefingHotwords();
      return true;
    }
    const QString message = UIText::briefingNeedsCompanyMessage();
    store.setStatusMessage(message);
    store.setCaptureStartFailureMessage(message);
    store.setCaptureStartRecoveryAction(std::nullopt);
    if (showPrepareStep) showPrepareStep();
    return false;
  };
  session.translationBackgroundProvider = [followed] {
    return followed ? followed->translationBackground() : TranslationBackground::empty();
  };
}

}  // namespace orvane
