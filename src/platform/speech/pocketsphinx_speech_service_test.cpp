/*
 * Checks the service's answers about locales, installation and reservations, against both the
 * default model folder and a folder without models. Coroutines are run to their end on a manual
 * scheduler, so a test reads their results like those of plain calls. The tests with the default
 * folder that expect an installed model need the English one on the machine.
 */
#include "platform/speech/pocketsphinx_speech_service.h"

#include <gtest/gtest.h>

#include "support/manual_scheduler_fixture.h"
#include "support/temp_dir.h"

namespace orvane::platform {
namespace {

class PocketsphinxSpeechServiceTest : public test::TempDirTest {
 protected:
  // Runs a coroutine to its end and moves its result out; an empty optional fails the test. The
  // rvalue reference lets a call be passed in directly, as its temporary lives until run() has
  // returned.
  template <class T>
  T run(QCoro::Task<T>&& task) {
    std::optional<T> result = test::runUntilDone(task, scheduler_);
    EXPECT_TRUE(result.has_value());
    return std::move(*result);
  }

  ManualScheduler scheduler_;
};

TEST_F(PocketsphinxSpeechServiceTest, TheSystemsEnglishModelIsInstalled) {
  PocketsphinxSpeechService service;
  EXPECT_EQ(service.supportedLocales(), QStringList{"en-US"});
  EXPECT_EQ(service.installedLocales(), QStringList{"en-US"});
  EXPECT_EQ(service.status("en-US"), SpeechAssetStatus::installed);
  // Installing a model that is already there succeeds without doing anything.
  EXPECT_EQ(run(service.install("en-US")), (std::expected<void, SpeechPlatformError>{}));
  EXPECT_TRUE(run(service.requestAuthorization()));
}

TEST_F(PocketsphinxSpeechServiceTest, OtherLanguagesAreUnsupported) {
  PocketsphinxSpeechService service;
  EXPECT_EQ(service.status("ja-JP"), SpeechAssetStatus::unsupported);
  EXPECT_EQ(service.supportedLocale(QLocale("ja_JP")), std::nullopt);
  const auto installed = run(service.install("ja-JP"));
  ASSERT_FALSE(installed);
  EXPECT_EQ(installed.error().code, SpeechPlatformError::Code::unsupportedLocale);
}

TEST_F(PocketsphinxSpeechServiceTest, AnyEnglishIsServedByTheAmericanModel) {
  PocketsphinxSpeechService service;
  EXPECT_EQ(service.supportedLocale(QLocale("en_US")), "en-US");
  // No model has the British region, so the one for the same language serves.
  EXPECT_EQ(service.supportedLocale(QLocale("en_GB")), "en-US");
}

TEST_F(PocketsphinxSpeechServiceTest, AMissingModelNamesItsPackage) {
  // No model lies in the temporary folder, so en-US stays known but counts as not installed.
  PocketsphinxSpeechService service({.modelDirectory = path()});
  EXPECT_FALSE(service.mayLoseConnection()) << "in this process, a missing model is missing";
  EXPECT_TRUE(service.installedLocales().isEmpty());
  EXPECT_EQ(service.status("en-US"), SpeechAssetStatus::supported);
  const auto installed = run(service.install("en-US"));
  ASSERT_FALSE(installed);
  EXPECT_EQ(installed.error().code, SpeechPlatformError::Code::installationUnavailable);
  EXPECT_EQ(installed.error().package, "pocketsphinx-en-us");

  // Making the analyzer succeeds even without the model; the error appears when it is prepared.
  const auto analyzer =
      service.makeAnalyzer({SpeechTranscriberModule{.localeIdentifier = "en-US"}});
  const auto prepared = run(analyzer->prepareToAnalyze());
  ASSERT_FALSE(prepared);
  EXPECT_EQ(prepared.error().code, SpeechPlatformError::Code::assetNotInstalled);
}

TEST_F(PocketsphinxSpeechServiceTest, ReservationsAreCountedOncePerLocale) {
  PocketsphinxSpeechService service;
  // The limit is the size of the model table, which has one entry.
  EXPECT_EQ(service.maximumReservedLocales(), 1);
  EXPECT_EQ(run(service.reserve("en-US")), true);
  // False means already reserved. It is not an error, even though the limit of one is reached.
  EXPECT_EQ(run(service.reserve("en-US")), false);
  EXPECT_EQ(service.reservedLocales(), QStringList{"en-US"});
  // The locale is looked up before the limit is checked, so the error is unsupportedLocale
  // although no place is left.
  const auto unsupported = run(service.reserve("ko-KR"));
  ASSERT_FALSE(unsupported);
  EXPECT_EQ(unsupported.error().code, SpeechPlatformError::Code::unsupportedLocale);
  EXPECT_TRUE(run(service.release("en-US")));
  // The first release removed the entry, so the second finds nothing to remove.
  EXPECT_FALSE(run(service.release("en-US")));
  EXPECT_TRUE(service.reservedLocales().isEmpty());
}

TEST_F(PocketsphinxSpeechServiceTest, ContextualStringsAreRefusedHonestly) {
  PocketsphinxSpeechService service;
  const auto analyzer =
      service.makeAnalyzer({SpeechTranscriberModule{.localeIdentifier = "en-US"}});
  // Context words must give an error rather than be dropped silently, so a caller can tell that
  // they have no effect.
  const auto context = run(analyzer->setContext({"Orvane"}));
  ASSERT_FALSE(context);
  EXPECT_EQ(context.error().code, SpeechPlatformError::Code::contextUnsupported);
}

}  // namespace
}  // namespace orvane::platform
