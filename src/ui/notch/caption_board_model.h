#pragma once

#include <QString>

#include "model/audio_input_source.h"
#include "model/start_failure_recovery.h"
#include "ui/design/button_styles.h"

namespace orvane {

inline constexpr double kCaptionBoardMaxContentWidth = 928;
inline constexpr double kCaptionBoardSidePadding = 24;
inline constexpr double kCaptionFeedRowSpacing = 8;
inline constexpr double kCaptionFeedVerticalPadding = 24;
inline constexpr double kCaptionFeedPlaceholderMinHeight = 96;
inline constexpr double kCaptionFeedJumpButtonInset = 16;
inline constexpr double kCaptionFeedScrollBarInset = 8;

// The empty state shows until a session runs or the first line exists; all lines count, not only
// the displayed ones.
bool captionBoardShowsEmptyState(bool hasLines, bool isRunning);
bool captionFeedShowsPlaceholder(bool hasLines, bool isRunning, bool hasDisplayedLines);
bool captionFeedShowsJumpButton(bool isFollowingLatest, bool hasDisplayedLines);

// True when the status asks for a permission, in any interface language.
bool statusMentionsPermission(const QString& statusMessage);
// The permission page that the permission card opens for the capture in use.
PrivacySettingsPane permissionPaneFor(AudioInputSource source);

// What the empty stage shows, before anyone has spoken.
struct StageEmptyStateLook {
  bool showsProgress = false;
  QString title;
  bool showsPermissionCard = false;
  QString buttonTitle;
  QString buttonSymbol;
  PillButtonKind buttonKind = PillButtonKind::start;
  QString buttonAccessibilityHint;
  QString hint;
  // While starting the button cancels the start; otherwise it starts a session.
  bool buttonCancels = false;
  bool operator==(const StageEmptyStateLook&) const = default;
};

StageEmptyStateLook stageEmptyStateLook(bool isStarting, const QString& statusMessage,
                                        const QString& description);

}  // namespace orvane
