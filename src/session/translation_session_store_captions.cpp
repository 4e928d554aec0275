#include "session/translation_session_store.h"

namespace orvane {

void TranslationSessionStore::deliverPendingRecognizedCaption() {}
void TranslationSessionStore::presentPendingCaption() {}
void TranslationSessionStore::commitPartialText(std::optional<bool> /*atParagraphBreak*/) {}
void TranslationSessionStore::finalizeCurrentLine(std::optional<QString> /*text*/) {}

QString TranslationSessionStore::composedSourceText() const {
  return committedSourceText_ + currentPartialText_;
}

void TranslationSessionStore::replacePlaceholderTranslations(const QString& /*text*/) {}

std::weak_ptr<LiveSpeechTranscriberDelegate> TranslationSessionStore::recognitionDelegate() const {
  return {};
}

}  // namespace orvane
