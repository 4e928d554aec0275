/*
 * Checks that overrides nest and unwind, and that the application's folders follow the environment
 * seen through them.
 */
#include "foundation/env.h"

#include <gtest/gtest.h>

#include "foundation/app_paths.h"

namespace orvane {
namespace {

TEST(Env, OverridesNestAndRestore) {
  const char* name = "ORVANE_ENV_TEST_VARIABLE";
  // No override is active yet, so this needs the name to be unset in the real environment too.
  ASSERT_FALSE(env::value(name).has_value());
  {
    env::ScopedOverride outer(name, QStringLiteral("outer"));
    EXPECT_EQ(env::value(name), QStringLiteral("outer"));
    {
      env::ScopedOverride inner(name, std::nullopt);
      EXPECT_FALSE(env::value(name).has_value());
    }
    EXPECT_TRUE(env::equals(name, "outer"));
    EXPECT_FALSE(env::equals(name, "outer "));
  }
  EXPECT_FALSE(env::value(name).has_value());
}

TEST(AppPaths, FollowXdgVariablesAndIgnoreRelativeOnes) {
  env::ScopedOverride home("HOME", QStringLiteral("/home/u"));
  // A relative path is ignored, so the support folder falls back to .local/share under HOME.
  env::ScopedOverride data("XDG_DATA_HOME", QStringLiteral("relative/path"));
  // The trailing slash must not be doubled: "/cfg/" leads to "/cfg/Orvane/defaults.json".
  env::ScopedOverride config("XDG_CONFIG_HOME", QStringLiteral("/cfg/"));
  env::ScopedOverride docs("XDG_DOCUMENTS_DIR", std::nullopt);
  EXPECT_EQ(app_paths::supportFolder(), "/home/u/.local/share/Orvane");
  EXPECT_EQ(app_paths::defaultsFile(), "/cfg/Orvane/defaults.json");
  EXPECT_EQ(app_paths::documentsFolder(), "/home/u/Documents");
}

}  // namespace
}  // namespace orvane
