#pragma once

// Where the screen preview of the display settings draws the prompter panel, decided without a
// window. Rectangles are in the preview's picture of the screen: origin at the top left, y down.

#include <QRectF>
#include <QSizeF>
#include <optional>

#include "model/answer_display_mode.h"
#include "model/display_frames.h"
#include "model/prompter_layout.h"

namespace orvane {

namespace platform {
class ScreenList;
}

// What the preview draws besides the panel; the layout editor gives it these.
struct ScreenPreviewMetrics {
  double menuBarHeight = 24;
  QSizeF notchSize{200, 32};
};

// The frame size of the main screen (read each time), or 1512 × 982 without one.
QSizeF previewScreenSize(const platform::ScreenList* screens);

// The notch panel's fit state of one preview: the last report of its content and the size it
// settled on. It repeats the auto-fit sizing of the notch answer window, so the user sees how far
// the notch panel grows, and never reaches the prompter model.
class ScreenPreviewGeometry {
 public:
  // The screen is read anew on every computation; none: no screens.
  explicit ScreenPreviewGeometry(const platform::ScreenList* screens,
                                 ScreenPreviewMetrics metrics = {});

  AnswerDisplayMode mode() const { return mode_; }
  const PrompterLayout& layout() const { return layout_; }
  const std::optional<PrompterFitReport>& report() const { return report_; }
  const std::optional<QSizeF>& applied() const { return applied_; }
  const ScreenPreviewMetrics& metrics() const { return metrics_; }

  // The first values; no change handler runs.
  void start(AnswerDisplayMode mode, const PrompterLayout& layout);
  // A new form clears the report and the applied size; an equal one changes nothing.
  void setMode(AnswerDisplayMode mode);
  // A changed layout clears the applied size.
  void setLayout(const PrompterLayout& layout);
  // A changed sample clears the applied size.
  void sampleChanged();
  // Stores the report; a size that moves less than 3 points both ways keeps the applied one.
  // Whether the applied size changed.
  bool applyFitReport(std::optional<PrompterFitReport> report);

  QSizeF screenSize() const;
  // The panel's size as drawn: in the auto-fitting notch form with a report, the applied size,
  // so that the next report is measured at the size it is weighed against.
  QSizeF panelSize() const;
  // The window or caption-bar panel at its default placement below the menu bar.
  QRectF panelFrame() const;
  // The notch form's frame around the panel, hanging from the top edge.
  QRectF notchFrame() const;
  // The drawn notch, centred on the top edge.
  QRectF notchRect() const;

 private:
  bool fits() const;
  // The size the notch answer window would take for `report`, measured at `cur`.
  QSizeF sizeFor(const PrompterFitReport& report, const QSizeF& cur) const;

  const platform::ScreenList* screens_;
  ScreenPreviewMetrics metrics_;
  AnswerDisplayMode mode_ = AnswerDisplayMode::notch;
  PrompterLayout layout_ = PrompterLayout::defaults(AnswerDisplayMode::notch);
  std::optional<PrompterFitReport> report_;
  std::optional<QSizeF> applied_;
};

// The scale that fits a `screen` picture into `space`; no upper bound.
double previewScale(const QSizeF& screen, const QSizeF& space);

}  // namespace orvane
