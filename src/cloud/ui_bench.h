#pragma once

namespace orvane {

// The automated UI timing run: on when ORVANE_UI_BENCH is exactly "1", read once per process.
// While it is on, the account store sends no refresh request.
struct UIBench {
  static bool isEnabled();
};

}  // namespace orvane
