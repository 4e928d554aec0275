/*
 * Supplies the application's identity strings; the build may define the identifier, version and
 * build number as string literal macros, and the defaults below apply otherwise.
 */
#include "foundation/app_info.h"

#ifndef ORVANE_BUNDLE_IDENTIFIER
#define ORVANE_BUNDLE_IDENTIFIER "com.orvane.app"
#endif
#ifndef ORVANE_VERSION
#define ORVANE_VERSION "0.1.0"
#endif
#ifndef ORVANE_BUILD_NUMBER
#define ORVANE_BUILD_NUMBER "1"
#endif

namespace orvane::app_info {

QString bundleIdentifier() { return QStringLiteral(ORVANE_BUNDLE_IDENTIFIER); }
QString displayName() { return QStringLiteral("Orvane"); }
QString version() { return QStringLiteral(ORVANE_VERSION); }
QString buildNumber() { return QStringLiteral(ORVANE_BUILD_NUMBER); }

}  // namespace orvane::app_info
