#pragma once

#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

#include "app/menu_commands.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace orvane {

// The menu model on screen: a parentless menu bar (exported where the desktop has a global
// menu) and the same actions as application-wide shortcuts on each of our windows. One action
// per item, so a shortcut is never registered twice. Main thread only.
class ApplicationMenuBar final : public QObject {
  Q_OBJECT

 public:
  struct Hooks {
    std::function<CaptureFlags()> flags;
    std::function<AnswerDisplayMode()> currentForm;
    // `form` is set for the picker's choices.
    std::function<void(MenuCommand, std::optional<AnswerDisplayMode> form)> run;
  };

  explicit ApplicationMenuBar(Hooks hooks, QObject* parent = nullptr);
  ~ApplicationMenuBar() override;

  // Titles, enabled states and the picker's choice again from the model.
  void refresh();
  // Makes the shortcuts work while `window` is active.
  void attachShortcutsTo(QWidget* window);

  QMenuBar& menuBar() const { return *menuBar_; }
  // Every item's action, in model order.
  const std::vector<QAction*>& actions() const { return actions_; }

 private:
  Hooks hooks_;
  std::unique_ptr<QMenuBar> menuBar_;
  QList<QMenu*> menus_;
  QMenu* picker_ = nullptr;
  std::vector<QAction*> actions_;
  std::vector<MenuEntry> entries_;
};

}  // namespace orvane
