/*
 * Holds the rules behind the layout editor: which controls a form shows, the range, value and
 * label of a slider, and how an edit reaches the prompter model. The editor model keeps no layout
 * of its own; an edit reads the form's current layout, changes a copy and hands the whole copy
 * back, so the next edit starts from what the model kept. Slider numbers are in the units shown to
 * the user, which for opacity means per cent and not the stored fraction.
 */
#include "ui/prompter/layout_editor_rules.h"

#include <cmath>

#include "foundation/raw_values.h"
#include "foundation/user_defaults.h"
#include "model/text/ui_text_display.h"
#include "model/text/ui_text_layout_editor.h"
#include "ui/prompter/prompter_sample.h"
#include "ui/windows/prompter_model.h"

namespace orvane {

namespace {

// One table serves both directions, so writing and reading a sample's raw value cannot drift
// apart.
constexpr auto kSampleRawValues = std::to_array<RawValue<PrompterPreviewSample>>({
    {PrompterPreviewSample::shortAnswer, u"short"},
    {PrompterPreviewSample::longAnswer, u"long"},
});

}  // namespace

QList<PrompterPreviewSample> allPrompterPreviewSamples() {
  return {PrompterPreviewSample::shortAnswer, PrompterPreviewSample::longAnswer};
}

QString toRaw(PrompterPreviewSample sample) { return rawValueOf(kSampleRawValues, sample); }

std::optional<PrompterPreviewSample> prompterPreviewSampleFromRaw(const QString& raw) {
  return valueOfRaw(kSampleRawValues, raw);
}

PrompterPreviewSample storedPreviewSample(const UserDefaults& defaults) {
  const std::optional<QString> stored =
      defaults.stringValue(QString::fromLatin1(PrompterSample::kDemoSampleKey));
  // Only the raw value of the long sample selects it; a missing, unknown or short value gives the
  // short one.
  return stored && prompterPreviewSampleFromRaw(*stored) == PrompterPreviewSample::longAnswer
             ? PrompterPreviewSample::longAnswer
             : PrompterPreviewSample::shortAnswer;
}

QString previewSampleAnswer(PrompterPreviewSample sample) {
  return sample == PrompterPreviewSample::longAnswer ? PrompterSample::longAnswer()
                                                     : PrompterSample::shortAnswer();
}

// The list order puts the shared rows first. A notch with auto fit on adds width, the auto fit
// switch, the maximum height and its note; with auto fit off, the fixed height replaces those last
// two. Other forms get the window note and opacity. The rows depend on autoFit, so they must be
// worked out again when it changes.
QList<LayoutControlRow> layoutControlRows(AnswerDisplayMode mode, const PrompterLayout& layout) {
  QList<LayoutControlRow> rows{LayoutControlRow::fontSize, LayoutControlRow::captionLines};
  if (mode == AnswerDisplayMode::notch) {
    rows << LayoutControlRow::panelWidth << LayoutControlRow::autoFit;
    if (layout.autoFit) {
      rows << LayoutControlRow::maxHeight << LayoutControlRow::maxHeightNote;
    } else {
      rows << LayoutControlRow::panelHeight;
    }
  } else {
    rows << LayoutControlRow::windowNote << LayoutControlRow::opacity;
  }
  return rows;
}

LayoutSliderRange layoutSliderRange(LayoutControlRow row) {
  switch (row) {
    case LayoutControlRow::fontSize:
      // The three numbers are minimum, maximum and step.
      return {PrompterLayoutBounds::minFontSize, PrompterLayoutBounds::maxFontSize, 1};
    case LayoutControlRow::panelWidth: {
      // The notch's bounds are used without asking for a mode, since the two panel size rows are
      // listed for the notch alone.
      const PrompterLayoutBounds bounds = PrompterLayoutBounds::of(AnswerDisplayMode::notch);
      return {bounds.minWidth, bounds.maxWidth, 10};
    }
    case LayoutControlRow::panelHeight: {
      const PrompterLayoutBounds bounds = PrompterLayoutBounds::of(AnswerDisplayMode::notch);
      return {bounds.minHeight, bounds.maxHeight, 10};
    }
    case LayoutControlRow::maxHeight:
      return {PrompterLayoutBounds::minMaxHeightPercent, PrompterLayoutBounds::maxMaxHeightPercent,
              5};
    case LayoutControlRow::opacity:
      return {PrompterLayoutBounds::minOpacity * 100, PrompterLayoutBounds::maxOpacity * 100, 5};
    default:
      // Rows without a slider get an empty range; the step stays 1 rather than 0.
      return {0, 0, 1};
  }
}

// The inverse of withSliderValue, so a row added to one needs its case in the other. An opacity of
// 0.45 comes out as 45 here and 45 goes back in as 0.45.
double layoutSliderValue(LayoutControlRow row, const PrompterLayout& layout) {
  switch (row) {
    case LayoutControlRow::fontSize:
      return layout.answerFontSize;
    case LayoutControlRow::panelWidth:
      return layout.width;
    case LayoutControlRow::panelHeight:
      return layout.height;
    case LayoutControlRow::maxHeight:
      return layout.maxHeightPercent;
    case LayoutControlRow::opacity:
      return layout.opacity * 100;
    default:
      return 0;
  }
}

// Takes the layout by value, so the caller's stays as it was. Nothing is clamped here, and a row
// without a slider returns the layout unchanged.
PrompterLayout withSliderValue(LayoutControlRow row, PrompterLayout layout, double value) {
  switch (row) {
    case LayoutControlRow::fontSize:
      layout.answerFontSize = value;
      break;
    case LayoutControlRow::panelWidth:
      layout.width = value;
      break;
    case LayoutControlRow::panelHeight:
      layout.height = value;
      break;
    case LayoutControlRow::maxHeight:
      layout.maxHeightPercent = value;
      break;
    case LayoutControlRow::opacity:
      layout.opacity = value / 100;
      break;
    default:
      break;
  }
  return layout;
}

QString layoutSliderLabel(LayoutControlRow row, double value) {
  // std::round takes halves away from zero.
  const QString number = QString::number(static_cast<qint64>(std::round(value)));
  // Maximum height is already stored as a per cent and opacity was scaled by the caller, so both
  // just gain the sign: 62.5 becomes 63%.
  const bool percent = row == LayoutControlRow::maxHeight || row == LayoutControlRow::opacity;
  return percent ? number + QLatin1Char('%') : number;
}

// A module the form cannot show keeps its title but is drawn at half opacity, and its hint gives
// way to the caption bar note.
LayoutModuleRowLook layoutModuleRowLook(PrompterModule module, AnswerDisplayMode mode) {
  const bool available = isPrompterModuleAvailable(module, mode);
  return {.available = available,
          .opacity = available ? 1.0 : 0.5,
          .title = UIText::prompterModuleTitle(module),
          .hint = available ? UIText::prompterModuleHint(module)
                            : UIText::layoutEditorCaptionBarOnlyHint()};
}

QString layoutOrderLine(const PrompterLayout& layout, AnswerDisplayMode mode) {
  QStringList titles;
  for (PrompterModule module : layout.visibleModules(mode)) {
    titles.append(UIText::prompterModuleTitle(module));
  }
  return UIText::layoutEditorOrderLine(titles);
}

// Keeps a reference to the prompter model, which must outlive this object; the mode is fixed for
// its lifetime.
LayoutEditorModel::LayoutEditorModel(PrompterModel& model, AnswerDisplayMode mode)
    : model_(model), mode_(mode) {}

PrompterLayout LayoutEditorModel::layout() const { return model_.layout(mode_); }

// The shared way out for the edits below. The model clamps the layout and drops an equal one, so
// callers may pass raw control values.
void LayoutEditorModel::write(const PrompterLayout& layout) { model_.setLayout(layout, mode_); }

void LayoutEditorModel::setModuleEnabled(PrompterModule module, bool enabled) {
  PrompterLayout changed = layout();
  changed.setModule(module, enabled);
  write(changed);
}

void LayoutEditorModel::moveModules(const QList<qsizetype>& fromOffsets, qsizetype toOffset) {
  PrompterLayout changed = layout();
  changed.moveModules(fromOffsets, toOffset);
  write(changed);
}

void LayoutEditorModel::setSlider(LayoutControlRow row, double value) {
  write(withSliderValue(row, layout(), value));
}

void LayoutEditorModel::setCaptionLines(int lines) {
  PrompterLayout changed = layout();
  changed.transcriptLines = lines;
  write(changed);
}

void LayoutEditorModel::setAutoFit(bool on) {
  PrompterLayout changed = layout();
  changed.autoFit = on;
  write(changed);
}

void LayoutEditorModel::reset() { model_.resetLayout(mode_); }

// Compares whole layouts, so changing the values back by hand turns this off just as a reset does.
bool LayoutEditorModel::canReset() const { return layout() != PrompterLayout::defaults(mode_); }

}  // namespace orvane
