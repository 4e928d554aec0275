#pragma once

#include <QString>
#include <concepts>
#include <type_traits>
#include <utility>
#include <variant>

namespace orvane {

// What an error tells the user: its own localizedDescription(), or the free
// localizedDescription(error) declared beside its type.
template <class Error>
QString describeError(const Error& error) {
  if constexpr (requires { error.localizedDescription(); }) {
    return error.localizedDescription();
  } else {
    return localizedDescription(error);
  }
}

namespace detail {
template <class... Words>
struct FailureWords : Words... {
  using Words::operator()...;
};
}  // namespace detail

// Either the caller's cancellation or one of `Errors`, passed on unchanged. `Self` is the type
// built on it (`class XFailure : public Failure<XFailure, ...>`), so that cancelled() is one.
template <class Self, class... Errors>
class Failure {
 public:
  struct Cancellation {
    bool operator==(const Cancellation&) const = default;
  };
  using Value = std::variant<Cancellation, Errors...>;

  static Self cancelled() { return Self(Cancellation{}); }

  Failure(Cancellation cancellation) : value_(cancellation) {}
  template <class Error>
  requires(std::same_as<std::remove_cvref_t<Error>, Errors> || ...) Failure(Error&& error)
      : value_(std::forward<Error>(error)) {}

  // A held failure that is itself a cancellation counts as one: whoever wraps a failure does
  // not turn a cancellation into an error.
  bool isCancelled() const {
    return std::visit(
        []<class Held>(const Held& held) {
          if constexpr (std::is_same_v<Held, Cancellation>) {
            return true;
          } else if constexpr (requires {
                                 { held.isCancelled() } -> std::same_as<bool>;
                               }) {
            return held.isCancelled();
          } else {
            return false;
          }
        },
        value_);
  }

  const Value& value() const { return value_; }
  template <class T>
  const T* as() const {
    return std::get_if<T>(&value_);
  }

  // In the held error's own words. A cancellation says nothing: the caller asked for it.
  QString localizedDescription() const { return describe(); }

  bool operator==(const Failure&) const = default;

 protected:
  // For a type that words its cancellation, or errors that have no words of their own: what one
  // of `words` accepts reads as it says, the rest as localizedDescription() has it.
  template <class... Words>
  QString describe(Words... words) const {
    using Worded = detail::FailureWords<Words...>;
    const Worded worded{std::move(words)...};
    return std::visit(
        [&]<class Held>(const Held& held) -> QString {
          if constexpr (std::is_invocable_r_v<QString, const Worded&, const Held&>) {
            return worded(held);
          } else if constexpr (std::is_same_v<Held, Cancellation>) {
            return {};
          } else {
            return describeError(held);
          }
        },
        value_);
  }

 private:
  Value value_;
};

}  // namespace orvane
