/*
 * Builds the menu bar once from the menu model, then only writes new titles, enabled states and
 * check marks into the actions it already made. The constructor stores the actions in the order it
 * walks the entries, and refresh pairs a freshly built model with them purely by position. The
 * model must therefore yield the same entries in the same order whatever the flags and the form
 * are.
 */
#include "app/application_menu_bar.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace orvane {

ApplicationMenuBar::ApplicationMenuBar(Hooks hooks, QObject* parent)
    : QObject(parent), hooks_(std::move(hooks)), menuBar_(std::make_unique<QMenuBar>()) {
  menuBar_->setNativeMenuBar(true);
  // `flags` and `currentForm` are called here untested, so both must be set; `run` may be empty,
  // and a click then only refreshes.
  const QList<Menu> menus = buildMenus(hooks_.flags(), hooks_.currentForm());
  auto* forms = new QActionGroup(this);
  forms->setExclusive(true);
  for (const Menu& model : menus) {
    QMenu* menu = menuBar_->addMenu(model.title);
    menus_.append(menu);
    for (const MenuEntry& entry : model.entries) {
      QMenu* into = menu;
      if (entry.form) {
        // Made at the first entry with a form, so the submenu sits at that entry's place; later
        // form entries join it.
        if (picker_ == nullptr) picker_ = menu->addMenu(displayFormPickerTitle());
        into = picker_;
      }
      if (entry.separatorBefore) into->addSeparator();
      auto* action = new QAction(entry.title, this);
      action->setShortcut(entry.shortcut);
      action->setShortcutContext(Qt::ApplicationShortcut);
      action->setEnabled(entry.enabled);
      if (entry.form) {
        action->setCheckable(true);
        action->setChecked(entry.checked);
        forms->addAction(action);
      }
      const MenuCommand command = entry.command;
      const std::optional<AnswerDisplayMode> form = entry.form;
      connect(action, &QAction::triggered, this, [this, command, form] {
        if (hooks_.run) hooks_.run(command, form);
        refresh();
      });
      into->addAction(action);
      actions_.push_back(action);
      entries_.push_back(entry);
    }
  }
}

ApplicationMenuBar::~ApplicationMenuBar() = default;

void ApplicationMenuBar::refresh() {
  const QList<Menu> menus = buildMenus(hooks_.flags(), hooks_.currentForm());
  std::size_t index = 0;
  for (qsizetype m = 0; m < menus.size() && m < menus_.size(); ++m) {
    menus_[m]->setTitle(menus[m].title);
    for (const MenuEntry& entry : menus[m].entries) {
      // Entries beyond the actions made at construction have nothing to update.
      if (index >= actions_.size()) return;
      QAction* action = actions_[index++];
      action->setText(entry.title);
      action->setEnabled(entry.enabled);
      if (entry.form) action->setChecked(entry.checked);
    }
  }
  if (picker_ != nullptr) picker_->setTitle(displayFormPickerTitle());
}

void ApplicationMenuBar::attachShortcutsTo(QWidget* window) {
  if (window == nullptr) return;
  for (QAction* action : actions_) {
    // Checking for the action first lets a window be attached again without adding it twice.
    if (!action->shortcut().isEmpty() && !window->actions().contains(action)) {
      window->addAction(action);
    }
  }
}

}  // namespace orvane
