#pragma once

#include <QCoroTask>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <expected>
#include <memory>
#include <optional>
#include <vector>

#include "platform/speech/speech_analyzer.h"
#include "platform/speech/speech_platform_error.h"
#include "platform/speech/speech_recognizer.h"

namespace orvane::platform {

// Where a locale's speech model stands.
enum class SpeechAssetStatus { unsupported, supported, downloading, installed };

// The speech recognition service of the system: permission, the locales it can recognise, its
// models ("assets") and their reservations, and analyzers. Locales are BCP 47 identifiers
// ("en-US"). Main thread.
class SpeechService {
 public:
  virtual ~SpeechService() = default;

  virtual QCoro::Task<bool> requestAuthorization() = 0;
  // Whether live transcription exists at all here.
  virtual bool isTranscriberAvailable() const = 0;
  // Whether the service lives outside this process and may lose its connection to it; its
  // installed models then read as missing until the application is reopened. A service in this
  // process that reports a model missing really lacks it.
  virtual bool mayLoseConnection() const { return false; }

  virtual QStringList supportedLocales() const = 0;
  virtual QStringList installedLocales() const = 0;
  // The supported locale that serves `locale`, if any.
  virtual std::optional<QString> supportedLocale(const QLocale& equivalentTo) const = 0;
  virtual SpeechAssetStatus status(const QString& locale) const = 0;

  // How many locales a process may hold reserved at a time.
  virtual int maximumReservedLocales() const = 0;
  virtual QStringList reservedLocales() const = 0;
  // True when this call made the reservation, false when the locale already was reserved; fails
  // for an unsupported locale or when the limit is reached.
  virtual QCoro::Task<std::expected<bool, SpeechPlatformError>> reserve(QString locale) = 0;
  // True when a reservation was given back.
  virtual QCoro::Task<bool> release(QString locale) = 0;
  // Brings a supported locale's model onto the computer.
  virtual QCoro::Task<std::expected<void, SpeechPlatformError>> install(QString locale) = 0;

  virtual std::unique_ptr<SpeechAnalyzer> makeAnalyzer(
      std::vector<SpeechTranscriberModule> modules) = 0;

  // The request-based recogniser for `locale`; nothing when no model exists for its language.
  // A service without one answers nothing for every locale.
  virtual std::unique_ptr<SpeechRecognizer> makeRecognizer(const QLocale& locale) {
    Q_UNUSED(locale);
    return nullptr;
  }
};

}  // namespace orvane::platform
