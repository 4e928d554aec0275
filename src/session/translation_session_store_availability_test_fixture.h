#pragma once

// The store with its availability checks and asset installations answered by the test.

#include <vector>

#include "foundation/async_reply.h"
#include "session/translation_session_store_test_fixture.h"
#include "speech/speech_model_availability.h"

namespace orvane::test {

// A check's answer: the speech pack of the source and the translation pack of the pair, with
// the translating model combining both.
inline TranslationSessionStore::AvailabilityByModelId answer(ModelAvailabilityState speech,
                                                             ModelAvailabilityState pack) {
  const auto entry = [](ModelAvailabilityState state, const char* detail) {
    return ModelAvailability{
        .state = state, .detail = QString::fromLatin1(detail), .needsRelaunch = false};
  };
  return {
      {toRaw(IntelligenceModel::transcriptionOnly), entry(speech, "speech pack")},
      {toRaw(IntelligenceModel::onDeviceLanguagePack), entry(pack, "translation pack")},
      {toRaw(IntelligenceModel::onDeviceTranslation),
       entry(SpeechModelAvailability::combinedState({speech, pack}), "both packs")},
  };
}

class ScriptedAvailabilityTest : public TranslationSessionStoreTest {
 protected:
  using Availability = TranslationSessionStore::AvailabilityByModelId;
  using State = ModelAvailabilityState;
  using Installed = std::expected<void, QString>;

  struct Check {
    LanguageOption source;
    LanguageOption target;
    AsyncReply<Availability> reply;
  };
  struct Install {
    IntelligenceModel model;
    LanguageOption source;
    LanguageOption target;
    AsyncReply<Installed> reply;
  };

  // Every check and installation asked for, answered or not, in order.
  std::vector<Check> checks;
  std::vector<Install> installs;

  void SetUp() override {
    TranslationSessionStoreTest::SetUp();
    modelAvailabilityProvider = [this](LanguageOption source,
                                       LanguageOption target) -> QCoro::Task<Availability> {
      AsyncReply<Availability> reply;
      checks.push_back({source, target, reply});
      Availability answer = co_await reply.wait();
      co_return answer;
    };
    modelAssetDownloader = [this](IntelligenceModel model, LanguageOption source,
                                  LanguageOption target) -> QCoro::Task<Installed> {
      AsyncReply<Installed> reply;
      installs.push_back({model, source, target, reply});
      Installed done = co_await reply.wait();
      co_return done;
    };
  }

  // Whatever still waits ends after the store is gone, so that no frame outlives the test.
  void TearDown() override {
    store.reset();
    for (Check& check : checks) check.reply.resolve({});
    for (Install& install : installs) install.reply.resolve(Installed{});
    TranslationSessionStoreTest::TearDown();
  }

  // Answers the latest check; the queue runs first so that a just-started check is asked.
  void answerCheck(const Availability& availability) {
    scheduler.runPending();
    ASSERT_FALSE(checks.empty());
    ASSERT_FALSE(checks.back().reply.isResolved()) << "no check is waiting";
    checks.back().reply.resolve(availability);
    scheduler.runPending();
  }

  void answerInstall(const Installed& result) {
    scheduler.runPending();
    ASSERT_FALSE(installs.empty());
    ASSERT_FALSE(installs.back().reply.isResolved()) << "no installation is waiting";
    installs.back().reply.resolve(result);
    scheduler.runPending();
  }

  State stateOf(IntelligenceModel model) const { return store->modelAvailability(model).state; }

  // A store whose first check answered `availability`.
  TranslationSessionStore& makeCheckedStore(const Availability& availability) {
    TranslationSessionStore& s = makeStore();
    answerCheck(availability);
    return s;
  }
};

}  // namespace orvane::test
