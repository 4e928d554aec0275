#pragma once

#include <vector>

#include "platform/desktop/alert.h"

namespace orvane::test {

// Answers with `response` and records every message it was asked to show.
class ScriptedAlert final : public platform::Alert {
 public:
  Response run(const Message& message) override {
    shown.push_back(message);
    return response;
  }

  Response response = Response::first;
  std::vector<Message> shown;
};

}  // namespace orvane::test
