#pragma once

// Readable gtest messages for the capture types.

#include <ostream>

#include "capture/capture_failure.h"

namespace orvane {

inline void PrintTo(const CaptureFailure& failure, std::ostream* os) {
  *os << failure.localizedDescription().toStdString();
}

}  // namespace orvane
