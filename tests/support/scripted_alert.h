#pragma once

#include <deque>
#include <vector>

#include "platform/desktop/alert.h"

namespace orvane::test {

// Answers with the next of `responses`, then with `response`, and records every message it was
// asked to show.
class ScriptedAlert final : public platform::Alert {
 public:
  Response run(const Message& message) override {
    shown.push_back(message);
    if (responses.empty()) return response;
    const Response next = responses.front();
    responses.pop_front();
    return next;
  }

  Response response = Response::first;
  std::deque<Response> responses;
  std::vector<Message> shown;
};

}  // namespace orvane::test
