#pragma once

// Texts of the layout editor of the display settings and its screen preview.

#include <QString>
#include <QStringList>

#include "model/answer_display_mode.h"

namespace orvane::UIText {

// The form picker's label and its accessible name.
QString layoutEditorFormLabel();
QString layoutEditorFormAccessibleName();
QString layoutEditorModulesTitle();
// Under the module list: which modules start off and the hot keys that stay.
QString layoutEditorModulesHint();
// The hint of a module the caption bar cannot show.
QString layoutEditorCaptionBarOnlyHint();

// The controls' row labels.
QString layoutEditorFontSize();
QString layoutEditorCaptionLines();
QString layoutEditorPanelWidth();
QString layoutEditorAutoFit();
QString layoutEditorMaxHeight();
QString layoutEditorPanelHeight();
QString layoutEditorOpacity();
// "3 句": the stepper's label.
QString layoutEditorLineCount(int lines);
QString layoutEditorAutoFitDetail();
QString layoutEditorMaxHeightNote();
QString layoutEditorWindowNote();

QString layoutEditorReset();
QString layoutEditorSavedNote();

// The preview column.
QString layoutEditorLivePreview();
QString layoutEditorSampleLabel();
QString layoutEditorSampleAccessibleName();
QString layoutEditorShortSample();
QString layoutEditorLongSample();
// "Order: A → B → C"; for none the no-module line.
QString layoutEditorOrderLine(const QStringList& moduleTitles);
// The preview's accessible name for the form drawn.
QString layoutPreviewAccessibleName(AnswerDisplayMode mode);

}  // namespace orvane::UIText
