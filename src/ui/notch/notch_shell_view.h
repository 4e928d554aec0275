#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <functional>

#include "foundation/scheduler.h"
#include "ui/design/design_color.h"
#include "ui/design/design_motion.h"
#include "ui/notch/notch_panel_backdrop.h"

namespace orvane {

namespace platform {
class DesktopAppearance;
}
class NotchShellState;
class TranslationSessionStore;

// The shell's outline: 12 / 26 expanded, 6 / 13 collapsed.
NotchShape notchShellShape(bool isExpanded);

// The status dot of the pill: a paused session also counts as running in the store.
enum class NotchStatusDot { paused, running, idle };
NotchStatusDot notchStatusDot(bool isRunning, bool isPaused);
ColorToken notchStatusDotColor(NotchStatusDot dot, const ColorToken& secondary);

// Where the collapsed pill puts its pieces, in the pill's own coordinates. With a notch the dot
// sits left of it and the chevron right; without one the pill reads "Orvane" between them.
struct NotchPillLayout {
  bool hasNotch = false;
  QRectF dot;
  QRectF title;  // empty with a notch
  QRectF notch;  // empty without one
  QRectF chevron;
};
NotchPillLayout notchPillLayout(double width, double topBandHeight, double notchWidth);

// The height every page inside the expanded shell may use, never below 0.
double notchShellAvailableHeight(double expandedHeight, double topBandHeight);

// The shell's two states: which layer shows and takes clicks.
struct NotchShellLayers {
  double backdropOpacity = 0;
  double pillOpacity = 1;
  double columnOpacity = 0;
  bool pillTakesClicks = true;
  bool columnTakesClicks = false;
};
NotchShellLayers notchShellLayers(double expandedFraction);

// The round "chevron.up" button that collapses the expanded shell.
class NotchCollapseButton : public QAbstractButton {
 public:
  NotchCollapseButton(const ColorToken& primary, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {28, 24}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ColorToken primary_;
};

// The root view of the notch shell panel: the backdrop, the collapsed pill and the expanded
// column with the panel content, on a black notch-shaped body. The content is built once, on the
// turn after the pill's first paint, at the first expansion or when asked for, whichever comes
// first, so that the pill is on screen without waiting for it; both states then stay built, and
// the content keeps its state across collapses. Main thread only.
class NotchShellView : public QWidget {
 public:
  // Builds the panel content under the band. The content places `collapseAccessory` as its work
  // view's trailing accessory: the shell puts the collapse button there while there is no band
  // to hold it, and hides it otherwise.
  using ContentFactory = std::function<QWidget*(QWidget* parent, QWidget* collapseAccessory)>;

  struct Dependencies {
    NotchShellState& state;
    TranslationSessionStore* session = nullptr;
    Scheduler& scheduler;
    const platform::DesktopAppearance& appearance;
    std::function<void()> toggle;
    std::function<void()> collapse;
    ContentFactory makeContent;
    ColorToken primary = ColorToken::fixed(0xE6F0F7);
    ColorToken secondary = ColorToken::fixed(0x9EB8CC);
  };

  explicit NotchShellView(Dependencies dependencies, QWidget* parent = nullptr);
  ~NotchShellView() override;

  QWidget* pill() const;
  QWidget* expandedColumn() const { return column_; }
  // None while the screen has no notch band.
  QWidget* topBand() const;
  // Builds the content when it is not built yet.
  QWidget* content();
  NotchCollapseButton* collapseButton() const { return collapseButton_; }
  NotchPanelBackdropView* backdrop() const { return backdrop_; }
  // The outline drawn now: it moves with the expansion.
  NotchShape currentShape() const;
  QRect bodyRect() const;
  NotchStatusDot statusDot() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  class Pill;
  void follow();
  void relayout();
  void applyLayers();
  void placeCollapseButton(bool inBand);

  Dependencies deps_;
  QPointer<TranslationSessionStore> session_;
  MotionValue expansion_;
  QWidget* body_ = nullptr;
  NotchPanelBackdropView* backdrop_ = nullptr;
  Pill* pill_ = nullptr;
  QWidget* column_ = nullptr;
  QWidget* band_ = nullptr;
  QWidget* bandButtonSlot_ = nullptr;
  QWidget* notchGap_ = nullptr;
  QWidget* accessory_ = nullptr;
  QWidget* content_ = nullptr;
  bool contentPosted_ = false;
  NotchCollapseButton* collapseButton_ = nullptr;
};

}  // namespace orvane
