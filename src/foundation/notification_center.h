#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace orvane {

namespace detail {
struct NotificationRegistry;
struct NotificationObserver;
}  // namespace detail

// Keeps one observer registered; destroying it removes the observer. Safe to outlive its
// centre. Move-only; default-constructed it is empty.
class ObserverToken {
 public:
  ObserverToken() = default;
  ObserverToken(std::weak_ptr<detail::NotificationRegistry> registry,
                std::shared_ptr<detail::NotificationObserver> observer);
  ObserverToken(ObserverToken&& other) noexcept;
  ObserverToken& operator=(ObserverToken&& other) noexcept;
  ObserverToken(const ObserverToken&) = delete;
  ObserverToken& operator=(const ObserverToken&) = delete;
  ~ObserverToken();

  bool isRegistered() const;
  void reset();

 private:
  std::weak_ptr<detail::NotificationRegistry> registry_;
  std::shared_ptr<detail::NotificationObserver> observer_;
};

// Named in-process notifications, delivered synchronously. Main thread only.
class NotificationCenter {
 public:
  using Observer = std::function<void(const QVariantMap& userInfo)>;

  NotificationCenter();
  ~NotificationCenter();
  NotificationCenter(const NotificationCenter&) = delete;
  NotificationCenter& operator=(const NotificationCenter&) = delete;

  static NotificationCenter& defaultCenter();

  [[nodiscard]] ObserverToken addObserver(const QString& name, Observer observer);
  void removeObserver(ObserverToken& token);

  // Calls the observers of `name` in registration order. An observer removed meanwhile is not
  // called; one added meanwhile waits for the next post.
  void post(const QString& name, const QVariantMap& userInfo = {});

 private:
  std::shared_ptr<detail::NotificationRegistry> registry_;
};

}  // namespace orvane
