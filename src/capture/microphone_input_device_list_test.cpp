/*
 * Checks the picker list against a fake sound source: the default entry, the order of the devices
 * and the language of the default's name. Devices are set on the source before the call, since the
 * list is built once from what is there.
 */
#include "capture/microphone_input_device_list.h"

#include <gtest/gtest.h>

#include "support/fake_audio_source.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

using test::UiLanguage;

QStringList names(const QList<MicrophoneInputDevice>& devices) {
  QStringList names;
  for (const auto& device : devices) names << device.name;
  return names;
}

class MicrophoneInputDeviceListTest : public ::testing::Test {
 protected:
  // Fixes the language before each test body, so the expected "System Default" does not depend on
  // the machine.
  const UiLanguage english{"en-US"};
  test::FakeAudioSource source;
};

TEST_F(MicrophoneInputDeviceListTest, WithoutMicrophonesOnlyTheSystemDefaultIsListed) {
  const auto devices = availableMicrophoneInputDevices(source);
  ASSERT_EQ(devices.size(), 1);
  EXPECT_EQ(devices[0],
            (MicrophoneInputDevice{
                .id = "system-default", .name = "System Default", .uniqueId = std::nullopt}));
  EXPECT_TRUE(devices[0].isSystemDefault());
}

TEST_F(MicrophoneInputDeviceListTest, DevicesFollowTheDefaultSortedByName) {
  source.devices = {{"usb-1", "USB Mic"}, {"builtin", "Built-in Microphone"}};
  const auto devices = availableMicrophoneInputDevices(source);
  EXPECT_EQ(names(devices), (QStringList{"System Default", "Built-in Microphone", "USB Mic"}));
  EXPECT_EQ(devices[1],
            (MicrophoneInputDevice{
                .id = "builtin", .name = "Built-in Microphone", .uniqueId = "builtin"}));
}

TEST_F(MicrophoneInputDeviceListTest, DevicesOfEqualNamesKeepTheSoundSystemsOrder) {
  // "Headset" sorts before "Mic", and the three equal names stay in the order b, a, c; sorting by
  // identifier as well would give a, b, c.
  source.devices = {{"b", "Mic"}, {"z", "Headset"}, {"a", "Mic"}, {"c", "Mic"}};
  const auto devices = availableMicrophoneInputDevices(source);
  QStringList ids;
  for (const auto& device : devices) ids << device.id;
  EXPECT_EQ(ids, (QStringList{"system-default", "z", "b", "a", "c"}));
}

TEST_F(MicrophoneInputDeviceListTest, TheDefaultNameFollowsTheLanguageOfTheCall) {
  const struct {
    const char* tag;
    const char* name;
  } cases[] = {{"en-US", "System Default"},
               {"ko-KR", "시스템 기본값"},
               {"ja-JP", "システム標準"},
               {"zh-CN", "系统默认"},
               {"zh-TW", "系統預設"}};
  QList<MicrophoneInputDevice> built;
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.tag);
    // Lives for one pass of the loop, so each call is made under its own language.
    const UiLanguage language(entry.tag);
    const auto devices = availableMicrophoneInputDevices(source);
    EXPECT_EQ(devices[0].name, QString::fromUtf8(entry.name));
    // Keeps the list of the first pass, en-US, to show below that later language changes do not
    // reach into it.
    if (built.isEmpty()) built = devices;
  }
  EXPECT_EQ(built[0].name, "System Default") << "a built list keeps its names";
}

}  // namespace
}  // namespace orvane
