#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;

namespace orvane {

// One application per user: the first launch listens on a local socket in $XDG_RUNTIME_DIR; a
// later launch asks it to expand the notch shell (the reopen of a running application) and
// ends. Only the one word "expand" is understood. Main thread only.
class SingleInstance final : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kExpandMessage = "expand\n";

  // The socket path: $XDG_RUNTIME_DIR/orvane.sock, else a per-user name in the temporary folder.
  static QString socketPath();

  // True when a running application took the request.
  static bool askRunningToExpand(const QString& path = socketPath());

  explicit SingleInstance(std::function<void()> expand, QObject* parent = nullptr);
  ~SingleInstance() override;

  // Starts listening, replacing a socket file no application answers on any more.
  bool listen(const QString& path = socketPath());
  QString listeningPath() const;

 private:
  std::function<void()> expand_;
  std::unique_ptr<QLocalServer> server_;
};

}  // namespace orvane
