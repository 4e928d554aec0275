/*
 * Checks the raw names of the session kinds and how the registry opens, ends, keeps and makes up
 * session identifiers. The registry tests use defaults held in memory and look at the stored map
 * directly, to tell what was written from what lives only in the registry. A second registry built
 * over the same defaults plays the part of the next launch, since it starts from the stored map
 * alone.
 */
#include "cloud/cloud_session_registry.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QUuid>
#include <thread>
#include <utility>

#include "foundation/user_defaults.h"

namespace orvane {
namespace {

const QString kKey = QString::fromLatin1(CloudSessionRegistry::kLastEndedKey);

class CloudSessionRegistryTest : public ::testing::Test {
 protected:
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
};

TEST(CloudSessionKindTest, RawValueOfEveryCase) {
  const std::pair<CloudSessionKind, const char*> cases[] = {
      {CloudSessionKind::interview, "interview"},
      {CloudSessionKind::briefing, "briefing"},
  };
  for (const auto& [kind, raw] : cases) {
    EXPECT_EQ(toRaw(kind), QString::fromLatin1(raw));
    EXPECT_EQ(cloudSessionKindFromRaw(QString::fromLatin1(raw)), kind) << raw;
  }
  // Matching is exact: a capital letter is enough for a name to be refused.
  for (const char* unknown : {"Interview", "meeting", ""}) {
    EXPECT_EQ(cloudSessionKindFromRaw(QString::fromLatin1(unknown)), std::nullopt) << unknown;
  }
}

TEST_F(CloudSessionRegistryTest, AMadeIdentifierLastsUntilTheNextLaunch) {
  CloudSessionRegistry registry(*defaults);
  const QString made = registry.sessionId(CloudSessionKind::interview);
  // A UUID without braces has 32 hex digits and 4 hyphens, 36 characters in all.
  EXPECT_EQ(made.size(), 36);
  EXPECT_EQ(made, made.toUpper());
  EXPECT_FALSE(QUuid::fromString(made).isNull());
  EXPECT_EQ(registry.sessionId(CloudSessionKind::interview), made);
  EXPECT_NE(registry.sessionId(CloudSessionKind::briefing), made);
  EXPECT_FALSE(defaults->contains(kKey));

  // Nothing was stored, so the new registry finds no earlier identifier and makes another.
  CloudSessionRegistry relaunched(*defaults);
  EXPECT_NE(relaunched.sessionId(CloudSessionKind::interview), made);
}

TEST_F(CloudSessionRegistryTest, TheOpenSessionOfTheKindWinsOtherKindsKeepTheirLastEnded) {
  CloudSessionRegistry registry(*defaults);
  registry.open(QStringLiteral("INT-1"), CloudSessionKind::interview);
  registry.end(QStringLiteral("INT-1"));
  registry.open(QStringLiteral("BRF-1"), CloudSessionKind::briefing);
  EXPECT_EQ(registry.activeKind(), CloudSessionKind::briefing);
  EXPECT_EQ(registry.sessionId(CloudSessionKind::briefing), QStringLiteral("BRF-1"));
  EXPECT_EQ(registry.sessionId(CloudSessionKind::interview), QStringLiteral("INT-1"));
}

TEST_F(CloudSessionRegistryTest, EndingAnotherIdentifierChangesNothing) {
  CloudSessionRegistry registry(*defaults);
  registry.open(QStringLiteral("INT-1"), CloudSessionKind::interview);
  // The id differs from the open INT-1, so end() returns before it touches the state or the
  // defaults.
  registry.end(QStringLiteral("INT-2"));
  EXPECT_EQ(registry.activeKind(), CloudSessionKind::interview);
  EXPECT_FALSE(defaults->contains(kKey));
  registry.end(QStringLiteral("INT-1"));
  EXPECT_EQ(registry.activeKind(), std::nullopt);
  EXPECT_EQ(defaults->dictionaryValue(kKey), (QJsonObject{{"interview", "INT-1"}}));

  CloudSessionRegistry relaunched(*defaults);
  EXPECT_EQ(relaunched.sessionId(CloudSessionKind::interview), QStringLiteral("INT-1"));
}

TEST_F(CloudSessionRegistryTest, AMadeIdentifierIsWrittenWithTheNextEnd) {
  CloudSessionRegistry registry(*defaults);
  // Asking first puts the made identifier into the map of ended sessions, which the end of INT-9
  // then writes as a whole.
  const QString made = registry.sessionId(CloudSessionKind::briefing);
  registry.open(QStringLiteral("INT-9"), CloudSessionKind::interview);
  registry.end(QStringLiteral("INT-9"));
  EXPECT_EQ(defaults->dictionaryValue(kKey),
            (QJsonObject{{"interview", "INT-9"}, {"briefing", made}}));
}

TEST_F(CloudSessionRegistryTest, StoredMapsAreReadCarefully) {
  defaults->set(kKey, QJsonObject{{"interview", "I"}, {"meeting", "M"}});
  EXPECT_EQ(CloudSessionRegistry(*defaults).sessionId(CloudSessionKind::interview),
            QStringLiteral("I"));

  // One value that is not a string discards the whole map, the valid interview entry included, so
  // a new identifier is made instead of I.
  defaults->set(kKey, QJsonObject{{"interview", "I"}, {"briefing", 5}});
  EXPECT_NE(CloudSessionRegistry(*defaults).sessionId(CloudSessionKind::interview),
            QStringLiteral("I"));

  defaults->set(kKey, QStringLiteral("not a map"));
  CloudSessionRegistry fromText(*defaults);
  EXPECT_EQ(fromText.sessionId(CloudSessionKind::interview).size(), 36);
}

TEST_F(CloudSessionRegistryTest, OpeningReplacesWithoutEnding) {
  CloudSessionRegistry registry(*defaults);
  registry.open(QStringLiteral("A"), CloudSessionKind::interview);
  registry.open(QStringLiteral("B"), CloudSessionKind::briefing);
  // B has taken A's place, so A no longer matches the open session and nothing is stored.
  registry.end(QStringLiteral("A"));
  EXPECT_EQ(registry.activeKind(), CloudSessionKind::briefing);
  EXPECT_FALSE(defaults->contains(kKey));
}

TEST_F(CloudSessionRegistryTest, ConcurrentUseGivesOneIdentifierPerKind) {
  CloudSessionRegistry registry(*defaults);
  std::vector<QString> seen(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i) {
    // Each thread writes its own element of a vector sized beforehand, so the results need no
    // lock. If sessionId() did not look up and insert under one lock, two threads could both find
    // nothing and make different identifiers.
    threads.emplace_back([&, i] { seen[i] = registry.sessionId(CloudSessionKind::interview); });
  }
  for (auto& thread : threads) thread.join();
  for (const QString& id : seen) EXPECT_EQ(id, seen.front());
}

}  // namespace
}  // namespace orvane
