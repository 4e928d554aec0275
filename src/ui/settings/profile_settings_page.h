#pragma once

#include <QString>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <optional>

#include "interview/persona/assist_profile.h"
#include "model/japanese_level.h"
#include "platform/desktop/desktop_appearance.h"
#include "ui/settings/resume_import_button.h"

class QComboBox;
class QLineEdit;
class QLabel;

namespace orvane {

class AssistProfileStore;
class JapaneseLevelPicker;
class SettingsControlRow;
class UserDefaults;

namespace platform {
class FileChooser;
}

// Sets the selected persona's background to a résumé's text, through the store.
void storeResumeBackground(AssistProfileStore& profiles, const QString& text);

// The profile page's decisions over the persona store: the persona in use, the one-line
// introduction being typed (loaded from the persona on appearance and on a new selection,
// committed on Return and when the page leaves), the résumé text and its message, and the
// Japanese level kept in the user defaults. Every change goes through the store, which saves.
class ProfileSettingsModel {
 public:
  ProfileSettingsModel(AssistProfileStore& profiles, UserDefaults& defaults);

  AssistProfile profile() const;
  QList<AssistProfile> profiles() const;
  // No résumé yet, or the résumé's character count.
  QString rowDetail() const;

  const QString& oneLine() const { return oneLine_; }
  void setOneLine(const QString& text) { oneLine_ = text; }
  // The page came on screen: the field shows the persona's introduction.
  void load();
  // After any change of the library: a new selected persona replaces the field's text (an
  // uncommitted introduction is dropped); true when it did.
  bool followSelection();
  // Trimmed; an equal introduction stores nothing, else its first 360 characters.
  void commitOneLine();

  // The résumé button's text: the persona's background, and the message naming the file.
  void storeResumeText(const QString& text, const QString& fileName);
  const std::optional<QString>& message() const { return message_; }

  void select(const QUuid& id);
  void addProfile();

  // N2 when none is stored.
  JapaneseLevel japaneseLevel() const;
  void setJapaneseLevel(JapaneseLevel level);

 private:
  AssistProfileStore& profiles_;
  UserDefaults& defaults_;
  QString oneLine_;
  std::optional<QUuid> shownId_;
  std::optional<QString> message_;
};

// The settings page of the user's own profile: the persona in use with its picker, the
// Japanese level, the one-line introduction, the résumé import and a new persona, then a link to
// the detailed persona editor.
class ProfileSettingsPage : public QWidget {
  Q_OBJECT

 public:
  struct Dependencies {
    AssistProfileStore& profiles;
    UserDefaults& defaults;
    platform::FileChooser& chooser;
    ResumeImportButton::Extract extract;
    platform::DesktopAppearance& appearance;
    std::function<void()> openDetails;
  };

  explicit ProfileSettingsPage(Dependencies dependencies, QWidget* parent = nullptr);
  ~ProfileSettingsPage() override;

  ProfileSettingsModel& model() { return model_; }
  QComboBox& profilePicker() const { return *picker_; }
  QLineEdit& oneLineField() const { return *oneLine_; }
  JapaneseLevelPicker& levelPicker() const { return *level_; }
  ResumeImportButton& resumeButton() const { return *resume_; }
  QLabel& messageLabel() const { return *message_; }
  SettingsControlRow& inUseRow() const { return *inUse_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void refresh();

  ProfileSettingsModel model_;
  platform::DesktopAppearance& appearance_;
  SettingsControlRow* inUse_ = nullptr;
  QComboBox* picker_ = nullptr;
  JapaneseLevelPicker* level_ = nullptr;
  QLineEdit* oneLine_ = nullptr;
  ResumeImportButton* resume_ = nullptr;
  QLabel* message_ = nullptr;
};

}  // namespace orvane
