#include "app/single_instance.h"

#include <unistd.h>

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include "foundation/app_paths.h"
#include "foundation/env.h"

namespace orvane {

namespace {
constexpr int kConnectTimeoutMs = 1000;
constexpr qsizetype kMaximumMessage = 64;
}  // namespace

QString SingleInstance::socketPath() {
  const std::optional<QString> runtime = env::value("XDG_RUNTIME_DIR");
  if (runtime && !runtime->isEmpty() && QDir(*runtime).exists()) {
    return QDir(*runtime).filePath(QStringLiteral("orvane.sock"));
  }
  return QDir(app_paths::tempFolder())
      .filePath(QStringLiteral("orvane-%1.sock").arg(static_cast<qulonglong>(::getuid())));
}

bool SingleInstance::askRunningToExpand(const QString& path) {
  QLocalSocket socket;
  socket.connectToServer(path);
  if (!socket.waitForConnected(kConnectTimeoutMs)) return false;
  socket.write(kExpandMessage);
  const bool sent = socket.waitForBytesWritten(kConnectTimeoutMs);
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) {
    socket.waitForDisconnected(kConnectTimeoutMs);
  }
  return sent;
}

SingleInstance::SingleInstance(std::function<void()> expand, QObject* parent)
    : QObject(parent), expand_(std::move(expand)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::listen(const QString& path) {
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(path)) {
    // A socket file left by an application that ended without removing it.
    QLocalServer::removeServer(path);
    if (!server_->listen(path)) return false;
  }
  connect(server_.get(), &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (!socket->canReadLine()) {
          if (socket->bytesAvailable() > kMaximumMessage) socket->abort();
          return;
        }
        const QByteArray line = socket->readLine(kMaximumMessage);
        if (line == kExpandMessage && expand_) expand_();
        socket->disconnectFromServer();
      });
    }
  });
  return true;
}

QString SingleInstance::listeningPath() const {
  return server_ ? server_->fullServerName() : QString();
}

}  // namespace orvane
