#pragma once

#include <QString>
#include <cstdint>

namespace orvane {

// One owner's hold on a locale's speech assets.
struct SpeechAssetReservation {
  std::uint64_t id = 0;  // unique within its coordinator
  QString locale;        // as the speech service names it, "en-US"

  bool operator==(const SpeechAssetReservation&) const = default;
};

// Whoever reserves speech assets: told of each reservation while the coordinator still holds it,
// so that a reservation made for a session that has ended meanwhile can be refused.
class SpeechAssetReservationOwner {
 public:
  virtual ~SpeechAssetReservationOwner() = default;
  // True when the owner keeps the reservation for its session `generation`.
  virtual bool recordReservation(const SpeechAssetReservation& reservation,
                                 std::uint64_t generation) = 0;
};

}  // namespace orvane
