#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "foundation/scheduler.h"
#include "ui/design/design_motion.h"

namespace orvane {

namespace platform {
class DesktopAppearance;
}

// The height a notch page may use, handed down by the expanded notch shell to every widget
// inside it through this property; outside the shell there is no limit.
inline constexpr const char* kNotchPageAvailableHeightProperty = "notchPageAvailableHeight";

// The nearest value set on `widget` or an ancestor; +infinity when none is.
double notchPageAvailableHeight(const QWidget* widget);

// The tallest a page card may be: 20 short of the available height, no more than `maxHeight`
// and never below 160; with no limit it is `maxHeight`.
double notchPageCardHeightCap(double availableHeight, double maxHeight);

// A modal page over the content of the expanded notch panel: a dimming scrim over the host and a
// rounded card on it (only the scrim when the factory builds no page). The page's content is
// built only while the page is presented. It takes the focus when presented; Escape that its
// content leaves closes it as a scrim tap does (and goes no further).
class NotchPage : public QWidget {
 public:
  static constexpr double kScrimOpacity = 0.62;
  static constexpr double kCardRadius = 18;
  static constexpr double kCardMargin = 10;

  struct Options {
    double maxWidth = 520;
    double maxHeight = 600;
    bool dismissOnScrimTap = true;
  };
  using PageFactory = std::function<std::unique_ptr<QWidget>()>;

  // Covers `host` and follows its size.
  NotchPage(QWidget& host, Options options, PageFactory makePage, Scheduler& scheduler,
            const platform::DesktopAppearance& appearance);

  bool isPresented() const { return isPresented_; }
  void setPresented(bool presented);
  // Called when a scrim tap closes the page, so the owner's flag follows.
  std::function<void(bool)> onPresentedChanged;

  double cardHeightCap() const;
  // 0 while closed, 1 once shown; it fades between them except under Reduce Motion.
  double presence() const { return presence_.value(); }
  QRect cardRect() const;
  QWidget* pageContent() const { return content_.get(); }
  // Without a page (or with a hidden one) only the scrim shows.
  bool showsCard() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void relayout();
  void applyPresence();
  void discardContent();

  QWidget& host_;
  Options options_;
  PageFactory makePage_;
  const platform::DesktopAppearance& appearance_;
  bool isPresented_ = false;
  std::unique_ptr<QWidget> content_;
  MotionValue presence_;
};

}  // namespace orvane
