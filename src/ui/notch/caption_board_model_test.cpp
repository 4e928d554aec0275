/*
 * Pins the board's display rules: which parts show for a set of flags, which statuses count as
 * asking for a permission, and what the empty stage offers when idle and when starting. The
 * expected button titles are literal texts, so a changed translation fails here too.
 */
#include "ui/notch/caption_board_model.h"

#include <gtest/gtest.h>

#include "support/ui_language.h"

namespace orvane {
namespace {

TEST(CaptionBoardModelTest, WhichPartsShow) {
  struct Row {
    bool hasLines, isRunning, hasDisplayed, empty, placeholder;
  };
  // A stopped session with lines but none displayed still shows the placeholder (third row), not
  // the empty state, because the empty state looks at all lines.
  for (const Row& row :
       {Row{false, false, false, true, false}, Row{false, true, false, false, true},
        Row{true, false, false, false, true}, Row{true, true, true, false, false},
        Row{true, false, true, false, false}}) {
    EXPECT_EQ(captionBoardShowsEmptyState(row.hasLines, row.isRunning), row.empty);
    EXPECT_EQ(captionFeedShowsPlaceholder(row.hasLines, row.isRunning, row.hasDisplayed),
              row.placeholder);
  }
  EXPECT_TRUE(captionFeedShowsJumpButton(false, true));
  EXPECT_FALSE(captionFeedShowsJumpButton(true, true));
  EXPECT_FALSE(captionFeedShowsJumpButton(false, false));
}

TEST(CaptionBoardModelTest, PermissionWordsInEveryLanguage) {
  // The upper-case word checks that matching ignores case; the other statuses have their word
  // inside a longer text.
  for (const char* status : {"Screen capture PERMISSION denied", "마이크 권한이 필요합니다",
                             "マイクの権限がありません", "需要麦克风权限", "需要權限"}) {
    EXPECT_TRUE(statusMentionsPermission(QString::fromUtf8(status))) << status;
  }
  // Statuses without a permission word, the empty one included, must not bring up the card.
  EXPECT_FALSE(statusMentionsPermission(QStringLiteral("Listening")));
  EXPECT_FALSE(statusMentionsPermission(QString()));
  EXPECT_EQ(permissionPaneFor(AudioInputSource::microphone), PrivacySettingsPane::microphone);
  EXPECT_EQ(permissionPaneFor(AudioInputSource::systemAudio), PrivacySettingsPane::screenRecording);
}

TEST(CaptionBoardModelTest, EmptyStageLooks) {
  struct Row {
    const char* language;
    const char* start;
    const char* cancel;
  };
  for (const Row& row :
       {Row{"en-US", "Start Listening", "Cancel"}, Row{"ko-KR", "듣기 시작", "취소"},
        Row{"ja-JP", "リスニングを開始", "キャンセル"}, Row{"zh-CN", "开始聆听", "取消"}}) {
    // Lives until the end of the iteration, so both looks below are built under this row's
    // language.
    const test::UiLanguage language(row.language);
    const auto idle =
        stageEmptyStateLook(false, QStringLiteral("Permission needed"), QStringLiteral("hint"));
    EXPECT_EQ(idle.buttonTitle, QString::fromUtf8(row.start));
    EXPECT_EQ(idle.buttonSymbol, "play.fill");
    EXPECT_EQ(idle.hint, "hint");
    EXPECT_TRUE(idle.showsPermissionCard);
    EXPECT_FALSE(idle.buttonCancels);
    // The same status as in the idle look: there it raised the card, here it must only move into
    // the hint and the button's accessibility text.
    const auto starting =
        stageEmptyStateLook(true, QStringLiteral("Permission needed"), QStringLiteral("hint"));
    EXPECT_EQ(starting.buttonTitle, QString::fromUtf8(row.cancel));
    EXPECT_EQ(starting.buttonSymbol, "xmark");
    EXPECT_EQ(starting.buttonKind, PillButtonKind::stop);
    EXPECT_EQ(starting.hint, "Permission needed");
    EXPECT_EQ(starting.buttonAccessibilityHint, "Permission needed");
    EXPECT_FALSE(starting.showsPermissionCard);
    EXPECT_TRUE(starting.showsProgress);
    EXPECT_TRUE(starting.buttonCancels);
  }
}

}  // namespace
}  // namespace orvane
