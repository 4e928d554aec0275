/*
 * Turns Qt's y-down screen rectangles into the application's y-up ones and back, and serves the
 * connected screens in that form. QtScreenList gathers the geometries, and screensFromQt measures
 * all of them from the first entry. DesktopScreenList puts the notch simulation on top of that
 * list.
 */
#include "platform/desktop/qt_screen_list.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/desktop/notch_simulation.h"

namespace orvane::platform {

Rect fromQtRect(const QRectF& qtRect, const QRectF& primaryGeometry) {
  // The primary screen's bottom edge is zero in y-up terms, so the rectangle's own bottom edge is
  // subtracted from it: with a primary 1080 high at 0, y 100 and height 480 give 1080 - 580 = 500.
  const double primaryBottom = primaryGeometry.y() + primaryGeometry.height();
  return {qtRect.x() - primaryGeometry.x(), primaryBottom - (qtRect.y() + qtRect.height()),
          qtRect.width(), qtRect.height()};
}

QRectF toQtRect(const Rect& rect, const QRectF& primaryGeometry) {
  const double primaryBottom = primaryGeometry.y() + primaryGeometry.height();
  return {rect.x + primaryGeometry.x(), primaryBottom - rect.y - rect.height, rect.width,
          rect.height};
}

std::vector<DisplayScreen> screensFromQt(const std::vector<QtScreenGeometry>& screens) {
  std::vector<DisplayScreen> result;
  if (screens.empty()) return result;
  const QRectF primary = screens.front().geometry;
  result.reserve(screens.size());
  for (const QtScreenGeometry& screen : screens) {
    DisplayScreen converted;
    converted.frame = fromQtRect(screen.geometry, primary);
    converted.visibleFrame = fromQtRect(screen.availableGeometry, primary);
    result.push_back(converted);
  }
  return result;
}

std::vector<DisplayScreen> QtScreenList::screens() const {
  std::vector<QtScreenGeometry> geometries;
  if (!qGuiApp) return {};
  QScreen* primary = QGuiApplication::primaryScreen();
  if (!primary) return {};
  // Goes in first whatever Qt's order is, since screensFromQt takes the front entry as the origin;
  // the loop skips it so that it isn't listed twice.
  geometries.push_back({primary->geometry().toRectF(), primary->availableGeometry().toRectF()});
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen == primary) continue;
    geometries.push_back({screen->geometry().toRectF(), screen->availableGeometry().toRectF()});
  }
  return screensFromQt(geometries);
}

namespace {

// Owns the Qt list that the simulation reads through.
class DesktopScreenList : public ScreenList {
 public:
  std::vector<DisplayScreen> screens() const override { return simulated_.screens(); }
  std::optional<DisplayScreen> mainScreen() const override { return simulated_.mainScreen(); }

 private:
  // Declared before simulated_, which is built from it: members are made in this order and
  // destroyed in reverse.
  QtScreenList qt_;
  NotchSimulatingScreenList simulated_{qt_};
};

}  // namespace

std::unique_ptr<ScreenList> makeDesktopScreenList() {
  return std::make_unique<DesktopScreenList>();
}

}  // namespace orvane::platform
