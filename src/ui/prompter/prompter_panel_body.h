#pragma once

#include <QWidget>

#include "foundation/scheduler.h"
#include "model/answer_display_mode.h"
#include "model/prompter_layout.h"
#include "ui/prompter/prompter_environment.h"
#include "ui/windows/prompter_source.h"

namespace orvane {

namespace platform {
class DesktopAppearance;
}

class PrompterContentView;
class SourceListeningMeter;

// One form's prompter panel drawn in the space it is given: the content inside the form's
// paddings, text shadows that grow as the background gets see-through, the form's shape filled
// black at the layout's opacity and outlined with the notch hairline, and in the caption bar a
// listening meter when its status row is off. The panel root adds the window's chrome around it;
// the settings' samples show it alone. Presses it does not take go on to its parent.
class PrompterPanelBody final : public QWidget {
  Q_OBJECT

 public:
  // `scheduler` and `appearance` must outlive the body.
  PrompterPanelBody(AnswerDisplayMode mode, const PrompterLayout& layout, PrompterSource source,
                    PrompterEnvironment environment, Scheduler& scheduler,
                    platform::DesktopAppearance& appearance, QWidget* parent = nullptr);

  AnswerDisplayMode mode() const { return mode_; }
  const PrompterLayout& layout() const { return layout_; }
  PrompterContentView* content() const { return content_; }
  SourceListeningMeter* meter() const { return meter_; }
  // The strength of the text shadows, 0 (none) to 1.
  double shadowStrength() const { return shadowStrength_; }
  // The content's least height within the form's paddings; the width is the fixed rows' to say.
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The content placed by hand reports a change of its needs here; passed on to the window.
  bool event(QEvent* event) override;

 private:
  void placeChildren();

  AnswerDisplayMode mode_;
  PrompterLayout layout_;
  double shadowStrength_ = 0;
  PrompterContentView* content_ = nullptr;
  SourceListeningMeter* meter_ = nullptr;
};

}  // namespace orvane
