/*
 * Checks that session kinds and their raw strings map to each other in both directions, and that
 * unlisted strings give nothing.
 */
#include "cloud/saved_session.h"

#include <gtest/gtest.h>

#include <utility>

namespace orvane {
namespace {

TEST(SessionKindTest, RawValueOfEveryCase) {
  const std::pair<SessionKind, const char*> cases[] = {
      {SessionKind::device, "device"},
      {SessionKind::email, "email"},
  };
  for (const auto& [kind, raw] : cases) {
    EXPECT_EQ(toRaw(kind), QString::fromLatin1(raw));
    EXPECT_EQ(sessionKindFromRaw(QString::fromLatin1(raw)), kind) << raw;
  }
  // Matching is exact: a capital letter or an added hyphen is enough to miss.
  for (const char* unknown : {"Device", "e-mail", ""}) {
    EXPECT_EQ(sessionKindFromRaw(QString::fromLatin1(unknown)), std::nullopt) << unknown;
  }
}

}  // namespace
}  // namespace orvane
