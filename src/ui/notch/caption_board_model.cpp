/*
 * Holds the caption board's display decisions as plain functions of flags and texts, without
 * widgets, so they can be tested by value. The stage's look is built in one call, which uses the
 * permission check on the status text to decide about the card.
 */
#include "ui/notch/caption_board_model.h"

#include <QLocale>

#include "model/text/ui_text_board.h"
#include "model/text/ui_text_capture.h"

namespace orvane {

bool captionBoardShowsEmptyState(bool hasLines, bool isRunning) { return !hasLines && !isRunning; }

bool captionFeedShowsPlaceholder(bool hasLines, bool isRunning, bool hasDisplayedLines) {
  return (isRunning || hasLines) && !hasDisplayedLines;
}

bool captionFeedShowsJumpButton(bool isFollowingLatest, bool hasDisplayedLines) {
  return !isFollowingLatest && hasDisplayedLines;
}

bool statusMentionsPermission(const QString& statusMessage) {
  // Lower-cased once, so the Latin word matches in any case; an empty status contains none of the
  // words and gives false.
  const QString folded = QLocale().toLower(statusMessage);
  // "權限" is how the permission statuses read in Traditional Chinese.
  for (const char* word : {"permission", "권한", "権限", "权限", "權限"}) {
    if (folded.contains(QString::fromUtf8(word))) {
      return true;
    }
  }
  return false;
}

// Every source other than the microphone leads to the screen recording page.
PrivacySettingsPane permissionPaneFor(AudioInputSource source) {
  return source == AudioInputSource::microphone ? PrivacySettingsPane::microphone
                                                : PrivacySettingsPane::screenRecording;
}

StageEmptyStateLook stageEmptyStateLook(bool isStarting, const QString& statusMessage,
                                        const QString& description) {
  // A start in progress wins over the status text: the card stays hidden even when the status
  // names a permission, and the status becomes the hint instead of the description.
  if (isStarting) {
    return {.showsProgress = true,
            .title = UIText::preparingToListen(),
            .showsPermissionCard = false,
            .buttonTitle = UIText::cancelStart(),
            .buttonSymbol = QStringLiteral("xmark"),
            .buttonKind = PillButtonKind::stop,
            .buttonAccessibilityHint = statusMessage,
            .hint = statusMessage,
            .buttonCancels = true};
  }
  return {.showsProgress = false,
          .title = UIText::readyToListen(),
          .showsPermissionCard = statusMentionsPermission(statusMessage),
          .buttonTitle = UIText::startListening(),
          .buttonSymbol = QStringLiteral("play.fill"),
          .buttonKind = PillButtonKind::start,
          .buttonAccessibilityHint = description,
          .hint = description,
          .buttonCancels = false};
}

}  // namespace orvane
