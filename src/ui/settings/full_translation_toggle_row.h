#pragma once

#include <QWidget>

#include "platform/desktop/desktop_appearance.h"

namespace orvane {

class ToggleSwitch;
class UserDefaults;

// The full-translation settings row: a switch on "orvane.fullTranslation" (off when absent),
// following every other writer of the key, the prepare page's switch among them.
class FullTranslationToggleRow : public QWidget {
  Q_OBJECT

 public:
  FullTranslationToggleRow(UserDefaults& defaults, platform::DesktopAppearance& appearance,
                           QWidget* parent = nullptr);

  ToggleSwitch& toggle() const { return *toggle_; }

 private:
  void refresh();

  UserDefaults& defaults_;
  ToggleSwitch* toggle_;
};

}  // namespace orvane
