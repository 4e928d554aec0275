#pragma once

#include <QWidget>

#include "platform/desktop/desktop_appearance.h"

class QComboBox;
class QLabel;

namespace orvane {

class LanguageSampleCard;
class SettingsNoticeRow;
class TranslationSessionStore;

// The two language rows of a session: the language the other side speaks (every offered one)
// and the one the user reads (all but the source). They write through the store, which keeps
// the pair apart; locked with a notice while a session runs, the target also without
// translation. Holds no state: it follows the store.
class LanguagePairPickers : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPickerWidth = 200;

  LanguagePairPickers(TranslationSessionStore& session, platform::DesktopAppearance& appearance,
                      QWidget* parent = nullptr);

  QComboBox& sourcePicker() const { return *source_; }
  QComboBox& targetPicker() const { return *target_; }
  SettingsNoticeRow& lockedNotice() const { return *notice_; }

 private:
  void refresh();

  TranslationSessionStore& session_;
  SettingsNoticeRow* notice_;
  QComboBox* source_;
  QComboBox* target_;
};

// The language section's page: the pickers, then a sample of what a caption of the pair looks
// like.
class LanguageSettingsPage : public QWidget {
  Q_OBJECT

 public:
  LanguageSettingsPage(TranslationSessionStore& session, platform::DesktopAppearance& appearance,
                       QWidget* parent = nullptr);

  LanguagePairPickers& pickers() const { return *pickers_; }
  LanguageSampleCard& sampleCard() const { return *card_; }

 private:
  LanguagePairPickers* pickers_;
  LanguageSampleCard* card_;
};

}  // namespace orvane
