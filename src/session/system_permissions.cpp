/*
 * Answers permission questions by trying the audio and speech services and reporting what they
 * return through a completion. A status query and its request share one coroutine, so both give
 * the same kind of answer. The services are held by reference and used after suspensions, so they
 * and this object must outlive a pending answer.
 */
#include "session/system_permissions.h"

#include "foundation/background.h"
#include "platform/audio/audio_capture_service.h"
#include "platform/speech/speech_service.h"

namespace orvane {

ServiceSystemPermissions::ServiceSystemPermissions(platform::AudioCaptureService& audio,
                                                   platform::SpeechService& speech)
    : audio_(audio), speech_(speech) {}

// The dropped task keeps running: a QCoro coroutine starts at once and owns the moved completion.
void ServiceSystemPermissions::captureAccess(AccessCompletion done) {
  (void)answerCaptureAccess(std::move(done));
}

void ServiceSystemPermissions::requestCaptureAccess(AccessCompletion done) {
  (void)answerCaptureAccess(std::move(done));
}

void ServiceSystemPermissions::microphoneStatus(StatusCompletion done) {
  (void)answerMicrophone(std::move(done));
}

void ServiceSystemPermissions::speechRecognitionStatus(StatusCompletion done) {
  (void)answerSpeechRecognition(std::move(done));
}

void ServiceSystemPermissions::requestMicrophone(StatusCompletion done) {
  (void)answerMicrophone(std::move(done));
}

void ServiceSystemPermissions::requestSpeechRecognition(StatusCompletion done) {
  (void)answerSpeechRecognition(std::move(done));
}

QCoro::Task<> ServiceSystemPermissions::answerCaptureAccess(AccessCompletion done) {
  const auto outputs = co_await audio_.shareableOutputs();
  // A failed query and an empty list of outputs both count as no access.
  done(outputs.has_value() && !outputs->empty());
}

QCoro::Task<> ServiceSystemPermissions::answerMicrophone(StatusCompletion done) {
  platform::AudioCaptureService* audio = &audio_;
  auto list = [audio] { return !audio->inputDevices().empty(); };
  // Listing the devices runs on the background pool, so the calling thread does not wait for it.
  const bool hasSource = co_await runInBackground(BackgroundPool::general(), list);
  if (hasSource) {
    done(PermissionStatus::authorized);
    co_return;
  }
  // An empty list may be a server that did not answer: its outputs tell.
  const auto outputs = co_await audio_.shareableOutputs();
  // A server that answers, even with no outputs, means noDevice; a failed query means denied.
  done(outputs.has_value() ? PermissionStatus::noDevice : PermissionStatus::denied);
}

QCoro::Task<> ServiceSystemPermissions::answerSpeechRecognition(StatusCompletion done) {
  const bool granted = co_await speech_.requestAuthorization();
  if (!granted) {
    done(PermissionStatus::denied);
    co_return;
  }
  // Authorization without an installed locale is reported as unknown, not as authorized.
  done(speech_.installedLocales().isEmpty() ? PermissionStatus::unknown
                                            : PermissionStatus::authorized);
}

}  // namespace orvane
