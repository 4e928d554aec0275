#pragma once

#include <QList>
#include <QPair>
#include <QPlainTextEdit>
#include <QWidget>
#include <functional>
#include <optional>

#include "foundation/scheduler.h"
#include "platform/desktop/desktop_appearance.h"
#include "ui/design/design_color.h"
#include "ui/settings/onboarding_model.h"
#include "ui/settings/resume_import_button.h"

class QAbstractButton;
class QComboBox;
class QLabel;

namespace orvane {

class JapaneseLevelPicker;
class LanguageSampleCard;
class SealScene;

namespace platform {
class FileChooser;
}

// A plain-text field that grows with its text between `minLines` and `maxLines` lines, then
// scrolls; empty, it is as tall as its whole placeholder; pasted content arrives as plain text.
class GrowingTextField : public QPlainTextEdit {
  Q_OBJECT

 public:
  GrowingTextField(int minLines, int maxLines, QWidget* parent = nullptr);

  int visibleLines() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fit();

  int minLines_;
  int maxLines_;
};

// The three-page guide of a new user (languages, permissions, profile) as the work window shows
// it over itself, 560 × 580 on the window background: progress capsules, the seal on the first
// two pages, the page, the button row and the links. Its decisions are the model's; closing it
// any way marks the guide completed.
class OnboardingView : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 560;
  static constexpr int kHeight = 580;

  struct Options {
    OnboardingModel::Dependencies model;
    Scheduler& scheduler;
    platform::DesktopAppearance& appearance;
    // The résumé file and its reading; either absent: no import button.
    platform::FileChooser* chooser = nullptr;
    ResumeImportButton::Extract extract = nullptr;
  };

  explicit OnboardingView(Options options, QWidget* parent = nullptr);
  ~OnboardingView() override;

  OnboardingModel& model() { return model_; }
  QAbstractButton& primaryButton() const { return *primary_; }
  QComboBox& sourcePicker() const { return *source_; }
  QComboBox& targetPicker() const { return *target_; }
  LanguageSampleCard& sampleCard() const { return *sample_; }
  JapaneseLevelPicker& levelPicker() const { return *level_; }
  GrowingTextField& resumeField() const { return *resume_; }
  QLabel& resumeStatus() const { return *resumeStatus_; }
  ResumeImportButton* resumeImport() const { return import_; }
  QAbstractButton& microphoneButton() const { return *mic_.button; }
  QAbstractButton& speechButton() const { return *speech_.button; }
  QAbstractButton& systemAudioButton() const { return *audio_.button; }
  // The state word of the microphone card while not granted.
  QLabel& microphoneState() const { return *mic_.state; }
  QLabel& systemAudioState() const { return *audio_.state; }
  QLabel& systemAudioNote() const { return *note_; }
  QWidget& progress() const { return *progress_; }
  // The application became active: the statuses are read again.
  void applicationBecameActive();

  QSize sizeHint() const override { return {kWidth, kHeight}; }

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* buildLanguagesPage();
  QWidget* buildPermissionsPage();
  QWidget* buildProfilePage();
  QWidget* pageHeader(const QString& title, const QString& subtitle);
  // One permission's card: its symbol (a check mark once granted), "Allowed", the state word
  // while not granted and the button.
  struct PermissionCard {
    QString symbol;
    QAbstractButton* button = nullptr;
    QLabel* granted = nullptr;
    QLabel* state = nullptr;
    QWidget* icon = nullptr;
  };
  QWidget* permissionCard(const QString& title, const QString& detail, const char* name,
                          PermissionCard& card);
  QLabel* label(const QString& text, double size, QFont::Weight weight, const ColorToken& colour,
                QWidget* parent = nullptr);
  void showPage();
  void refreshLanguages();
  void refreshStatuses();
  void refreshDraft();
  void applyColors();

  OnboardingModel model_;
  Scheduler& scheduler_;
  platform::DesktopAppearance& appearance_;
  platform::FileChooser* chooser_;
  ResumeImportButton::Extract extract_;
  QList<QPair<QLabel*, ColorToken>> coloured_;
  QList<QPair<QLabel*, QString>> titles_;

  QWidget* progress_ = nullptr;
  SealScene* seal_ = nullptr;
  QList<QWidget*> pages_;
  QAbstractButton* primary_ = nullptr;
  QAbstractButton* skipStep_ = nullptr;
  QAbstractButton* backLink_ = nullptr;
  QAbstractButton* skipLink_ = nullptr;
  QWidget* buttonRow_ = nullptr;

  QComboBox* source_ = nullptr;
  QComboBox* target_ = nullptr;
  LanguageSampleCard* sample_ = nullptr;

  PermissionCard audio_{.symbol = QStringLiteral("speaker.wave.2")};
  PermissionCard mic_{.symbol = QStringLiteral("mic")};
  PermissionCard speech_{.symbol = QStringLiteral("quote.bubble")};
  QLabel* note_ = nullptr;

  JapaneseLevelPicker* level_ = nullptr;
  QWidget* resumeCheck_ = nullptr;
  QLabel* resumeStatus_ = nullptr;
  ResumeImportButton* import_ = nullptr;
  GrowingTextField* resume_ = nullptr;
  QList<QPair<GrowingTextField*, QString ProfileDraft::*>> fields_;
};

}  // namespace orvane
