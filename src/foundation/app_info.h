#pragma once

#include <QString>

// Build-time facts about the application.
namespace orvane::app_info {

// "com.orvane.app" in the release build; some migrations run only under this identifier.
QString bundleIdentifier();
QString displayName();
// Short version ("0.1.0") and build number.
QString version();
QString buildNumber();

}  // namespace orvane::app_info
