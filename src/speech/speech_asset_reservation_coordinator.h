#pragma once

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <utility>

#include "foundation/async_mutex.h"
#include "foundation/cancellation.h"
#include "model/language_option.h"
#include "platform/speech/speech_platform_error.h"
#include "platform/speech/speech_service.h"
#include "speech/speech_asset_reservation.h"
#include "speech/transcriber_error.h"

namespace orvane {

// The one book of reserved speech locales of the application. A locale is reserved with the
// speech service for its first owner only, counted per reservation, and given back when its
// last owner releases it, and only if this book reserved it. Every reservation and release
// runs one at a time, waits for the service included. Main thread.
class SpeechAssetReservationCoordinator {
 public:
  // True when the service made a reservation.
  using ReserveLocale =
      std::function<QCoro::Task<std::expected<bool, platform::SpeechPlatformError>>(QString)>;
  using ReleaseLocale = std::function<QCoro::Task<bool>(QString)>;

  struct LocaleOwners {
    QString locale;  // as first reserved
    QSet<std::uint64_t> reservationIds;
    bool releasesSystemReservation = false;
  };

  // The book held still: while it lives, the coordinator's mutex is held, so no live transcriber
  // reserves or releases a locale. Move-only; the mutex goes back when the last holder ends.
  class BookHold {
   public:
    BookHold(BookHold&& other) noexcept
        : coordinator_(std::exchange(other.coordinator_, nullptr)),
          guard_(std::move(other.guard_)) {}
    BookHold& operator=(BookHold&&) = delete;
    BookHold(const BookHold&) = delete;

    // The locales that currently have owners.
    QStringList reservedLocaleIdentifiers() const;

   private:
    friend class SpeechAssetReservationCoordinator;
    BookHold(SpeechAssetReservationCoordinator* coordinator, AsyncMutex::Guard guard)
        : coordinator_(coordinator), guard_(std::move(guard)) {}
    SpeechAssetReservationCoordinator* coordinator_;
    AsyncMutex::Guard guard_;
  };

  SpeechAssetReservationCoordinator(ReserveLocale reserveLocale, ReleaseLocale releaseLocale);
  // Reserves and releases with `service`, which must outlive the coordinator.
  static std::shared_ptr<SpeechAssetReservationCoordinator> forService(
      platform::SpeechService& service);

  // Records the reservation with `owner` (for its session `generation`) before returning it.
  // Fails with the service's failure, or with a cancellation when `cancellation` fires, the
  // owner is gone or refuses the reservation; a service reservation made for it is given back
  // first.
  QCoro::Task<std::expected<SpeechAssetReservation, TranscriberError>> reserve(
      QString locale, std::weak_ptr<SpeechAssetReservationOwner> owner, std::uint64_t generation,
      CancellationToken cancellation = CancellationToken());
  // Gives one reservation back; one that is not recorded changes nothing.
  QCoro::Task<void> release(SpeechAssetReservation reservation);
  // The locales that currently have owners.
  QCoro::Task<QStringList> reservedLocaleIdentifiers();
  // Waits for the mutex like every other operation, then keeps it for the caller: for work on
  // the service's reservations that must not race the transcribers' own.
  QCoro::Task<BookHold> holdBook();

  // For tests and diagnostics: the current book, without waiting for the mutex.
  const QHash<QString, LocaleOwners>& ownersByLocaleIdentifier() const { return owners_; }
  std::uint64_t lastReservationId() const { return nextReservationId_; }

 private:
  AsyncMutex mutex_;
  ReserveLocale reserveLocale_;
  ReleaseLocale releaseLocale_;
  std::uint64_t nextReservationId_ = 0;
  QHash<QString, LocaleOwners> owners_;
};

// The candidates whose speech models are installed, in candidate order, at most as many as the
// service lets a process reserve (at least one).
QList<LanguageOption> installedAnalyzerLanguages(const platform::SpeechService& service,
                                                 const QList<LanguageOption>& candidates);

}  // namespace orvane
