/*
 * Defines the appearance interface's defaulted destructor out of line.
 */
#include "platform/desktop/desktop_appearance.h"

namespace orvane::platform {

DesktopAppearance::~DesktopAppearance() = default;

}  // namespace orvane::platform
