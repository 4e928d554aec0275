/*
 * Checks that an object without an X connection refuses work with a status and stays usable.
 */
#include "platform/desktop/xcb_global_hot_keys.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

namespace orvane::platform {
namespace {

// The unit tests run on the offscreen platform, which has no X connection, as under Wayland.
TEST(XcbGlobalHotKeysTest, WithoutAnX11ConnectionNothingCanBeRegistered) {
  ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("xcb"));
  // The first round lets the default constructor look for a connection and find none; the second
  // passes null directly. Both must behave alike.
  for (bool ownConnection : {true, false}) {
    auto hotKeys = ownConnection ? std::make_unique<XcbGlobalHotKeys>()
                                 : std::make_unique<XcbGlobalHotKeys>(nullptr);
    bool called = false;
    EXPECT_EQ(hotKeys->installPressHandler([&](HotKeyId) { return called = true; }),
              kHotKeyStatusNoDisplay);
    const HotKeyRegistration registration = hotKeys->registerHotKey(HotKeyKey::d, {1, 10});
    EXPECT_EQ(registration.status, kHotKeyStatusNoDisplay);
    EXPECT_EQ(registration.reference, std::nullopt);
    // Nothing was registered, so reference 1 is unknown and must be ignored.
    hotKeys->unregisterHotKey({1});
    hotKeys->removePressHandler();
    EXPECT_FALSE(called);
  }
}

}  // namespace
}  // namespace orvane::platform
