#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

#include "foundation/scheduler.h"

namespace orvane {

// Decides how long a caption must stay on screen to be read: remembers when each text was first
// shown under its key and grants a reading time that grows with the text. One per view, main
// thread only; times come from the caller.
class CaptionReadingClock {
 public:
  static constexpr qsizetype kMaxKeys = 200;

  // Until when the text under `key` should stay on screen; nothing when it need not be held.
  std::optional<TimePoint> holdUntil(const QString& key, const QString& text, TimePoint now);

  // Seconds needed to read `text`: 0 without letters or digits, else between 2 and 8.
  static double readingTime(const QString& text);

  qsizetype keyCount() const { return order_.size(); }

 private:
  struct Shown {
    QString translation;  // the longest text of the current run of growing texts
    TimePoint at;
  };
  QHash<QString, Shown> shownAt_;
  QList<QString> order_;
};

}  // namespace orvane
