#pragma once

#include <QAbstractButton>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

#include "foundation/scheduler.h"
#include "model/workbench_navigation.h"
#include "platform/desktop/desktop_appearance.h"
#include "ui/workbench/workbench_live_view.h"

class QMenu;

namespace orvane {

class TranslationSessionStore;
class WindowDragModifier;
class WorkbenchModel;

// One step tab: its title, semibold and underlined by an accent bar while selected.
class WorkbenchTabButton : public QAbstractButton {
  Q_OBJECT

 public:
  WorkbenchTabButton(WorkbenchStep step, platform::DesktopAppearance& appearance,
                     QWidget* parent = nullptr);

  WorkbenchStep step() const { return step_; }
  bool isSelected() const { return isSelected_; }
  void setSelected(bool selected);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  WorkbenchStep step_;
  bool isSelected_ = false;
  platform::DesktopAppearance& appearance_;
};

// The 46-pt strip over the work window: the brand mark and the step tabs (Ctrl+1…3), then the
// return-to-live button, the settings menu and the host's accessory, over an area that drags a
// window of its own (never when embedded).
class WorkbenchTopBar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHeight = 46;

  struct Options {
    WorkbenchModel& workbench;
    TranslationSessionStore& session;
    Scheduler& scheduler;
    platform::DesktopAppearance& appearance;
    LiveClockText::ClockSource clock = nullptr;
    bool isBriefing = false;
    bool isEmbedded = false;
    QWidget* trailingAccessory = nullptr;
    std::optional<double> liveElapsedOverride = std::nullopt;
    std::function<void()> requestQuit = nullptr;
  };

  explicit WorkbenchTopBar(Options options, QWidget* parent = nullptr);

  void setBriefing(bool isBriefing);
  const QList<WorkbenchTabButton*>& tabs() const { return tabs_; }
  QAbstractButton& returnToLive() const { return *returnToLive_; }
  QAbstractButton& settingsButton() const { return *gear_; }
  QMenu& settingsMenu() const { return *menu_; }
  WindowDragModifier& dragArea() const { return *drag_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void refresh();
  void place();
  void selectTab(WorkbenchStep step);

  WorkbenchModel& workbench_;
  TranslationSessionStore& session_;
  bool isBriefing_;
  bool isEmbedded_;
  WindowDragModifier* drag_ = nullptr;
  QWidget* left_ = nullptr;
  QWidget* right_ = nullptr;
  QList<WorkbenchTabButton*> tabs_;
  QAbstractButton* returnToLive_ = nullptr;
  QAbstractButton* gear_ = nullptr;
  QMenu* menu_ = nullptr;
};

}  // namespace orvane
