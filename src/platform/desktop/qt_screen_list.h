#pragma once

#include <QRectF>
#include <memory>
#include <vector>

#include "platform/desktop/screen_list.h"

namespace orvane::platform {

// Qt places screens in a y-down virtual desktop; the application works in y-up points with the
// origin at the bottom-left corner of the primary screen. These convert at that seam, given the
// primary screen's Qt geometry.
Rect fromQtRect(const QRectF& qtRect, const QRectF& primaryGeometry);
QRectF toQtRect(const Rect& rect, const QRectF& primaryGeometry);

// What Qt reports of one screen (QScreen::geometry and availableGeometry).
struct QtScreenGeometry {
  QRectF geometry;
  QRectF availableGeometry;
};

// The screens in application coordinates; `screens` starts with the primary screen. Linux
// screens have no notch: no top inset and no menu-bar areas beside a notch.
std::vector<DisplayScreen> screensFromQt(const std::vector<QtScreenGeometry>& screens);

// The screens of QGuiApplication, the primary screen first and main.
class QtScreenList : public ScreenList {
 public:
  std::vector<DisplayScreen> screens() const override;
};

// The application's screen list: the Qt screens with ORVANE_SIMULATE_SCREEN applied.
std::unique_ptr<ScreenList> makeDesktopScreenList();

}  // namespace orvane::platform
