#pragma once

#include <coroutine>
#include <memory>
#include <mutex>
#include <vector>

namespace orvane {

// A gate that opens once and never closes: co_await gate->wait() returns at once when it is
// open and otherwise when it opens. Waiters are resumed on the thread that opens it, in the
// order they arrived, outside the gate's lock. Share it through std::shared_ptr.
class LifecycleOneShotGate : public std::enable_shared_from_this<LifecycleOneShotGate> {
 public:
  class Awaiter {
   public:
    explicit Awaiter(std::shared_ptr<LifecycleOneShotGate> gate) : gate_(std::move(gate)) {}
    // The compiler may move the awaiter before suspending: a moved-from one is inert.
    Awaiter(Awaiter&& other) noexcept : gate_(std::move(other.gate_)) {}
    Awaiter& operator=(Awaiter&&) = delete;

    bool await_ready() const { return gate_->isOpen(); }
    bool await_suspend(std::coroutine_handle<> waiting);
    void await_resume() const noexcept {}

   private:
    std::shared_ptr<LifecycleOneShotGate> gate_;
  };

  static std::shared_ptr<LifecycleOneShotGate> make() {
    return std::shared_ptr<LifecycleOneShotGate>(new LifecycleOneShotGate);
  }

  Awaiter wait() { return Awaiter(shared_from_this()); }
  // A second call does nothing.
  void open();
  bool isOpen() const;

 private:
  LifecycleOneShotGate() = default;

  mutable std::mutex lock_;
  std::vector<std::coroutine_handle<>> waiters_;
  bool isOpen_ = false;
};

}  // namespace orvane
