#pragma once

#include <QWidget>

#include "platform/desktop/desktop_appearance.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace orvane {

class AssistProfileEditorState;
class SettingsGroup;
class ToggleSwitch;
class WorkbenchCapsuleButton;

// The persona form: the identity, speaking-style and red-lines cards, the store's save error and
// the restore of the built-in personas. The controls edit the editor's draft; the default switch
// and the restore act on the store at once.
class AssistProfileFormView : public QWidget {
  Q_OBJECT

 public:
  AssistProfileFormView(AssistProfileEditorState& state, platform::DesktopAppearance& appearance,
                        QWidget* parent = nullptr);

  // Shows the draft in the controls; a control that already shows its value is left alone, so
  // typing keeps its cursor.
  void showDraft();
  // The parts that follow the store: the default switch, the tag menu and the save error.
  void showStore(bool isDefault);

  QLineEdit& nameField() const { return *name_; }
  QLineEdit& tagsField() const { return *tags_; }
  QToolButton& existingTagsButton() const { return *existingTags_; }
  ToggleSwitch& defaultSwitch() const { return *defaultSwitch_; }
  QPlainTextEdit& identityEditor() const { return *identity_; }
  QPlainTextEdit& personaEditor() const { return *persona_; }
  QPlainTextEdit& strengthsEditor() const { return *strengths_; }
  QLineEdit& languageLevelField() const { return *languageLevel_; }
  QToolButton& presetsButton() const { return *presets_; }
  QComboBox& politenessPicker() const { return *politeness_; }
  QComboBox& stagePicker() const { return *stage_; }
  QComboBox& answerLengthPicker() const { return *answerLength_; }
  ToggleSwitch& furiganaSwitch() const { return *furigana_; }
  QPlainTextEdit& guardrailsEditor() const { return *guardrails_; }
  QPlainTextEdit& glossaryEditor() const { return *glossary_; }
  QLabel& saveErrorLabel() const { return *saveError_; }
  WorkbenchCapsuleButton& restoreButton() const { return *restore_; }

 private:
  SettingsGroup* identityCard();
  SettingsGroup* speakingCard();
  SettingsGroup* redLinesCard();
  QPlainTextEdit* addTextBlock(SettingsGroup* card, const QString& title, const QString& hint,
                               int minimumHeight, bool monospaced);
  QWidget* row(const QString& title, const QString& detail, const QString& symbol,
               QWidget* control);

  AssistProfileEditorState& state_;
  platform::DesktopAppearance& appearance_;
  bool showing_ = false;

  QLineEdit* name_ = nullptr;
  QLineEdit* tags_ = nullptr;
  QToolButton* existingTags_ = nullptr;
  ToggleSwitch* defaultSwitch_ = nullptr;
  QPlainTextEdit* identity_ = nullptr;
  QPlainTextEdit* persona_ = nullptr;
  QPlainTextEdit* strengths_ = nullptr;
  QLineEdit* languageLevel_ = nullptr;
  QToolButton* presets_ = nullptr;
  QComboBox* politeness_ = nullptr;
  QComboBox* stage_ = nullptr;
  QComboBox* answerLength_ = nullptr;
  ToggleSwitch* furigana_ = nullptr;
  QPlainTextEdit* guardrails_ = nullptr;
  QPlainTextEdit* glossary_ = nullptr;
  QLabel* saveError_ = nullptr;
  WorkbenchCapsuleButton* restore_ = nullptr;
  QStringList shownTags_;
};

}  // namespace orvane
