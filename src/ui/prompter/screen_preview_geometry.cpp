/*
 * Works out the size and place of the preview's panel from the layout, the main screen and the
 * last fit report. A report is weighed by sizeFor against the size drawn when it was measured, and
 * the result is kept in applied_ unless it barely moved. panelSize hands that size to both frame
 * functions and to the next report, so the loop settles. Clearing applied_ while report_ stays
 * makes the size be worked out afresh from the layout.
 */
#include "ui/prompter/screen_preview_geometry.h"

#include <algorithm>
#include <cmath>

#include "platform/desktop/screen_list.h"

namespace orvane {

namespace {

constexpr QSizeF kFallbackScreen{1512, 982};

// A NaN or infinite measure would pass through the arithmetic into the panel's size, so fits() and
// sizeFor() both turn to the layout size instead.
bool isFinite(const PrompterFitReport& report) {
  return std::isfinite(report.natural) && std::isfinite(report.viewport);
}

}  // namespace

QSizeF previewScreenSize(const platform::ScreenList* screens) {
  if (screens == nullptr) return kFallbackScreen;
  const std::optional<platform::DisplayScreen> main = screens->mainScreen();
  if (!main) return kFallbackScreen;
  return {main->frame.width, main->frame.height};
}

double previewScale(const QSizeF& screen, const QSizeF& space) {
  // Avoids dividing by zero; below, negative space also ends at 0.
  if (screen.width() <= 0 || screen.height() <= 0) return 0;
  return std::max(0.0, std::min(space.width() / screen.width(), space.height() / screen.height()));
}

ScreenPreviewGeometry::ScreenPreviewGeometry(const platform::ScreenList* screens,
                                             ScreenPreviewMetrics metrics)
    : screens_(screens), metrics_(metrics) {}

void ScreenPreviewGeometry::start(AnswerDisplayMode mode, const PrompterLayout& layout) {
  mode_ = mode;
  layout_ = layout;
  report_.reset();
  applied_.reset();
}

void ScreenPreviewGeometry::setMode(AnswerDisplayMode mode) {
  if (mode == mode_) return;
  mode_ = mode;
  report_.reset();
  applied_.reset();
}

void ScreenPreviewGeometry::setLayout(const PrompterLayout& layout) {
  if (layout == layout_) return;
  layout_ = layout;
  applied_.reset();
}

void ScreenPreviewGeometry::sampleChanged() { applied_.reset(); }

bool ScreenPreviewGeometry::applyFitReport(std::optional<PrompterFitReport> report) {
  // The content measured itself at the size drawn now.
  const QSizeF drawn = panelSize();
  report_ = report;
  if (!report) return false;
  const QSizeF size = sizeFor(*report, drawn);
  if (applied_ && std::abs(size.width() - applied_->width()) < 3 &&
      std::abs(size.height() - applied_->height()) < 3) {
    return false;
  }
  // An empty applied_ is unequal to any size, so the first report counts as a change.
  const bool changed = applied_ != size;
  applied_ = size;
  return changed;
}

QSizeF ScreenPreviewGeometry::screenSize() const { return previewScreenSize(screens_); }

bool ScreenPreviewGeometry::fits() const {
  return mode_ == AnswerDisplayMode::notch && layout_.autoFit && report_ && isFinite(*report_);
}

QSizeF ScreenPreviewGeometry::panelSize() const {
  const QSizeF layoutSize(layout_.width, layout_.height);
  if (!fits()) return layoutSize;
  // After a layout or sample change applied_ is empty, and the old report gives an estimate until
  // the next one arrives.
  return applied_.value_or(sizeFor(*report_, layoutSize));
}

QSizeF ScreenPreviewGeometry::sizeFor(const PrompterFitReport& report, const QSizeF& cur) const {
  const QSizeF layoutSize(layout_.width, layout_.height);
  if (mode_ != AnswerDisplayMode::notch || !layout_.autoFit || !isFinite(report)) {
    return layoutSize;
  }
  const QSizeF screen = screenSize();
  const double fraction =
      layout_.maxHeightPercent <= 30 ? 0.3 : std::min(layout_.maxHeightPercent, 95.0) / 100;
  // At 60 percent of a 982 high screen: (982 - 24) × 0.6 - 32 = 542.8. On tiny screens the cap
  // stays at 60, and minH gives way so that it never exceeds the cap.
  const double cap = std::max(
      (screen.height() - metrics_.menuBarHeight) * fraction - metrics_.notchSize.height(), 60.0);
  const double minH = std::min(cap, 96.0);
  // What the panel needs around its content: 340 drawn with a viewport of 200 leaves 140.
  const double chrome = std::max(cur.height() - report.viewport, 0.0);
  const double area = cur.width() * report.natural;
  const auto contentAt = [&](double w) {
    // Text is taken to keep its area as it wraps, with 4 percent added for uneven lines. At the
    // measured width the exact height is used, which lets the size settle.
    return std::abs(w - cur.width()) < 1 ? report.natural : area / std::max(w, 1.0) * 1.04;
  };
  const double need = contentAt(layout_.width) + chrome;
  // The layout's width is tried first, so the panel widens only when its content would pass the
  // cap.
  if (need <= cap) return {layout_.width, std::max(need, minH)};
  const double widest = std::max(layout_.width, std::min(1000.0, 0.9 * screen.width()));
  const double wanted = std::max(layout_.width, area / std::max(cap - chrome, 60.0) * 1.04);
  const double w = std::min(widest, wanted);
  return {w, std::min(std::max(contentAt(w) + chrome, minH), cap)};
}

QRectF ScreenPreviewGeometry::panelFrame() const {
  const QSizeF screen = screenSize();
  const QSizeF size = panelSize();
  // The platform's y runs up, so taking the menu bar off the height clears the top.
  const platform::Rect area{0, 0, screen.width(), screen.height() - metrics_.menuBarHeight};
  const platform::Rect frame = defaultPanelFrame(mode_, {size.width(), size.height()}, area);
  // From the platform's y-up screen to the picture's y-down one.
  return {frame.x, screen.height() - frame.maxY(), frame.width, frame.height};
}

QRectF ScreenPreviewGeometry::notchRect() const {
  const QSizeF screen = screenSize();
  const QSizeF notch = metrics_.notchSize;
  return {screen.width() / 2 - notch.width() / 2, 0, notch.width(), notch.height()};
}

QRectF ScreenPreviewGeometry::notchFrame() const {
  const QSizeF screen = screenSize();
  const QSizeF panel = panelSize();
  const QRectF notch = notchRect();
  const double minH = layout_.autoFit ? 96 : 180;
  const double widthCap = layout_.autoFit ? std::min(1000.0, 0.9 * screen.width()) : 760;
  // At least 560, and the cap is raised to this bound if it is smaller, so the limits never cross.
  const double lower = std::max(notch.width() + 144, 560.0);
  const double contentWidth = std::min(std::max(panel.width(), lower), std::max(widthCap, lower));
  const double wantedWidth = contentWidth + 24;
  const double wantedHeight = std::max(panel.height(), minH) + notch.height();
  const double fw = std::min(wantedWidth, std::max(screen.width() - 32, 200.0));
  const double fh = std::min(wantedHeight, std::max(screen.height() - 40, 30.0));
  double x = std::max(notch.center().x() - fw / 2, 16.0);
  // Applied last, so the right margin wins when both do not fit: 220 wide with a frame of 200
  // gives x = 4.
  x = std::min(x, screen.width() - 16 - fw);
  return {x, 0, fw, fh};
}

}  // namespace orvane
