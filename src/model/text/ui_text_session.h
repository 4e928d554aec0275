#pragma once

// Texts the live session store writes itself: its status line and toasts.

#include <QString>

namespace orvane::UIText {

QString ready();
QString stopped();
QString paused();
QString transcriptSaved();

}  // namespace orvane::UIText
