#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <functional>
#include <optional>

#include "platform/desktop/desktop_appearance.h"
#include "ui/workbench/quick_start_model.h"

class QLabel;

namespace orvane {

class MenuValueButton;
class ToggleSwitch;
class TranslationSessionStore;
class UserDefaults;

// The prepare page's start button: the title on an accent capsule, dimmed to 45 % while off.
class QuickStartButton : public QAbstractButton {
  Q_OBJECT

 public:
  static constexpr double kDisabledOpacity = 0.45;

  QuickStartButton(platform::DesktopAppearance& appearance, QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  platform::DesktopAppearance& appearance_;
};

// The prepare step: company, persona, answer style, session kind, the Ultra and full
// translation switches, and Start. Every choice goes at once to the stores, the defaults or the
// work window's model.
class QuickStartHomeView : public QWidget {
  Q_OBJECT

 public:
  // The custom question bank sheet for `company` over the bank folder `root`; it calls `saved`
  // with the company of a bank it saved.
  using CustomBankSheetFactory =
      std::function<QWidget*(const std::optional<QString>& company, const QString& root,
                             std::function<void(const QString& company)> saved, QWidget* parent)>;

  struct Options {
    TranslationSessionStore& session;
    UserDefaults& defaults;
    platform::DesktopAppearance& appearance;
    QuickStartModel::Services services;
    // The interview bank folder, the custom bank's root.
    QString bankRoot = {};
    // None: the sheet says it has nothing yet.
    CustomBankSheetFactory makeCustomBankSheet = nullptr;
  };

  explicit QuickStartHomeView(Options options, QWidget* parent = nullptr);

  QuickStartModel& model() { return model_; }
  // The kind is the work window model's, so every start begins the kind shown here.
  LiveSessionKind kind() const;
  void setKind(LiveSessionKind kind);
  // Reads the stores again; the host calls it when the company lists change.
  void refresh();
  int refreshCount() const { return refreshCount_; }

  MenuValueButton& companyPicker() const { return *company_; }
  MenuValueButton& personaPicker() const { return *persona_; }
  MenuValueButton& answerTemplatePicker() const { return *template_; }
  QAbstractButton& startButton() const { return *start_; }
  ToggleSwitch& ultraToggle() const { return *ultra_; }
  QLabel& ultraNote() const { return *ultraNote_; }
  // Hidden in briefing mode, with its separator.
  QWidget& fullTranslationRow() const { return *fullTranslationRow_; }
  QWidget* customBankSheet() const { return customBankSheet_; }

 private:
  void fillCompanyMenu();
  void fillPersonaMenu();
  void fillTemplateMenu();
  void showCustomBankSheet();

  TranslationSessionStore& session_;
  UserDefaults& defaults_;
  platform::DesktopAppearance& appearance_;
  QuickStartModel model_;
  QString bankRoot_;
  CustomBankSheetFactory makeCustomBankSheet_;
  int refreshCount_ = 0;

  MenuValueButton* company_ = nullptr;
  MenuValueButton* persona_ = nullptr;
  MenuValueButton* template_ = nullptr;
  QAbstractButton* interviewKind_ = nullptr;
  QAbstractButton* briefingKind_ = nullptr;
  ToggleSwitch* ultra_ = nullptr;
  QLabel* ultraNote_ = nullptr;
  ToggleSwitch* fullTranslation_ = nullptr;
  QWidget* fullTranslationRow_ = nullptr;
  QWidget* fullTranslationSeparator_ = nullptr;
  QuickStartButton* start_ = nullptr;
  QWidget* customBankSheet_ = nullptr;
};

}  // namespace orvane
