#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/speech/pocketsphinx_speech_analyzer.h"
#include "platform/speech/speech_service.h"

namespace orvane::platform {

// The speech service on Linux: pocketsphinx with the models the system's packages put in its
// model folder. Only models present there are installed; nothing can be downloaded, so install()
// names the package that provides a missing one. Debian ships a model for American English
// only; every other language is unsupported.
class PocketsphinxSpeechService final : public SpeechService {
 public:
  struct Options {
    // The folder holding one sub-folder per model ("en-us").
    QString modelDirectory = defaultModelDirectory();
  };

  // A model this service knows how to use, and the package that provides it.
  struct KnownModel {
    QString locale;         // "en-US"
    QString folder;         // sub-folder of the model directory, "en-us"
    QString acousticModel;  // paths relative to the model directory
    QString languageModel;
    QString dictionary;
    QString package;
  };

  PocketsphinxSpeechService();
  explicit PocketsphinxSpeechService(Options options);

  static QString defaultModelDirectory();
  static const std::vector<KnownModel>& knownModels();

  QCoro::Task<bool> requestAuthorization() override;
  bool isTranscriberAvailable() const override { return true; }
  // pocketsphinx runs in this process.
  bool mayLoseConnection() const override { return false; }

  QStringList supportedLocales() const override;
  QStringList installedLocales() const override;
  std::optional<QString> supportedLocale(const QLocale& equivalentTo) const override;
  SpeechAssetStatus status(const QString& locale) const override;

  // Reserving only keeps count here; the limit is the number of supported locales.
  int maximumReservedLocales() const override;
  QStringList reservedLocales() const override;
  QCoro::Task<std::expected<bool, SpeechPlatformError>> reserve(QString locale) override;
  QCoro::Task<bool> release(QString locale) override;
  // Succeeds for an installed model; for a missing one fails with installationUnavailable and
  // the package to install.
  QCoro::Task<std::expected<void, SpeechPlatformError>> install(QString locale) override;

  // Modules for locales without an installed model make an analyzer whose preparation fails.
  std::unique_ptr<SpeechAnalyzer> makeAnalyzer(
      std::vector<SpeechTranscriberModule> modules) override;

  // A recogniser for every supported locale; without its installed model it is unavailable.
  std::unique_ptr<SpeechRecognizer> makeRecognizer(const QLocale& locale) override;

 private:
  const KnownModel* model(const QString& locale) const;
  bool isInstalled(const KnownModel& model) const;
  std::optional<PocketsphinxSpeechAnalyzer::ModelFiles> installedFiles(
      const KnownModel& model) const;

  Options options_;
  QStringList reserved_;
};

}  // namespace orvane::platform
