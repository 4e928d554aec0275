#pragma once

#include <QString>
#include <optional>

#include "foundation/env.h"

namespace orvane::test {

// Sets the interface language for the lifetime of the object, whatever the real environment says
// (the screenshot mode, which forces English, is switched off too).
class UiLanguage {
 public:
  explicit UiLanguage(const char* tag)
      : screenshots_("ORVANE_PRODUCT_HUNT_SCREENSHOTS", std::nullopt),
        language_("LANGUAGE", QString::fromLatin1(tag)) {}

 private:
  env::ScopedOverride screenshots_;
  env::ScopedOverride language_;
};

}  // namespace orvane::test
