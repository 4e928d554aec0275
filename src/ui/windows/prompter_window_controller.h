#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/notification_center.h"
#include "foundation/scheduler.h"
#include "model/answer_display_mode.h"
#include "platform/desktop/desktop_panel.h"
#include "platform/desktop/screen_list.h"
#include "ui/windows/caption_bar_sizer.h"
#include "ui/windows/floating_caption_handles.h"
#include "ui/windows/prompter_control_actions.h"
#include "ui/windows/prompter_frames.h"
#include "ui/windows/prompter_panel.h"
#include "ui/windows/refit_coalescer.h"
#include "ui/windows/reply_assistant.h"

namespace orvane {

class PrompterModel;
class PrompterShortcuts;
class UserDefaults;

// What the prompter's root view is built from on every show.
struct PrompterViewContext {
  AnswerDisplayMode mode = AnswerDisplayMode::window;
  ReplyAssistant* assistant = nullptr;
  PrompterModel* model = nullptr;
  // The answer hot keys the prompter's modules page through and hint at.
  PrompterShortcuts* shortcuts = nullptr;
  PrompterControlActions actions;
  // Moves the panel for the drag surface, and resizes it for the grip.
  FloatingFrameHost dragHost;
  FloatingFrameHost gripHost;
  // The caption bar's content reports the height it needs here.
  std::function<void(double)> reportBarNeed;
};

// The prompter window in its two forms, the floating window and the caption bar: places it (the
// form's saved frame or a default on the chosen screen), keeps it inside the screens, grows the
// caption bar for its answer and back, saves the user's moves and resizes per form without the
// growth, shows the controls while the pointer is near and owns the answer shortcuts while
// shown. Main thread only.
class PrompterWindowController final : public QObject {
  Q_OBJECT

 public:
  static constexpr Duration kHoverInterval = std::chrono::milliseconds(100);

  using PanelFactory = std::function<std::unique_ptr<PrompterPanel>(AnswerDisplayMode)>;
  using RootFactory = std::function<std::unique_ptr<QWidget>(const PrompterViewContext&)>;

  struct Dependencies {
    Scheduler& scheduler;
    NotificationCenter& notifications;
    UserDefaults& defaults;
    const platform::ScreenList& screens;
    platform::PointerEvents& pointer;
    PrompterModel& model;
    PrompterShortcuts& shortcuts;
    PanelFactory makePanel;
    RootFactory makeRoot = {};
    // Whether the left mouse button is held anywhere; none: never.
    std::function<bool()> isLeftButtonDown = {};
    // Shows the answers in the stored form, which the display-form menu has just stored.
    std::function<void(ReplyAssistant*)> showAnswerDisplay = {};
    std::function<void()> openSettings = {};
    std::function<void()> requestQuit = {};
  };

  explicit PrompterWindowController(Dependencies dependencies, QObject* parent = nullptr);
  ~PrompterWindowController() override;

  // Shows the prompter in `mode`; the notch form is not this window's and changes nothing.
  void show(AnswerDisplayMode mode, ReplyAssistant* assistant);
  void hide();
  // The caption bar's content needs `height` points.
  void reportBarNeed(double height);
  // Forgets the form's saved frame; a shown panel of that form goes back to its default.
  void resetSavedFrame(AnswerDisplayMode mode);
  // The screens changed.
  void screenParametersChanged();

  bool isShown() const { return panel_ != nullptr; }
  std::optional<AnswerDisplayMode> mode() const { return mode_; }
  PrompterPanel* panel() const { return panel_.get(); }
  std::optional<platform::Rect> userFrame() const;
  bool isGrowthPending() const { return sizer_ && sizer_->isGrowthPending(); }
  // The actions handed to the control bar.
  PrompterControlActions controlActions();

 private:
  void placeNewPanel();
  void applyFrame(const platform::Rect& frame);
  void applyDisplayPreferences();
  void refit();
  void frameChanged();
  void liveResizeEnded();
  void hoverTick();
  void scheduleHover();
  bool isUserInteracting() const;
  std::vector<platform::Rect> visibleFrames() const;
  FloatingFrameHost frameHost(bool resizing);

  Dependencies deps_;
  std::unique_ptr<PrompterPanel> panel_;
  std::optional<AnswerDisplayMode> mode_;
  QPointer<ReplyAssistant> assist_;
  std::vector<ObserverToken> observers_;
  TimerHandle hoverTimer_;
  ControlsHoverWatch hover_;
  bool isApplyingFrame_ = false;
  // A drag or a grip resize of ours is in progress; it ends on the first tick with the button up.
  bool isDragging_ = false;
  bool isGripResizing_ = false;
  std::unique_ptr<CaptionBarSizer> sizer_;
  std::unique_ptr<RefitCoalescer> applier_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace orvane
