#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

#include "platform/desktop/desktop_appearance.h"

class QMenu;

namespace orvane {

class AssistProfileStore;
class MenuValueButton;
class ReplyAssistStore;
class WorkbenchModel;

// The entries of the bank page's company menu: the general bank, then the companies; the menu
// shows a divider between them only when there are companies.
struct BankMenuEntry {
  std::optional<QString> company;  // none: the general bank
  QString title;
  bool isDivider = false;

  friend bool operator==(const BankMenuEntry&, const BankMenuEntry&) = default;
};
QList<BankMenuEntry> bankMenuEntries(const QStringList& companies);
// The menu's label: the company, or the general bank.
QString bankMenuLabel(const std::optional<QString>& company);

// The question bank page over the work window: its header with the company menu above the bank
// page of the chosen company, which is built anew whenever the company changes.
class BankEditorSheet : public QWidget {
  Q_OBJECT

 public:
  // The bank page of a company (none: the general bank); none gives a page that has nothing yet.
  using BankPageFactory =
      std::function<QWidget*(const std::optional<QString>& company, QWidget* parent)>;

  BankEditorSheet(ReplyAssistStore* assist, WorkbenchModel& workbench,
                  platform::DesktopAppearance& appearance, BankPageFactory makeBankPage,
                  std::function<void()> close, QWidget* parent = nullptr);

  MenuValueButton& companyMenu() const { return *menu_; }
  void fillMenu(QMenu& menu) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void companyChanged();

  ReplyAssistStore* assist_;
  WorkbenchModel& workbench_;
  platform::DesktopAppearance& appearance_;
  BankPageFactory makeBankPage_;
  MenuValueButton* menu_ = nullptr;
  QWidget* page_ = nullptr;
};

// The persona page over the work window: its header with the persona menu above the editor.
// Done (and Escape) confirms the persona, then closes.
class PersonaEditorSheet : public QWidget {
  Q_OBJECT

 public:
  PersonaEditorSheet(AssistProfileStore& profiles, platform::DesktopAppearance& appearance,
                     std::function<void()> close, QWidget* parent = nullptr);

  MenuValueButton& personaMenu() const { return *menu_; }
  void fillMenu(QMenu& menu) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  AssistProfileStore& profiles_;
  platform::DesktopAppearance& appearance_;
  MenuValueButton* menu_ = nullptr;
};

}  // namespace orvane
