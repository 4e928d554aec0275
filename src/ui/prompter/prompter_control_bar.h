#pragma once

#include <QWidget>

#include "model/answer_display_mode.h"
#include "ui/prompter/prompter_controls_rules.h"
#include "ui/windows/floating_caption_handles.h"
#include "ui/windows/prompter_control_actions.h"
#include "ui/windows/prompter_source.h"

namespace orvane {

class DisplayModeSwitch;
class PrompterIconButton;

// The prompter's dark capsule of controls: the drag handle, the end button (window form, live,
// with something to end), the display-form switch, a separator, Settings and Quit.
class PrompterControlBar final : public QWidget {
  Q_OBJECT

 public:
  // `dragHost` moves the window from the handle; without one the handle only shows.
  PrompterControlBar(AnswerDisplayMode mode, PrompterSource source, PrompterControlActions actions,
                     FloatingFrameHost dragHost = {}, QWidget* parent = nullptr);

  // The whole bar's opacity, for its fade.
  void setOpacity(double opacity);
  double opacity() const { return opacity_; }

  // The live session's state; none for the sample.
  std::optional<prompter_controls::SessionState> sessionState() const;

  PrompterIconButton* endButton() const { return end_; }
  DisplayModeSwitch* modeSwitch() const { return switch_; }

 signals:
  // The end button came or went: the bar's size hint changed.
  void sizeHintChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void updateEnd();

  AnswerDisplayMode mode_;
  PrompterSource source_;
  PrompterControlActions actions_;
  PrompterIconButton* end_ = nullptr;
  DisplayModeSwitch* switch_ = nullptr;
  double opacity_ = 1;
};

// The live session's state as the controls read it; none for the sample or a session gone.
std::optional<prompter_controls::SessionState> prompterSessionState(const PrompterSource& source);

}  // namespace orvane
