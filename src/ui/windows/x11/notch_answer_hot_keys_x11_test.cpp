#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QGuiApplication>
#include <QProcess>
#include <cstdlib>

#include "platform/desktop/xcb_global_hot_keys.h"
#include "support/event_pump.h"
#include "support/log_capture.h"
#include "support/manual_scheduler_fixture.h"
#include "support/qt_printing.h"
#include "support/xvfb_server.h"
#include "ui/windows/notch_answer_hot_keys.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;
using Action = NotchAnswerHotKeyAction;

// The whole executable runs on a private X server, started before the application.
const test::XvfbForProcess xvfb;

class NotchAnswerHotKeysX11Test : public test::ManualSchedulerTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::XvfbForProcess::server().display())
        << test::XvfbForProcess::server().error().toStdString();
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  }

  static void typeKeys(const QString& keys) {
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}), 0)
        << "xdotool failed (is the xdotool package installed?)";
  }
};

TEST_F(NotchAnswerHotKeysX11Test, APressOfControlAltDReachesTheHandlerOnALaterTurn) {
  platform::XcbGlobalHotKeys service;
  NotchAnswerHotKeys hotKeys(service, scheduler);
  std::vector<Action> handled;
  hotKeys.registerHotKeys([&](Action action) { handled.push_back(action); });
  ASSERT_EQ(hotKeys.registered().size(), 10u);

  test::LogCapture logs;
  typeKeys(QStringLiteral("ctrl+alt+d"));
  // The X event arrives through the application's own connection; the action waits for a
  // later turn of the main loop.
  ASSERT_TRUE(test::pumpEventsUntil([&] { return scheduler.hasPostedWork(); }, 10s));
  EXPECT_TRUE(handled.empty());
  scheduler.runPending();
  EXPECT_EQ(handled, std::vector<Action>{Action::deepen});
  EXPECT_TRUE(logs.messages().contains(QStringLiteral("[NotchHotKey] pressed Ctrl+Alt+D")));

  // Once unregistered the key is not ours any more.
  hotKeys.unregisterAll();
  typeKeys(QStringLiteral("ctrl+alt+d"));
  QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
  EXPECT_FALSE(scheduler.hasPostedWork());
}

TEST_F(NotchAnswerHotKeysX11Test, AKeyAnotherClientGrabbedFirstFailsAlone) {
  const QByteArray display = test::XvfbForProcess::server().display()->toLatin1();
  xcb_connection_t* other = xcb_connect(display.constData(), nullptr);
  ASSERT_EQ(xcb_connection_has_error(other), 0);
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
  xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(other);
  xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, 0x006e);  // n
  ASSERT_NE(codes, nullptr);
  const xcb_keycode_t n = codes[0];
  std::free(codes);
  xcb_key_symbols_free(symbols);
  xcb_generic_error_t* grabError = xcb_request_check(
      other, xcb_grab_key_checked(other, 1, root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1, n,
                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
  ASSERT_EQ(grabError, nullptr);

  test::LogCapture logs;
  {
    platform::XcbGlobalHotKeys service;
    NotchAnswerHotKeys hotKeys(service, scheduler);
    hotKeys.registerHotKeys([](Action) {});
    EXPECT_EQ(hotKeys.registered().size(), 9u);
    EXPECT_FALSE(hotKeys.registered().contains(Action::toggleExpanded));
    EXPECT_TRUE(logs.messages().contains(QStringLiteral("[NotchHotKey] register Ctrl+Alt+N → 10")));
  }
  // A disconnect returns before the server has dropped the client's grabs; a checked ungrab has
  // been carried out once its reply is in.
  xcb_generic_error_t* ungrabError = xcb_request_check(
      other, xcb_ungrab_key_checked(other, n, root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));
  EXPECT_EQ(ungrabError, nullptr);
  std::free(ungrabError);
  xcb_disconnect(other);

  // Once the other client is gone the key can be had again.
  platform::XcbGlobalHotKeys service;
  NotchAnswerHotKeys hotKeys(service, scheduler);
  hotKeys.registerHotKeys([](Action) {});
  EXPECT_EQ(hotKeys.registered().size(), 10u);
}

}  // namespace
}  // namespace orvane
