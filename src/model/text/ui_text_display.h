#pragma once

// Texts of the prompter's display settings: the display forms, the panel modules and the screen
// choice.

#include <QString>

#include "model/answer_display_mode.h"
#include "model/display_preferences.h"
#include "model/prompter_layout.h"

namespace orvane::UIText {

QString answerDisplayModeTitle(AnswerDisplayMode mode);
// The one-word name of the place in the display settings, beside its description.
QString answerDisplayModeShortTitle(AnswerDisplayMode mode);
QString answerDisplayModeDescription(AnswerDisplayMode mode);
QString prompterModuleTitle(PrompterModule module);
// The module's hint line in the layout editor.
QString prompterModuleHint(PrompterModule module);
QString displayScreenChoiceTitle(DisplayScreenChoice choice);

}  // namespace orvane::UIText
