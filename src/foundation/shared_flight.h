#pragma once

#include <coroutine>
#include <deque>
#include <memory>
#include <optional>
#include <utility>

namespace orvane {

// One piece of work whose result several coroutines wait for: the first caller does the work
// and finishes the flight, later callers co_await wait() and get a copy of the result.
// Main thread only.
template <class T>
class SharedFlight : public std::enable_shared_from_this<SharedFlight<T>> {
  struct Waiter {
    std::coroutine_handle<> handle;
  };

 public:
  class Awaiter {
   public:
    explicit Awaiter(std::shared_ptr<SharedFlight> flight) : flight_(std::move(flight)) {}
    Awaiter(Awaiter&& other) noexcept
        : flight_(std::move(other.flight_)), waiter_(std::move(other.waiter_)) {}
    Awaiter& operator=(Awaiter&&) = delete;
    ~Awaiter() {
      if (waiter_) waiter_->handle = {};  // a frame destroyed while waiting
    }

    bool await_ready() const { return flight_->result_.has_value(); }
    void await_suspend(std::coroutine_handle<> handle) {
      waiter_ = std::make_shared<Waiter>(Waiter{handle});
      flight_->waiters_.push_back(waiter_);
    }
    T await_resume() {
      waiter_.reset();
      return *flight_->result_;
    }

   private:
    std::shared_ptr<SharedFlight> flight_;
    std::shared_ptr<Waiter> waiter_;
  };

  bool isFinished() const { return result_.has_value(); }

  Awaiter wait() { return Awaiter(this->shared_from_this()); }

  // Stores the result and resumes every waiter, in the order they came.
  void finish(T result) {
    if (result_) return;
    result_.emplace(std::move(result));
    auto keepAlive = this->shared_from_this();
    while (!waiters_.empty()) {
      auto waiter = std::move(waiters_.front());
      waiters_.pop_front();
      if (auto handle = std::exchange(waiter->handle, {})) handle.resume();
    }
  }

 private:
  std::optional<T> result_;
  std::deque<std::shared_ptr<Waiter>> waiters_;
};

}  // namespace orvane
