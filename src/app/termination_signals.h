#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace orvane {

// SIGTERM, SIGINT and SIGHUP (log-out, kill, Ctrl+C in a terminal, a closed terminal) cannot be
// asked or cancelled: the handler only writes to a pipe, and `terminate` runs on the main
// thread's next turn. While nobody listens (before the event loop's first turn with an instance,
// and once stopListening() was called) the first signal waits in the pipe and a second one ends
// the process by the signal's default action: a start that hangs can still be ended. Main thread
// only; one instance per process.
class TerminationSignals final : public QObject {
  Q_OBJECT

 public:
  // Takes the signals from now on, before anything slow at start-up: one that comes before an
  // instance exists waits in the pipe and is acted on at the event loop's first turn.
  static void install();

  explicit TerminationSignals(std::function<void(int signal)> terminate, QObject* parent = nullptr);
  ~TerminationSignals() override;

  // From now on `terminate` is never called: for the end of the application, before anything it
  // uses is taken down.
  void stopListening();

 private:
  std::function<void(int)> terminate_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace orvane
