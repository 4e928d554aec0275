#pragma once

#include <QString>

namespace orvane {

// Why the data folder could not be moved.
struct DataLocationFailure {
  enum class Kind {
    notWritable,   // payload: the new support root
    copyFailed,    // payload: the underlying error's description; the copy was rolled back
    sameLocation,  // the new location is the current one
    nested,        // one location lies inside the other
  };
  Kind kind = Kind::copyFailed;
  QString payload;

  bool operator==(const DataLocationFailure&) const = default;

  QString localizedDescription() const;
};

}  // namespace orvane
