#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "platform/synthesis/speech_synthesizer.h"

class QObject;

namespace orvane::platform {

// espeak-ng on a worker thread of its own, synthesising one utterance at a time and, when asked
// to and a sound server is there, playing it through PulseAudio as it is made (so word events
// come when the word is heard). Without a sound server it still synthesises and reports word
// and end events, only faster than speech. espeak-ng keeps global state: it starts when the
// process's first synthesizer is first used (asked for voices or to speak) and stays until the
// process ends, so a later synthesizer (an
// application built again in the same process) speaks with the first one's data folder.
class EspeakSpeechSynthesizer : public SpeechSynthesizer {
 public:
  struct Options {
    bool playAudio = true;
    QString dataPath;  // espeak-ng-data folder; empty: the library's own
  };

  EspeakSpeechSynthesizer();
  explicit EspeakSpeechSynthesizer(Options options);
  ~EspeakSpeechSynthesizer() override;
  EspeakSpeechSynthesizer(const EspeakSpeechSynthesizer&) = delete;
  EspeakSpeechSynthesizer& operator=(const EspeakSpeechSynthesizer&) = delete;

  // False when espeak-ng could not be opened or start; every utterance is then reported
  // cancelled.
  bool isAvailable() const;
  // The languages of the installed voices ("en-us", "es", "cmn", ...).
  QStringList voiceLanguages() const;

  void setDelegate(SpeechSynthesizerDelegate* delegate) override;
  std::optional<QString> voiceLanguage(const QString& languageId) const override;
  void speak(const SpeechUtterance& utterance) override;
  void stopSpeaking(SpeechBoundary boundary) override;

  // espeak-ng's rate in words per minute for a rate on the shared 0...1 scale.
  static int wordsPerMinute(float rate);

  struct Worker;

 private:
  std::unique_ptr<Worker> worker_;
};

}  // namespace orvane::platform
