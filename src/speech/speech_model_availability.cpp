/*
 * Works out whether the speech and translation models for a language pair are ready, and reserves
 * and installs speech assets. check() runs a speech query and a translation query side by side and
 * turns the two states into three entries, the last a merge of both. The speech query may reserve
 * a locale in passing, since assets can be on the computer and still be reported as merely
 * supported. Reserving happens while the coordinator's book is held, so that locales owned by live
 * transcribers are not given up to make room.
 */
#include "speech/speech_model_availability.h"

#include <QSet>
#include <QStringList>
#include <algorithm>

#include "foundation/log.h"
#include "model/intelligence_model.h"
#include "model/text/ui_text_capture.h"
#include "model/text/ui_text_support.h"
#include "speech/live_speech_transcriber_factory.h"

namespace orvane {

namespace {

using ui_text::pick;

const QString kLogCategory = QStringLiteral("speech");

// Locale names in the two spellings the service and the book may use: "en_US" and "en-US".
QString plainIdentifier(const QString& locale) { return QString(locale).replace(u'-', u'_'); }
QString bcp47Identifier(const QString& locale) { return QString(locale).replace(u'_', u'-'); }

// Wording for the log line after an install, so it is not localized.
QString statusDescription(platform::SpeechAssetStatus status) {
  switch (status) {
    case platform::SpeechAssetStatus::unsupported:
      return QStringLiteral("unsupported");
    case platform::SpeechAssetStatus::supported:
      return QStringLiteral("supported");
    case platform::SpeechAssetStatus::downloading:
      return QStringLiteral("downloading");
    case platform::SpeechAssetStatus::installed:
      return QStringLiteral("installed");
  }
  return QStringLiteral("unknown");
}

// `supported` means that the assets can be had but are not ready for use, hence downloadRequired.
// A value outside the enumerators becomes failed.
ModelAvailabilityState stateOfAssets(platform::SpeechAssetStatus status) {
  switch (status) {
    case platform::SpeechAssetStatus::unsupported:
      return ModelAvailabilityState::unsupported;
    case platform::SpeechAssetStatus::downloading:
      return ModelAvailabilityState::downloading;
    case platform::SpeechAssetStatus::supported:
      return ModelAvailabilityState::downloadRequired;
    case platform::SpeechAssetStatus::installed:
      return ModelAvailabilityState::installed;
  }
  return ModelAvailabilityState::failed;
}

QString displayName(const LanguageOption& language) {
  return LanguageOption::displayName(language.id, language.title);
}

}  // namespace

QString assetStatusLabel(ModelAvailabilityState state) {
  switch (state) {
    case ModelAvailabilityState::checking:
      return pick({.en = "Checking", .ko = "확인 중", .ja = "確認中", .zh = "正在检查"});
    case ModelAvailabilityState::installed:
      return pick({.en = "Installed", .ko = "설치됨", .ja = "インストール済み", .zh = "已安装"});
    case ModelAvailabilityState::downloadRequired:
      return pick({.en = "Download Needed",
                   .ko = "다운로드 필요",
                   .ja = "ダウンロードが必要",
                   .zh = "需要下载"});
    case ModelAvailabilityState::downloading:
      return pick(
          {.en = "Downloading", .ko = "다운로드 중", .ja = "ダウンロード中", .zh = "正在下载"});
    case ModelAvailabilityState::unsupported:
      return pick({.en = "Unsupported", .ko = "미지원", .ja = "未対応", .zh = "不支持"});
    case ModelAvailabilityState::unavailable:
      return pick({.en = "Unavailable", .ko = "사용 불가", .ja = "利用不可", .zh = "不可用"});
    case ModelAvailabilityState::failed:
      return pick({.en = "Check Failed", .ko = "확인 실패", .ja = "確認失敗", .zh = "检查失败"});
  }
  // A value outside the enumerators gets the same label as failed.
  return pick({.en = "Check Failed", .ko = "확인 실패", .ja = "確認失敗", .zh = "检查失败"});
}

SpeechModelAvailability::SpeechModelAvailability(Dependencies dependencies)
    : speech_(dependencies.speech),
      translation_(dependencies.translation),
      coordinator_(std::move(dependencies.coordinator)) {}

// Merges the states of several models into one. The first of failed, unavailable, unsupported and
// downloading that occurs anywhere in the list wins: {installed, downloading} gives downloading,
// and {downloading, unsupported} gives unsupported.
ModelAvailabilityState SpeechModelAvailability::combinedState(
    const QList<ModelAvailabilityState>& states) {
  // An empty list asks for no model, so nothing is left to install.
  if (states.isEmpty()) return ModelAvailabilityState::installed;
  for (const ModelAvailabilityState dominant :
       {ModelAvailabilityState::failed, ModelAvailabilityState::unavailable,
        ModelAvailabilityState::unsupported, ModelAvailabilityState::downloading}) {
    if (states.contains(dominant)) return dominant;
  }
  // Only installed, downloadRequired and checking can be left here. One entry that is not
  // installed makes the whole downloadRequired, so {checking, installed} gives that too.
  const bool allInstalled = std::all_of(states.begin(), states.end(), [](auto state) {
    return state == ModelAvailabilityState::installed;
  });
  return allInstalled ? ModelAvailabilityState::installed
                      : ModelAvailabilityState::downloadRequired;
}

// The languages are taken by value, so they live in the coroutine's frame and can still be read
// for the display names after both waits.
QCoro::Task<QHash<QString, ModelAvailability>> SpeechModelAvailability::check(LanguageOption source,
                                                                              LanguageOption target,
                                                                              bool highFidelity) {
  // Both start at once; each runs until it first waits.
  QCoro::Task<ModelAvailabilityState> speechTask = speechState(source);
  QCoro::Task<ModelAvailabilityState> translationTask =
      translationState(source, target, highFidelity);
  const ModelAvailabilityState speech = co_await speechTask;
  const ModelAvailabilityState translation = co_await translationTask;

  const QString sourceName = displayName(source);
  const QString targetName = displayName(target);
  QHash<QString, ModelAvailability> entries;
  entries.insert(
      toRaw(IntelligenceModel::transcriptionOnly),
      ModelAvailability{.state = speech,
                        .detail = UIText::sourceAssetStatus(sourceName, assetStatusLabel(speech)),
                        .needsRelaunch = false});
  entries.insert(toRaw(IntelligenceModel::onDeviceLanguagePack),
                 ModelAvailability{.state = translation,
                                   .detail = UIText::pairAssetStatus(sourceName, targetName,
                                                                     assetStatusLabel(translation)),
                                   .needsRelaunch = false});
  // Needs both models, so speech installed with a language pack still to download gives
  // downloadRequired, while the detail text names the two states separately.
  entries.insert(toRaw(IntelligenceModel::onDeviceTranslation),
                 ModelAvailability{.state = combinedState({speech, translation}),
                                   .detail = UIText::speechAndTranslationModels(
                                       assetStatusLabel(speech), assetStatusLabel(translation)),
                                   .needsRelaunch = false});
  co_return entries;
}

QCoro::Task<ModelAvailabilityState> SpeechModelAvailability::speechState(LanguageOption language) {
  if (usesAnalyzerEngine(speech_)) co_return co_await analyzerSpeechState(language);
  // Without the analyzer engine no asset status is consulted: a recognizer is made just to ask
  // whether it is available, and destroyed on return. Getting none counts as unsupported.
  const std::unique_ptr<platform::SpeechRecognizer> recognizer =
      speech_.makeRecognizer(language.locale);
  co_return recognizer && recognizer->isAvailable() ? ModelAvailabilityState::installed
                                                    : ModelAvailabilityState::unsupported;
}

QCoro::Task<ModelAvailabilityState> SpeechModelAvailability::analyzerSpeechState(
    LanguageOption language) {
  if (!speech_.isTranscriberAvailable()) co_return ModelAvailabilityState::unavailable;
  const std::optional<QString> locale = speech_.supportedLocale(language.locale);
  if (!locale) co_return ModelAvailabilityState::unsupported;
  const platform::SpeechAssetStatus first = speech_.status(*locale);
  // `supported` is the one ambiguous answer, as the assets may be absent or merely not reserved.
  // The other statuses are final and mapped as they are.
  if (first != platform::SpeechAssetStatus::supported) co_return stateOfAssets(first);

  // On the computer but not reserved by us: reserve it, then ask again.
  const QString id = bcp47Identifier(*locale);
  const QStringList installed = speech_.installedLocales();
  // Both sides are brought to the hyphen spelling, since "en_US" and "en-US" would compare
  // unequal.
  const bool isOnComputer = std::any_of(installed.begin(), installed.end(),
                                        [&](const QString& x) { return bcp47Identifier(x) == id; });
  // A locale that still has to be downloaded is not reserved by a mere check, so it takes no slot.
  if (!isOnComputer) co_return stateOfAssets(first);
  const std::expected<void, platform::SpeechPlatformError> reserved =
      co_await ensureSpeechLocaleReserved(*locale);
  if (!reserved) {
    log::info(kLogCategory, QStringLiteral("Orvane speech re-reserve failed for %1: %2")
                                .arg(*locale, reserved.error().detail));
    // A failed reservation is logged but does not fail the check; the first status stands, which
    // maps to downloadRequired.
    co_return stateOfAssets(first);
  }
  // Asked again instead of assumed installed, because the reservation call also succeeds when the
  // service declined for lack of room.
  co_return stateOfAssets(speech_.status(*locale));
}

QCoro::Task<ModelAvailabilityState> SpeechModelAvailability::translationState(LanguageOption source,
                                                                              LanguageOption target,
                                                                              bool highFidelity) {
  const platform::TranslationEngineCapabilities capabilities = translation_.capabilities();
  if (!capabilities.liveTranslation) co_return ModelAvailabilityState::unavailable;
  // Stays empty when the engine has no strategies, and `highFidelity` then has no effect on the
  // query.
  std::optional<platform::TranslationStrategy> strategy;
  if (capabilities.strategies) {
    strategy = highFidelity ? platform::TranslationStrategy::highFidelity
                            : platform::TranslationStrategy::lowLatency;
  }
  const std::shared_ptr<platform::LanguageAvailability> availability =
      translation_.makeAvailability(strategy);
  if (!availability) co_return ModelAvailabilityState::failed;
  const std::expected<platform::LanguagePairStatus, platform::TranslationEngineError> status =
      co_await availability->status(source.id, target.id);
  if (!status) co_return ModelAvailabilityState::failed;
  switch (*status) {
    case platform::LanguagePairStatus::installed:
      co_return ModelAvailabilityState::installed;
    case platform::LanguagePairStatus::supported:
      co_return ModelAvailabilityState::downloadRequired;
    case platform::LanguagePairStatus::unsupported:
      co_return ModelAvailabilityState::unsupported;
  }
  co_return ModelAvailabilityState::failed;
}

QCoro::Task<bool> SpeechModelAvailability::isTranslationPackInstalled(LanguageOption source,
                                                                      LanguageOption target,
                                                                      bool highFidelity) {
  // An engine without live translation answers true here, before translationState() could report
  // it as unavailable.
  if (!translation_.capabilities().liveTranslation) co_return true;
  const ModelAvailabilityState state = co_await translationState(source, target, highFidelity);
  co_return state == ModelAvailabilityState::installed;
}

// Gets the locale reserved with the service, first releasing reservations that have no owner in
// the book if the table is full. A locale already reserved, in either spelling, is left as it is.
// Success does not prove that a reservation exists: a service that declines also ends in success,
// so callers ask for the status afterwards.
QCoro::Task<std::expected<void, platform::SpeechPlatformError>>
SpeechModelAvailability::ensureSpeechLocaleReserved(QString locale) {
  // Keeps the coordinator alive while `book` holds its mutex. Locals are destroyed in reverse
  // order, so the hold ends before this pointer does.
  const std::shared_ptr<SpeechAssetReservationCoordinator> coordinator = coordinator_;
  // Held to the end: a transcriber reserving in between could otherwise lose its locale to the
  // releases below, or take the slot this reservation was making room for.
  const SpeechAssetReservationCoordinator::BookHold book = co_await coordinator->holdBook();

  const QString id = bcp47Identifier(locale);
  const QStringList reserved = speech_.reservedLocales();
  for (const QString& held : reserved) {
    if (bcp47Identifier(held) == id) co_return {};
  }

  const int maximum = speech_.maximumReservedLocales();
  // A reported maximum of 1, 0 or less is treated as a single slot.
  const int limit = maximum >= 2 ? maximum : 1;
  QStringList reservedIds;
  for (const QString& held : reserved) reservedIds.push_back(bcp47Identifier(held));
  log::info(kLogCategory, QStringLiteral("Orvane speech reservations %1 (limit %2)")
                              .arg(reservedIds.join(u','))
                              .arg(limit));

  // Read through the hold, because the coordinator's own reservedLocaleIdentifiers() would wait
  // for the mutex that is held here.
  const QStringList ownedList = book.reservedLocaleIdentifiers();
  const QSet<QString> owned(ownedList.begin(), ownedList.end());
  QStringList releasable;
  for (const QString& held : reserved) {
    // The book keeps the spelling it was given, so both are looked up before a reservation counts
    // as ownerless.
    if (!owned.contains(plainIdentifier(held)) && !owned.contains(bcp47Identifier(held))) {
      releasable.push_back(held);
    }
  }
  QStringList working = reserved;
  // The count has to fall below the limit to leave a slot. With limit 3 and three reserved, one of
  // them ownerless, that one is released and two remain. If all three have owners, nothing is
  // released and the service decides.
  while (working.size() >= limit && !releasable.isEmpty()) {
    const QString victim = releasable.takeFirst();
    co_await speech_.release(victim);  // a failed release changes nothing worth reporting
    const QString plain = plainIdentifier(victim);
    // The count goes down whatever the release answered; the reply to reserve() below settles
    // whether there was room.
    working.removeIf([&](const QString& entry) { return plainIdentifier(entry) == plain; });
  }

  // Goes to the service directly, not through the coordinator, so this reservation gets no owner
  // in the book and a later call may release it to make room.
  const std::expected<bool, platform::SpeechPlatformError> granted =
      co_await speech_.reserve(locale);
  // Stays false when the service answers false and when its limit is reached; the log line is
  // where the difference from a new reservation shows.
  bool didReserve = false;
  if (granted) {
    didReserve = *granted;
  } else if (granted.error().code != platform::SpeechPlatformError::Code::reservationLimitReached) {
    co_return std::unexpected(granted.error());
  }
  // A full table is the service declining, as the system inventory does.
  log::info(kLogCategory,
            QStringLiteral("Orvane speech reserve %1 -> %2").arg(id).arg(didReserve ? 1 : 0));
  co_return {};
}

// Reserves the locale, then installs its assets if they are still not ready. A language without a
// supported locale ends in success with nothing done.
QCoro::Task<std::expected<void, platform::SpeechPlatformError>>
SpeechModelAvailability::installSpeechAssets(LanguageOption language) {
  const std::optional<QString> supported = speech_.supportedLocale(language.locale);
  if (!supported) co_return {};
  const QString locale = *supported;
  const QString plain = plainIdentifier(locale);
  // Logs the failure and hands it back as the return value, so both failing steps below report
  // alike.
  const auto failed = [&](const platform::SpeechPlatformError& error) {
    log::error(
        kLogCategory,
        QStringLiteral("Orvane speech asset download failed for %1: %2").arg(plain, error.detail));
    return std::unexpected(error);
  };

  const std::expected<void, platform::SpeechPlatformError> reserved =
      co_await ensureSpeechLocaleReserved(locale);
  if (!reserved) co_return failed(reserved.error());
  // For assets already on the computer the reservation can be all that was needed, and the install
  // is skipped.
  if (speech_.status(locale) == platform::SpeechAssetStatus::installed) co_return {};
  const std::expected<void, platform::SpeechPlatformError> installed =
      co_await speech_.install(locale);
  if (!installed) co_return failed(installed.error());
  log::info(kLogCategory, QStringLiteral("Orvane speech assets installed for %1 (status %2)")
                              .arg(plain, statusDescription(speech_.status(locale))));
  co_return {};
}

QCoro::Task<std::expected<void, platform::SpeechPlatformError>>
SpeechModelAvailability::installSpeechAssetsIfSupported(LanguageOption language) {
  // Without the analyzer engine nothing is reserved or installed, and that counts as success.
  if (!usesAnalyzerEngine(speech_)) co_return {};
  co_return co_await installSpeechAssets(language);
}

}  // namespace orvane
