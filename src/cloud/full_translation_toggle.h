#pragma once

namespace orvane {

struct AIRequest;
class UserDefaults;

// The user's choice to have AI answers translated in full. Callable from any thread.
struct FullTranslationToggle {
  static constexpr const char* kKey = "orvane.fullTranslation";

  // True when the setting is on and `request` is a rewrite or deepening that carries a
  // persona profile.
  static bool requestsFullTranslation(const AIRequest& request, const UserDefaults& defaults);
};

}  // namespace orvane
