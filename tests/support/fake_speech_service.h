#pragma once

#include <QHash>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/speech/speech_service.h"
#include "support/fake_speech_analyzer.h"
#include "support/fake_speech_requests.h"

namespace orvane::test {

// A scripted speech service: locales, assets and reservations as the test sets them, and a
// FakeAnalysis for every analyzer made.
class FakeSpeechService final : public platform::SpeechService {
 public:
  FakeSpeechService();

  // Script.
  bool authorized = true;
  bool transcriberAvailable = true;
  // Whether the service counts as one outside the process, whose connection can drop.
  bool losesConnection = false;
  QStringList supported{QStringLiteral("en-US"), QStringLiteral("ja-JP"), QStringLiteral("ko-KR")};
  QStringList installed{QStringLiteral("en-US"), QStringLiteral("ja-JP")};
  int reservationLimit = 5;
  // A failure to answer reserve() with, per locale.
  QHash<QString, platform::SpeechPlatformError> reserveFailures;
  // Locales the service says were reserved already (reserve() answers false).
  QStringList reservedElsewhere;
  // When set, reserve() waits for it before answering.
  std::shared_ptr<FakeHold> holdReservations;
  // When set, release() waits for it before giving the reservation back.
  std::shared_ptr<FakeHold> holdReleases;
  // Installed locales whose status reads "supported" until they are reserved, as models on the
  // computer that this application has not reserved.
  QStringList needsReservation;
  // A failure to answer install() with, per locale.
  QHash<QString, platform::SpeechPlatformError> installFailures;
  // Applied to each new analysis before the transcriber sees it.
  std::function<void(FakeAnalysis&)> prepareAnalysis;
  // Request-based recognisers exist for the supported locales and are available for the
  // installed ones, unless listed here.
  QStringList unavailableRecognizers;

  // Record.
  QStringList reserveCalls;
  QStringList releaseCalls;
  QStringList installCalls;
  QStringList reservedNow;
  std::vector<std::shared_ptr<FakeAnalysis>> analyses;
  QStringList recognizersMade;  // locale of each recogniser made
  // Every recognition task of every recogniser made, in order.
  std::shared_ptr<std::vector<std::shared_ptr<FakeRecognition>>> recognitions =
      std::make_shared<std::vector<std::shared_ptr<FakeRecognition>>>();

  std::shared_ptr<FakeAnalysis> lastAnalysis() const {
    return analyses.empty() ? nullptr : analyses.back();
  }
  std::shared_ptr<FakeRecognition> lastRecognition() const {
    return recognitions->empty() ? nullptr : recognitions->back();
  }

  QCoro::Task<bool> requestAuthorization() override;
  bool isTranscriberAvailable() const override { return transcriberAvailable; }
  bool mayLoseConnection() const override { return losesConnection; }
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
  std::unique_ptr<platform::SpeechRecognizer> makeRecognizer(const QLocale& locale) override;
};

}  // namespace orvane::test
