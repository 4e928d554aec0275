/*
 * Checks that the service has its framework but no usable model, and that a session opened
 * regardless fails with the same text as the availability report.
 */
#include "platform/intelligence/system_language_model_service.h"

#include <gtest/gtest.h>

#include <QCoroTask>

namespace orvane::platform {
namespace {

TEST(SystemLanguageModelService, ReportsThatThisSystemHasNoModel) {
  SystemLanguageModelService service;
  EXPECT_TRUE(service.isFrameworkAvailable());
  EXPECT_FALSE(service.isDefaultModelAvailable());
  const auto unavailable = service.defaultModelUnavailability();
  ASSERT_TRUE(unavailable);
  EXPECT_EQ(unavailable->reason, LanguageModelUnavailability::Reason::noModelOnSystem);
  EXPECT_EQ(unavailable->detail, "this system has no on-device language model");
}

TEST(SystemLanguageModelService, ASessionOpenedAnywayFailsWithTheSameReason) {
  SystemLanguageModelService service;
  // Opening a session succeeds even without a model; the failure shows only in the answer.
  auto session = service.makeSession(QStringLiteral("Be brief."));
  ASSERT_TRUE(session);
  // waitFor runs an event loop until the task is done, so a plain test can take its result.
  const auto answer = QCoro::waitFor(session->respond(QStringLiteral("Hello")));
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error().description, "this system has no on-device language model");
}

}  // namespace
}  // namespace orvane::platform
