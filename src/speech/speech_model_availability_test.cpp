/*
 * Runs the availability checks, reservations and installs against fake services whose fields set
 * what is installed, reserved or failing and which record the calls they get. A test sets those
 * fields, drives a coroutine to its end on the manual scheduler, then compares its result with the
 * recorded calls and the captured log. The fixture shares one coordinator with the object under
 * test, so a test can reserve a locale as a live transcriber does and see how that limits the
 * making of room.
 */
#include "speech/speech_model_availability.h"

#include <gtest/gtest.h>

#include "model/text/traditional_chinese.h"
#include "support/fake_speech_service.h"
#include "support/fake_translation_engine.h"
#include "support/log_capture.h"
#include "support/manual_scheduler_fixture.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

using State = ModelAvailabilityState;
using platform::LanguagePairStatus;
using platform::SpeechPlatformError;

// With the fake's defaults on the analyzer engine, English is installed, Korean can be downloaded
// and German has no speech locale. The ids are written with a hyphen and the QLocale names with an
// underscore; service calls show the first form, the installation log lines the second.
const LanguageOption kEnglish{"en-US", "English", QLocale("en_US")};
const LanguageOption kJapanese{"ja-JP", "Japanese", QLocale("ja_JP")};
const LanguageOption kKorean{"ko-KR", "Korean", QLocale("ko_KR")};
const LanguageOption kGerman{"de-DE", "German", QLocale("de_DE")};

using test::UiLanguage;

// Plays a live transcriber for the coordinator. It accepts whatever reservation it is told of, so
// a test using it depends only on the coordinator and the service.
struct Owner final : SpeechAssetReservationOwner {
  bool recordReservation(const SpeechAssetReservation&, std::uint64_t) override { return true; }
};

// The members build on one another: the coordinator is made from `speech`, and `availability`
// refers to all three, so it has to come last.
class SpeechModelAvailabilityTest : public test::ManualSchedulerTest {
 protected:
  // Takes the task as a temporary of the caller's expression, which keeps it alive until the
  // scheduler has brought it to its end.
  template <class T>
  T run(QCoro::Task<T>&& task) {
    return test::runUntilDone(task, scheduler).value();
  }

  // Keeps only the lines with the speech prefix, so that the exact list comparisons below do not
  // depend on what else is logged.
  QStringList speechLog() const { return logs.messages("Orvane speech "); }

  const UiLanguage english{"en-US"};
  test::LogCapture logs;
  test::FakeSpeechService speech;
  test::FakeTranslationEngine translation{scheduler};
  // Kept as a member so that tests can reserve through the same book that `availability` reads.
  std::shared_ptr<SpeechAssetReservationCoordinator> coordinator =
      SpeechAssetReservationCoordinator::forService(speech);
  SpeechModelAvailability availability{
      {.speech = speech, .translation = translation, .coordinator = coordinator}};
};

// ---------------------------------------------------------------------------------------------
// Combining and labels

TEST(SpeechModelAvailabilityCombine, TheFirstRuleThatAppliesWins) {
  struct Case {
    QList<State> states;
    State expected;
  };
  // In several rows the winning state stands second, which shows that rank decides and not
  // position: {unsupported, failed} gives failed. `checking` has no rule of its own; as it is not
  // installed, it falls through to downloadRequired, even alone.
  const Case cases[] = {
      {{}, State::installed},
      {{State::installed, State::installed}, State::installed},
      {{State::installed, State::downloadRequired}, State::downloadRequired},
      {{State::unsupported, State::failed}, State::failed},
      {{State::failed, State::unavailable}, State::failed},
      {{State::unsupported, State::unavailable}, State::unavailable},
      {{State::downloading, State::unsupported}, State::unsupported},
      {{State::downloadRequired, State::downloading}, State::downloading},
      {{State::checking, State::installed}, State::downloadRequired},
      {{State::checking}, State::downloadRequired},
  };
  for (const Case& c : cases) {
    // On a mismatch the number printed is the expected state's enum value, which helps to find the
    // row.
    EXPECT_EQ(SpeechModelAvailability::combinedState(c.states), c.expected)
        << static_cast<int>(c.expected);
  }
}

TEST(SpeechModelAvailabilityLabels, EveryStateInTheInterfaceLanguage) {
  {
    // Each interface language lives in its own block, so it is gone before the next one is set.
    const UiLanguage english("en-US");
    QStringList labels;
    for (const State state : allModelAvailabilityStates()) labels << assetStatusLabel(state);
    // Order and length must both match, so a state added to allModelAvailabilityStates() fails
    // here until its label is listed.
    EXPECT_EQ(labels, QStringList({"Checking", "Installed", "Download Needed", "Downloading",
                                   "Unsupported", "Unavailable", "Check Failed"}));
  }
  {
    const UiLanguage japanese("ja-JP");
    EXPECT_EQ(assetStatusLabel(State::installed), QStringLiteral("インストール済み"));
    EXPECT_EQ(assetStatusLabel(State::failed), QStringLiteral("確認失敗"));
  }
  {
    const UiLanguage korean("ko-KR");
    EXPECT_EQ(assetStatusLabel(State::unsupported), QStringLiteral("미지원"));
  }
  const UiLanguage traditional("zh-TW");
  EXPECT_EQ(assetStatusLabel(State::installed), convertToTraditionalChinese("已安装"));
  // The line above compares with the converter's own output; this literal also catches a converter
  // that leaves the text as it was.
  EXPECT_EQ(assetStatusLabel(State::installed), QStringLiteral("已安裝"));
  EXPECT_EQ(assetStatusLabel(State::unsupported), QStringLiteral("不支援"));
}

// ---------------------------------------------------------------------------------------------
// The check

TEST_F(SpeechModelAvailabilityTest, WithoutAnalyzerOrTranslatorSpeechAloneIsInstalled) {
  speech.transcriberAvailable = false;  // the request-based engine
  translation.capabilitiesValue.liveTranslation = false;
  const auto entries = run(availability.check(kEnglish, kJapanese, false));
  ASSERT_EQ(entries.size(), 3);
  EXPECT_EQ(
      entries.value("apple-speech-only"),
      (ModelAvailability{State::installed, "Source: English. Local asset: Installed.", false}));
  EXPECT_EQ(entries.value("apple-on-device"),
            (ModelAvailability{State::unavailable, "English to Japanese. Local asset: Unavailable.",
                               false}));
  EXPECT_EQ(entries.value("apple-system"),
            (ModelAvailability{State::unavailable, "Speech: Installed. Translation: Unavailable.",
                               false}));
  // Without a translator the state is settled before any availability object is made.
  EXPECT_TRUE(translation.availabilitiesMade.empty());
  // Speech counts in two of the entries, yet one recognizer is made: a check asks for the speech
  // state once.
  EXPECT_EQ(speech.recognizersMade, QStringList{"en-US"});
}

TEST_F(SpeechModelAvailabilityTest, TheSystemEntryCombinesSpeechAndTranslation) {
  // `supported` means that the pair exists but its pack is not here, hence downloadRequired.
  // Combined with installed speech, that is also the system entry's state.
  translation.setStatus("en-US", "ja-JP", LanguagePairStatus::supported);
  auto entries = run(availability.check(kEnglish, kJapanese, false));
  EXPECT_EQ(entries.value("apple-speech-only").state, State::installed);
  EXPECT_EQ(entries.value("apple-on-device").state, State::downloadRequired);
  EXPECT_EQ(entries.value("apple-system").state, State::downloadRequired);

  // A failing status query does not fail the check; it becomes the state `failed` in the entries
  // that need translation.
  translation.statusFailure =
      platform::TranslationEngineError{platform::TranslationEngineError::Kind::failed, "x", {}};
  entries = run(availability.check(kGerman, kJapanese, false));
  EXPECT_EQ(entries.value("apple-speech-only").state, State::unsupported);
  EXPECT_EQ(entries.value("apple-on-device").state, State::failed);
  // Speech is unsupported and translation failed; `failed` is tested first, so it wins.
  EXPECT_EQ(entries.value("apple-system").state, State::failed);
  EXPECT_EQ(entries.value("apple-system").detail,
            "Speech: Unsupported. Translation: Check Failed.");
}

TEST_F(SpeechModelAvailabilityTest, TranslationStatesAndTheirStrategy) {
  const std::pair<LanguagePairStatus, State> mapping[] = {
      {LanguagePairStatus::installed, State::installed},
      {LanguagePairStatus::supported, State::downloadRequired},
      {LanguagePairStatus::unsupported, State::unsupported},
  };
  for (const auto& [status, state] : mapping) {
    translation.setStatus("ja-JP", "en-US", status);
    EXPECT_EQ(run(availability.translationState(kJapanese, kEnglish, true)), state);
    // Of the three statuses only `installed` counts as a pack on the computer; an unsupported pair
    // answers false too.
    EXPECT_EQ(run(availability.isTranslationPackInstalled(kJapanese, kEnglish, true)),
              state == State::installed);
  }
  ASSERT_FALSE(translation.availabilitiesMade.empty());
  EXPECT_EQ(translation.availabilitiesMade.back(), platform::TranslationStrategy::highFidelity);
  run(availability.translationState(kJapanese, kEnglish, false));
  EXPECT_EQ(translation.availabilitiesMade.back(), platform::TranslationStrategy::lowLatency);

  // An engine without strategies is given none, even when high fidelity is asked for.
  translation.capabilitiesValue.strategies = false;
  run(availability.translationState(kJapanese, kEnglish, true));
  EXPECT_EQ(translation.availabilitiesMade.back(), std::nullopt);

  translation.capabilitiesValue.liveTranslation = false;
  EXPECT_EQ(run(availability.translationState(kJapanese, kEnglish, true)), State::unavailable);
  // The two answers part here: the state is unavailable, while the pack question is true, so that
  // a caller does not start a download that cannot happen.
  EXPECT_TRUE(run(availability.isTranslationPackInstalled(kJapanese, kEnglish, true)))
      << "nothing to download without a translator";
}

TEST_F(SpeechModelAvailabilityTest, SpeechStatesOnTheAnalyzerEngine) {
  EXPECT_EQ(run(availability.speechState(kEnglish)), State::installed);
  EXPECT_EQ(run(availability.speechState(kKorean)), State::downloadRequired);
  EXPECT_EQ(run(availability.speechState(kGerman)), State::unsupported);
  // Reading the state of these languages has no side effects: no locale is reserved, and
  // recognizers are made only on the request engine.
  EXPECT_TRUE(speech.reserveCalls.isEmpty());
  EXPECT_TRUE(speech.recognizersMade.isEmpty());
}

TEST_F(SpeechModelAvailabilityTest, SpeechStatesOnTheRequestEngine) {
  speech.transcriberAvailable = false;
  EXPECT_EQ(run(availability.speechState(kEnglish)), State::installed);
  // Korean can be downloaded on the analyzer engine but is unsupported here, as this engine has no
  // install step to offer.
  EXPECT_EQ(run(availability.speechState(kKorean)), State::unsupported);
  EXPECT_EQ(run(availability.speechState(kGerman)), State::unsupported);
}

TEST_F(SpeechModelAvailabilityTest, AModelOnTheComputerIsReservedDuringTheCheck) {
  // The fake reports this model as installed only once its locale is reserved, so the check has to
  // reserve it and read the status again.
  speech.needsReservation = {"ja-JP"};
  EXPECT_EQ(run(availability.speechState(kJapanese)), State::installed);
  EXPECT_EQ(speech.reserveCalls, QStringList{"ja-JP"});
  // No locale was reserved before, so the joined list is empty and leaves two spaces before the
  // limit. The final 1 means that the service accepted.
  EXPECT_EQ(speechLog(), QStringList({"Orvane speech reservations  (limit 5)",
                                      "Orvane speech reserve ja-JP -> 1"}));
}

TEST_F(SpeechModelAvailabilityTest, AFailedReReservationIsLoggedAndTheFirstStatusKept) {
  speech.needsReservation = {"ja-JP"};
  speech.reserveFailures.insert(
      "ja-JP", SpeechPlatformError{SpeechPlatformError::Code::modelLoadFailed, "boom", {}});
  // The error becomes neither a failed check nor the state `failed`: the status read before the
  // attempt stands.
  EXPECT_EQ(run(availability.speechState(kJapanese)), State::downloadRequired);
  EXPECT_EQ(speechLog().last(), "Orvane speech re-reserve failed for ja-JP: boom");
}

// ---------------------------------------------------------------------------------------------
// Reservations

TEST_F(SpeechModelAvailabilityTest, AnAlreadyReservedLocaleChangesNothing) {
  speech.reservedNow = {"ja-JP"};
  // The underscore form matches the reserved hyphen form. The call returns before the reservations
  // are logged, which is why the log stays empty.
  EXPECT_TRUE(run(availability.ensureSpeechLocaleReserved("ja_JP")));
  EXPECT_TRUE(speech.reserveCalls.isEmpty());
  EXPECT_TRUE(speech.releaseCalls.isEmpty());
  EXPECT_TRUE(speechLog().isEmpty());
}

TEST_F(SpeechModelAvailabilityTest, TheOldestUnheldReservationMakesRoom) {
  speech.supported << "fr-FR"
                   << "de-DE";
  speech.reservationLimit = 2;
  // The list runs from oldest to newest. With a limit of 2 and both slots taken, one must go to
  // admit a third locale, so fr-FR is released and de-DE stays.
  speech.reservedNow = {"fr-FR", "de-DE"};
  EXPECT_TRUE(run(availability.ensureSpeechLocaleReserved("ja-JP")));
  EXPECT_EQ(speech.releaseCalls, QStringList{"fr-FR"});
  EXPECT_EQ(speech.reservedNow, QStringList({"de-DE", "ja-JP"}));
  // The reservations are logged before room is made, so fr-FR is still listed.
  EXPECT_EQ(speechLog(), QStringList({"Orvane speech reservations fr-FR,de-DE (limit 2)",
                                      "Orvane speech reserve ja-JP -> 1"}));
}

TEST_F(SpeechModelAvailabilityTest, ALimitBelowOneCountsAsOne) {
  // A limit of 0 is raised to 1, so in both passes the one reserved locale fills the table and has
  // to go.
  for (const int limit : {0, 1}) {
    speech.reservationLimit = limit;
    speech.reservedNow = {"ko-KR"};
    speech.releaseCalls.clear();
    // The capture keeps the lines of the earlier pass, so this count is the index of the first new
    // line.
    const qsizetype logged = speechLog().size();
    EXPECT_TRUE(run(availability.ensureSpeechLocaleReserved("en-US")));
    EXPECT_EQ(speech.releaseCalls, QStringList{"ko-KR"});
    EXPECT_EQ(speechLog().value(logged), "Orvane speech reservations ko-KR (limit 1)");
  }
}

TEST_F(SpeechModelAvailabilityTest, ALocaleHeldByATranscriberIsNeverReleased) {
  const auto owner = std::make_shared<Owner>();
  // The coordinator reserves through the service, which is why en-US opens `reserveCalls` below.
  ASSERT_TRUE(test::runUntilDone(coordinator->reserve("en-US", owner, 1), scheduler).value());
  // Lowered only now, so that the table is full with a locale that is in use. Nothing may be
  // released, yet ja-JP is still tried.
  speech.reservationLimit = 1;
  speech.reservedElsewhere = {"ja-JP"};  // the service declines
  EXPECT_TRUE(run(availability.ensureSpeechLocaleReserved("ja-JP")));
  EXPECT_TRUE(speech.releaseCalls.isEmpty());
  EXPECT_EQ(speech.reserveCalls, QStringList({"en-US", "ja-JP"}));
  // The service declined without an error, so the call succeeds and only the 0 in the log tells
  // that nothing was reserved.
  EXPECT_EQ(speechLog().last(), "Orvane speech reserve ja-JP -> 0");
}

TEST_F(SpeechModelAvailabilityTest, AFullTableIsADeclineAndOtherFailuresPassOn) {
  // This one error code is treated like a decline: the caller gets success and the log a 0.
  speech.reserveFailures.insert(
      "ja-JP", SpeechPlatformError{SpeechPlatformError::Code::reservationLimitReached, "full", {}});
  EXPECT_TRUE(run(availability.ensureSpeechLocaleReserved("ja-JP")));
  EXPECT_EQ(speechLog().last(), "Orvane speech reserve ja-JP -> 0");

  const SpeechPlatformError broken{SpeechPlatformError::Code::unsupportedLocale, "nope", {}};
  speech.reserveFailures.insert("ko-KR", broken);
  const auto reserved = run(availability.ensureSpeechLocaleReserved("ko-KR"));
  // Must stop the test on success, because reading error() from an `expected` that holds a value
  // is undefined.
  ASSERT_FALSE(reserved);
  EXPECT_EQ(reserved.error(), broken);
}

// A transcriber reserving while room is being made waits until it is done: it can neither lose
// its locale to the release nor take the slot first.
TEST_F(SpeechModelAvailabilityTest, ATranscriberCannotReserveWhileRoomIsMade) {
  speech.reservationLimit = 1;
  speech.reservedNow = {"en-US"};  // reserved earlier by a check, held by no transcriber
  // Keeps the release suspended until open(), which holds the making of room half done, with the
  // book still taken.
  speech.holdReleases = std::make_shared<test::FakeHold>();
  auto ensuring = availability.ensureSpeechLocaleReserved("ja-JP");
  // A QCoro task runs at once up to its first suspension, so the release has been called before
  // the scheduler runs.
  EXPECT_EQ(speech.releaseCalls, QStringList{"en-US"});

  const auto owner = std::make_shared<Owner>();
  auto reserving = coordinator->reserve("en-US", owner, 1);
  // Runs all that can run now, so a task that is still not ready waits for the book and not merely
  // for its turn.
  scheduler.runPending();
  EXPECT_FALSE(reserving.isReady());
  EXPECT_EQ(speech.reserveCalls, QStringList{}) << "the transcriber waits for the book";

  speech.holdReleases->open();
  EXPECT_TRUE(test::runUntilDone(ensuring, scheduler).value());
  const auto reservation = test::runUntilDone(reserving, scheduler).value();
  ASSERT_TRUE(reservation);
  // The locale making room goes first; the transcriber then reserves en-US anew, as the earlier
  // reservation was released.
  EXPECT_EQ(speech.reserveCalls, QStringList({"ja-JP", "en-US"}));
  EXPECT_TRUE(speech.reservedNow.contains("en-US")) << "the transcriber's locale is reserved";
  EXPECT_TRUE(coordinator->ownersByLocaleIdentifier().value("en-US").releasesSystemReservation);
  test::runUntilDone(coordinator->release(*reservation), scheduler);
}

// ---------------------------------------------------------------------------------------------
// Installation

TEST_F(SpeechModelAvailabilityTest, ALanguageWithoutASpeechLocaleNeedsNothing) {
  // Succeeds without a service call, so callers need not ask first whether the language has a
  // speech locale.
  EXPECT_TRUE(run(availability.installSpeechAssets(kGerman)));
  EXPECT_TRUE(speech.reserveCalls.isEmpty());
  EXPECT_TRUE(speech.installCalls.isEmpty());
}

TEST_F(SpeechModelAvailabilityTest, AnInstalledModelIsOnlyReserved) {
  EXPECT_TRUE(run(availability.installSpeechAssets(kEnglish)));
  // Unlike a check, an install reserves the locale even when the model is already usable.
  EXPECT_EQ(speech.reserveCalls, QStringList{"en-US"});
  EXPECT_TRUE(speech.installCalls.isEmpty());
  EXPECT_TRUE(logs.messages("Orvane speech assets installed").isEmpty());
}

TEST_F(SpeechModelAvailabilityTest, AMissingModelIsInstalledAndLogged) {
  EXPECT_TRUE(run(availability.installSpeechAssets(kKorean)));
  EXPECT_EQ(speech.installCalls, QStringList{"ko-KR"});
  // The status in the line is the one after the install; Korean started as downloadRequired.
  EXPECT_EQ(speechLog().last(), "Orvane speech assets installed for ko_KR (status installed)");
}

TEST_F(SpeechModelAvailabilityTest, AFailedDownloadIsLoggedAndPassedOn) {
  const SpeechPlatformError missing{SpeechPlatformError::Code::installationUnavailable,
                                    "install the package", "pocketsphinx-ko"};
  speech.installFailures.insert("ko-KR", missing);
  const auto installed = run(availability.installSpeechAssets(kKorean));
  ASSERT_FALSE(installed);
  // The whole error is compared, so the code, the message and the last field must all arrive
  // unchanged; the log line carries the message alone.
  EXPECT_EQ(installed.error(), missing);
  EXPECT_EQ(speechLog().last(),
            "Orvane speech asset download failed for ko_KR: install the package");
}

TEST_F(SpeechModelAvailabilityTest, TheRequestEngineInstallsNothing) {
  speech.transcriberAvailable = false;
  EXPECT_TRUE(run(availability.installSpeechAssetsIfSupported(kKorean)));
  EXPECT_TRUE(speech.installCalls.isEmpty());
  // Switched on the same object, so the engine in use must be asked for at each call. The single
  // install below also shows that the first call added none.
  speech.transcriberAvailable = true;
  EXPECT_TRUE(run(availability.installSpeechAssetsIfSupported(kKorean)));
  EXPECT_EQ(speech.installCalls, QStringList{"ko-KR"});
}

}  // namespace
}  // namespace orvane
