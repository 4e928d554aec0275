// The portal back-end against a stand-in portal on a private D-Bus session bus.

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusVariant>
#include <QProcess>
#include <QSignalSpy>
#include <map>

#include "platform/desktop/portal_desktop_appearance.h"

namespace orvane::platform {
namespace {

// The Settings interface of the desktop portal, answering Read like older portals do (the value
// wrapped in one more variant).
class StandInPortal : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

 public:
  // Values by namespace and key, stored without any wrapping; Read and change add their own.
  std::map<std::pair<QString, QString>, QVariant> values;

  // Stores the value before announcing it, so a Read made in response to the signal returns the
  // new one.
  void change(const QString& nameSpace, const QString& key, const QVariant& value) {
    values[{nameSpace, key}] = value;
    emit SettingChanged(nameSpace, key, QDBusVariant(value));
  }

 public slots:
  QDBusVariant Read(const QString& nameSpace, const QString& key) {
    const auto found = values.find({nameSpace, key});
    if (found == values.end()) return QDBusVariant(QVariant());
    // The return type is one variant and the inner QDBusVariant is the extra one, while
    // SettingChanged above wraps once. The client has to cope with both depths.
    return QDBusVariant(QVariant::fromValue(QDBusVariant(found->second)));
  }

 signals:
  void SettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);
};

// Gives each test its own bus daemon, so that neither a real portal nor the user's session bus can
// affect the result.
class PrivateBusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    daemon.setProgram(QStringLiteral("dbus-daemon"));
    // Without forking, the process QProcess started is the daemon itself, so terminate() reaches
    // it. The address is printed to descriptor 1, standard output, where SetUp reads it.
    daemon.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                         QStringLiteral("--print-address=1")});
    daemon.start();
    ASSERT_TRUE(daemon.waitForStarted(10000)) << "dbus-daemon (package dbus-daemon) is needed";
    ASSERT_TRUE(daemon.waitForReadyRead(10000));
    address = QString::fromUtf8(daemon.readLine()).trimmed();
    ASSERT_FALSE(address.isEmpty());
  }
  void TearDown() override {
    // Qt keeps named connections until they are disconnected, and connectToBus() with a known name
    // returns the old one. The next test would otherwise get a connection to this test's daemon.
    QDBusConnection::disconnectFromBus(QStringLiteral("orvane-portal"));
    QDBusConnection::disconnectFromBus(QStringLiteral("orvane-client"));
    daemon.terminate();
    daemon.waitForFinished(10000);
  }

  // Different names give separate connections, so the portal and the client really talk through
  // the daemon even though both live in this process.
  QDBusConnection connect(const char* name) {
    return QDBusConnection::connectToBus(address, QString::fromLatin1(name));
  }
  void publish(StandInPortal& portal) {
    QDBusConnection bus = connect("orvane-portal");
    ASSERT_TRUE(bus.isConnected());
    // The object is registered before the service name is claimed, so whoever sees the name can
    // already call the object.
    ASSERT_TRUE(
        bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                           QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
  }

  QProcess daemon;
  QString address;
};

TEST_F(PrivateBusTest, ReadsThePortalAtStartAndFollowsItsChanges) {
  StandInPortal portal;
  portal.values[{QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme")}] =
      QVariant(1u);
  portal.values[{QStringLiteral("org.gnome.desktop.interface"),
                 QStringLiteral("enable-animations")}] = QVariant(false);
  publish(portal);

  PortalDesktopAppearance appearance(connect("orvane-client"), QColor(Qt::white));
  // No event loop has run since the constructor, so no reply can have been handled yet.
  EXPECT_FALSE(appearance.prefersDark());  // the palette's answer until the portal's comes
  QSignalSpy changed(&appearance, &DesktopAppearance::changed);
  // The two replies arrive separately and each may emit its own signal. The loop waits until both
  // have taken effect without relying on their order.
  while (!(appearance.prefersDark() && appearance.reducesMotion())) {
    ASSERT_TRUE(changed.wait(10000));
  }
  EXPECT_TRUE(appearance.hasPortalAnswer());

  changed.clear();
  portal.change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
                QVariant(2u));
  ASSERT_TRUE(changed.wait(10000));
  EXPECT_FALSE(appearance.prefersDark());
  EXPECT_TRUE(appearance.reducesMotion());

  // Restarts the count, so the final check sees the signals from here on.
  changed.clear();
  portal.change(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"),
                QVariant(true));
  ASSERT_TRUE(changed.wait(10000));
  EXPECT_FALSE(appearance.reducesMotion());
  // A key of no interest changes nothing.
  portal.change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("accent-color"),
                QVariant(3u));
  // This wait is expected to time out; it gives an unwanted signal 300 ms to show up.
  EXPECT_FALSE(changed.wait(300));
  // The one signal is that of enable-animations; accent-color added none.
  EXPECT_EQ(changed.size(), 1);
}

TEST_F(PrivateBusTest, WithoutAPortalThePaletteDecides) {
  // A dark palette, since the default of false could not be told apart from a light one.
  PortalDesktopAppearance appearance(connect("orvane-client"), QColor(0x20, 0x20, 0x20));
  QSignalSpy changed(&appearance, &DesktopAppearance::changed);
  // The bus answers that no portal exists; nothing changes.
  EXPECT_FALSE(changed.wait(500));
  // The read has failed by now, and the error must not reset what the palette decided.
  EXPECT_TRUE(appearance.prefersDark());
  EXPECT_FALSE(appearance.reducesMotion());
  EXPECT_FALSE(appearance.hasPortalAnswer());
}

}  // namespace
}  // namespace orvane::platform

#include "portal_desktop_appearance_dbus_test.moc"
