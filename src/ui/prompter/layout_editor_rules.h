#pragma once

// What the layout editor of the display settings shows and writes, decided without a window.

#include <QList>
#include <QString>
#include <optional>

#include "model/answer_display_mode.h"
#include "model/prompter_layout.h"

namespace orvane {

class PrompterModel;
class UserDefaults;

// The length of the sample answer in the layout preview.
enum class PrompterPreviewSample { shortAnswer, longAnswer };

QList<PrompterPreviewSample> allPrompterPreviewSamples();
// "short" and "long".
QString toRaw(PrompterPreviewSample sample);
std::optional<PrompterPreviewSample> prompterPreviewSampleFromRaw(const QString& raw);
// Long only when "orvane.display.demoSample" holds "long"; the editor never writes the key.
PrompterPreviewSample storedPreviewSample(const UserDefaults& defaults);
// The sample answer text of that length.
QString previewSampleAnswer(PrompterPreviewSample sample);

// The rows of the controls, top to bottom.
enum class LayoutControlRow {
  fontSize,
  captionLines,
  panelWidth,
  autoFit,
  maxHeight,
  maxHeightNote,
  panelHeight,
  windowNote,
  opacity,
};

QList<LayoutControlRow> layoutControlRows(AnswerDisplayMode mode, const PrompterLayout& layout);

// A slider row's range and step.
struct LayoutSliderRange {
  double minimum;
  double maximum;
  double step;
};
LayoutSliderRange layoutSliderRange(LayoutControlRow row);
// The value a slider row shows and moves: the layout's field (the opacity as per cent).
double layoutSliderValue(LayoutControlRow row, const PrompterLayout& layout);
// The layout with the slider's value written into its field.
PrompterLayout withSliderValue(LayoutControlRow row, PrompterLayout layout, double value);
// The value rounded half away from zero, with "%" for the maximum height and the opacity.
QString layoutSliderLabel(LayoutControlRow row, double value);

// A module row's look: available ones at full opacity with their hint, the others at half with
// the caption-bar note and their switch disabled.
struct LayoutModuleRowLook {
  bool available = true;
  double opacity = 1;
  QString title;
  QString hint;
};
LayoutModuleRowLook layoutModuleRowLook(PrompterModule module, AnswerDisplayMode mode);

// The order line under the preview.
QString layoutOrderLine(const PrompterLayout& layout, AnswerDisplayMode mode);

// The editor's writes, all to the layout of the edited form through the model, which drops an
// equal layout; the form in force is never changed.
class LayoutEditorModel {
 public:
  // `model` must outlive this.
  LayoutEditorModel(PrompterModel& model, AnswerDisplayMode mode);

  AnswerDisplayMode mode() const { return mode_; }
  void setMode(AnswerDisplayMode mode) { mode_ = mode; }
  PrompterLayout layout() const;

  void setModuleEnabled(PrompterModule module, bool enabled);
  void moveModules(const QList<qsizetype>& fromOffsets, qsizetype toOffset);
  void setSlider(LayoutControlRow row, double value);
  void setCaptionLines(int lines);
  void setAutoFit(bool on);
  // Back to the form's defaults.
  void reset();
  // Disabled at the defaults.
  bool canReset() const;

 private:
  void write(const PrompterLayout& layout);

  PrompterModel& model_;
  AnswerDisplayMode mode_;
};

}  // namespace orvane
