// One partial update of the newest caption line, from the transcriber's report to the written
// line, in sessions of 20, 600 and 5,000 earlier lines (about 1 min, 30 min and 3 h) and for a
// newest line of 200, 4,000 and 10,000 UTF-16 units. The time per update must not grow with the
// earlier lines. Time is virtual: each update comes 0.4 s after the previous one, so neither the
// coalescing nor the long-line throttle holds it back.
//
// The whole road on fakes: one partial update of the newest line through presentation, the
// queue and apply of its translation (an engine that answers at once), the two-speaker
// transcript and the transcript draft, after 20, 600 and 5,000 earlier lines; once with an
// observer that holds a copy of the list from every linesChanged, as a view might, and once
// with one that follows captionLineReplaced/Appended. The periodic transcript save writes the
// whole transcript by design (bench_transcript_files): its interval here is longer than a run.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

#include "capture/capture_access_policy.h"
#include "capture/main_thread_queue.h"
#include "foundation/background.h"
#include "foundation/scheduler.h"
#include "foundation/user_defaults.h"
#include "platform/audio/pulse_audio_capture_service.h"
#include "platform/desktop/desktop_workspace.h"
#include "platform/speech/pocketsphinx_speech_service.h"
#include "platform/spelling/hunspell_spell_checker.h"
#include "platform/synthesis/speech_synthesizer.h"
#include "platform/translation/apertium_translation_engine.h"
#include "session/live_captures.h"
#include "session/translation_session_store.h"
#include "store_on_fakes.h"
#include "support/fake_audio_source.h"
#include "support/fake_speech_service.h"
#include "support/fake_spell_checker.h"
#include "support/fake_translation_engine.h"
#include "support/recording_synthesizer.h"
#include "support/recording_workspace.h"
#include "support/scheduler_main_thread_queue.h"

namespace {

using namespace orvane;

// Feeds partial recognition reports to the store's recognition delegate and times them until their
// work is done. One benchmark uses the application's own back-end classes, the other the test
// fakes with an engine that translates. Both skip the normal start: they set the lines, a running
// lifecycle and the active captioner by hand, with this one generation for both. An untimed first
// report creates the newest line; the timed ones carry the same segment and a higher revision.
// After the loop the store is checked, so a run whose updates were lost ends as an error instead
// of a fast time.
constexpr std::uint64_t kGeneration = 1;

// An id that is not in the list falls back to English without a word, so a mistyped id would time
// another language pair.
LanguageOption builtIn(const char* id) {
  for (const LanguageOption& option : LanguageOption::all()) {
    if (option.id == QLatin1String(id)) return option;
  }
  return LanguageOption::english();
}

// Nothing is spoken here; espeak-ng's teardown without a sound device can hang.
class SilentSynthesizer final : public platform::SpeechSynthesizer {
 public:
  // The delegate is dropped and speak() does nothing, so code waiting for a callback about a
  // finished utterance would never get one.
  void setDelegate(platform::SpeechSynthesizerDelegate* /*delegate*/) override {}
  std::optional<QString> voiceLanguage(const QString& /*languageId*/) const override {
    return std::nullopt;
  }
  void speak(const platform::SpeechUtterance& /*utterance*/) override {}
  void stopSpeaking(platform::SpeechBoundary /*boundary*/) override {}
};

// The application's back-ends, idle: nothing is captured, recognised or translated.
struct Services {
  // Declared first because the engine, factory, downloader and pool below are built with it; it is
  // therefore also destroyed after them.
  ManualScheduler scheduler;
  std::unique_ptr<UserDefaults> settings = UserDefaults::inMemory();
  std::unique_ptr<UserDefaults> standard = UserDefaults::inMemory();
  platform::PocketsphinxSpeechService speech;
  platform::ApertiumTranslationEngine engine{scheduler};
  platform::PulseAudioCaptureService audio;
  SilentSynthesizer synthesizer;
  platform::DesktopWorkspace workspace;
  OnDeviceTranslationService translator{engine};
  LiveSpeechTranscriberFactory transcriberFactory{speech, scheduler};
  SpeechModelAvailability availability{
      {.speech = speech,
       .translation = engine,
       .coordinator = transcriberFactory.reservationCoordinator()}};
  // The completion is discarded and the returned function does nothing, so a requested download
  // never finishes.
  TranslationAssetDownloader downloader{
      scheduler, [](const TranslationAssetDownloader::Request&,
                    TranslationAssetDownloader::Completion) { return [] {}; }};
  TranslatedSpeechOutput speechOutput{synthesizer};
  std::shared_ptr<BackgroundPool> discoveryPool = std::make_shared<BackgroundPool>(scheduler);
  std::unique_ptr<TranslationSessionStore> store;

  Services() {
    const std::shared_ptr<MainThreadQueue> mainThread = MainThreadQueue::application();
    const LiveCaptures captures = LiveCaptures::make({.audio = audio,
                                                      .mainThread = mainThread,
                                                      .scheduler = scheduler,
                                                      .transcriberFactory = transcriberFactory,
                                                      .standardDefaults = *standard});
    // The feature support is stated by hand instead of being probed, and the availability provider
    // answers with an empty result.
    store = std::make_unique<TranslationSessionStore>(TranslationSessionStore::Dependencies{
        .scheduler = scheduler,
        .settingsDefaults = *settings,
        .standardDefaults = *standard,
        .systemFeatureSupport = {.speechAnalyzerAvailable = true,
                                 .liveTranslationAvailable = true,
                                 .onDeviceLanguageModelAvailable = false},
        .translator = translator,
        .transcriberFactory = transcriberFactory,
        .systemAudioCapture = captures.systemAudio,
        .microphoneAudioCapture = captures.microphone,
        .audioCaptureService = audio,
        .ownVoice = captures.ownVoice,
        .speechModelAvailability = availability,
        .translationAssetDownloader = downloader,
        .speechOutput = speechOutput,
        .workspace = workspace,
        .spellChecker = platform::HunspellSpellChecker::shared(),
        .modelAvailabilityProvider = [](LanguageOption, LanguageOption)
            -> QCoro::Task<TranslationSessionStore::AvailabilityByModelId> { co_return {}; },
        .deviceDiscoveryPool = discoveryPool,
    });
    // Runs what the construction posted, so that it does not land in the first timed update.
    scheduler.runPending();
  }

  // The store goes while the services it refers to are still whole. The runPending() after it lets
  // work posted by the store's teardown run before the scheduler itself is destroyed.
  ~Services() {
    store.reset();
    scheduler.runPending();
  }
};

// Source and translation are both filled in, as in a line that is done. The five text fields share
// one string through QString's implicit sharing, so 5,000 lines hold 5,000 texts, not 25,000. Each
// call makes a new id.
CaptionLine finishedLine(int i) {
  const QString text = QStringLiteral(
                           "Line %1 of the session, where the speaker went on about "
                           "the plan for the next quarter.")
                           .arg(i);
  return {.id = QUuid::createUuid(),
          .sourceText = text,
          .sourceDisplayText = text,
          .translatedText = text,
          .translatedDisplayText = text,
          .translatedSourceText = text,
          .createdAt = QDateTime::currentDateTimeUtc(),
          .isFinal = true,
          .revision = 3,
          .speakerLabel = std::nullopt,
          .speaker = Speaker::unknown};
}

// Only the revision differs between calls. The constant segment id and audio range mark the
// reports as one utterance still being spoken, which is why they revise the newest line instead of
// adding more; isFinal stays false to keep it open.
RecognitionMetadata partialMetadata(std::int64_t revision) {
  return {.segmentId = QStringLiteral("apple:en-US:900000"),
          .revision = revision,
          .alternatives = {},
          .isFinal = false,
          .audioRange = platform::MediaTimeRange::fromSeconds(900, 1),
          .sourceTextFingerprint = 0,
          .emittedAt = {},
          .emittedAtUptime = 0};
}

// The timed part is the delegate call and the work it leaves on the scheduler. The two arguments
// are the number of earlier lines and the length of the newest one.
void BM_PartialUpdateOfTheNewestLine(benchmark::State& state) {
  const int earlierLines = int(state.range(0));
  const qsizetype units = qsizetype(state.range(1));
  Services services;
  TranslationSessionStore& store = *services.store;
  store.setSourceLanguage(builtIn("en-US"));
  store.setTargetLanguage(builtIn("ja-JP"));
  QList<CaptionLine> lines;
  for (int i = 0; i < earlierLines; ++i) lines.append(finishedLine(i));
  store.setLines(lines);
  // Presents the pipeline as running without starting a capture. The lifecycle and the active
  // captioner get the same generation, so the reports below belong to the current run.
  store.setPipelineLifecycle({.generation = kGeneration,
                              .phase = PipelineLifecyclePhase::running,
                              .startConfiguration = std::nullopt});
  store.setActiveCaptionerGeneration(kGeneration);
  store.setIsRunning(true);

  // The store hands out a weak pointer; the locked one keeps the delegate alive through the loop.
  // It is declared after services, so it is released before the store is torn down.
  const std::shared_ptr<LiveSpeechTranscriberDelegate> delegate =
      store.recognitionDelegate().lock();
  LiveSpeechTranscriber& transcriber = *store.transcriber();
  const LanguageOption english = builtIn("en-US");
  // Two texts of the same length that differ at the end, so that every update changes the line.
  QString base;
  while (base.size() < units) base += QStringLiteral("words of a long speech ");
  // Leaves room for the one differing character: for 200 units, nine pieces of 23 make 207, which
  // are cut to 199 before 'a' or 'b' is added.
  base.truncate(units - 1);
  const QString texts[2] = {base + QLatin1Char('a'), base + QLatin1Char('b')};

  std::int64_t revision = 1;
  // This report appends the newest line, outside the timing, so the loop measures revisions of a
  // line that is already there.
  delegate->didRecognize(transcriber, texts[0], english, 0.9, partialMetadata(revision));
  services.scheduler.runPending();
  for (auto _ : state) {
    state.PauseTiming();
    // Timers that fall due in this step run while timing is paused and are not charged to the next
    // update.
    services.scheduler.advance(std::chrono::milliseconds(400));
    ++revision;
    state.ResumeTiming();
    delegate->didRecognize(transcriber, texts[revision % 2], english, 0.9,
                           partialMetadata(revision));
    // Work posted by the report is part of the update and is timed with it. The clock does not
    // move here, so later timers stay waiting.
    services.scheduler.runPending();
  }
  const CaptionLine& newest = store.lines().last();
  // With 20 earlier lines there must be 21 now: more would mean that updates were appended as
  // lines of their own. The text must be that of the last revision sent.
  if (store.lines().size() != earlierLines + 1 || newest.sourceText != texts[revision % 2]) {
    state.SkipWithError("the update did not reach the newest line");
  }
  state.counters["lines"] = double(store.lines().size());
}

BENCHMARK(BM_PartialUpdateOfTheNewestLine)
    ->ArgNames({"earlier", "units"})
    ->ArgsProduct({{20, 600, 5000}, {200, 4000, 10000}})
    ->Unit(benchmark::kMicrosecond);

// The store on fakes, running English to Spanish with the two-speaker transcript and saving on.
struct Road : bench::StoreOnFakes {
  // Declared before the store, so the directory is removed only after the store is gone.
  QTemporaryDir folder;
  std::unique_ptr<TranslationSessionStore> store;

  Road() {
    TranslationSessionStore::Dependencies road = dependencies();
    road.modelAvailabilityProvider = [](LanguageOption, LanguageOption)
        -> QCoro::Task<TranslationSessionStore::AvailabilityByModelId> { co_return {}; };
    road.transcriptCheckpointInterval = 86400;
    // Keeps transcript files inside the temporary folder and out of the user's own transcripts.
    road.transcriptsDirectoryOverride = folder.path();
    store = std::make_unique<TranslationSessionStore>(std::move(road));
    scheduler.runPending();
  }
  // The order matters: stop while the store, its folder and the fakes still exist, give a minute
  // of virtual time to whatever the stop scheduled, and only then destroy the store. The last
  // runPending() takes up work posted by the destruction itself.
  ~Road() {
    store->stopIfActive();
    scheduler.advance(std::chrono::minutes(1));
    scheduler.runPending();
    store.reset();
    scheduler.runPending();
  }

  // Runs posted work and the timers due within `cap` until `done` holds.
  template <class Done>
  bool runUntil(Done done, Duration cap = std::chrono::seconds(5)) {
    // The cap bounds the virtual time of the whole call, not of a single wait.
    const TimePoint end = scheduler.now() + cap;
    while (true) {
      scheduler.runPending();
      // Tested before the clock moves, so work that needs no timer completes without any virtual
      // time passing.
      if (done()) return true;
      const auto due = scheduler.nextDueTime();
      // With no timer left nothing could make `done` true any more, so this gives up instead of
      // looping forever. With the 5 s cap and timers due at 0.2 s and 7 s, the first is run and
      // the second ends the wait with false.
      if (!due || *due > end) return false;
      // Jumps straight to the next timer. A timer that is already overdue would give a negative
      // step, which the maximum turns into zero.
      scheduler.advance(std::max(*due - scheduler.now(), Duration::zero()));
    }
  }
};

// The values travel through the benchmark's integer argument and are cast back, so their order
// decides what observer 0 and 1 mean in the results.
enum class Observer { copiesTheList, followsEachLine };

// An update counts as done when its translation has been applied and no request is left, so the
// timed part reaches from the report through the engine's answer to the observer's copy. Waiting
// is virtual: runUntil jumps over it, and only the work done costs time.
void BM_WholeRoadUpdateOfTheNewestLine(benchmark::State& state) {
  const int earlierLines = int(state.range(0));
  const auto observer = Observer(state.range(1));
  Road road;
  TranslationSessionStore& store = *road.store;
  store.setSourceLanguage(builtIn("en-US"));
  store.setTargetLanguage(builtIn("es-ES"));
  // Saving has to be on for the store to keep a transcript draft, which the last check after the
  // loop looks for.
  store.setIsTranscriptPersistenceEnabled(true);
  store.setSavedTranscriptContentMode(SavedTranscriptContentMode::originalAndTranslation);
  QList<CaptionLine> lines;
  for (int i = 0; i < earlierLines; ++i) lines.append(finishedLine(i));
  store.setLines(std::move(lines));
  store.setPipelineLifecycle({.generation = kGeneration,
                              .phase = PipelineLifecyclePhase::running,
                              .startConfiguration = std::nullopt});
  store.setActiveCaptionerGeneration(kGeneration);
  store.setIsRunning(true);
  store.setHasDualTranscript(true);
  // An own utterance the other party's lines are merged with.
  store.dualMerger().update(Speaker::me, QUuid::createUuid(), QStringLiteral("Sounds good"),
                            road.scheduler.wallNow(), std::nullopt, true);
  // The merger was changed directly and the lines were set before the two-speaker transcript was
  // turned on, so it is built once here, outside the timing.
  store.rebuildDualTranscriptFully();

  // What a view would keep of the lines.
  QList<CaptionLine> held(store.lines().cbegin(), store.lines().cend());
  // The connections use this object as their context and end with it. It is declared after `held`
  // and `road`, so it goes first, and signals sent while Road stops the store can no longer reach
  // lambdas that refer to a destroyed list.
  QObject watcher;
  if (observer == Observer::copiesTheList) {
    // Takes the whole list on each signal. Where that shares a QList's storage, the store's next
    // write has to copy the list first, and this cost is what the observer adds.
    QObject::connect(&store, &TranslationSessionStore::linesChanged, &watcher,
                     [&] { held = store.lines(); });
  } else {
    // `held` began as an element-by-element copy with storage of its own, so this writes a single
    // line at the index the signal gives, whatever the length of the list.
    QObject::connect(&store, &TranslationSessionStore::captionLineReplaced, &watcher,
                     [&](const QUuid&, qsizetype index) { held[index] = store.lines().at(index); });
    QObject::connect(&store, &TranslationSessionStore::captionLineAppended, &watcher,
                     [&](const QUuid&, qsizetype index) { held.append(store.lines().at(index)); });
  }

  const std::shared_ptr<LiveSpeechTranscriberDelegate> delegate =
      store.recognitionDelegate().lock();
  LiveSpeechTranscriber& transcriber = *store.transcriber();
  const LanguageOption english = builtIn("en-US");
  const QString texts[2] = {QStringLiteral("so the plan for the next quarter is alpha"),
                            QStringLiteral("so the plan for the next quarter is beta")};
  // True only when the newest line has this text, its translation is the one the fake engine makes
  // of exactly this text, and no request is active or waiting. A translation left over from the
  // previous text does not pass. The line is fetched anew on each call because the store may have
  // replaced it.
  const auto translated = [&](const QString& text) {
    const CaptionLine& newest = store.lines().last();
    return newest.sourceText == text &&
           newest.translatedText == test::FakeTranslationEngine::reverseWords(text) &&
           !store.activeTranslationRequest() && !store.latestTranslationRequest();
  };

  std::int64_t revision = 1;
  // Revision 1 sends texts[1], the beta text. The loop continues with revision 2 and texts[0],
  // then 3 and texts[1], so each timed report differs from the one before it.
  delegate->didRecognize(transcriber, texts[1], english, 0.9, partialMetadata(revision));
  if (!road.runUntil([&] { return translated(texts[1]); })) {
    state.SkipWithError("the first translation did not arrive");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    // Work still waiting from the previous update is run here, while timing is paused.
    road.scheduler.advance(std::chrono::milliseconds(400));
    road.scheduler.runPending();
    ++revision;
    const QString& text = texts[revision % 2];
    state.ResumeTiming();
    delegate->didRecognize(transcriber, text, english, 0.9, partialMetadata(revision));
    if (!road.runUntil([&] { return translated(text); })) {
      // SkipWithError does not leave the loop by itself, hence the break.
      state.SkipWithError("the update was not translated");
      break;
    }
  }
  const CaptionLine& newest = store.lines().last();
  // Searched from the end, where the newest line is expected. The own utterance is merged into the
  // same list, so the last entry need not be the line looked for.
  const auto shown = std::find_if(store.dualLines().crbegin(), store.dualLines().crend(),
                                  [&](const CaptionLine& line) { return line.id == newest.id; });
  // The sizes are compared before held.last() is read. Both observers must end with the same
  // newest line as the store; otherwise the run timed a road that stopped short of the view. The
  // next branch tests `shown` against the end before using it.
  if (store.lines().size() != earlierLines + 1 || held.size() != store.lines().size() ||
      held.last() != newest) {
    state.SkipWithError("the update did not reach the view");
  } else if (shown == store.dualLines().crend() || shown->translatedText != newest.translatedText) {
    state.SkipWithError("the update did not reach the two-speaker transcript");
  } else if (store.activeAutosaveSourceText().isEmpty()) {
    state.SkipWithError("the update did not reach the transcript draft");
  }
  state.counters["dual"] = double(store.dualLines().size());
}

BENCHMARK(BM_WholeRoadUpdateOfTheNewestLine)
    ->ArgNames({"earlier", "observer"})
    ->ArgsProduct({{20, 600, 5000}, {int(Observer::copiesTheList), int(Observer::followsEachLine)}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

// The store's delegate hops to the main thread, which needs the application object.
int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  // Initialize has taken out the flags it knows, so whatever is left is a mistake and ends the
  // program before a benchmark runs.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
