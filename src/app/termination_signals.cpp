#include "app/termination_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <atomic>

namespace orvane {

namespace {

// A hang-up (the terminal that started the application closed, a dropped remote session) ends
// the application as a termination does.
constexpr std::array kSignals = {SIGTERM, SIGINT, SIGHUP};

std::array<int, 2> gPipe = {-1, -1};
// Lock-free, so the handler may touch them.
std::atomic<bool> gListening = false;
std::atomic<bool> gWaiting = false;
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void forwardSignal(int number) {
  const int saved = errno;
  // Nobody hears a second one either: whatever holds the main thread, it does not keep the
  // process alive against the one who sent them.
  if (!gListening.load() && gWaiting.exchange(true)) {
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(number, &byDefault, nullptr);
    // Delivered once this handler returns.
    ::raise(number);
    errno = saved;
    return;
  }
  const unsigned char byte = static_cast<unsigned char>(number);
  [[maybe_unused]] const ssize_t written = ::write(gPipe[0], &byte, 1);
  errno = saved;
}

}  // namespace

void TerminationSignals::install() {
  if (gPipe[0] >= 0) return;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gPipe.data()) != 0) {
    gPipe = {-1, -1};
    return;
  }
  struct sigaction action {};
  action.sa_handler = forwardSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int number : kSignals) ::sigaction(number, &action, nullptr);
}

TerminationSignals::TerminationSignals(std::function<void(int)> terminate, QObject* parent)
    : QObject(parent), terminate_(std::move(terminate)) {
  install();
  if (gPipe[1] < 0) return;
  notifier_ = std::make_unique<QSocketNotifier>(gPipe[1], QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
    unsigned char byte = 0;
    if (::read(gPipe[1], &byte, 1) != 1) return;
    if (terminate_) terminate_(byte);
  });
  // Heard from the event loop's first turn on; until then a second signal ends the process.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (notifier_) gListening = true;
      },
      Qt::QueuedConnection);
}

void TerminationSignals::stopListening() {
  gListening = false;
  gWaiting = false;
  notifier_.reset();
  terminate_ = nullptr;
}

TerminationSignals::~TerminationSignals() {
  stopListening();
  for (const int number : kSignals) ::signal(number, SIG_DFL);
  for (int& fd : gPipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

}  // namespace orvane
