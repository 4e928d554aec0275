#pragma once

#include <QObject>
#include <QString>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "foundation/scheduler.h"
#include "model/instance_lock_problem.h"

class QLocalSocket;
class QSocketNotifier;

namespace orvane {

// One application per user. The first launch takes the instance lock (a file held with flock)
// before anything else and listens on a local socket beside it; every later launch finds the
// lock taken, asks the holder to expand the notch shell (the reopen of a running application)
// and ends. Lock and socket live in a folder only this user can write, and a launch hands over
// only to a listener of its own user. Only the one word "expand" is understood.
class SingleInstance final : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kExpandMessage = "expand\n";
  static constexpr const char* kSocketName = "orvane.sock";
  // Held by the running copy for its whole life.
  static constexpr const char* kLockName = "orvane.lock";
  // Held for a moment by each launch while it takes the lock and listens or hands over, and by
  // the running copy from its shutdown on: a launch never finds the lock held and nobody
  // listening.
  static constexpr const char* kGateName = "orvane.gate";

  // The folder of the lock and the socket: $XDG_RUNTIME_DIR, else "orvane-<uid>" in the
  // temporary folder, else "Orvane/runtime" in the cache folder; the first that is a folder of
  // this user's that no one else may write (made 0700 when missing; a link is refused but for
  // $XDG_RUNTIME_DIR). The error says why none would do. A launch that takes the lock in a
  // folder but cannot listen there (a read-only folder that kept an earlier run's lock files)
  // holds that lock and listens in the next folder; a later launch that finds the lock held and
  // nobody listening goes on to the next folder to hand over there.
  static std::expected<QString, QString> runtimeFolder();

  // What a launch found when it claimed the instance in `folder`.
  class Claim {
   public:
    enum class Kind {
      first,       // this launch runs: it holds the lock and a listening socket
      handedOver,  // a running copy of this user took "expand": end with 0
      failed,      // a copy runs but took nothing (see error()): end without a second one
      unguarded,   // no lock could be had at all (see error()): run, without a guard
    };

    Claim(Claim&& other) noexcept;
    Claim& operator=(Claim&& other) noexcept;
    Claim(const Claim&) = delete;
    Claim& operator=(const Claim&) = delete;
    ~Claim();

    Kind kind() const { return kind_; }
    const QString& error() const { return error_; }
    const QString& socketPath() const { return socketPath_; }

   private:
    friend class SingleInstance;
    Claim() = default;
    void closeAll();

    Kind kind_ = Kind::failed;
    QString error_;
    std::optional<InstanceLockProblem> problem_;  // why an unguarded claim took no lock
    QString socketPath_;
    int lockFd_ = -1;
    int gateFd_ = -1;
    int listenFd_ = -1;
    // Failed because a copy holds the lock here and nobody listens: one that could not listen
    // here may listen in the next folder.
    bool nobodyListens_ = false;
    // The locks, with their gates, taken in earlier folders of the chain in which this launch
    // could not listen; held as long as this one, so that every later launch passes them too.
    struct Held {
      int lockFd = -1;
      int gateFd = -1;
    };
    std::vector<Held> passed_;
  };

  // Plain system calls only: runs before the QApplication exists. Blocks only while another
  // launch of this user is at the same step, or while the running copy shuts down.
  static Claim claim(const QString& folder);
  // The claim in the first of the runtime folders in which a lock can be had and a socket
  // listened on: a folder that will not do, or whose lock cannot be opened, passes to the next,
  // and so does one whose lock is held with nobody listening (holding the lock where this launch
  // took it). Failed when a copy holds a lock but listens nowhere this launch can reach: the
  // error says where. Runs without a listener when it holds a lock but can listen nowhere, and
  // unguarded when no lock can be had.
  static Claim claim();
  // Why the last claim() was unguarded, in the interface language of the call; none when it took
  // a lock or handed over.
  static std::optional<QString> unguardedReason();

  // Connects to `socketPath`, checks that its listener runs as this user (SO_PEERCRED) and
  // sends "expand". The error says what failed; nothing is sent to a stranger.
  static std::expected<void, QString> handOver(const QString& socketPath);

  // At most this many connections are accepted and read at once; the others wait in the
  // kernel's listen queue and cost no descriptor of ours.
  static constexpr int kMaximumOpenConnections = 4;
  // A connection that has not sent its line by then is closed.
  static constexpr Duration kLineTimeout = std::chrono::seconds(2);

  // Serves the claim of the first launch (any other claim serves nothing): every "expand" of a
  // later launch of this user calls `expand` on the main thread's event loop. The time-outs run
  // on `scheduler` (one of its own when none). Needs the QApplication.
  SingleInstance(Claim claim, std::function<void()> expand, Scheduler* scheduler = nullptr,
                 QObject* parent = nullptr);
  // Takes the gates first (of every folder whose lock it holds, in the chain's order), so that a
  // launch from now on waits for this process to end and then runs, instead of finding nobody
  // listening.
  ~SingleInstance() override;

  bool isListening() const;
  QString listeningPath() const;
  // The connections being read now.
  int openConnections() const { return int(deadlines_.size()); }

 private:
  struct HandOverError {
    QString message;
    bool nobodyListens = false;  // refused, or no socket at the name
  };
  static std::expected<void, HandOverError> handOverTo(const QString& socketPath);
  // The claim in `folder`; when it took the lock but cannot listen, the gate is still held.
  static Claim claimIn(const QString& folder);

  // Accepts waiting connections while fewer than kMaximumOpenConnections are open, and listens
  // for more only while there is room.
  void takeConnections();
  void serve(int fd);

  Claim claim_;
  std::function<void()> expand_;
  std::unique_ptr<QtScheduler> ownScheduler_;
  Scheduler* scheduler_ = nullptr;
  // Our own accept loop: QLocalServer accepts connections beyond its pending maximum ahead of
  // its reader, and stops listening for good when an accept fails.
  std::unique_ptr<QSocketNotifier> acceptable_;
  TimerHandle acceptRetry_;
  std::unordered_map<QLocalSocket*, TimerHandle> deadlines_;
};

}  // namespace orvane
