#pragma once

#include <QWidget>

#include "foundation/scheduler.h"
#include "model/answer_display_mode.h"
#include "ui/prompter/prompter_controls_rules.h"
#include "ui/windows/floating_caption_handles.h"
#include "ui/windows/prompter_control_actions.h"
#include "ui/windows/prompter_source.h"

class QLabel;
class QMenu;

namespace orvane {

class CaptureButton;
class PrompterControlBar;
class PrompterIconButton;
class PrompterModel;
class PrompterPill;

// The caption bar's control strip: the cluster with the elapsed time, "Not saved" while the
// session's save failure stands (as the status row says it) and the pause and end buttons, and,
// while the controls show, the control bar or, where that does not fit, a "…" menu. Only the
// cluster and the bar or menu take clicks: the space between drags the window.
class PrompterCaptionStrip final : public QWidget {
  Q_OBJECT

 public:
  // `model` (none: a clock at zero) and `scheduler` must outlive the strip.
  PrompterCaptionStrip(PrompterSource source, PrompterControlActions actions, PrompterModel* model,
                       Scheduler& scheduler, FloatingFrameHost dragHost = {},
                       QWidget* parent = nullptr);
  ~PrompterCaptionStrip() override;

  void setControlsVisible(bool visible);

  prompter_controls::StripTail tail() const { return tail_; }
  QLabel* clock() const { return clock_; }
  CaptureButton* pauseButton() const { return pause_; }
  CaptureButton* endButton() const { return end_; }
  // Hidden while nothing failed to save.
  PrompterPill* notSavedBadge() const { return notSaved_; }
  PrompterControlBar* bar() const { return bar_; }
  PrompterIconButton* moreButton() const { return more_; }
  QWidget* cluster() const { return cluster_; }
  // The "…" menu as it opens: every form (the shown one too), Settings and Quit.
  QMenu* makeMoreMenu(QWidget* parent);

  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void updateCluster();
  void tick();
  void placeTail();

  PrompterSource source_;
  PrompterControlActions actions_;
  PrompterModel* model_;
  Scheduler& scheduler_;
  QWidget* cluster_ = nullptr;
  QLabel* clock_ = nullptr;
  CaptureButton* pause_ = nullptr;
  CaptureButton* end_ = nullptr;
  PrompterPill* notSaved_ = nullptr;
  PrompterControlBar* bar_ = nullptr;
  PrompterIconButton* more_ = nullptr;
  bool controlsVisible_ = false;
  prompter_controls::StripTail tail_ = prompter_controls::StripTail::none;
  TimerHandle ticker_;
};

}  // namespace orvane
