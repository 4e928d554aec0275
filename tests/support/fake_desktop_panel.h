/*
 * Keeps the state of a panel and a pointer in memory, so that tests can read back what was asked
 * and play the user's part. The panel's setters change a field and log their name, while its
 * getters log nothing. The pointer shares each click handler with the token it hands out: clicks
 * run that handler until the token is destroyed, which empties it.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>

#include "platform/desktop/desktop_panel.h"

namespace orvane::test {

// Records what is asked of a panel: every call lands in `calls` ("setFrame", "orderFront",
// "activate", "deactivate", "orderOut", "setAllowsFocus", "setOpacity", "setClickThrough").
// Header-only, so that programs without the desktop library can use it.
class FakeDesktopPanel final : public platform::DesktopPanel {
 public:
  explicit FakeDesktopPanel(quintptr id = 1) : id_(id) {}

  quintptr windowId() const override { return id_; }
  platform::Rect frame() const override { return frame_; }
  void setFrame(const platform::Rect& frame) override {
    frame_ = frame;
    calls.append(QStringLiteral("setFrame"));
  }
  void orderFront() override {
    visible_ = true;
    calls.append(QStringLiteral("orderFront"));
  }
  void activate() override {
    // Activating also shows the panel, so no orderFront is needed first; deactivate takes back the
    // focus but leaves the panel visible.
    visible_ = true;
    focused = true;
    calls.append(QStringLiteral("activate"));
  }
  void deactivate() override {
    focused = false;
    calls.append(QStringLiteral("deactivate"));
  }
  void orderOut() override {
    // Only visibility changes here: after activate and then orderOut, `focused` is still true.
    visible_ = false;
    calls.append(QStringLiteral("orderOut"));
  }
  bool isVisible() const override { return visible_; }
  void setAllowsFocus(bool allows) override {
    allowsFocus_ = allows;
    calls.append(QStringLiteral("setAllowsFocus"));
  }
  bool allowsFocus() const override { return allowsFocus_; }
  void setOpacity(double value) override {
    opacity = value;
    calls.append(QStringLiteral("setOpacity"));
  }
  void setClickThrough(bool value) override {
    clickThrough = value;
    calls.append(QStringLiteral("setClickThrough"));
  }

  // The user pressed Escape in the panel.
  void pressEscape() {
    if (onCancel) onCancel();
  }

  QStringList calls;
  bool focused = false;
  double opacity = 1;
  bool clickThrough = false;

 private:
  quintptr id_;
  platform::Rect frame_;
  bool visible_ = false;
  bool allowsFocus_ = false;
};

// A pointer the test moves and clicks with.
class FakePointerEvents final : public platform::PointerEvents {
 public:
  std::pair<double, double> location() const override { return location_; }
  std::unique_ptr<platform::MonitorToken> monitorLocalClicks(
      std::function<void(const platform::LocalClick&)> handler) override {
    // Makes a new shared handler per call. A token from an earlier call still points at the old
    // one, so destroying it late does not stop the newer monitoring.
    local_ = std::make_shared<LocalHandler>(std::move(handler));
    return std::make_unique<Token<LocalHandler>>(local_);
  }
  std::unique_ptr<platform::MonitorToken> monitorOutsideClicks(
      std::function<void()> handler) override {
    outside_ = std::make_shared<OutsideHandler>(std::move(handler));
    return std::make_unique<Token<OutsideHandler>>(outside_);
  }

  void moveTo(double x, double y) { location_ = {x, y}; }
  // Two checks: the pointer is null before the first monitoring, and the function it points at is
  // empty once the token is gone.
  bool isMonitoringLocalClicks() const { return local_ && *local_; }
  bool isMonitoringOutsideClicks() const { return outside_ && *outside_; }
  // A click in one of our windows (0: no window).
  void clickInWindow(quintptr windowId, bool isTransient = false) {
    if (isMonitoringLocalClicks()) (*local_)({windowId, isTransient});
  }
  // A click outside our windows at the pointer's place.
  void clickOutside(double x, double y) {
    // The pointer moves first, so that a handler that reads location() finds the place of the
    // click.
    moveTo(x, y);
    if (isMonitoringOutsideClicks()) (*outside_)();
  }

 private:
  using LocalHandler = std::function<void(const platform::LocalClick&)>;
  using OutsideHandler = std::function<void()>;

  template <class Handler>
  class Token final : public platform::MonitorToken {
   public:
    explicit Token(std::shared_ptr<Handler> handler) : handler_(std::move(handler)) {}
    // Empties the shared function instead of just dropping this share: the other share stays in
    // the pointer object, which sees from the empty function that monitoring has ended.
    ~Token() override { *handler_ = nullptr; }

   private:
    std::shared_ptr<Handler> handler_;
  };

  std::pair<double, double> location_{0, 0};
  std::shared_ptr<LocalHandler> local_;
  std::shared_ptr<OutsideHandler> outside_;
};

}  // namespace orvane::test
