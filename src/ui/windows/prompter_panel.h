#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "model/answer_display_mode.h"
#include "platform/desktop/rect.h"

namespace orvane {

// How high the prompter window sits among the other windows.
enum class PrompterPanelLevel { normal, floating, aboveMenuBar };

// The prompter's window as its controller drives it: the titled window form or the borderless
// caption bar. Frames are global y-up points. Main thread only.
class PrompterPanel {
 public:
  virtual ~PrompterPanel() = default;

  virtual platform::Rect frame() const = 0;
  virtual void setFrame(const platform::Rect& frame) = 0;
  // Shows the panel in front without taking the focus.
  virtual void orderFront() = 0;
  virtual void orderOut() = 0;
  virtual bool isVisible() const = 0;
  virtual void setLevel(PrompterPanelLevel level) = 0;
  // The hosted view, filling the panel and never sizing it; none clears it.
  virtual void setContent(std::unique_ptr<QWidget> content) = 0;

  // The frame changed, whoever changed it.
  std::function<void()> onFrameChanged;
  // The user closed the window form with its close button.
  std::function<void()> onClose;
};

// A widget inside the panel's content carrying this property is a fixed row: the panel's minimum
// width shows it whole, at its natural width with the inset it has on its left on both sides.
inline constexpr const char* kFixedRowProperty = "orvaneFixedRow";

// The smallest frame of the panel: the form's minimum, grown to what the content needs to show
// its fixed rows whole (the status row, the first caption line). The caption bar keeps its own.
platform::Size prompterPanelMinimum(AnswerDisplayMode mode, platform::Size contentMinimum);

// The panel on Qt: a titled tool window for the window form, a frameless one for the caption
// bar. The minimum size is `prompterPanelMinimum` of the content.
std::unique_ptr<PrompterPanel> makeQtPrompterPanel(AnswerDisplayMode mode);

}  // namespace orvane
