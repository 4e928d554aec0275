/*
 * Runs the coordinator against a fake speech service that records its reserve and release calls,
 * so a test can tell an entry in the book from a reservation with the service. Operations that
 * have to overlap are started and left pending behind a FakeHold, then let go by opening it; the
 * others are run to their end by the fixture's helpers. The last part checks the choice of
 * installed languages over a table of limits and installed sets.
 */
#include "speech/speech_asset_reservation_coordinator.h"

#include <gtest/gtest.h>

#include <ostream>

#include "support/fake_speech_service.h"
#include "support/manual_scheduler_fixture.h"

namespace orvane {
namespace {

using Reserved = std::expected<SpeechAssetReservation, TranscriberError>;

// Accepts a reservation while the generation it was made for is still the current one, so raising
// `generation` plays a session that has ended.
struct Owner final : SpeechAssetReservationOwner {
  bool recordReservation(const SpeechAssetReservation& reservation,
                         std::uint64_t forGeneration) override {
    if (forGeneration != generation) return false;
    recorded.push_back(reservation);
    return true;
  }
  std::uint64_t generation = 1;
  std::vector<SpeechAssetReservation> recorded;
};

class SpeechAssetReservationCoordinatorTest : public test::ManualSchedulerTest {
 protected:
  Reserved reserve(const QString& locale, const std::shared_ptr<Owner>& owner,
                   CancellationToken cancellation = CancellationToken()) {
    // The outer value() takes the task's completion for granted; what is returned is the
    // coordinator's own answer, which may be an error.
    return test::runUntilDone(coordinator->reserve(locale, owner, owner->generation, cancellation),
                              scheduler)
        .value();
  }
  void release(const SpeechAssetReservation& reservation) {
    EXPECT_TRUE(test::runUntilDone(coordinator->release(reservation), scheduler));
  }

  test::FakeSpeechService service;
  std::shared_ptr<SpeechAssetReservationCoordinator> coordinator =
      SpeechAssetReservationCoordinator::forService(service);
  std::shared_ptr<Owner> session = std::make_shared<Owner>();
  std::shared_ptr<Owner> ownVoice = std::make_shared<Owner>();
};

TEST_F(SpeechAssetReservationCoordinatorTest, OneSystemReservationForTwoOwners) {
  const Reserved first = reserve("en-US", session);
  const Reserved second = reserve("en-US", ownVoice);
  ASSERT_TRUE(first && second);
  // The second owner joins the existing entry, so two reservations cost one call to the service.
  EXPECT_EQ(service.reserveCalls, QStringList{"en-US"});
  EXPECT_EQ(session->recorded, std::vector{*first});
  EXPECT_EQ(ownVoice->recorded, std::vector{*second});
  EXPECT_LT(first->id, second->id);

  release(*first);
  // The second owner's id is still in the set, so the service is not told yet.
  EXPECT_TRUE(service.releaseCalls.isEmpty());
  EXPECT_EQ(test::runUntilDone(coordinator->reservedLocaleIdentifiers(), scheduler),
            QStringList{"en-US"});
  release(*second);
  EXPECT_EQ(service.releaseCalls, QStringList{"en-US"});
  EXPECT_TRUE(coordinator->ownersByLocaleIdentifier().isEmpty());
}

TEST_F(SpeechAssetReservationCoordinatorTest, ALocaleReservedElsewhereIsNeverReleasedByUs) {
  service.reservedElsewhere = {"ja-JP"};
  const Reserved reservation = reserve("ja-JP", session);
  ASSERT_TRUE(reservation);
  // This flag is what keeps the last release, two lines down, from reaching the service.
  EXPECT_FALSE(coordinator->ownersByLocaleIdentifier().value("ja-JP").releasesSystemReservation);
  release(*reservation);
  EXPECT_TRUE(service.releaseCalls.isEmpty());
  EXPECT_TRUE(coordinator->ownersByLocaleIdentifier().isEmpty());
}

TEST_F(SpeechAssetReservationCoordinatorTest, AReservationForAnEndedSessionIsHandedBack) {
  // The hold keeps reserve() suspended inside the service call, which leaves time to change the
  // generation before the owner is asked.
  service.holdReservations = std::make_shared<test::FakeHold>();
  auto pending = coordinator->reserve("en-US", session, session->generation);
  EXPECT_FALSE(pending.isReady());
  session->generation = 2;  // the owner stopped meanwhile
  service.holdReservations->open();
  const auto result = test::runUntilDone(pending, scheduler);
  ASSERT_TRUE(result);
  ASSERT_FALSE(*result);
  EXPECT_TRUE(result->error().isCancelled());
  EXPECT_EQ(service.releaseCalls, QStringList{"en-US"});
  EXPECT_TRUE(coordinator->ownersByLocaleIdentifier().isEmpty());
  EXPECT_TRUE(session->recorded.empty());
  // Identifiers keep rising, also for reservations that were not recorded.
  EXPECT_EQ(coordinator->lastReservationId(), 1u);
  const Reserved next = reserve("en-US", ownVoice);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->id, 2u);
}

TEST_F(SpeechAssetReservationCoordinatorTest, AGoneOwnerGetsNothing) {
  std::weak_ptr<Owner> gone;
  {
    auto owner = std::make_shared<Owner>();
    // The weak pointer outlives the block but the owner does not. reserve() finds that out after
    // the service has already made its reservation, hence the one release call expected below.
    gone = owner;
  }
  const auto result = test::runUntilDone(coordinator->reserve("en-US", gone, 1), scheduler).value();
  ASSERT_FALSE(result);
  EXPECT_TRUE(result.error().isCancelled());
  EXPECT_EQ(service.releaseCalls, QStringList{"en-US"});
}

TEST_F(SpeechAssetReservationCoordinatorTest, CancellationBeforeAndDuringTheSystemCall) {
  CancellationToken early;
  early.cancel();
  const Reserved before = reserve("en-US", session, early);
  ASSERT_FALSE(before);
  EXPECT_TRUE(before.error().isCancelled());
  // The token had fired before the mutex was granted, so the service was not asked at all.
  EXPECT_TRUE(service.reserveCalls.isEmpty());

  service.holdReservations = std::make_shared<test::FakeHold>();
  CancellationToken late;
  auto pending = coordinator->reserve("en-US", session, session->generation, late);
  // Fires while reserve() waits for the service. The check after that wait gives the reservation
  // back before an id is drawn, which is why the last id is still 0 at the end.
  late.cancel();
  service.holdReservations->open();
  const auto during = test::runUntilDone(pending, scheduler).value();
  ASSERT_FALSE(during);
  EXPECT_TRUE(during.error().isCancelled());
  EXPECT_EQ(service.releaseCalls, QStringList{"en-US"});
  EXPECT_EQ(coordinator->lastReservationId(), 0u);
}

TEST_F(SpeechAssetReservationCoordinatorTest, AServiceFailureIsPassedOnAndNothingRecorded) {
  const platform::SpeechPlatformError failure{
      .code = platform::SpeechPlatformError::Code::reservationLimitReached,
      .detail = "full",
      .package = {}};
  // An error from the service ends reserve() before an id is drawn or the owner is asked, so
  // neither the book nor the owner shows a trace of the attempt.
  service.reserveFailures.insert("en-US", failure);
  const Reserved result = reserve("en-US", session);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), TranscriberError(failure));
  EXPECT_TRUE(coordinator->ownersByLocaleIdentifier().isEmpty());
  EXPECT_TRUE(session->recorded.empty());
}

TEST_F(SpeechAssetReservationCoordinatorTest, OperationsRunOneAtATimeInArrivalOrder) {
  service.holdReservations = std::make_shared<test::FakeHold>();
  auto first = coordinator->reserve("en-US", session, 1);
  auto second = coordinator->reserve("ja-JP", ownVoice, 1);
  // Same locale as the first request but another owner. By its turn the book already lists en-US,
  // so it gets id 3 without a third call to the service.
  auto third = coordinator->reserve("en-US", ownVoice, 1);
  EXPECT_EQ(service.reserveCalls, QStringList{"en-US"}) << "the others wait for the mutex";
  service.holdReservations->open();
  const auto a = test::runUntilDone(first, scheduler).value();
  const auto b = test::runUntilDone(second, scheduler).value();
  const auto c = test::runUntilDone(third, scheduler).value();
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(service.reserveCalls, (QStringList{"en-US", "ja-JP"}));
  EXPECT_EQ((std::vector<std::uint64_t>{a->id, b->id, c->id}),
            (std::vector<std::uint64_t>{1, 2, 3}));
}

TEST_F(SpeechAssetReservationCoordinatorTest, ReleasingAnUnknownReservationChangesNothing) {
  const Reserved held = reserve("en-US", session);
  ASSERT_TRUE(held);
  // The first has the right locale with an unknown id, the second a real id under the wrong
  // locale; both parts must match for a release to count.
  release(SpeechAssetReservation{99, "en-US"});
  release(SpeechAssetReservation{held->id, "ko-KR"});
  EXPECT_TRUE(service.releaseCalls.isEmpty());
  EXPECT_TRUE(coordinator->ownersByLocaleIdentifier().contains("en-US"));
}

// One row of the table: the service's reservation limit, the installed locales and the ids
// expected back, in candidate order.
struct LanguagesCase {
  const char* name;
  int limit;
  QStringList installed;
  QStringList expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const LanguagesCase& c, std::ostream* os) { *os << c.name; }

class InstalledAnalyzerLanguagesTest : public testing::TestWithParam<LanguagesCase> {};

TEST_P(InstalledAnalyzerLanguagesTest, InstalledCandidatesUpToTheLimit) {
  test::FakeSpeechService service;
  // German is a candidate below but missing here, so a row that gets that far meets a candidate
  // without a supported locale.
  service.supported = {"en-US", "ja-JP", "ko-KR", "fr-FR"};
  service.installed = GetParam().installed;
  service.reservationLimit = GetParam().limit;
  // The order decides the result. With limit 2 and French, Korean and English installed, the loop
  // takes French, passes over Japanese and German, takes Korean and stops before English.
  const QList<LanguageOption> candidates = {{"fr-FR", "French", QLocale("fr_FR")},
                                            {"ja-JP", "Japanese", QLocale("ja_JP")},
                                            {"de-DE", "German", QLocale("de_DE")},
                                            {"ko-KR", "Korean", QLocale("ko_KR")},
                                            {"en-US", "English", QLocale("en_US")}};
  QStringList chosen;
  for (const LanguageOption& language : installedAnalyzerLanguages(service, candidates)) {
    chosen.push_back(language.id);
  }
  EXPECT_EQ(chosen, GetParam().expected) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InstalledAnalyzerLanguagesTest,
    testing::Values(LanguagesCase{"limit 0 still chooses one", 0, {"ja-JP", "en-US"}, {"ja-JP"}},
                    LanguagesCase{"three installed, limit 2",
                                  2,
                                  {"fr-FR", "ko-KR", "en-US"},
                                  {"fr-FR", "ko-KR"}},
                    LanguagesCase{"unsupported and missing skipped", 5, {"ko-KR"}, {"ko-KR"}},
                    LanguagesCase{"nothing installed", 5, {}, {}}));

TEST(InstalledAnalyzerLanguagesTest, NothingWithoutATranscriber) {
  test::FakeSpeechService service;
  // Availability is asked before any candidate is looked at, so the list stays empty whatever is
  // installed.
  service.transcriberAvailable = false;
  EXPECT_TRUE(
      installedAnalyzerLanguages(service, {{"en-US", "English", QLocale("en_US")}}).isEmpty());
}

}  // namespace
}  // namespace orvane
