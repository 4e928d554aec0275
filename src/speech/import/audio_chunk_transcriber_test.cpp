/*
 * Drives the transcriber with fake speech and media services on a manual scheduler, and checks the
 * text, the order of the steps, the failures, cancellation and the removal of temporary folders.
 * Most analyses are scripted beforehand through prepareAnalysis. Tests that look at a call halfway
 * start the task themselves, advance it with runPending(), inspect the fakes and then let run()
 * bring it to its end. TMPDIR points into the test's own directory, so leftover folders can be
 * counted. A derived fixture switches the live transcriber off, which sends the same calls to the
 * request-based recogniser.
 */
#include "speech/import/audio_chunk_transcriber.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <memory>
#include <optional>

#include "foundation/env.h"
#include "foundation/regex.h"
#include "support/fake_media.h"
#include "support/fake_speech_service.h"
#include "support/manual_scheduler_fixture.h"
#include "support/temp_dir.h"

namespace orvane {
namespace {

using platform::MediaError;
using platform::SpeechPlatformError;
using test::FakeAnalysis;
using test::makeResult;
using Result = std::expected<QString, AudioImportFailure>;

// The extensions matter: they make this one an audio file, which can be read in place, and the
// next a video, which is exported even when whole. Paths are compared in full, so the dash and the
// space have to arrive unchanged.
constexpr const char* kTalk = "/recordings/-first talk.m4a";
constexpr const char* kVideo = "/recordings/briefing video.mp4";

class AudioChunkTranscriberTest : public test::TempDirTest {
 protected:
  // Both files get three seconds of samples. Silence still counts as audio here; only a file
  // without samples keeps the analysis from starting.
  void SetUp() override {
    media.audio.insert(kTalk, test::FakeMediaService::silence(3));
    media.audio.insert(kVideo, test::FakeMediaService::silence(3));
  }

  // Every final result of the next analysis, then its end.
  void scriptResults(QStringList texts) {
    // Results are queued and ended up front, so run() can finish a call without further steps.
    // Each text takes one second: the first 0 to 1, the second 1 to 2.
    speech.prepareAnalysis = [texts](FakeAnalysis& analysis) {
      double at = 0;
      for (const QString& text : texts) {
        analysis.emitResult(0, makeResult(text, true, at, at + 1, std::nullopt));
        at += 1;
      }
      analysis.finishResults(0);
    };
  }

  // An empty optional, from a task that did not finish, becomes a cancellation, so a test that
  // expects a text fails on it instead of reading a value that is not there.
  Result run(QCoro::Task<Result> task) {
    std::optional<Result> result = test::runUntilDone(task, scheduler);
    return result.value_or(std::unexpected(AudioImportFailure::cancelled()));
  }

  // Every call shares the fixture's token: once a test cancels it, later calls in that test start
  // out cancelled.
  Result transcribe(const QString& path, const QString& locale, AudioChunk chunk, bool wholeFile) {
    return run(transcriber.transcribeAudioChunk(path, locale, chunk, wholeFile, token));
  }

  // The import folders now in the temporary folder.
  QStringList importFolders() const {
    // Gives an empty list as well when the temporary folder itself does not exist.
    return QDir(temp()).entryList({"orvane-import-*"}, QDir::Dirs | QDir::Hidden);
  }
  QString temp() const { return path("tmp"); }

  // The scheduler and the two services are declared before the transcriber, which holds references
  // to them, so they are built first and destroyed last.
  ManualScheduler scheduler;
  test::FakeSpeechService speech;
  test::FakeMediaService media;
  AudioChunkTranscriber transcriber{{.speech = speech, .media = media, .scheduler = scheduler}};
  CancellationToken token;
  // Nothing in the fixture creates this folder, so its existence after a call shows that a
  // temporary folder was made.
  env::ScopedOverride tmpdir{"TMPDIR", path("tmp")};
};

// `wholeFile` together with an audio extension is the one combination that skips the export: the
// decoder gets the original path.
TEST_F(AudioChunkTranscriberTest, AWholeAudioFileIsTranscribedInPlace) {
  scriptResults({"hello", "world"});
  const Result text = transcribe(kTalk, "en-US", {0, 3}, true);
  ASSERT_TRUE(text) << text.error().localizedDescription().toStdString();
  EXPECT_EQ(*text, "hello world");
  EXPECT_TRUE(media.exports.empty());
  EXPECT_EQ(media.decoded, QStringList{kTalk});
  EXPECT_FALSE(QDir(temp()).exists()) << "no temporary folder was needed";
  // Final results of the requested language only.
  ASSERT_EQ(speech.analyses.size(), 1u);
  const auto& modules = speech.lastAnalysis()->modules;
  ASSERT_EQ(modules.size(), 1u);
  EXPECT_EQ(modules[0].localeIdentifier, "en-US");
  EXPECT_FALSE(modules[0].reportsVolatileResults);
  EXPECT_FALSE(modules[0].reportsAlternatives);
}

// `wholeFile` is true here as well, so it is the kind of the file alone that forces the export.
TEST_F(AudioChunkTranscriberTest, AWholeVideoFileIsExportedFirst) {
  scriptResults({"from the video"});
  const Result text = transcribe(kVideo, "en-US", {0, 3}, true);
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "from the video");
  ASSERT_EQ(media.exports.size(), 1u);
  const auto& call = media.exports[0];
  EXPECT_EQ(call.source, kVideo);
  EXPECT_EQ(call.start, 0);
  EXPECT_EQ(call.duration, 3);
  // The fake notes this at the time of the call, which shows that the folder is made before the
  // export writes into it.
  EXPECT_TRUE(call.destinationFolderExisted);
  EXPECT_EQ(media.decoded, QStringList{call.destination}) << "the chunk file is transcribed";
  EXPECT_TRUE(importFolders().isEmpty());
}

// The export is held open so that the folder can be examined while it exists; once the call has
// returned it must be gone.
TEST_F(AudioChunkTranscriberTest, AChunkGoesThroughAPrivateFolderThatIsRemovedAfterwards) {
  test::FakeMediaService::ExportCall seen;
  struct stat status {};
  int statResult = -1;
  media.holdExports = std::make_shared<test::FakeHold>();
  scriptResults({"second part"});
  auto task = transcriber.transcribeAudioChunk(kTalk, "en-US", {1, 2}, false, token);
  // Takes the call past the language check and the making of the folder, up to the held export.
  scheduler.runPending();
  ASSERT_EQ(media.exports.size(), 1u);
  seen = media.exports[0];
  const QFileInfo chunkFile(seen.destination);
  EXPECT_EQ(chunkFile.fileName(), "chunk.m4a");
  const QString folder = chunkFile.absolutePath();
  EXPECT_EQ(QFileInfo(folder).absolutePath(), QDir(temp()).absolutePath());
  // The folder name ends in a UUID with upper-case hex digits, which keeps the folders of parallel
  // calls apart.
  const auto uuid =
      Regex::compile("orvane-import-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
  ASSERT_TRUE(uuid);
  EXPECT_TRUE(uuid->matchesWhole(QFileInfo(folder).fileName())) << folder.toStdString();
  statResult = ::stat(QFile::encodeName(folder).constData(), &status);
  ASSERT_EQ(statResult, 0);
  // The mask keeps the set-id and sticky bits in the comparison. 0700 lets only the owner list,
  // enter or change the folder.
  EXPECT_EQ(status.st_mode & 07777, 0700u);
  EXPECT_EQ(seen.start, 1);
  EXPECT_EQ(seen.duration, 2);

  // Must come before run(), as the task cannot get beyond the export while the hold is closed.
  media.holdExports->open();
  const Result text = run(std::move(task));
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "second part");
  EXPECT_FALSE(QFileInfo::exists(folder));
  EXPECT_TRUE(importFolders().isEmpty());
}

// Both calls wait in their export at the same time, so their folders have to exist side by side.
// The chunks are the two halves of the three seconds.
TEST_F(AudioChunkTranscriberTest, TwoChunksAtOnceWriteIntoTwoFolders) {
  media.holdExports = std::make_shared<test::FakeHold>();
  // No results still make a successful, empty text, which is all the checks on both tasks below
  // ask for.
  scriptResults({});
  auto first = transcriber.transcribeAudioChunk(kTalk, "en-US", {0, 1.5}, false, token);
  auto second = transcriber.transcribeAudioChunk(kTalk, "en-US", {1.5, 1.5}, false, token);
  scheduler.runPending();
  ASSERT_EQ(media.exports.size(), 2u);
  EXPECT_NE(QFileInfo(media.exports[0].destination).absolutePath(),
            QFileInfo(media.exports[1].destination).absolutePath());
  EXPECT_EQ(importFolders().size(), 2);
  media.holdExports->open();
  EXPECT_TRUE(run(std::move(first)));
  EXPECT_TRUE(run(std::move(second)));
  EXPECT_TRUE(importFolders().isEmpty());
}

TEST_F(AudioChunkTranscriberTest, UnspacedLanguagesJoinTheirResultsWithNothing) {
  speech.supported = {"en-US", "ja-JP", "zh-CN", "yue-CN", "en-GB"};
  // A language that is supported but not installed would end in assetsMissing before any result
  // could be joined.
  speech.installed = speech.supported;
  const struct {
    const char* locale;
    const char* expected;
  } cases[] = {{"ja-JP", "こんにちは世界"},
               {"zh-CN", "こんにちは世界"},
               {"yue-CN", "こんにちは世界"},
               {"en-US", "こんにちは 世界"},
               {"en-GB", "こんにちは 世界"}};
  // The same two results are scripted for every locale, so only the separator can make the texts
  // differ.
  for (const auto& c : cases) {
    scriptResults({"こんにちは", "世界"});
    const Result text = transcribe(kTalk, c.locale, {0, 3}, true);
    ASSERT_TRUE(text) << c.locale;
    EXPECT_EQ(*text, QString::fromUtf8(c.expected)) << c.locale;
  }
}

// "jav" begins with "ja" yet gets a space, because whole codes are compared. Script and region are
// ignored, and both "-" and "_" end the code.
TEST(AudioChunkTranscriberSeparatorTest, ByTheLanguageCode) {
  EXPECT_EQ(AudioChunkTranscriber::resultSeparator("ja-JP"), "");
  EXPECT_EQ(AudioChunkTranscriber::resultSeparator("ja"), "");
  EXPECT_EQ(AudioChunkTranscriber::resultSeparator("zh_Hant_TW"), "");
  EXPECT_EQ(AudioChunkTranscriber::resultSeparator("yue-Hant-HK"), "");
  EXPECT_EQ(AudioChunkTranscriber::resultSeparator("ko-KR"), " ");
  EXPECT_EQ(AudioChunkTranscriber::resultSeparator("jav"), " ");
  EXPECT_EQ(AudioChunkTranscriber::resultSeparator(""), " ");
}

TEST_F(AudioChunkTranscriberTest, ResultsAreJoinedUnchangedAndOnlyFinalOnesCount) {
  speech.prepareAnalysis = [](FakeAnalysis& analysis) {
    analysis.emitResult(0, makeResult(" first ", true, 0, 1, std::nullopt));
    analysis.emitResult(0, makeResult("maybe", false, 1, 2, std::nullopt));
    analysis.emitResult(0, makeResult("", true, 1, 2, std::nullopt));
    analysis.emitResult(0, makeResult("last", true, 2, 3, std::nullopt));
    analysis.finishResults(0);
  };
  const Result text = transcribe(kTalk, "en-US", {0, 3}, true);
  ASSERT_TRUE(text);
  // Three spaces in the middle: one ends " first ", and two are separators around the empty final
  // result, which is joined like any other. The interim "maybe" leaves no trace.
  EXPECT_EQ(*text, " first   last");
}

// A whole video would need an export, so an empty export list shows that the language was refused
// first.
TEST_F(AudioChunkTranscriberTest, AnUnsupportedLanguageFailsBeforeAnyExport) {
  const Result text = transcribe(kVideo, "fr-FR", {0, 3}, true);
  ASSERT_FALSE(text);
  EXPECT_EQ(text.error(), AudioImportFailure(AudioImportError::unsupportedLanguage("fr-FR")));
  EXPECT_TRUE(media.exports.empty());
  EXPECT_TRUE(speech.analyses.empty());
}

// The fake supports this language but has no model installed for it. The call must neither reserve
// the locale nor add the model.
TEST_F(AudioChunkTranscriberTest, AMissingModelFailsBeforeAnyExportAndDownloadsNothing) {
  const Result text = transcribe(kVideo, "ko-KR", {0, 3}, true);
  ASSERT_FALSE(text);
  EXPECT_EQ(text.error(), AudioImportFailure(AudioImportError::assetsMissing("ko-KR")));
  EXPECT_TRUE(media.exports.empty());
  EXPECT_TRUE(speech.reserveCalls.isEmpty());
  EXPECT_TRUE(speech.installed.contains("en-US"));
  EXPECT_FALSE(speech.installed.contains("ko-KR"));
}

TEST_F(AudioChunkTranscriberTest, AFailedExportLeavesNoFolder) {
  // The fake records the call and then fails it. `wholeFile` is false below, so that even the
  // audio file takes the way through the folder.
  media.exportFailure = MediaError{MediaError::Code::writeFailed, "disk full"};
  Result text = transcribe(kTalk, "en-US", {0, 3}, false);
  ASSERT_FALSE(text);
  EXPECT_EQ(text.error(), AudioImportFailure(*media.exportFailure));
  EXPECT_EQ(media.exports.size(), 1u);
  EXPECT_TRUE(importFolders().isEmpty());
  EXPECT_TRUE(speech.analyses.empty());

  // A source without readable audio is the import's own error, with the source's name.
  media.exportFailure = MediaError{MediaError::Code::noAudio, "no audio track"};
  text = transcribe(kVideo, "en-US", {0, 3}, true);
  ASSERT_FALSE(text);
  // The error carries the file name alone, without the folders in front of it.
  EXPECT_EQ(text.error(), AudioImportFailure(AudioImportError::unreadable("briefing video.mp4")));
  EXPECT_TRUE(importFolders().isEmpty());
}

// The text heard before the failure is dropped: the call returns the error and no partial result.
TEST_F(AudioChunkTranscriberTest, AFailedAnalysisLeavesNoFolder) {
  const SpeechPlatformError broken{SpeechPlatformError::Code::analysisFailed, "broke", {}};
  speech.prepareAnalysis = [broken](FakeAnalysis& analysis) {
    analysis.emitResult(0, makeResult("partly", true, 0, 1, std::nullopt));
    analysis.failResults(0, broken);
  };
  const Result text = transcribe(kTalk, "en-US", {0, 3}, false);
  ASSERT_FALSE(text);
  EXPECT_EQ(text.error(), AudioImportFailure(broken));
  EXPECT_TRUE(importFolders().isEmpty());
}

// The failure comes from prepareToAnalyze(), after the export and the decoding but before any
// input is queued, so there is a folder to remove.
TEST_F(AudioChunkTranscriberTest, AModelThatCannotLoadFailsUnchanged) {
  const SpeechPlatformError unloadable{SpeechPlatformError::Code::modelLoadFailed, "bad", {}};
  speech.prepareAnalysis = [unloadable](FakeAnalysis& analysis) {
    analysis.prepareResult = std::unexpected(unloadable);
  };
  const Result text = transcribe(kTalk, "en-US", {0, 3}, false);
  ASSERT_FALSE(text);
  EXPECT_EQ(text.error(), AudioImportFailure(unloadable));
  EXPECT_TRUE(importFolders().isEmpty());
}

TEST_F(AudioChunkTranscriberTest, AnUnreadableChunkFileFailsUnchanged) {
  media.decodeFailure = MediaError{MediaError::Code::invalidData, "damaged"};
  const Result text = transcribe(kTalk, "en-US", {0, 3}, true);
  ASSERT_FALSE(text);
  EXPECT_EQ(text.error(), AudioImportFailure(*media.decodeFailure));
  // The decoder runs before an analyzer is made, so none may exist after it has failed.
  EXPECT_TRUE(speech.analyses.empty());
}

TEST_F(AudioChunkTranscriberTest, SilenceGivesAnEmptyText) {
  // Without a single sample the analyzer is made and prepared but gets no input. It is still told
  // to cancel and finish, exactly once.
  media.audio.insert(kTalk, platform::DecodedAudio{});
  scriptResults({});
  const Result text = transcribe(kTalk, "en-US", {0, 3}, true);
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "");
  ASSERT_EQ(speech.analyses.size(), 1u);
  EXPECT_EQ(speech.lastAnalysis()->cancelCount, 1) << "an analysis without audio is cancelled";
  EXPECT_FALSE(speech.lastAnalysis()->input) << "and never started";
}

// 40000 samples are two and a half seconds, so they arrive as buffers of 16000, 16000 and 8000
// frames; joined again they must equal the source.
TEST_F(AudioChunkTranscriberTest, TheAnalyzerGetsTheWholeChunkInOrder) {
  platform::DecodedAudio ramp;
  // The modulus keeps the values within 16 bits. As the ramp restarts only at 30000, buffers that
  // were swapped or repeated would show in the comparison.
  for (int i = 0; i < 40000; ++i) ramp.samples.push_back(static_cast<std::int16_t>(i % 30000));
  media.audio.insert(kTalk, ramp);
  scriptResults({"x"});
  ASSERT_TRUE(transcribe(kTalk, "en-US", {0, 2.5}, true));
  std::vector<std::int16_t> fed;
  for (const platform::AnalyzerInput& input : speech.lastAnalysis()->drainInputs()) {
    const auto samples = input.buffer->samples();
    fed.insert(fed.end(), samples.begin(), samples.end());
  }
  EXPECT_EQ(fed, ramp.samples);
  EXPECT_TRUE(speech.lastAnalysis()->input->isAtEnd()) << "the input was finished";
}

// The token is cancelled while the export is held, and the hold is opened afterwards so the call
// can return. It must end as cancelled without making an analyzer.
TEST_F(AudioChunkTranscriberTest, CancellingDuringTheExportRemovesTheFolder) {
  media.holdExports = std::make_shared<test::FakeHold>();
  auto task = transcriber.transcribeAudioChunk(kTalk, "en-US", {0, 3}, false, token);
  scheduler.runPending();
  ASSERT_EQ(importFolders().size(), 1);
  token.cancel();
  media.holdExports->open();
  const Result text = run(std::move(task));
  ASSERT_FALSE(text);
  EXPECT_TRUE(text.error().isCancelled());
  EXPECT_TRUE(importFolders().isEmpty());
  EXPECT_TRUE(speech.analyses.empty());
}

TEST_F(AudioChunkTranscriberTest, CancellingDuringTheAnalysisStopsItAndRemovesTheFolder) {
  std::shared_ptr<FakeAnalysis> analysis;
  // One result and no end of the stream: the call stays suspended waiting for the next result,
  // which is where the cancellation has to reach it.
  speech.prepareAnalysis = [](FakeAnalysis& made) {
    made.emitResult(0, makeResult("heard so far", true, 0, 1, std::nullopt));
  };
  auto task = transcriber.transcribeAudioChunk(kTalk, "en-US", {0, 3}, false, token);
  scheduler.runPending();
  ASSERT_EQ(speech.analyses.size(), 1u);
  analysis = speech.lastAnalysis();
  ASSERT_TRUE(analysis->input) << "the analysis runs";
  EXPECT_EQ(importFolders().size(), 1);
  EXPECT_FALSE(task.isReady());

  token.cancel();
  // Running the scheduler also runs the posted callback that ends the stream. "heard so far" is a
  // final result, yet the call reports the cancellation and not that text.
  const Result text = run(std::move(task));
  ASSERT_FALSE(text);
  EXPECT_TRUE(text.error().isCancelled());
  EXPECT_EQ(analysis->cancelCount, 1);
  EXPECT_TRUE(importFolders().isEmpty());
}

TEST_F(AudioChunkTranscriberTest, ATemporaryFolderThatCannotBeMadeFailsWithTheFileError) {
  // A regular file takes the place of the folder, so nothing can be created beneath it. The
  // language check passes first, and the export is never reached.
  writeFile("tmp", "a file where the temporary folder should be");
  const Result text = transcribe(kTalk, "en-US", {0, 3}, false);
  ASSERT_FALSE(text);
  // as() gives null when the failure holds another kind of error, so the pointer is checked before
  // it is read.
  const files::FileError* error = text.error().as<files::FileError>();
  ASSERT_NE(error, nullptr) << text.error().localizedDescription().toStdString();
  EXPECT_EQ(error->kind, files::FileError::Kind::notADirectory);
  EXPECT_TRUE(media.exports.empty());
}

// The request-based engine, where the service has no live transcriber.
class RecognizerChunkTranscriptionTest : public AudioChunkTranscriberTest {
 protected:
  // The transcriber already exists at this point, but it asks the service for the engine on each
  // call, so the flag still takes effect.
  RecognizerChunkTranscriptionTest() { speech.transcriberAvailable = false; }

  // Looked up anew each time: after a second call has started, this is the recognition of that
  // call.
  std::shared_ptr<test::FakeRecognition> recognition() const { return speech.lastRecognition(); }
};

// The recogniser gets the complete audio and its end before any result is delivered. An interim
// result must leave the task waiting, and only the final one completes it.
TEST_F(RecognizerChunkTranscriptionTest, TheFinalResultIsTheText) {
  auto task = transcriber.transcribeAudioChunk(kTalk, "en-US", {0, 3}, true, token);
  scheduler.runPending();
  ASSERT_TRUE(recognition());
  const auto& options = recognition()->request->options();
  EXPECT_FALSE(options.shouldReportPartialResults);
  EXPECT_EQ(options.taskHint, platform::SpeechRecognitionTaskHint::dictation);
  EXPECT_TRUE(options.requiresOnDeviceRecognition) << "the recogniser works on the device";
  EXPECT_TRUE(options.addsPunctuation);
  EXPECT_TRUE(recognition()->audioEnded());
  std::size_t frames = 0;
  for (const auto& buffer : recognition()->takeAudio()) frames += buffer.samples.size();
  // Three seconds at 16000 samples each: nothing is lost between the decoder and the request.
  EXPECT_EQ(frames, 3u * 16000u);

  recognition()->deliverText("not yet", false);
  scheduler.runPending();
  EXPECT_FALSE(task.isReady()) << "an interim result changes nothing";
  recognition()->deliverText("Hello there.", true);
  const Result text = run(std::move(task));
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "Hello there.");
  EXPECT_TRUE(speech.analyses.empty());
}

// The scripted service, but its recognisers cannot work on the device.
class ServerOnlySpeechService final : public platform::SpeechService {
 public:
  explicit ServerOnlySpeechService(test::FakeSpeechService& inner) : inner_(inner) {}

  QCoro::Task<bool> requestAuthorization() override { return inner_.requestAuthorization(); }
  // Always false, whatever the wrapped service says, so calls through this wrapper take the
  // request-based path.
  bool isTranscriberAvailable() const override { return false; }
  QStringList supportedLocales() const override { return inner_.supportedLocales(); }
  QStringList installedLocales() const override { return inner_.installedLocales(); }
  std::optional<QString> supportedLocale(const QLocale& locale) const override {
    return inner_.supportedLocale(locale);
  }
  platform::SpeechAssetStatus status(const QString& locale) const override {
    return inner_.status(locale);
  }
  int maximumReservedLocales() const override { return inner_.maximumReservedLocales(); }
  QStringList reservedLocales() const override { return inner_.reservedLocales(); }
  QCoro::Task<std::expected<bool, SpeechPlatformError>> reserve(QString locale) override {
    return inner_.reserve(locale);
  }
  QCoro::Task<bool> release(QString locale) override { return inner_.release(locale); }
  QCoro::Task<std::expected<void, SpeechPlatformError>> install(QString locale) override {
    return inner_.install(locale);
  }
  std::unique_ptr<platform::SpeechAnalyzer> makeAnalyzer(
      std::vector<platform::SpeechTranscriberModule> modules) override {
    return inner_.makeAnalyzer(std::move(modules));
  }
  // Null for an unsupported locale. The recogniser records into the list of the wrapped service,
  // which is how the fixture's recognition() finds requests made through this wrapper.
  std::unique_ptr<platform::SpeechRecognizer> makeRecognizer(const QLocale& locale) override {
    const std::optional<QString> tag = inner_.supportedLocale(locale);
    if (!tag) return nullptr;
    return std::make_unique<test::FakeSpeechRecognizer>(
        test::FakeSpeechRecognizer::Script{
            .localeIdentifier = *tag, .available = true, .onDevice = false},
        inner_.recognitions);
  }

 private:
  // Not owned: the wrapped service must outlive the wrapper.
  test::FakeSpeechService& inner_;
};

TEST_F(RecognizerChunkTranscriptionTest, ARecogniserWithoutOnDeviceRecognitionIsNotAskedForIt) {
  ServerOnlySpeechService serverOnly(speech);
  // A transcriber of its own, because the fixture's is bound to the service whose recognisers do
  // work on the device.
  AudioChunkTranscriber offDevice({.speech = serverOnly, .media = media, .scheduler = scheduler});
  auto task = offDevice.transcribeAudioChunk(kTalk, "en-US", {0, 3}, true, token);
  scheduler.runPending();
  ASSERT_TRUE(recognition());
  EXPECT_FALSE(recognition()->request->options().requiresOnDeviceRecognition);
  recognition()->deliverText("Hello.", true);
  const Result text = run(std::move(task));
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "Hello.");
}

// Whichever callback comes first settles the call. Both orders are tried: a result followed by an
// error gives the text, an error followed by a result gives the error.
TEST_F(RecognizerChunkTranscriptionTest, TheFirstOfAResultAndAnErrorWins) {
  auto task = transcriber.transcribeAudioChunk(kTalk, "en-US", {0, 3}, true, token);
  scheduler.runPending();
  ASSERT_TRUE(recognition());
  recognition()->deliverText("first", true);
  recognition()->fail(test::recognitionError("late"));
  Result text = run(std::move(task));
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "first");

  auto failing = transcriber.transcribeAudioChunk(kTalk, "en-US", {0, 3}, true, token);
  scheduler.runPending();
  recognition()->fail(test::recognitionError("early"));
  recognition()->deliverText("too late", true);
  text = run(std::move(failing));
  ASSERT_FALSE(text);
  EXPECT_EQ(text.error(), AudioImportFailure(test::recognitionError("early")));
}

// Permission is asked for only once the file is ready, so one export has already taken place and
// its folder has to be removed.
TEST_F(RecognizerChunkTranscriptionTest, DeniedPermissionFailsAfterTheExportAndRemovesTheFolder) {
  speech.authorized = false;
  const Result text = transcribe(kTalk, "en-US", {0, 3}, false);
  ASSERT_FALSE(text);
  EXPECT_EQ(text.error(), AudioImportFailure(SpeechError::notAuthorized));
  EXPECT_EQ(media.exports.size(), 1u);
  EXPECT_TRUE(importFolders().isEmpty());
}

// An unavailable recogniser for "en-US" and an unsupported "fr-FR" end in the same error, each
// naming the requested language, and both before anything is exported.
TEST_F(RecognizerChunkTranscriptionTest, AnUnavailableRecogniserFailsBeforeAnyExport) {
  speech.unavailableRecognizers = {"en-US"};
  Result text = transcribe(kTalk, "en-US", {0, 3}, false);
  ASSERT_FALSE(text);
  EXPECT_EQ(text.error(), AudioImportFailure(AudioImportError::unsupportedLanguage("en-US")));
  text = transcribe(kTalk, "fr-FR", {0, 3}, false);
  ASSERT_FALSE(text);
  EXPECT_EQ(text.error(), AudioImportFailure(AudioImportError::unsupportedLanguage("fr-FR")));
  EXPECT_TRUE(media.exports.empty());
}

// The recognition itself has to be cancelled, not just abandoned, and the exported file's folder
// must go although no result was accepted.
TEST_F(RecognizerChunkTranscriptionTest, CancellingDuringRecognitionCancelsItAndRemovesTheFolder) {
  auto task = transcriber.transcribeAudioChunk(kTalk, "en-US", {0, 3}, false, token);
  scheduler.runPending();
  ASSERT_TRUE(recognition());
  ASSERT_EQ(importFolders().size(), 1);
  token.cancel();
  recognition()->deliverText("after the cancel", true);  // a late callback is dropped
  const Result text = run(std::move(task));
  ASSERT_FALSE(text);
  EXPECT_TRUE(text.error().isCancelled());
  EXPECT_TRUE(recognition()->cancelled);
  EXPECT_TRUE(importFolders().isEmpty());
}

TEST_F(RecognizerChunkTranscriptionTest, AnAlreadyCancelledCallStartsNoRecognition) {
  media.audio.insert(kTalk, test::FakeMediaService::silence(1));
  // Counted beforehand and compared at the end: the language check still makes a recogniser, but
  // that alone must not add a recognition.
  const std::size_t before = speech.recognitions->size();
  token.cancel();
  const Result text = transcribe(kTalk, "en-US", {0, 1}, true);
  ASSERT_FALSE(text);
  EXPECT_TRUE(text.error().isCancelled());
  EXPECT_EQ(speech.recognitions->size(), before);
}

}  // namespace
}  // namespace orvane
