#pragma once

#include <QWidget>

#include "platform/desktop/desktop_appearance.h"

class QLabel;

namespace orvane {

class SettingsControlRow;
class ToggleSwitch;
class TranslationSessionStore;

// The Ultra translation switch over the session store's tier, in two forms: a settings row
// (title, the supported or unsupported detail, the switch) and a compact form (the switch with
// its title, the unsupported note under it). Disabled where the system has no Ultra, still
// showing the stored state. Holds no state: it follows the store.
class UltraTranslationToggle : public QWidget {
  Q_OBJECT

 public:
  UltraTranslationToggle(TranslationSessionStore& session, bool compact,
                         platform::DesktopAppearance& appearance, QWidget* parent = nullptr);

  bool isCompact() const { return compact_; }
  ToggleSwitch& toggle() const { return *toggle_; }
  // The row form's detail or the compact form's note; the note is hidden while supported.
  QLabel* note() const { return note_; }

 private:
  void refresh();
  void applyColors();

  TranslationSessionStore& session_;
  bool compact_;
  platform::DesktopAppearance& appearance_;
  ToggleSwitch* toggle_ = nullptr;
  QLabel* note_ = nullptr;
  QLabel* title_ = nullptr;
};

}  // namespace orvane
