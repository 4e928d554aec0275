#pragma once

#include <QList>
#include <QPointer>
#include <QWindow>

#include "platform/desktop/window_layers.h"

namespace orvane::test {

// Records what is asked of the window manager's layers, in order.
class FakeWindowLayers final : public platform::WindowLayers {
 public:
  enum class Request { above, normal, raise, withApplication };
  struct Call {
    Request request;
    QPointer<QWindow> window;
  };

  void setAbove(QWindow& window, bool above) override {
    calls.append({above ? Request::above : Request::normal, &window});
  }
  void raise(QWindow& window) override { calls.append({Request::raise, &window}); }
  void stackWithApplication(QWindow& window) override {
    calls.append({Request::withApplication, &window});
  }

  // The requests made for `window`, in order.
  QList<Request> requestsFor(const QWindow* window) const {
    QList<Request> requests;
    for (const Call& call : calls) {
      if (call.window == window) requests.append(call.request);
    }
    return requests;
  }

  QList<Call> calls;
};

}  // namespace orvane::test
