#pragma once

// Texts of the work window's capture console, stage header and status pill, its review page with
// the history of debrief reports, and the headers of the pages that open over it.

#include <QString>

#include "model/workbench_navigation.h"

namespace orvane::UIText {

// Start/stop button, by capture state.
QString consoleStart();
QString consoleCancel();
QString consoleStop();
// Running: Japanese reads the English word.
QString consoleListening();
QString consolePause();
QString consoleResume();
QString moreControls();

// Input device menu: the name shown when the chosen device is not listed.
QString systemDefaultDevice();

// Languages, output mode and voice.
QString languagePairLabel();
QString sourcePickerTitle();
QString targetPickerTitle();
QString swapLanguages();
QString originalOutput();
QString voiceOutput();
QString voiceValue();
// Japanese reads "ON" and "OFF".
QString voiceOn();
QString voiceOff();
QString volumeLabel();
QString languagesSection();
QString outputSection();

// Stage header: the spoken name of the mode chip.
QString translationSettingsLabel();

// Review page.
QString reviewTitle();
QString earlierReviews();
QString debriefSectionsLabel();
QString debriefPageTitle(DebriefPage page);

// Headers of the pages over the work window.
QString bankSheetTitle();
QString personaSheetTitle();
QString captionsSheetTitle();

}  // namespace orvane::UIText
