#pragma once

#include <QPointer>
#include <QWidget>

#include "foundation/scheduler.h"
#include "model/prompter_layout.h"
#include "ui/design/design_motion.h"
#include "ui/prompter/prompter_status_row.h"
#include "ui/windows/prompter_window_controller.h"

namespace orvane {

namespace platform {
class DesktopAppearance;
}

class FloatingCaptionDragSurface;
class FloatingCaptionResizeHandle;
class PrompterContentView;
class PrompterCaptionStrip;
class PrompterPanelBody;
class PrompterControlBar;
class SourceListeningMeter;

// The panel's view tree in the window and caption-bar forms: the panel body (background, content,
// shadows, meter), the drag surface that takes every press the body leaves, the controls at the
// top trailing corner and the grip while the controls show.
class PrompterPanelRoot final : public QWidget {
  Q_OBJECT

 public:
  // The context, `scheduler` and `appearance` must outlive the root. The status module reaches
  // `status` (its clock the context's model when it names none).
  PrompterPanelRoot(const PrompterViewContext& context, Scheduler& scheduler,
                    platform::DesktopAppearance& appearance, QWidget* parent = nullptr,
                    PrompterStatusServices status = {});

  PrompterPanelBody* body() const { return body_; }
  PrompterContentView* content() const;
  // The window form's control bar; none in the caption bar.
  PrompterControlBar* controls() const { return controls_; }
  // The caption bar's control strip; none in the window form.
  PrompterCaptionStrip* strip() const { return strip_; }
  FloatingCaptionResizeHandle* grip() const { return grip_; }
  SourceListeningMeter* meter() const;
  double controlsOpacity() const { return controlsOpacity_.value(); }
  // The body's: the window's minimum holds its content.
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // Presses the body leaves move the window.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void rebuild();
  void updateControls(bool animated);
  void placeChildren();

  PrompterViewContext context_;
  Scheduler& scheduler_;
  platform::DesktopAppearance& appearance_;
  PrompterStatusServices status_;
  PrompterLayout layout_;
  FloatingCaptionDragSurface* drag_ = nullptr;
  PrompterPanelBody* body_ = nullptr;
  PrompterControlBar* controls_ = nullptr;
  PrompterCaptionStrip* strip_ = nullptr;
  FloatingCaptionResizeHandle* grip_ = nullptr;
  MotionValue controlsOpacity_;
};

// Builds the root for the prompter window controller.
PrompterWindowController::RootFactory makePrompterRootFactory(
    Scheduler& scheduler, platform::DesktopAppearance& appearance,
    PrompterStatusServices status = {});

}  // namespace orvane
