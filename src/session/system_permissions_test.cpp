/*
 * Checks how ServiceSystemPermissions turns the state of the audio and speech services into
 * answers, with fakes in place of a sound server and a recogniser. Each test sets up the fakes,
 * builds the permissions over them and lets ask() put the three status questions together. The
 * answers come through callbacks, so events are pumped before anything is compared.
 */
#include "session/system_permissions.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/event_pump.h"
#include "support/fake_audio_source.h"
#include "support/fake_speech_service.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;

// A field stays empty until its callback has run, so an answer that never came differs from a
// refusal and equals no expected value.
struct Answers {
  std::optional<bool> capture;
  std::optional<PermissionStatus> microphone;
  std::optional<PermissionStatus> speech;
};

Answers ask(SystemPermissions& permissions) {
  Answers answers;
  permissions.captureAccess([&](bool granted) { answers.capture = granted; });
  permissions.microphoneStatus([&](PermissionStatus status) { answers.microphone = status; });
  permissions.speechRecognitionStatus([&](PermissionStatus status) { answers.speech = status; });
  // An optional tests true once it holds a value, so a capture answer of false also ends the wait.
  EXPECT_TRUE(test::pumpEventsUntil(
      [&] { return answers.capture && answers.microphone && answers.speech; }, 10s));
  return answers;
}

TEST(ServiceSystemPermissionsTest, StatesWhatTheServicesCanDo) {
  test::FakeAudioSource audio;
  test::FakeSpeechService speech;
  audio.devices = {{.uniqueId = QStringLiteral("mic"), .localizedName = QStringLiteral("Mic")}};
  ServiceSystemPermissions permissions(audio, speech);
  const Answers ready = ask(permissions);
  EXPECT_EQ(ready.capture, true);
  EXPECT_EQ(ready.microphone, PermissionStatus::authorized);
  EXPECT_EQ(ready.speech, PermissionStatus::authorized);
}

TEST(ServiceSystemPermissionsTest, MissingPiecesReadAsRefusedOrToCheck) {
  struct Case {
    const char* name;
    bool serverAnswers;
    bool hasOutputs;
    bool hasMicrophone;
    bool recogniserGrants;
    bool hasModel;
    bool capture;
    PermissionStatus microphone;
    PermissionStatus speech;
  };
  const auto unknown = PermissionStatus::unknown;
  const auto allowed = PermissionStatus::authorized;
  // The two rows with an empty device list differ in whether the server answers: if it does, the
  // microphone is noDevice, otherwise denied. The "no server" row still expects an authorized
  // microphone, because a device is listed there.
  for (const Case& c : {
           Case{"no server", false, true, true, true, true, false, allowed, allowed},
           Case{"no outputs", true, false, true, true, true, false, allowed, allowed},
           Case{"no microphone", true, true, false, true, true, true, PermissionStatus::noDevice,
                allowed},
           // The server's empty list is no missing microphone.
           Case{"no server, no microphone", false, true, false, true, true, false,
                PermissionStatus::denied, allowed},
           Case{"recogniser refuses", true, true, true, false, true, true, allowed,
                PermissionStatus::denied},
           Case{"no speech model", true, true, true, true, false, true, allowed, unknown},
       }) {
    SCOPED_TRACE(c.name);
    test::FakeAudioSource audio;
    test::FakeSpeechService speech;
    if (!c.serverAnswers) {
      audio.outputsError = platform::AudioCaptureError{
          .code = platform::AudioCaptureError::Code::serverUnavailable, .detail = {}};
    }
    // Outputs and models are cleared for the rows that lack them, while a microphone is added for
    // the rows that have one.
    if (!c.hasOutputs) audio.outputs.clear();
    if (c.hasMicrophone) {
      audio.devices = {{.uniqueId = QStringLiteral("mic"), .localizedName = QStringLiteral("M")}};
    }
    speech.authorized = c.recogniserGrants;
    if (!c.hasModel) speech.installed.clear();
    ServiceSystemPermissions permissions(audio, speech);
    const Answers answers = ask(permissions);
    EXPECT_EQ(answers.capture, c.capture);
    EXPECT_EQ(answers.microphone, c.microphone);
    EXPECT_EQ(answers.speech, c.speech);
    // Linux never prompts: a request answers as the check does.
    std::optional<bool> requested;
    permissions.requestCaptureAccess([&](bool granted) { requested = granted; });
    // A timeout here leaves the whole test, so the later rows do not run.
    ASSERT_TRUE(test::pumpEventsUntil([&] { return requested.has_value(); }, 10s));
    EXPECT_EQ(requested, c.capture);
  }
}

}  // namespace
}  // namespace orvane
