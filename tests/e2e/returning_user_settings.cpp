#include "e2e/returning_user_settings.h"

#include <QString>

namespace orvane::test {

QJsonObject returningUserSettings(bool autoExpand) {
  return {
      {QStringLiteral("sourceLanguageID"), QStringLiteral("en-US")},
      {QStringLiteral("targetLanguageID"), QStringLiteral("es-ES")},
      {QStringLiteral("selectedModelID"), QStringLiteral("apple-system")},
      // Translated on the device, and no recognition candidates sent out for a choice.
      {QStringLiteral("translationTier"), QStringLiteral("ultra")},
      {QStringLiteral("orvane.jevEnabled"), false},
      {QStringLiteral("audioInputSource"), QStringLiteral("systemAudio")},
      {QStringLiteral("isTranscriptPersistenceEnabled"), true},
      {QStringLiteral("savedTranscriptContentMode"), QStringLiteral("originalAndTranslation")},
      // The start-up reset would otherwise take the content mode back to its default.
      {QStringLiteral("orvane.simplifiedSettings.v1"), true},
      {QStringLiteral("orvane.simplifiedSettings.v2.floatingCaption"), true},
      {QStringLiteral("orvane.onboarding.completed"), true},
      {QStringLiteral("orvane.shell.autoExpand"), autoExpand},
  };
}

}  // namespace orvane::test
