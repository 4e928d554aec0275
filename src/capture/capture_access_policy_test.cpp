/*
 * Runs the access policy against in-memory defaults and, in most cases, scripted permission
 * checks. The fixture holds the permission state, the prompt's answer and a prompt counter, which
 * the scripted checks read or write in place. A test changes them between ensureAccess calls to
 * play a decision of the user or the system.
 */
#include "capture/capture_access_policy.h"

#include <gtest/gtest.h>

#include "foundation/user_defaults.h"

namespace orvane {
namespace {

class CaptureAccessPolicyTest : public ::testing::Test {
 protected:
  CaptureAccessPolicy makePolicy() {
    // Returned as a prvalue and built in place at the caller, which the policy's mutex member
    // requires: it can be neither copied nor moved.
    return CaptureAccessPolicy(
        CaptureAccessRequestStore(*defaults), [this] { return granted; },
        [this] {
          ++prompts;
          flagWhenPrompted = defaults->boolValue(CaptureAccessRequestStore::kKey);
          return promptAnswer;
        });
  }

  std::optional<bool> flag() const { return defaults->boolValue(CaptureAccessRequestStore::kKey); }

  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  bool granted = false;
  bool promptAnswer = false;
  int prompts = 0;
  std::optional<bool> flagWhenPrompted;
};

TEST_F(CaptureAccessPolicyTest, TheFirstMissingPermissionPromptsOnceWithTheFlagWrittenFirst) {
  for (const bool answer : {true, false}) {
    SCOPED_TRACE(answer);
    // Without the removal the second round would find the flag of the first, and the prompt count
    // would stay 0.
    defaults->remove(CaptureAccessRequestStore::kKey);
    prompts = 0;
    promptAnswer = answer;
    auto policy = makePolicy();
    EXPECT_EQ(policy.ensureAccess(), answer);
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(flagWhenPrompted, true) << "the flag is written before the prompt";
    EXPECT_EQ(flag(), true);
  }
}

TEST_F(CaptureAccessPolicyTest, AMissingPermissionIsNotAskedForASecondTime) {
  auto policy = makePolicy();
  EXPECT_FALSE(policy.ensureAccess());
  EXPECT_FALSE(policy.ensureAccess());
  auto later = makePolicy();  // a later launch: the flag is in the defaults
  // A prompt would now answer true, so the false below shows that the new policy relied on the
  // stored flag.
  promptAnswer = true;
  EXPECT_FALSE(later.ensureAccess());
  EXPECT_EQ(prompts, 1);
}

TEST_F(CaptureAccessPolicyTest, AGrantedPermissionSetsTheFlagWithoutAPrompt) {
  granted = true;
  auto policy = makePolicy();
  EXPECT_TRUE(policy.ensureAccess());
  EXPECT_EQ(prompts, 0);
  EXPECT_EQ(flag(), true);
  granted = false;  // taken away later in the settings
  EXPECT_FALSE(policy.ensureAccess());
  EXPECT_EQ(prompts, 0);
}

TEST_F(CaptureAccessPolicyTest, OnLinuxThePlatformGrantsAccessAndTheBookkeepingStays) {
  CaptureAccessPolicy policy{CaptureAccessRequestStore(*defaults)};
  // Unset, not false: building a policy writes nothing.
  EXPECT_EQ(flag(), std::nullopt);
  EXPECT_TRUE(policy.ensureAccess());
  EXPECT_EQ(flag(), true);
}

TEST_F(CaptureAccessPolicyTest, AStoredFlagOfTheWrongTypeReadsAsNotAsked) {
  defaults->set(CaptureAccessRequestStore::kKey, "yes");
  CaptureAccessRequestStore store(*defaults);
  EXPECT_FALSE(store.hasRequestedAccess());
  store.markRequestedAccess();
  EXPECT_TRUE(store.hasRequestedAccess());
}

}  // namespace
}  // namespace orvane
