/*
 * Keeps a set of reservation ids per locale on top of the speech service's own reservations.
 * reserve() asks the service when a locale has no owners yet, offers the new id to the owner and
 * enters it in the book if accepted; release() removes the id and may call the service once the
 * set is empty. Both hold the mutex across their waits, so what they read before a co_await still
 * holds after it. holdBook() lends that mutex to other work on the service's reservations.
 */
#include "speech/speech_asset_reservation_coordinator.h"

#include <algorithm>

namespace orvane {

SpeechAssetReservationCoordinator::SpeechAssetReservationCoordinator(ReserveLocale reserveLocale,
                                                                     ReleaseLocale releaseLocale)
    : reserveLocale_(std::move(reserveLocale)), releaseLocale_(std::move(releaseLocale)) {}

std::shared_ptr<SpeechAssetReservationCoordinator> SpeechAssetReservationCoordinator::forService(
    platform::SpeechService& service) {
  return std::make_shared<SpeechAssetReservationCoordinator>(
      [&service](QString locale) { return service.reserve(std::move(locale)); },
      [&service](QString locale) { return service.release(std::move(locale)); });
}

QCoro::Task<std::expected<SpeechAssetReservation, TranscriberError>>
SpeechAssetReservationCoordinator::reserve(QString locale,
                                           std::weak_ptr<SpeechAssetReservationOwner> owner,
                                           std::uint64_t generation,
                                           CancellationToken cancellation) {
  AsyncMutex::Guard guard = co_await mutex_.lock();
  // Checked after the wait for the mutex, so a request cancelled while queued does not reach the
  // service.
  if (cancellation.isCancelled()) co_return std::unexpected(TranscriberError::cancelled());

  // Nothing else changes the book while the mutex is held, across the waits below too.
  const bool hasOwners = owners_.contains(locale);
  bool didReserve = false;
  if (!hasOwners) {
    std::expected<bool, platform::SpeechPlatformError> reserved = co_await reserveLocale_(locale);
    if (!reserved) co_return std::unexpected(TranscriberError(reserved.error()));
    didReserve = *reserved;
    if (cancellation.isCancelled()) {
      if (didReserve) co_await releaseLocale_(locale);
      co_return std::unexpected(TranscriberError::cancelled());
    }
  }

  // The id is spent even if the owner then refuses, so a refused id is not handed out again.
  ++nextReservationId_;
  const SpeechAssetReservation reservation{nextReservationId_, locale};
  bool recorded = false;
  if (std::shared_ptr<SpeechAssetReservationOwner> strongOwner = owner.lock()) {
    recorded = strongOwner->recordReservation(reservation, generation);
  }
  if (recorded) {
    if (hasOwners) {
      // The flag stored with the first owner goes on deciding whether the service is told at the
      // end.
      owners_[locale].reservationIds.insert(reservation.id);
    } else {
      owners_.insert(locale, LocaleOwners{.locale = locale,
                                          .reservationIds = {reservation.id},
                                          .releasesSystemReservation = didReserve});
    }
    co_return reservation;
  }
  // The owner is gone or has moved on to another session.
  if (didReserve) co_await releaseLocale_(locale);
  co_return std::unexpected(TranscriberError::cancelled());
}

QCoro::Task<void> SpeechAssetReservationCoordinator::release(SpeechAssetReservation reservation) {
  AsyncMutex::Guard guard = co_await mutex_.lock();
  auto entry = owners_.find(reservation.locale);
  if (entry == owners_.end()) co_return;
  // A second release of the same reservation stops here or one line earlier, so the service is not
  // called twice.
  if (!entry->reservationIds.remove(reservation.id)) co_return;
  if (!entry->reservationIds.isEmpty()) co_return;
  // Copied because erase() invalidates the entry while its locale and flag are still needed.
  const LocaleOwners last = *entry;
  owners_.erase(entry);
  if (last.releasesSystemReservation) {
    const QString locale = last.locale;
    co_await releaseLocale_(locale);
  }
}

QCoro::Task<QStringList> SpeechAssetReservationCoordinator::reservedLocaleIdentifiers() {
  AsyncMutex::Guard guard = co_await mutex_.lock();
  co_return QStringList(owners_.keyBegin(), owners_.keyEnd());
}

QStringList SpeechAssetReservationCoordinator::BookHold::reservedLocaleIdentifiers() const {
  // A hold that was moved from has no coordinator and lists nothing.
  if (coordinator_ == nullptr) return {};
  return QStringList(coordinator_->owners_.keyBegin(), coordinator_->owners_.keyEnd());
}

QCoro::Task<SpeechAssetReservationCoordinator::BookHold>
SpeechAssetReservationCoordinator::holdBook() {
  AsyncMutex::Guard guard = co_await mutex_.lock();
  co_return BookHold(this, std::move(guard));
}

QList<LanguageOption> installedAnalyzerLanguages(const platform::SpeechService& service,
                                                 const QList<LanguageOption>& candidates) {
  QList<LanguageOption> chosen;
  if (!service.isTranscriberAvailable()) return chosen;
  const int limit = std::max(1, service.maximumReservedLocales());
  for (const LanguageOption& candidate : candidates) {
    // Skipped candidates do not use up the limit: with limit 2 and the second of four not
    // installed, the first and third are chosen.
    if (chosen.size() >= limit) break;
    const std::optional<QString> locale = service.supportedLocale(candidate.locale);
    if (!locale) continue;
    if (service.status(*locale) == platform::SpeechAssetStatus::installed) {
      chosen.push_back(candidate);
    }
  }
  return chosen;
}

}  // namespace orvane
