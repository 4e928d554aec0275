#pragma once

#include <QList>
#include <QString>

namespace orvane {

// How ready the language assets of a model are.
enum class ModelAvailabilityState {
  checking,          // the check is running
  installed,         // present and usable
  downloadRequired,  // can be downloaded
  downloading,
  unsupported,  // the language or the pair is not supported
  unavailable,  // the recognition or translation service is not available on this system
  failed,       // the check gave no usable answer
};

inline QList<ModelAvailabilityState> allModelAvailabilityStates() {
  return {ModelAvailabilityState::checking,
          ModelAvailabilityState::installed,
          ModelAvailabilityState::downloadRequired,
          ModelAvailabilityState::downloading,
          ModelAvailabilityState::unsupported,
          ModelAvailabilityState::unavailable,
          ModelAvailabilityState::failed};
}

struct ModelAvailability {
  ModelAvailabilityState state = ModelAvailabilityState::checking;
  QString detail;  // localised explanation shown under the model
  // Set only on the entry that replaces a failed check after the connection to the speech
  // service was lost; only reopening the application clears it.
  bool needsRelaunch = false;

  bool operator==(const ModelAvailability&) const = default;
};

}  // namespace orvane
