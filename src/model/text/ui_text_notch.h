#pragma once

// Texts of the notch shell, the notch answer panel and the menu-bar status popover.

#include <QString>

namespace orvane::UIText {

// The collapsed shell pill and the shell's collapse button.
QString notchPillTooltip();
QString notchPillHint();
QString notchCollapseTooltip();
QString notchCollapseLabel();

// The notch answer panel: the band's and the pill's help, the close button's help, the stalled
// audio note and the recording indicator's spoken labels.
QString notchAnswerBandHelp();
QString notchAnswerPillHelp();
QString notchAnswerCloseHelp();
QString notchAnswerAudioStalled();
QString notchAnswerRecording();
QString notchAnswerPaused();
QString notchAnswerNotRecording();

// The menu-bar status popover.
QString menuBarStart();
QString menuBarCancel();
QString menuBarStop();
QString menuBarFinishing();
QString menuBarReady();
QString menuBarLive();
QString menuBarPaused();
QString menuBarResume();
QString menuBarPause();
QString menuBarSettings();
QString menuBarOpenSettings();
QString menuBarQuitChip();
QString menuBarQuitHelp();
QString menuBarOpenPanel();

}  // namespace orvane::UIText
