#pragma once

// The live session store with scripted transcribers, the fake sound system and capture sessions
// that run as posted work: settle() runs a start or a stop to its end.

#include <QCoreApplication>
#include <memory>
#include <vector>

#include "session/translation_session_store_test_fixture.h"
#include "support/scripted_transcriber.h"

namespace orvane::test {

class TranslationSessionStoreLifecycleTest : public TranslationSessionStoreTest {
 protected:
  TranslationSessionStoreLifecycleTest() {
    // The microphone captures run their sessions as posted work, so settle() decides.
    captureSessionQueue = std::make_shared<BackgroundPool>(scheduler);
    audio.devices = {
        {.uniqueId = QStringLiteral("builtin"), .localizedName = QStringLiteral("Built-in")},
        {.uniqueId = QStringLiteral("usb-mic"), .localizedName = QStringLiteral("USB")}};
    audio.defaultDeviceId = QStringLiteral("builtin");
    makeTranscriber = [this] {
      auto made = std::make_shared<ScriptedTranscriber>();
      if (holdTranscriberStarts) made->starts.hold();
      if (holdTranscriberStopAndWait) made->stopsAndWaits.hold();
      transcribers.push_back(made);
      return made;
    };
  }

  void TearDown() override {
    // Nothing may stay suspended: release what a test held, end the session, let it settle.
    for (const auto& made : transcribers) {
      made->starts.release();
      made->stopsAndWaits.release();
    }
    audio.streamStarts.release();
    settle();
    if (store) store->stopIfActive();
    settle();
    TranslationSessionStoreTest::TearDown();
  }

  // A store whose every model reads installed, recording its status lines.
  TranslationSessionStore& makeReadyStore(AudioInputSource source = AudioInputSource::systemAudio) {
    TranslationSessionStore& s = makeStore();
    s.setAudioInputSource(source);
    TranslationSessionStore::AvailabilityByModelId installed;
    for (const IntelligenceModel model :
         {IntelligenceModel::onDeviceTranslation, IntelligenceModel::onDeviceLanguagePack,
          IntelligenceModel::transcriptionOnly}) {
      installed.insert(toRaw(model), {.state = ModelAvailabilityState::installed,
                                      .detail = QString(),
                                      .needsRelaunch = false});
    }
    s.setModelAvailabilityByModelId(installed);
    QObject::connect(&s, &TranslationSessionStore::statusMessageChanged,
                     [this] { statuses.append(store->statusMessage()); });
    return s;
  }

  // Runs posted work and main-thread events until nothing is left.
  void settle() {
    for (int step = 0; step < 200; ++step) {
      QCoreApplication::sendPostedEvents();
      const auto due = scheduler.nextDueTime();
      const bool timerDue = due && *due <= scheduler.now();
      if (!scheduler.hasPostedWork() && !timerDue) break;
      scheduler.runPending();
      scheduler.advance(Duration{0});
    }
    QCoreApplication::sendPostedEvents();
  }

  TranslationSessionStore& startRunning(AudioInputSource source = AudioInputSource::systemAudio) {
    TranslationSessionStore& s = makeReadyStore(source);
    s.startSession();
    settle();
    EXPECT_TRUE(s.isRunning()) << s.statusMessage().toStdString();
    return s;
  }

  ScriptedTranscriber& lastTranscriber() { return *transcribers.back(); }
  FakeSystemAudioStream& lastStream() { return *audio.streams().back(); }
  void deliverToCurrent(float mark) { lastStream().deliver(monoBuffer({mark})); }

  void chooseMicrophone(TranslationSessionStore& s, const QString& uniqueId) {
    QList<MicrophoneInputDevice> devices = s.microphoneInputDevices();
    devices.append({.id = uniqueId, .name = uniqueId, .uniqueId = uniqueId});
    s.setMicrophoneInputDevices(devices);
    s.setSelectedMicrophoneInputDeviceId(uniqueId);
  }

  bool holdTranscriberStarts = false;
  bool holdTranscriberStopAndWait = false;
  std::vector<std::shared_ptr<ScriptedTranscriber>> transcribers;
  QStringList statuses;
};

}  // namespace orvane::test
