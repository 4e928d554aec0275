/*
 * Runs the access policy on in-memory defaults with scripted permission checks, and follows the
 * stored flag that decides whether a prompt may appear. The tests vary what is granted, what the
 * prompt answers and what the flag holds beforehand.
 */
#include "capture/screen_recording_access_policy.h"

#include <gtest/gtest.h>

#include "foundation/user_defaults.h"

namespace orvane {
namespace {

class ScreenRecordingAccessPolicyTest : public ::testing::Test {
 protected:
  // The callbacks read the fixture's members when called, so a test can change granted or
  // promptAnswer after the policy was made.
  ScreenRecordingAccessPolicy makePolicy() {
    return ScreenRecordingAccessPolicy(
        ScreenRecordingRequestAttemptStore(*defaults), [this] { return granted; },
        [this] {
          ++prompts;
          // Captures the stored flag from inside the prompt, since a check after ensureAccess()
          // could not tell which came first.
          flagWhenPrompted = defaults->boolValue(ScreenRecordingRequestAttemptStore::kKey);
          return promptAnswer;
        });
  }

  std::optional<bool> flag() const {
    return defaults->boolValue(ScreenRecordingRequestAttemptStore::kKey);
  }

  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  bool granted = false;
  bool promptAnswer = false;
  int prompts = 0;
  std::optional<bool> flagWhenPrompted;
};

TEST_F(ScreenRecordingAccessPolicyTest,
       TheFirstMissingPermissionPromptsOnceWithTheFlagWrittenFirst) {
  for (const bool answer : {true, false}) {
    SCOPED_TRACE(answer);
    // Both answers need a fresh start: the flag left by the first pass would suppress the second
    // prompt.
    defaults->remove(ScreenRecordingRequestAttemptStore::kKey);
    prompts = 0;
    promptAnswer = answer;
    auto policy = makePolicy();
    EXPECT_EQ(policy.ensureAccess(), answer);
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(flagWhenPrompted, true) << "the flag is written before the prompt";
    EXPECT_EQ(flag(), true);
  }
}

TEST_F(ScreenRecordingAccessPolicyTest, AMissingPermissionIsNotAskedForASecondTime) {
  auto policy = makePolicy();
  EXPECT_FALSE(policy.ensureAccess());
  EXPECT_FALSE(policy.ensureAccess());
  auto later = makePolicy();  // a later launch: the flag is in the defaults
  // A prompt would now say yes, so the false below proves that none was shown.
  promptAnswer = true;
  EXPECT_FALSE(later.ensureAccess());
  EXPECT_EQ(prompts, 1);
}

TEST_F(ScreenRecordingAccessPolicyTest, AGrantedPermissionSetsTheFlagWithoutAPrompt) {
  granted = true;
  auto policy = makePolicy();
  EXPECT_TRUE(policy.ensureAccess());
  EXPECT_EQ(prompts, 0);
  EXPECT_EQ(flag(), true);
  granted = false;  // taken away later in the settings
  EXPECT_FALSE(policy.ensureAccess());
  EXPECT_EQ(prompts, 0);
}

TEST_F(ScreenRecordingAccessPolicyTest, OnLinuxThePlatformGrantsAccessAndTheBookkeepingStays) {
  // With no checks passed in, the policy uses the platform's own functions. Building it writes
  // nothing; the flag appears with the first ensureAccess().
  ScreenRecordingAccessPolicy policy{ScreenRecordingRequestAttemptStore(*defaults)};
  EXPECT_EQ(flag(), std::nullopt);
  EXPECT_TRUE(policy.ensureAccess());
  EXPECT_EQ(flag(), true);
}

TEST_F(ScreenRecordingAccessPolicyTest, AStoredFlagOfTheWrongTypeReadsAsNotAsked) {
  // A string does not read as a bool, so the store starts over, and marking replaces it with a
  // real true.
  defaults->set(ScreenRecordingRequestAttemptStore::kKey, "yes");
  ScreenRecordingRequestAttemptStore store(*defaults);
  EXPECT_FALSE(store.hasRequestedAccess());
  store.markRequestedAccess();
  EXPECT_TRUE(store.hasRequestedAccess());
}

}  // namespace
}  // namespace orvane
