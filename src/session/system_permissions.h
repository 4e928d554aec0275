#pragma once

#include <QCoro/QCoroTask>
#include <functional>

namespace orvane {

namespace platform {
class AudioCaptureService;
class SpeechService;
}  // namespace platform

// The state of one system permission as the system reports it.
// `noDevice`: nothing to refuse, and nothing to use (the sound server lists no microphone).
enum class PermissionStatus { notDetermined, restricted, denied, authorized, noDevice, unknown };

// What a live session needs of the system, as the settings and the onboarding show it: hearing
// the computer's audio (capture access), the microphone and speech recognition. Called on the
// main thread; each completion may come on any thread (callers hop to the main thread).
class SystemPermissions {
 public:
  using AccessCompletion = std::function<void(bool granted)>;
  using StatusCompletion = std::function<void(PermissionStatus)>;

  virtual ~SystemPermissions() = default;

  // Whether the computer's audio can be captured now, without asking anything.
  virtual void captureAccess(AccessCompletion done) = 0;
  // Asks for capture access where the system prompts; otherwise as captureAccess().
  virtual void requestCaptureAccess(AccessCompletion done) = 0;
  virtual void microphoneStatus(StatusCompletion done) = 0;
  virtual void speechRecognitionStatus(StatusCompletion done) = 0;
  virtual void requestMicrophone(StatusCompletion done) = 0;
  virtual void requestSpeechRecognition(StatusCompletion done) = 0;
};

// Linux asks for no permission, so nothing is ever "not requested": the answers say whether the
// landed services can do the work. Capture access: the sound server lists a recordable output.
// Microphone: it lists an input source (asked off the main thread); a server that lists none is
// `noDevice`, one that does not answer `denied`.
// Speech recognition: the recogniser grants and has an installed model; a refusal is `denied`,
// no model `unknown`. Completions come on the main thread. The services must outlive it.
class ServiceSystemPermissions final : public SystemPermissions {
 public:
  ServiceSystemPermissions(platform::AudioCaptureService& audio, platform::SpeechService& speech);

  void captureAccess(AccessCompletion done) override;
  void requestCaptureAccess(AccessCompletion done) override;
  void microphoneStatus(StatusCompletion done) override;
  void speechRecognitionStatus(StatusCompletion done) override;
  void requestMicrophone(StatusCompletion done) override;
  void requestSpeechRecognition(StatusCompletion done) override;

 private:
  QCoro::Task<> answerCaptureAccess(AccessCompletion done);
  QCoro::Task<> answerMicrophone(StatusCompletion done);
  QCoro::Task<> answerSpeechRecognition(StatusCompletion done);

  platform::AudioCaptureService& audio_;
  platform::SpeechService& speech_;
};

}  // namespace orvane
