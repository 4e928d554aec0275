// The permission answers on a real sound server: a private PulseAudio server with a null sink
// answers capture access; without a server the same question reads refused.

#include <gtest/gtest.h>

#include <optional>

#include "platform/audio/pulse_audio_capture_service.h"
#include "session/system_permissions.h"
#include "support/event_pump.h"
#include "support/fake_speech_service.h"
#include "support/private_sound_server.h"
#include "support/temp_dir.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;

class SystemPermissionsPulseAudioTest : public test::TempDirTest {};

std::optional<bool> captureAccess(SystemPermissions& permissions) {
  std::optional<bool> granted;
  permissions.captureAccess([&](bool answer) { granted = answer; });
  EXPECT_TRUE(test::pumpEventsUntil([&] { return granted.has_value(); }, 20s));
  return granted;
}

TEST_F(SystemPermissionsPulseAudioTest, TheSoundServerAnswersCaptureAccess) {
  auto started = test::PrivateSoundServer::start(path());
  ASSERT_TRUE(started) << started.error().toStdString();
  platform::PulseAudioCaptureService audio((*started)->address());
  test::FakeSpeechService speech;
  ServiceSystemPermissions permissions(audio, speech);
  EXPECT_EQ(captureAccess(permissions), true);

  platform::PulseAudioCaptureService nowhere(QStringLiteral("unix:") + path("no-server/native"));
  ServiceSystemPermissions refused(nowhere, speech);
  EXPECT_EQ(captureAccess(refused), false);
}

}  // namespace
}  // namespace orvane
