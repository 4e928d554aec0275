#pragma once

#include <QWidget>

#include "platform/desktop/desktop_appearance.h"
#include "ui/settings/profile_settings_page.h"

class QButtonGroup;

namespace orvane {

class FullTranslationToggleRow;
class ReplyAssistStore;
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

// The profile section: the profile page, then the interview answers group with the answer
// timing picker (Auto or Tap, on the reply store, also during a session) and the
// full-translation row. Without a reply store the timing row is left out.
class ProfileSection : public QWidget {
  Q_OBJECT

 public:
  ProfileSection(ProfileSettingsPage::Dependencies page, ReplyAssistStore* assist,
                 QWidget* parent = nullptr);

  ProfileSettingsPage& page() const { return *page_; }
  SettingsGroup& answersGroup() const { return *answers_; }
  // None without a reply store.
  QButtonGroup* answerTiming() const { return timing_; }
  FullTranslationToggleRow& fullTranslation() const { return *fullTranslation_; }

 private:
  ProfileSettingsPage* page_;
  SettingsGroup* answers_;
  QButtonGroup* timing_ = nullptr;
  FullTranslationToggleRow* fullTranslation_;
};

// The account section: the account view in the cloud account group.
QWidget* accountSection(QWidget* accountView, platform::DesktopAppearance& appearance,
                        QWidget* parent);

}  // namespace orvane
