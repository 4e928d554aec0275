/*
 * Speaks queued utterances with espeak-ng and plays them through PulseAudio, on one worker thread
 * per synthesizer. speak() queues an utterance; the thread takes it in run(), and synthesize()
 * blocks in espeak_Synth while onSynth() receives the samples, writes them out and reports words.
 * Delegate calls are posted to the main thread, ending with didFinish or didCancel. stopSpeaking()
 * empties the queue and sets a flag that onSynth() polls. The worker's mutex guards that queue and
 * flag, while the process-wide espeak-ng state has a lock of its own.
 */
#include "platform/synthesis/espeak_speech_synthesizer.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "foundation/log.h"
#include "foundation/main_thread.h"
#include "platform/synthesis/espeak_library.h"

namespace orvane::platform {
namespace {

using espeak::api;

// Length of the sound buffer asked of espeak-ng. An immediate stop is noticed when a buffer is
// handed over, so a longer one makes stopping slower.
constexpr int kBufferMs = 100;
constexpr auto kLogCategory = "speech.output";

// `word` takes effect at the next word event, `immediate` at the next callback of any kind.
enum class StopRequest { none, word, immediate };

// An espeak language for an application language id: the exact voice language when there is
// one ("en-us"), else its primary language ("es"); Chinese is Mandarin or Cantonese.
std::optional<QString> matchVoice(const QStringList& voices, const QString& languageId) {
  const QString id = languageId.toLower().replace(u'_', u'-');
  if (voices.contains(id)) return id;
  const QString primary = id.section(u'-', 0, 0);
  if (primary == u"zh") {
    // "zh-HK" and "zh_MO" ask for "yue"; other Chinese ids, such as "zh-TW", ask for "cmn".
    const bool cantonese = id.contains(u"hk") || id.contains(u"mo");
    const QString wanted = cantonese ? QStringLiteral("yue") : QStringLiteral("cmn");
    if (voices.contains(wanted)) return wanted;
    return std::nullopt;
  }
  if (voices.contains(primary)) return primary;
  // Last resort, another region of the same language: with only "pt-br" on offer, "pt-PT" gets
  // "pt-br". The first match in espeak-ng's order wins.
  for (const QString& voice : voices) {
    if (voice.section(u'-', 0, 0) == primary) return voice;
  }
  return std::nullopt;
}

// espeak-ng's state is the process's, and its 1.51 release never returns from the second
// espeak_Terminate of a process (it waits on its queue thread, which waits for work). So the
// library starts once, with the first synthesizer's data folder, and stays until the process
// ends; synthesizers made one after another share it, one utterance at a time.
struct EspeakLibrary {
  // Above zero only when espeak-ng started: it stays 0 when the library could not be opened, and
  // espeak_Initialize reports failure with a negative value.
  int sampleRate = 0;
  // Why espeak-ng could not be opened; empty when it was.
  QString openFailure;
  QStringList voices;
  // espeak_Synth and the voice and parameters it reads are global.
  std::mutex synthesis;

  static EspeakLibrary& instance(const QString& dataPath) {
    // Never deleted: the library it stands for is never terminated either.
    static EspeakLibrary* const library = new EspeakLibrary(dataPath);
    return *library;
  }

 private:
  static int synthCallback(short* samples, int count, espeak_EVENT* events);

  explicit EspeakLibrary(const QString& dataPath) {
    if (auto loaded = espeak::load(); !loaded) {
      openFailure = loaded.error().message();
      return;
    }
    const QByteArray path = dataPath.toUtf8();
    // In synchronous mode espeak_Synth returns only after its last callback, which runs on the
    // calling thread; synthesize() relies on this for its text pointer and its unlocked fields.
    // Without DONT_EXIT, espeak-ng would end the process when its data is missing.
    sampleRate = api().espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, kBufferMs,
                                         path.isEmpty() ? nullptr : path.constData(),
                                         espeakINITIALIZE_DONT_EXIT);
    if (sampleRate <= 0) return;
    api().espeak_SetSynthCallback(&EspeakLibrary::synthCallback);
    if (const espeak_VOICE** list = api().espeak_ListVoices(nullptr)) {
      for (; *list; ++list) {
        // A priority byte, a language, a zero byte; repeated; an empty language ends the list.
        for (const char* entry = (*list)->languages; entry && *entry;
             entry += std::strlen(entry + 1) + 2) {
          // The text starts after the priority byte. For "en-gb" the loop then moves on by 5 + 2 =
          // 7 bytes: the priority, five letters and the zero.
          const QString language = QString::fromUtf8(entry + 1);
          if (!language.isEmpty() && !voices.contains(language)) voices.append(language);
        }
      }
    }
  }
};

}  // namespace

struct EspeakSpeechSynthesizer::Worker {
  explicit Worker(Options options) : options(std::move(options)) {}

  // --- main thread ---
  Options options;
  // Queued calls reach the delegate through a weak reference: they die with the worker.
  const std::shared_ptr<SpeechSynthesizerDelegate*> delegate =
      std::make_shared<SpeechSynthesizerDelegate*>(nullptr);
  // This and the next two fields are written by start() before it creates the thread, so the
  // worker thread can read the sample rate without a lock.
  bool available = false;
  int sampleRate = 0;
  QStringList voices;

  // Any thread.
  void post(std::function<void(SpeechSynthesizerDelegate&)> call) {
    // The delegate is looked up when the call runs, not when it is posted, so a delegate set in
    // between receives it and a null one drops it.
    postToMainThread([weak = std::weak_ptr(delegate), call = std::move(call)] {
      const auto target = weak.lock();
      if (target && *target) call(**target);
    });
  }

  // --- shared, under mutex ---
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<SpeechUtterance> queue;
  // The utterance being synthesized; empty between utterances, when stopSpeaking() has only the
  // queue to clear.
  std::optional<UtteranceId> current;
  StopRequest stop = StopRequest::none;
  bool shuttingDown = false;

  // --- worker thread ---
  std::once_flag started;
  std::thread thread;
  pa_simple* sound = nullptr;
  // Limits a synthesizer to one attempt at the sound server, so a machine without one does not
  // retry at each utterance.
  bool soundTried = false;
  UtteranceId speaking = 0;
  QString speakingText;

  // On first use rather than with the synthesizer: espeak-ng reads its voices, which no start
  // of the application should wait for.
  void ensureStarted() {
    std::call_once(started, [this] { start(); });
  }

  void start() {
    EspeakLibrary& library = EspeakLibrary::instance(options.dataPath);
    sampleRate = library.sampleRate;
    available = sampleRate > 0;
    if (!available) {
      log::error(kLogCategory,
                 library.openFailure.isEmpty()
                     ? QStringLiteral("espeak-ng could not start")
                     : QStringLiteral("espeak-ng could not be opened: ") + library.openFailure);
      return;
    }
    voices = library.voices;
    thread = std::thread([this, &library] { run(library); });
  }

  // Without a successful start there is no thread to join. The flag is set under the mutex so that
  // the waiting thread cannot miss it, and the sound is freed only after the join because the
  // thread may still be writing to it.
  void shutDown() {
    if (!available) return;
    {
      std::lock_guard lock(mutex);
      shuttingDown = true;
      stop = StopRequest::immediate;
      queue.clear();
    }
    wake.notify_all();
    thread.join();
    if (sound) pa_simple_free(sound);
  }

  void run(EspeakLibrary& library) {
    for (;;) {
      SpeechUtterance utterance;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return shuttingDown || !queue.empty(); });
        if (shuttingDown) return;
        // Leaving the queue, becoming current and clearing the old stop happen under one lock.
        // stopSpeaking() therefore finds the utterance either queued or current, and a stop meant
        // for an earlier one cannot cut it off.
        utterance = std::move(queue.front());
        queue.pop_front();
        current = utterance.id;
        stop = StopRequest::none;
      }
      // Runs without the mutex: onSynth() locks it itself, and speak() and stopSpeaking() must not
      // wait for a whole utterance.
      const bool completed = synthesize(library, utterance);
      {
        std::lock_guard lock(mutex);
        current.reset();
        stop = StopRequest::none;
      }
      const UtteranceId id = utterance.id;
      if (completed) {
        post([id](SpeechSynthesizerDelegate& d) { d.didFinish(id); });
      } else {
        post([id](SpeechSynthesizerDelegate& d) { d.didCancel(id); });
      }
    }
  }

  bool synthesize(EspeakLibrary& library, const SpeechUtterance& utterance) {
    if (options.playAudio && !soundTried) openSound();
    // Held from the first parameter to the end of espeak_Synth; otherwise another synthesizer's
    // thread could change the rate or voice in between.
    std::unique_lock espeak(library.synthesis);
    api().espeak_SetParameter(espeakRATE, wordsPerMinute(utterance.rate), 0);
    api().espeak_SetParameter(espeakVOLUME,
                              int(std::lround(std::clamp(utterance.volume, 0.0f, 1.0f) * 100)), 0);
    // Must outlive the voice call below, since `voice.languages` points into it.
    const QByteArray language = utterance.voiceLanguage.value_or(QStringLiteral("en")).toUtf8();
    espeak_VOICE voice{};
    voice.languages = language.constData();
    api().espeak_SetVoiceByProperties(&voice);

    speaking = utterance.id;
    speakingText = utterance.text;
    const QByteArray text = utterance.text.toUtf8();
    unsigned int uniqueId = 0;
    // The size includes the terminating zero. `this` comes back as the events' user_data, which is
    // how synthCallback() finds the worker.
    const espeak_ERROR result =
        api().espeak_Synth(text.constData(), size_t(text.size()) + 1, 0, POS_CHARACTER, 0,
                           espeakCHARS_UTF8, &uniqueId, this);
    // Released before the drain, so another synthesizer can begin while this one's sound plays
    // out.
    espeak.unlock();
    bool stopped;
    {
      std::lock_guard lock(mutex);
      stopped = stop != StopRequest::none;
    }
    if (sound) {
      int error = 0;
      // Flushing throws away sound still buffered, so a stop is heard at once. Draining waits
      // until it has played, so didFinish is not posted before the last sound.
      if (stopped) {
        pa_simple_flush(sound, &error);
      } else {
        pa_simple_drain(sound, &error);
      }
    }
    return result == EE_OK && !stopped;
  }

  void openSound() {
    soundTried = true;
    pa_sample_spec format{.format = PA_SAMPLE_S16LE, .rate = uint32_t(sampleRate), .channels = 1};
    // A short target buffer, so a stop is heard promptly.
    const uint32_t bytes = uint32_t(sampleRate) * 2 / 5;
    pa_buffer_attr attr{.maxlength = uint32_t(-1),
                        .tlength = bytes,
                        .prebuf = uint32_t(-1),
                        .minreq = uint32_t(-1),
                        .fragsize = uint32_t(-1)};
    int error = 0;
    sound = pa_simple_new(nullptr, "Orvane", PA_STREAM_PLAYBACK, nullptr, "Spoken translation",
                          &format, nullptr, &attr, &error);
    if (!sound) {
      log::info(kLogCategory, QStringLiteral("no sound server, speaking silently: ") +
                                  QString::fromUtf8(pa_strerror(error)));
    }
  }

  // False aborts the synthesis.
  bool onSynth(short* samples, int count, espeak_EVENT* events) {
    for (espeak_EVENT* event = events; event->type != espeakEVENT_LIST_TERMINATED; ++event) {
      if (event->type != espeakEVENT_WORD) continue;
      {
        std::lock_guard lock(mutex);
        // A stop "at the word" ends the utterance where its next word would begin.
        if (stop != StopRequest::none) return false;
      }
      const UtteranceId id = speaking;
      // Turns a position counted from 1 into an offset from 0; a position of 0 also gives 0.
      const qsizetype offset = std::max(0, event->text_position - 1);
      post([id, offset](SpeechSynthesizerDelegate& d) { d.willSpeakWord(id, offset); });
    }
    {
      std::lock_guard lock(mutex);
      // A pending word stop passes here, so the current word is still heard to its end.
      if (stop == StopRequest::immediate) return false;
    }
    if (sound && samples && count > 0) {
      int error = 0;
      // The write blocks while the server's buffer is full, which keeps synthesis, and with it the
      // word calls, close to what is heard. After a failure the pointer is cleared and speech goes
      // on silently, still reporting words.
      if (pa_simple_write(sound, samples, size_t(count) * sizeof(short), &error) < 0) {
        log::error(kLogCategory,
                   QStringLiteral("sound output failed: ") + QString::fromUtf8(pa_strerror(error)));
        pa_simple_free(sound);
        sound = nullptr;
      }
    }
    return true;
  }
};

int EspeakLibrary::synthCallback(short* samples, int count, espeak_EVENT* events) {
  // Each synthesis names its worker.
  auto* worker =
      events ? static_cast<EspeakSpeechSynthesizer::Worker*>(events->user_data) : nullptr;
  if (!worker) return 0;
  // espeak-ng expects 0 to continue and 1 to abort, the reverse of onSynth()'s bool.
  return worker->onSynth(samples, count, events) ? 0 : 1;
}

EspeakSpeechSynthesizer::EspeakSpeechSynthesizer() : EspeakSpeechSynthesizer(Options{}) {}

EspeakSpeechSynthesizer::EspeakSpeechSynthesizer(Options options)
    : worker_(std::make_unique<Worker>(std::move(options))) {}

// The thread uses the worker's members, so it has to be joined before the worker is destroyed.
EspeakSpeechSynthesizer::~EspeakSpeechSynthesizer() { worker_->shutDown(); }

bool EspeakSpeechSynthesizer::isAvailable() const {
  worker_->ensureStarted();
  return worker_->available;
}

QStringList EspeakSpeechSynthesizer::voiceLanguages() const {
  worker_->ensureStarted();
  return worker_->voices;
}

void EspeakSpeechSynthesizer::setDelegate(SpeechSynthesizerDelegate* delegate) {
  *worker_->delegate = delegate;
}

std::optional<QString> EspeakSpeechSynthesizer::voiceLanguage(const QString& languageId) const {
  worker_->ensureStarted();
  return matchVoice(worker_->voices, languageId);
}

void EspeakSpeechSynthesizer::speak(const SpeechUtterance& utterance) {
  worker_->ensureStarted();
  if (!worker_->available) {
    const UtteranceId id = utterance.id;
    // Even an utterance that cannot be spoken gets its ending call, posted rather than made from
    // within speak().
    worker_->post([id](SpeechSynthesizerDelegate& d) { d.didCancel(id); });
    return;
  }
  {
    std::lock_guard lock(worker_->mutex);
    worker_->queue.push_back(utterance);
  }
  worker_->wake.notify_one();
}

void EspeakSpeechSynthesizer::stopSpeaking(SpeechBoundary boundary) {
  std::deque<SpeechUtterance> dropped;
  {
    std::lock_guard lock(worker_->mutex);
    // The queue is taken under the lock and reported after it. The current utterance is not
    // reported here: run() posts its didCancel once synthesis has stopped, possibly after those of
    // the dropped ones.
    dropped = std::exchange(worker_->queue, {});
    if (worker_->current) {
      worker_->stop = boundary == SpeechBoundary::word ? StopRequest::word : StopRequest::immediate;
    }
  }
  for (const SpeechUtterance& utterance : dropped) {
    const UtteranceId id = utterance.id;
    worker_->post([id](SpeechSynthesizerDelegate& d) { d.didCancel(id); });
  }
}

int EspeakSpeechSynthesizer::wordsPerMinute(float rate) {
  if (std::isnan(rate)) rate = kDefaultSpeechRate;
  // Scales around espeak-ng's normal 175 words per minute: twice the default rate gives 350, and
  // three times gives 525, which is held to the maximum of 450.
  const double scaled = espeakRATE_NORMAL * double(rate) / double(kDefaultSpeechRate);
  return int(
      std::lround(std::clamp(scaled, double(espeakRATE_MINIMUM), double(espeakRATE_MAXIMUM))));
}

}  // namespace orvane::platform
