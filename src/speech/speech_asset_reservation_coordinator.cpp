#include "speech/speech_asset_reservation_coordinator.h"

#include <algorithm>

namespace orvane {

namespace {

// Releases the coordinator's mutex when the operation ends, on every path.
class MutexHold {
 public:
  explicit MutexHold(SpeechAssetAsyncMutex& mutex) : mutex_(&mutex) {}
  MutexHold(const MutexHold&) = delete;
  MutexHold& operator=(const MutexHold&) = delete;
  ~MutexHold() { mutex_->release(); }

 private:
  SpeechAssetAsyncMutex* mutex_;
};

}  // namespace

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
  co_await mutex_.acquire();
  MutexHold hold(mutex_);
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

  ++nextReservationId_;
  const SpeechAssetReservation reservation{nextReservationId_, locale};
  bool recorded = false;
  if (std::shared_ptr<SpeechAssetReservationOwner> strongOwner = owner.lock()) {
    recorded = strongOwner->recordReservation(reservation, generation);
  }
  if (recorded) {
    if (hasOwners) {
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
  co_await mutex_.acquire();
  MutexHold hold(mutex_);
  auto entry = owners_.find(reservation.locale);
  if (entry == owners_.end()) co_return;
  if (!entry->reservationIds.remove(reservation.id)) co_return;
  if (!entry->reservationIds.isEmpty()) co_return;
  const LocaleOwners last = *entry;
  owners_.erase(entry);
  if (last.releasesSystemReservation) {
    const QString locale = last.locale;
    co_await releaseLocale_(locale);
  }
}

QCoro::Task<QStringList> SpeechAssetReservationCoordinator::reservedLocaleIdentifiers() {
  co_await mutex_.acquire();
  MutexHold hold(mutex_);
  co_return QStringList(owners_.keyBegin(), owners_.keyEnd());
}

SpeechAssetReservationCoordinator::BookHold::~BookHold() {
  if (coordinator_ != nullptr) coordinator_->mutex_.release();
}

QStringList SpeechAssetReservationCoordinator::BookHold::reservedLocaleIdentifiers() const {
  if (coordinator_ == nullptr) return {};
  return QStringList(coordinator_->owners_.keyBegin(), coordinator_->owners_.keyEnd());
}

QCoro::Task<SpeechAssetReservationCoordinator::BookHold>
SpeechAssetReservationCoordinator::holdBook() {
  co_await mutex_.acquire();
  co_return BookHold(this);
}

QList<LanguageOption> installedAnalyzerLanguages(const platform::SpeechService& service,
                                                 const QList<LanguageOption>& candidates) {
  QList<LanguageOption> chosen;
  if (!service.isTranscriberAvailable()) return chosen;
  const int limit = std::max(1, service.maximumReservedLocales());
  for (const LanguageOption& candidate : candidates) {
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
