/*
 * Keeps observers in one list per name and calls them in turn when that name is posted. The centre
 * owns the registry; a token holds only a weak reference to it, plus a share of its own observer,
 * which is why a token can outlast the centre. Removal both clears the observer's flag and erases
 * it from its list, because a post under way walks a copy of that list.
 */
#include "foundation/notification_center.h"

#include <algorithm>
#include <utility>

namespace orvane {

namespace detail {

struct NotificationObserver {
  QString name;
  NotificationCenter::Observer callback;
  // Cleared on removal, so that a delivery whose snapshot still holds this observer skips it.
  bool registered = true;
};

struct NotificationRegistry {
  std::map<QString, std::vector<std::shared_ptr<NotificationObserver>>> byName;

  // Does nothing the second time. The last observer of a name takes the list with it, so names no
  // longer observed do not pile up in the map.
  void remove(const std::shared_ptr<NotificationObserver>& observer) {
    if (!observer->registered) {
      return;
    }
    observer->registered = false;
    auto it = byName.find(observer->name);
    if (it == byName.end()) {
      return;
    }
    std::erase(it->second, observer);
    if (it->second.empty()) {
      byName.erase(it);
    }
  }
};

}  // namespace detail

ObserverToken::ObserverToken(std::weak_ptr<detail::NotificationRegistry> registry,
                             std::shared_ptr<detail::NotificationObserver> observer)
    : registry_(std::move(registry)), observer_(std::move(observer)) {}

ObserverToken::ObserverToken(ObserverToken&& other) noexcept
    : registry_(std::move(other.registry_)), observer_(std::move(other.observer_)) {}

ObserverToken& ObserverToken::operator=(ObserverToken&& other) noexcept {
  // Without this check, assigning a token to itself would remove its observer.
  if (this != &other) {
    reset();
    registry_ = std::move(other.registry_);
    observer_ = std::move(other.observer_);
  }
  return *this;
}

ObserverToken::~ObserverToken() { reset(); }

bool ObserverToken::isRegistered() const {
  return observer_ && observer_->registered && !registry_.expired();
}

void ObserverToken::reset() {
  // Released first: the observer's callback may own this token.
  auto observer = std::move(observer_);
  // Leaves the token empty; lock() gives null once the centre is gone, and then there is nothing
  // to remove.
  auto registry = std::exchange(registry_, {}).lock();
  if (observer && registry) {
    registry->remove(observer);
  }
}

NotificationCenter::NotificationCenter()
    : registry_(std::make_shared<detail::NotificationRegistry>()) {}

NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::defaultCenter() {
  static NotificationCenter center;
  return center;
}

ObserverToken NotificationCenter::addObserver(const QString& name, Observer observer) {
  auto entry = std::make_shared<detail::NotificationObserver>();
  entry->name = name;
  entry->callback = std::move(observer);
  registry_->byName[name].push_back(entry);
  return ObserverToken(registry_, std::move(entry));
}

void NotificationCenter::removeObserver(ObserverToken& token) { token.reset(); }

void NotificationCenter::post(const QString& name, const QVariantMap& userInfo) {
  // Looks the name up with find(), as operator[] would add an empty list for every name posted
  // without observers.
  auto it = registry_->byName.find(name);
  if (it == registry_->byName.end()) {
    return;
  }
  // A snapshot keeps each observer alive while it runs, even if it removes itself.
  const auto snapshot = it->second;
  for (const auto& observer : snapshot) {
    // Tested just before each call, not when the snapshot is taken: if the first of two observers
    // removes the second, the second is skipped. Calling an empty std::function would throw.
    if (observer->registered && observer->callback) {
      observer->callback(userInfo);
    }
  }
}

}  // namespace orvane
