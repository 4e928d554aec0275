/*
 * Opens files, folders, web addresses and sound settings pages. Local paths become file URLs and
 * go through openLocal_; settings pages are looked up with findProgram_ and launched by
 * startDetached(); web addresses must pass isOpenableWebAddress() first. revealFile() tries D-Bus
 * and falls back to openFolder().
 */
#include "platform/desktop/desktop_workspace.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace orvane::platform {

// An empty function selects the real desktop call, so a caller can replace either one alone.
DesktopWorkspace::DesktopWorkspace(ProgramFinder findProgram, LocalUrlOpener openLocal)
    : findProgram_(
          findProgram
              ? std::move(findProgram)
              : [](const QString& program) { return QStandardPaths::findExecutable(program); }),
      openLocal_(openLocal ? std::move(openLocal)
                           : [](const QUrl& url) { return QDesktopServices::openUrl(url); }) {}

QList<DesktopWorkspace::Command> DesktopWorkspace::settingsPaneCommands(SettingsPane pane) {
  // The empty list makes openSettingsPane() and hasSettingsPane() both answer false.
  if (pane == SettingsPane::speechRecognition) return {};
  return {
      {QStringLiteral("gnome-control-center"), {QStringLiteral("sound")}},
      {QStringLiteral("systemsettings"), {QStringLiteral("kcm_pulseaudio")}},
      {QStringLiteral("systemsettings5"), {QStringLiteral("kcm_pulseaudio")}},
      {QStringLiteral("pavucontrol-qt"), {}},
      {QStringLiteral("pavucontrol"), {}},
  };
}

// Accepts https for any host, but http only for the three loopback names below. An address with no
// host, or with a user name or password in it, is refused under either scheme.
bool isOpenableWebAddress(const QUrl& url) {
  if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("https")) return true;
  if (scheme != QLatin1String("http")) return false;
  const QString host = url.host().toLower();
  return host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1") ||
         host == QLatin1String("::1");
}

bool DesktopWorkspace::openFolder(const QString& path) {
  return openLocal_(QUrl::fromLocalFile(path));
}

bool DesktopWorkspace::openFile(const QString& path) {
  return openLocal_(QUrl::fromLocalFile(path));
}

bool DesktopWorkspace::revealFile(const QString& path) {
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"),
      QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  // An encoded URI: report names hold spaces and CJK characters.
  call << QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();
  // Blocks the caller for at most 2000 ms. An error or a timeout gives another message type, and
  // then the parent folder opens: for /a/b.md that is /a.
  const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 2000);
  if (reply.type() == QDBusMessage::ReplyMessage) return true;
  return openFolder(QFileInfo(path).absolutePath());
}

bool DesktopWorkspace::openSettingsPane(SettingsPane pane) {
  for (const Command& command : settingsPaneCommands(pane)) {
    const QString program = findProgram_(command.program);
    if (program.isEmpty()) continue;
    // A program that fails to start passes the turn to the next command; true means started, not
    // that the page showed.
    if (startDetached(program, command.arguments).has_value()) return true;
  }
  return false;
}

bool DesktopWorkspace::hasSettingsPane(SettingsPane pane) const {
  for (const Command& command : settingsPaneCommands(pane)) {
    // Only looks programs up, so nothing is started by asking.
    if (!findProgram_(command.program).isEmpty()) return true;
  }
  return false;
}

bool DesktopWorkspace::openUrl(const QUrl& url) {
  if (!isOpenableWebAddress(url)) return false;
  return QDesktopServices::openUrl(url);
}

std::expected<qint64, QString> DesktopWorkspace::startDetached(const QString& program,
                                                               const QStringList& arguments) {
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  qint64 pid = 0;
  // The started program outlives `process`; the error text is read before that object goes.
  if (!process.startDetached(&pid)) return std::unexpected(process.errorString());
  return pid;
}

}  // namespace orvane::platform
