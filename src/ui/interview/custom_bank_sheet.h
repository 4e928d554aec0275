#pragma once

#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/desktop/desktop_appearance.h"
#include "ui/interview/custom_bank_import_model.h"

class QDialog;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QVBoxLayout;

namespace orvane {

class Clipboard;
class SegmentedControl;
class WorkbenchCapsuleButton;
namespace platform {
class FileChooser;
}

// The editor of the import step: takes a dropped local file (the first one only) instead of
// its text, and shows the accent outline while something hovers over it.
class BankDropEditor : public QPlainTextEdit {
  Q_OBJECT

 public:
  BankDropEditor(platform::DesktopAppearance& appearance, QWidget* parent);
  bool isDropTargeted() const { return isDropTargeted_; }
  // Called with the first dropped item's local path.
  std::function<void(const QString& path)> onFileDropped;

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void setDropTargeted(bool targeted);
  void applyStyle();
  platform::DesktopAppearance& appearance_;
  bool isDropTargeted_ = false;
};

// The two-step sheet in which the user copies a prompt for their own AI and imports the bank
// it writes, over a CustomBankImportModel it owns.
class CustomBankSheet : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 680;
  static constexpr int kHeight = 640;

  struct Dependencies {
    platform::DesktopAppearance& appearance;
    Clipboard* clipboard = nullptr;                // none: the copy button is disabled
    platform::FileChooser* fileChooser = nullptr;  // none: no file button
  };

  CustomBankSheet(std::unique_ptr<CustomBankImportModel> model,
                  std::function<void(const QString& company)> onSaved,
                  std::function<void()> dismiss, Dependencies dependencies,
                  QWidget* parent = nullptr);

  // The sheet in a window-modal dialog over `over`'s window, closed by 关闭, Escape and 完成.
  static QDialog* present(QWidget* over, std::unique_ptr<CustomBankImportModel> model,
                          std::function<void(const QString& company)> onSaved,
                          Dependencies dependencies);

  CustomBankImportModel& model() const { return *model_; }
  BankDropEditor& editor() const { return *editor_; }
  // The text the preview shows and the copy button copies.
  QString filledPrompt() const;
  // The question preview under the findings: the first eight questions, then "…".
  static QString questionPreview(const CustomBankDocument& document);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* makePromptStep();
  QWidget* makeImportStep();
  void showStep();
  void copyPrompt();
  void chooseFile();
  void refreshCheckButton();
  void refreshResult();
  void refreshError();
  void companyEdited();

  std::unique_ptr<CustomBankImportModel> model_;
  std::function<void(const QString&)> onSaved_;
  std::function<void()> dismiss_;
  Dependencies deps_;
  SegmentedControl* steps_ = nullptr;
  QStackedWidget* stack_ = nullptr;
  QLineEdit* promptCompany_ = nullptr;
  QLineEdit* importCompany_ = nullptr;
  WorkbenchCapsuleButton* copy_ = nullptr;
  QPlainTextEdit* preview_ = nullptr;
  QWidget* checkSlot_ = nullptr;
  WorkbenchCapsuleButton* check_ = nullptr;
  BankDropEditor* editor_ = nullptr;
  QWidget* resultHost_ = nullptr;
  QLabel* error_ = nullptr;
};

}  // namespace orvane
