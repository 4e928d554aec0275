#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

#include "interview/records/company_removal.h"

class QAbstractButton;
class QVBoxLayout;

namespace orvane {

namespace platform {
class DesktopAppearance;
}
class BriefingPageButton;
class BriefingPageLabel;

// Asks before everything stored for one company moves to the Trash; removes nothing itself.
class DeleteCompanyPage : public QWidget {
 public:
  DeleteCompanyPage(const CompanyRemoval::Inventory& inventory, std::optional<QString> error,
                    std::function<void()> onConfirm, std::function<void()> onCancel,
                    const platform::DesktopAppearance& appearance, QWidget* parent = nullptr);

  // The inventory's lines in their fixed order.
  static QStringList lines(const CompanyRemoval::Inventory& inventory);
  static bool isEmpty(const CompanyRemoval::Inventory& inventory);

  void setError(const std::optional<QString>& error);
  std::optional<QString> error() const;
  QString title() const;
  QStringList shownLines() const { return lines_; }
  BriefingPageButton* cancelButton() const { return cancel_; }
  // None for an inventory with nothing of its own.
  BriefingPageButton* confirmButton() const { return confirm_; }
  QAbstractButton* closeButton() const { return close_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::function<void()> onCancel_;
  QStringList lines_;
  BriefingPageLabel* title_;
  BriefingPageLabel* error_;
  BriefingPageButton* cancel_;
  BriefingPageButton* confirm_ = nullptr;
  QAbstractButton* close_;
};

}  // namespace orvane
