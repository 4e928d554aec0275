#pragma once

#include <functional>
#include <memory>

namespace orvane {

namespace detail {
struct CancellationState;
}

// Unregisters a cancellation callback when destroyed. If the callback is running on another
// thread at that moment, destruction waits for it to return, so whatever the callback touches
// may be freed right afterwards. Move-only; default-constructed it is empty.
class CancellationRegistration {
 public:
  CancellationRegistration() = default;
  CancellationRegistration(std::shared_ptr<detail::CancellationState> state, unsigned long long id);
  CancellationRegistration(CancellationRegistration&& other) noexcept;
  CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
  CancellationRegistration(const CancellationRegistration&) = delete;
  CancellationRegistration& operator=(const CancellationRegistration&) = delete;
  ~CancellationRegistration();

  void reset();

 private:
  std::shared_ptr<detail::CancellationState> state_;
  unsigned long long id_ = 0;
};

// A cancellation flag shared by every copy of the token; any thread may cancel or check it.
class CancellationToken {
 public:
  CancellationToken();

  bool isCancelled() const;
  // The first call runs the registered callbacks on the calling thread, in registration order,
  // without holding a lock; later calls do nothing.
  void cancel() const;

  // Runs `callback` once when the token is cancelled. If it already is, runs it right away on
  // the calling thread and returns an empty registration.
  [[nodiscard]] CancellationRegistration onCancel(std::function<void()> callback) const;

 private:
  std::shared_ptr<detail::CancellationState> state_;
};

}  // namespace orvane
