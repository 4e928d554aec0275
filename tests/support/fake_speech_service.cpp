/*
 * Plays the speech service from public lists and failure tables that a test fills in. Asset calls
 * log the locale first, then wait on a hold if one is set, then answer from those tables, and
 * successful ones update the installed or reserved lists that status() reads. Analyzers and
 * recognisers made here share their records with the service, so the test can drive them later.
 */
#include "fake_speech_service.h"

namespace orvane::test {

FakeSpeechService::FakeSpeechService() = default;

QCoro::Task<bool> FakeSpeechService::requestAuthorization() { co_return authorized; }

std::optional<QString> FakeSpeechService::supportedLocale(const QLocale& equivalentTo) const {
  // QLocale names use an underscore, the lists a hyphen: "en_US" becomes "en-US". The match
  // ignores case and returns the list's own spelling, which the case-sensitive lookups elsewhere
  // depend on.
  const QString tag = equivalentTo.name().replace(u'_', u'-');
  for (const QString& locale : supported) {
    if (locale.compare(tag, Qt::CaseInsensitive) == 0) return locale;
  }
  return std::nullopt;
}

platform::SpeechAssetStatus FakeSpeechService::status(const QString& locale) const {
  if (installed.contains(locale)) {
    if (needsReservation.contains(locale) && !reservedNow.contains(locale)) {
      return platform::SpeechAssetStatus::supported;
    }
    return platform::SpeechAssetStatus::installed;
  }
  if (supported.contains(locale)) return platform::SpeechAssetStatus::supported;
  return platform::SpeechAssetStatus::unsupported;
}

QCoro::Task<std::expected<bool, platform::SpeechPlatformError>> FakeSpeechService::reserve(
    QString locale) {
  reserveCalls.push_back(locale);
  if (holdReservations) {
    // The local copy keeps the hold alive if the test replaces or clears the field meanwhile. The
    // tables are consulted after the wait, so changes made during it count.
    const std::shared_ptr<FakeHold> hold = holdReservations;
    co_await FakeHold::wait(hold);
  }
  if (reserveFailures.contains(locale)) co_return std::unexpected(reserveFailures.value(locale));
  // False is a successful answer meaning no new reservation was made; the list stays free of
  // duplicates.
  if (reservedElsewhere.contains(locale) || reservedNow.contains(locale)) co_return false;
  reservedNow.push_back(locale);
  co_return true;
}

QCoro::Task<bool> FakeSpeechService::release(QString locale) {
  releaseCalls.push_back(locale);
  if (holdReleases) {
    const std::shared_ptr<FakeHold> hold = holdReleases;
    co_await FakeHold::wait(hold);
  }
  // True when the locale was in fact reserved until now.
  co_return reservedNow.removeAll(locale) > 0;
}

QCoro::Task<std::expected<void, platform::SpeechPlatformError>> FakeSpeechService::install(
    QString locale) {
  installCalls.push_back(locale);
  if (installFailures.contains(locale)) co_return std::unexpected(installFailures.value(locale));
  if (!supported.contains(locale)) {
    co_return std::unexpected(platform::SpeechPlatformError{
        .code = platform::SpeechPlatformError::Code::unsupportedLocale,
        .detail = locale,
        .package = {}});
  }
  if (!installed.contains(locale)) installed.push_back(locale);
  co_return {};
}

std::unique_ptr<platform::SpeechAnalyzer> FakeSpeechService::makeAnalyzer(
    std::vector<platform::SpeechTranscriberModule> modules) {
  auto analysis = std::make_shared<FakeAnalysis>();
  for (std::size_t i = 0; i < modules.size(); ++i) {
    // Producer and consumer share the main thread: a waiting result task runs at once.
    analysis->results.push_back(std::make_shared<platform::SpeechResultStream>(nullptr));
  }
  analysis->modules = std::move(modules);
  // The script runs once the streams and modules are in place but before the analyzer exists, so
  // it can adjust either of them. Stream `i` belongs to module `i`.
  if (prepareAnalysis) prepareAnalysis(*analysis);
  analyses.push_back(analysis);
  return std::make_unique<FakeSpeechAnalyzer>(analysis);
}

std::unique_ptr<platform::SpeechRecognizer> FakeSpeechService::makeRecognizer(
    const QLocale& locale) {
  const std::optional<QString> supportedTag = supportedLocale(locale);
  if (!supportedTag) return nullptr;
  recognizersMade.push_back(*supportedTag);
  return std::make_unique<FakeSpeechRecognizer>(
      FakeSpeechRecognizer::Script{.localeIdentifier = *supportedTag,
                                   .available = installed.contains(*supportedTag) &&
                                                !unavailableRecognizers.contains(*supportedTag),
                                   .onDevice = true},
      recognitions);
}

}  // namespace orvane::test
