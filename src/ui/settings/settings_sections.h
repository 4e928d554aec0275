#pragma once

#include <QWidget>

#include "platform/desktop/desktop_appearance.h"

namespace orvane {

class SettingsGroup;
class TranslationSessionStore;

// The language section: the language page, then the translation group with the Ultra switch,
// which shows only while the session translates (it follows the output mode made anywhere).
class LanguageSection : public QWidget {
  Q_OBJECT

 public:
  LanguageSection(TranslationSessionStore& session, platform::DesktopAppearance& appearance,
                  QWidget* parent = nullptr);

  SettingsGroup& translationGroup() const { return *translation_; }

 private:
  SettingsGroup* translation_;
};

}  // namespace orvane
