#include "session/translation_session_store.h"

namespace orvane {

void TranslationSessionStore::startSession() {}
void TranslationSessionStore::stopIfActive() {}
void TranslationSessionStore::pauseSession() {}
void TranslationSessionStore::resumeSession() {}
void TranslationSessionStore::flushForTermination() {}

StartConfiguration TranslationSessionStore::makeStartConfiguration() const { return {}; }

void TranslationSessionStore::handleCaptureFailure(const QString& /*description*/,
                                                   std::optional<std::uint64_t> /*generation*/,
                                                   bool /*marksInterrupted*/) {}

}  // namespace orvane
