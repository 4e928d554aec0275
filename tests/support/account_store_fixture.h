#pragma once

#include <QFileInfo>
#include <memory>

#include "cloud/account_store.h"
#include "cloud/cloud_session_registry.h"
#include "cloud/saved_session_files.h"
#include "cloud_client_fixture.h"
#include "fake_account_service.h"
#include "foundation/files.h"
#include "foundation/notification_center.h"
#include "foundation/user_defaults.h"

namespace orvane::test {

// An account store against FakeAccountService on the loopback fake, driven on the
// ManualScheduler. `credentials` may be swapped for a failing store before makeStore().
class AccountStoreTest : public CloudClientTest {
 protected:
  void SetUp() override { makeStore(); }

  void makeStore() {
    accounts.reset();
    accounts = std::make_unique<AccountStore>(AccountStore::Services{
        .scheduler = &scheduler,
        .makeClient = [this]() -> std::expected<CloudClient, CloudError> {
          return client(credentials);
        },
        .sessions = &sessions,
        .fetchAccount = {},
        .now = {},
        .uiBench = [] { return false; },
        .notifications = &notifications,
    });
  }

  // This computer signed out, as after a sign-out.
  void writeSignedOutMarker() {
    const QString marker = client().sessionFiles().signedOutMarkerPath();
    ASSERT_TRUE(files::makeDirectories(QFileInfo(marker).path()).has_value());
    ASSERT_TRUE(files::writeAtomic(marker, "signed-out").has_value());
  }

  // The launch refresh: signs this computer in with its device account.
  void refresh() { ASSERT_TRUE(runUntilDone(accounts->refreshIfIdle(), scheduler)); }

  // Runs posted work and timers until nothing is left.
  void settle() {
    for (int step = 0; step < kDefaultMaxSteps; ++step) {
      if (!fixture_detail::runOneStep(scheduler)) return;
    }
    ADD_FAILURE() << "the work never settled";
  }

  FakeAccountService service{server};
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  CloudSessionRegistry sessions{*defaults};
  NotificationCenter notifications;
  std::shared_ptr<platform::DeviceCredentialStore> credentials;
  std::unique_ptr<AccountStore> accounts;
};

}  // namespace orvane::test
