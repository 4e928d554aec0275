#pragma once

#include <QHash>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/speech/speech_service.h"
#include "support/fake_speech_analyzer.h"

namespace orvane::test {

// A scripted speech service: locales, assets and reservations as the test sets them, and a
// FakeAnalysis for every analyzer made.
class FakeSpeechService final : public platform::SpeechService {
 public:
  FakeSpeechService();

  // Script.
  bool authorized = true;
  bool transcriberAvailable = true;
  QStringList supported{QStringLiteral("en-US"), QStringLiteral("ja-JP"), QStringLiteral("ko-KR")};
  QStringList installed{QStringLiteral("en-US"), QStringLiteral("ja-JP")};
  int reservationLimit = 5;
  // A failure to answer reserve() with, per locale.
  QHash<QString, platform::SpeechPlatformError> reserveFailures;
  // Locales the service says were reserved already (reserve() answers false).
  QStringList reservedElsewhere;
  // When set, reserve() waits for it before answering.
  std::shared_ptr<FakeHold> holdReservations;
  // Applied to each new analysis before the transcriber sees it.
  std::function<void(FakeAnalysis&)> prepareAnalysis;

  // Record.
  QStringList reserveCalls;
  QStringList releaseCalls;
  QStringList reservedNow;
  std::vector<std::shared_ptr<FakeAnalysis>> analyses;

  std::shared_ptr<FakeAnalysis> lastAnalysis() const {
    return analyses.empty() ? nullptr : analyses.back();
  }

  QCoro::Task<bool> requestAuthorization() override;
  bool isTranscriberAvailable() const override { return transcriberAvailable; }
  QStringList supportedLocales() const override { return supported; }
  QStringList installedLocales() const override { return installed; }
  std::optional<QString> supportedLocale(const QLocale& equivalentTo) const override;
  platform::SpeechAssetStatus status(const QString& locale) const override;
  int maximumReservedLocales() const override { return reservationLimit; }
  QStringList reservedLocales() const override { return reservedNow; }
  QCoro::Task<std::expected<bool, platform::SpeechPlatformError>> reserve(QString locale) override;
  QCoro::Task<bool> release(QString locale) override;
  QCoro::Task<std::expected<void, platform::SpeechPlatformError>> install(QString locale) override;
  std::unique_ptr<platform::SpeechAnalyzer> makeAnalyzer(
      std::vector<platform::SpeechTranscriberModule> modules) override;
};

}  // namespace orvane::test
