/*
 * Starts a session bus from a configuration written into the caller's folder, reads the bus
 * address from the daemon's output and, if wanted, starts a keyring daemon with that address in
 * its environment. The order is fixed: the keyring needs the address, and the object is handed
 * over only once the Secret Service name has an owner on the bus. Each failure comes back as a
 * text, and the destructor ends whatever had been started by then.
 */
#include "private_secret_service.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

namespace orvane::test {
namespace {

// Builds on the test's own environment but points home, data, configuration and runtime folders at
// the caller's, so the daemons keep their files away from the user's. An empty `address` leaves
// the bus variable as inherited, which is how the bus daemon itself is started.
QProcessEnvironment environmentFor(const QString& home, const QString& runtimeFolder,
                                   const QString& address) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("HOME"), home);
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
  environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
  if (!address.isEmpty()) environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
  // An inherited value would refer to a keyring daemon already running in the user's session.
  environment.remove(QStringLiteral("GNOME_KEYRING_CONTROL"));
  return environment;
}

// Both output streams of the latest finished query, kept for the error text in start(). A query
// that times out leaves the former answer here.
QString lastAnswer;

// Asks the bus daemon itself whether `name` is taken. A time-out or an error reply also gives
// false, so a caller that polls simply asks again.
bool nameHasOwner(const QString& address, const QString& name) {
  QProcess ask;
  ask.start(
      QStringLiteral("dbus-send"),
      {QStringLiteral("--bus=") + address, QStringLiteral("--print-reply"),
       QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
       QStringLiteral("org.freedesktop.DBus.NameHasOwner"), QStringLiteral("string:") + name});
  if (!ask.waitForFinished(5000)) return false;
  const QByteArray out = ask.readAllStandardOutput();
  lastAnswer = QString::fromUtf8(out + ask.readAllStandardError());
  return out.contains("boolean true");
}

// Asks the process to terminate and kills it if it is still there after 5 s, so this can take
// about 10 s at worst. A null pointer, as when no keyring was wanted, or a process that has
// already stopped is left alone.
void end(std::unique_ptr<QProcess>& process) {
  if (!process || process->state() == QProcess::NotRunning) return;
  process->terminate();
  if (!process->waitForFinished(5000)) {
    process->kill();
    process->waitForFinished(5000);
  }
}

}  // namespace

std::expected<std::unique_ptr<PrivateSecretService>, QString> PrivateSecretService::start(
    const QString& folder, const QString& home, const QString& runtimeFolder, bool withKeyring) {
  for (const char* program : {"dbus-daemon", "dbus-send", "gnome-keyring-daemon"}) {
    if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty()) {
      return std::unexpected(QStringLiteral("%1 is not installed").arg(program));
    }
  }
  if (!QDir().mkpath(folder)) return std::unexpected(QStringLiteral("cannot make ") + folder);
  // No service folders: nothing is started on demand, so a missing keyring fails at once.
  const QString config = folder + QStringLiteral("/session.conf");
  QFile file(config);
  if (!file.open(QIODevice::WriteOnly))
    return std::unexpected(QStringLiteral("cannot write ") + config);
  file.write(
      QStringLiteral(
          "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
          "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
          "<busconfig><type>session</type><listen>unix:dir=%1</listen>"
          "<auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\" "
          "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
          "</busconfig>\n")
          .arg(folder)
          .toUtf8());
  // Closing flushes the text to disk before the daemon is told to read it.
  file.close();

  // The constructor is private, so std::make_unique cannot be used. From here on an early return
  // destroys the object, and its destructor ends the processes started so far.
  std::unique_ptr<PrivateSecretService> service(new PrivateSecretService);
  service->bus_ = std::make_unique<QProcess>();
  service->bus_->setProcessEnvironment(environmentFor(home, runtimeFolder, {}));
  // Without forking, the daemon stays the child that QProcess tracks, so end() can stop it.
  service->bus_->start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                        QStringLiteral("--nopidfile"), QStringLiteral("--print-address")});
  if (!service->bus_->waitForStarted(5000)) {
    return std::unexpected(QStringLiteral("dbus-daemon did not start"));
  }
  QDeadlineTimer deadline(10000);
  // Waits for a whole line, since the address may arrive in pieces; slices of 200 ms let the 10 s
  // deadline be checked between them.
  while (!service->bus_->canReadLine() && !deadline.hasExpired()) {
    service->bus_->waitForReadyRead(200);
  }
  service->address_ = QString::fromUtf8(service->bus_->readLine()).trimmed();
  if (service->address_.isEmpty()) {
    return std::unexpected(QStringLiteral("dbus-daemon gave no address"));
  }
  if (!withKeyring) return service;

  service->keyring_ = std::make_unique<QProcess>();
  service->keyring_->setProcessEnvironment(environmentFor(home, runtimeFolder, service->address_));
  // Errors go straight to the test's own output, while standard output stays readable for the
  // message below.
  service->keyring_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  service->keyring_->start(QStringLiteral("gnome-keyring-daemon"),
                           {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                            QStringLiteral("--components=secrets")});
  if (!service->keyring_->waitForStarted(5000)) {
    return std::unexpected(QStringLiteral("gnome-keyring-daemon did not start"));
  }
  // The password of the new login keyring, on standard input and never on a command line.
  service->keyring_->write("orvane-test-keyring\n");
  service->keyring_->waitForBytesWritten(5000);
  // The daemon reads the password up to the end of its input, so the channel has to be closed for
  // it to go on.
  service->keyring_->closeWriteChannel();
  deadline = QDeadlineTimer(15000);
  // A started process has not necessarily taken its name yet, so the bus is asked about every 100
  // ms for up to 15 s. The loop gives up early if the daemon exits.
  while (!nameHasOwner(service->address_, QStringLiteral("org.freedesktop.secrets"))) {
    if (deadline.hasExpired() || service->keyring_->state() == QProcess::NotRunning) {
      return std::unexpected(
          QStringLiteral("the keyring daemon did not take the Secret Service on %1: %2 / %3")
              .arg(service->address_, lastAnswer,
                   QString::fromUtf8(service->keyring_->readAllStandardOutput())));
    }
    QThread::msleep(100);
  }
  return service;
}

PrivateSecretService::~PrivateSecretService() {
  // The keyring goes first because it is a client of the bus.
  end(keyring_);
  end(bus_);
}

}  // namespace orvane::test
