#pragma once

#include "platform/desktop/desktop_appearance.h"

namespace orvane::test {

// An appearance the test sets; `changed` comes on a real change, as from the desktop.
// Header-only and without a meta-object of its own, so that test programs that do not link the
// desktop platform library never see it.
class FakeDesktopAppearance : public platform::DesktopAppearance {
 public:
  explicit FakeDesktopAppearance(bool prefersDark = false, bool reducesMotion = false)
      : prefersDark_(prefersDark), reducesMotion_(reducesMotion) {}

  bool prefersDark() const override { return prefersDark_; }
  bool reducesMotion() const override { return reducesMotion_; }

  void setPrefersDark(bool value) { set(value, reducesMotion_); }
  void setReducesMotion(bool value) { set(prefersDark_, value); }

 private:
  void set(bool prefersDark, bool reducesMotion) {
    if (prefersDark == prefersDark_ && reducesMotion == reducesMotion_) return;
    prefersDark_ = prefersDark;
    reducesMotion_ = reducesMotion;
    emit changed();
  }

  bool prefersDark_;
  bool reducesMotion_;
};

}  // namespace orvane::test
