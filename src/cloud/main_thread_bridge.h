#pragma once

#include <QCoroTask>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "foundation/cancellation.h"

namespace orvane {

// Lets a blocked background thread run a main-thread coroutine (a sign-in of the cloud client,
// which needs the credential store and the scheduler) and wait for it.
class MainThreadBridge {
 public:
  // Starts the coroutine it returns, on the main thread.
  using Work = std::function<QCoro::Task<void>()>;

  virtual ~MainThreadBridge() = default;

  // Runs `work` on the main thread and blocks until it has finished: true. False when
  // `cancellation` fired first or there is no main thread to run it; the work may then still
  // run to its end, unobserved. Never call it on the main thread.
  virtual bool runAndWait(Work work, const CancellationToken& cancellation) = 0;

  // Posts to the main thread's event loop (foundation/main_thread.h); once the application is
  // going away the posted work is dropped and the wait ends with false.
  static std::shared_ptr<MainThreadBridge> application();
};

namespace detail {

template <class R>
QCoro::Task<void> fillSlot(std::shared_ptr<std::optional<R>> slot,
                           std::function<QCoro::Task<R>()> make) {
  R result = co_await make();
  slot->emplace(std::move(result));
}

}  // namespace detail

// The result of `make()` run through `bridge`; nothing when the wait was given up.
template <class R>
std::optional<R> callOnMainThread(MainThreadBridge& bridge, std::function<QCoro::Task<R>()> make,
                                  const CancellationToken& cancellation) {
  auto slot = std::make_shared<std::optional<R>>();
  MainThreadBridge::Work work = [slot, make = std::move(make)] {
    return detail::fillSlot<R>(slot, make);
  };
  if (!bridge.runAndWait(std::move(work), cancellation)) return std::nullopt;
  return std::move(*slot);
}

}  // namespace orvane
