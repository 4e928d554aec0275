#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "model/caption_line.h"
#include "model/saved_transcript.h"

namespace orvane {

// The fixed captions and library entry shown while screenshots for the product page are taken
// (ORVANE_PRODUCT_HUNT_SCREENSHOTS exactly "1"). Never written to disk.
struct ScreenshotDemo {
  static constexpr const char* kEnvironmentVariable = "ORVANE_PRODUCT_HUNT_SCREENSHOTS";
  static constexpr const char* kTranscriptId = "product-hunt-demo";

  QList<CaptionLine> lines;
  SavedTranscript transcript;

  static bool isRequested();
  // `now` is the creation time of the newest line; the first is 12 s older.
  static ScreenshotDemo make(const QDateTime& now);
};

}  // namespace orvane
