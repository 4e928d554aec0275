#pragma once

#include "platform/intelligence/language_model_service.h"

namespace orvane::platform {

// The language models this system offers. Debian ships no on-device language model, so the
// default model is always unavailable and says so; the interface itself is there.
class SystemLanguageModelService final : public LanguageModelService {
 public:
  bool isFrameworkAvailable() const override { return true; }
  std::optional<LanguageModelUnavailability> defaultModelUnavailability() const override;
  std::unique_ptr<LanguageModelSession> makeSession(QString instructions) override;
};

}  // namespace orvane::platform
