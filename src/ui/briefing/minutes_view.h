#pragma once

#include <QUrl>
#include <QWidget>
#include <functional>

#include "briefing/briefing_minutes.h"

namespace orvane {

namespace platform {
class DesktopAppearance;
}

// The AI minutes of one briefing as a read-only column of sections, every text selectable. A
// research source is a link only for an https address; activating it asks `openUrl`.
class MinutesView : public QWidget {
 public:
  using OpenUrl = std::function<void(const QUrl& url)>;

  MinutesView(const BriefingMinutes& minutes, const platform::DesktopAppearance& appearance,
              OpenUrl openUrl, QWidget* parent = nullptr);

  const BriefingMinutes& minutes() const { return minutes_; }

 private:
  BriefingMinutes minutes_;
};

}  // namespace orvane
