/*
 * Answers from a function-local static, so later environment changes go unnoticed.
 */
#include "cloud/ui_bench.h"

#include "foundation/env.h"

namespace orvane {

bool UIBench::isEnabled() {
  static const bool enabled = env::equals("ORVANE_UI_BENCH", QStringLiteral("1"));
  return enabled;
}

}  // namespace orvane
