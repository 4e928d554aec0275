/*
 * Caches the desktop's Reduce Motion and passes `changed` on only when that value flips, so scheme
 * changes stop here.
 */
#include "app/dark_panel_appearance.h"

namespace orvane {

DarkPanelAppearance::DarkPanelAppearance(const platform::DesktopAppearance& desktop,
                                         QObject* parent)
    : platform::DesktopAppearance(parent),
      desktop_(desktop),
      reducesMotion_(desktop.reducesMotion()) {
  connect(&desktop_, &platform::DesktopAppearance::changed, this, [this] {
    const bool reduces = desktop_.reducesMotion();
    if (reduces == reducesMotion_) return;
    // Stored before the signal, so that a slot reads the new value.
    reducesMotion_ = reduces;
    emit changed();
  });
}

bool DarkPanelAppearance::reducesMotion() const { return reducesMotion_; }

}  // namespace orvane
