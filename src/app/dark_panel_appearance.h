#pragma once

#include <QPointer>

#include "platform/desktop/desktop_appearance.h"

namespace orvane {

// The appearance of the panels that are dark whatever the desktop's scheme (the notch shell, the
// notch answer window and the prompter): always dark, with the desktop's Reduce Motion, and
// `changed` only when that changes. Main thread only.
class DarkPanelAppearance final : public platform::DesktopAppearance {
 public:
  // `desktop` must outlive this object.
  explicit DarkPanelAppearance(const platform::DesktopAppearance& desktop,
                               QObject* parent = nullptr);

  bool prefersDark() const override { return true; }
  bool reducesMotion() const override;

 private:
  const platform::DesktopAppearance& desktop_;
  bool reducesMotion_;
};

}  // namespace orvane
