#pragma once

#include <QString>

namespace orvane::platform {

// A modal message with two buttons, or three. Main thread only.
class Alert {
 public:
  enum class Response { first, second, third };

  struct Message {
    QString text;
    QString informativeText;
    QString firstButton;  // the default button
    QString secondButton;
    QString thirdButton = {};  // empty: none
  };

  virtual ~Alert() = default;
  // Blocks in a modal loop until a button is chosen; closing the message answers `second`.
  virtual Response run(const Message& message) = 0;
};

// The alert as a QMessageBox.
class MessageBoxAlert final : public Alert {
 public:
  Response run(const Message& message) override;
};

}  // namespace orvane::platform
