#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/notification_center.h"
#include "foundation/scheduler.h"
#include "platform/desktop/desktop_panel.h"
#include "platform/desktop/screen_list.h"
#include "ui/windows/answer_display.h"
#include "ui/windows/notch_answer_expansion.h"
#include "ui/windows/notch_answer_placement.h"
#include "ui/windows/notch_answer_state.h"
#include "ui/windows/notch_scroll_pager.h"
#include "ui/windows/refit_coalescer.h"
#include "ui/windows/reply_assistant.h"

namespace orvane {

class PrompterModel;
class PrompterShortcuts;
class PrompterWindowController;
class UserDefaults;

// The notch form of the answers: a borderless panel hanging from the top of the answer screen,
// a band around the notch when collapsed and the answer page when expanded. It refits to the
// measured answer, gives way to the expanded notch shell, pages the question bank by scrolling
// while collapsed and owns the answer shortcuts while shown. Like every window here it shows in
// screen sharing: Linux has no way to keep a window out of a capture. Main thread only.
class NotchAnswerWindowController final : public QObject, public AnswerDisplay {
  Q_OBJECT

 public:
  using PanelFactory = std::function<std::unique_ptr<platform::DesktopPanel>()>;
  // Builds the hosted view into the panel on every show; the view reads the controller's state
  // and calls setExpanded() and hide().
  using ViewFactory =
      std::function<void(platform::DesktopPanel& panel, NotchAnswerWindowController& controller)>;
  // Releases the hosted view on hide; the panel stays for the next show.
  using ViewRelease = std::function<void(platform::DesktopPanel& panel)>;

  struct Dependencies {
    Scheduler& scheduler;
    NotificationCenter& notifications;
    UserDefaults& defaults;
    const platform::ScreenList& screens;
    PrompterModel& model;
    PrompterShortcuts& shortcuts;
    PanelFactory makePanel;
    ViewFactory makeView = {};
    ViewRelease releaseView = {};
    // The other form's window, taken down when the notch form is shown.
    PrompterWindowController* prompter = nullptr;
  };

  explicit NotchAnswerWindowController(Dependencies dependencies, QObject* parent = nullptr);
  ~NotchAnswerWindowController() override;

  // AnswerDisplay
  void setYieldingToShell(bool yielding) override;
  bool isNotchPanelVisible() const override;
  void showAnswerDisplay(ReplyAssistant* assistant) override;

  void show(ReplyAssistant* assistant);
  void hide();
  void setExpanded(bool expanded);
  void toggleExpanded() { setExpanded(!state_.isExpanded()); }
  void refit();
  void layoutPanel();
  // The screens changed.
  void screenParametersChanged();
  // A scroll over the panel; true when it turned into paging and is consumed.
  bool handleScroll(const ScrollInput& input);

  NotchAnswerState& state() { return state_; }
  bool isYieldingToShell() const { return isYieldingToShell_; }
  platform::DesktopPanel* panel() const { return panel_.get(); }
  ReplyAssistant* assistant() const { return assist_; }
  const ShellFrames& frames() const { return placement_.frames(); }
  std::optional<platform::Size> targetSize() const { return placement_.targetSize(); }

 private:
  void setPanelFrame(const platform::Rect& frame);
  void installObservers();

  Dependencies deps_;
  NotchAnswerState state_;
  NotchAnswerPlacement placement_;
  NotchAnswerExpansion expansion_;
  NotchScrollPager pager_;
  std::unique_ptr<platform::DesktopPanel> panel_;
  QPointer<ReplyAssistant> assist_;
  std::vector<ObserverToken> observers_;
  std::unique_ptr<RefitCoalescer> refitter_;
  bool isYieldingToShell_ = false;
  bool isShown_ = false;
};

}  // namespace orvane
