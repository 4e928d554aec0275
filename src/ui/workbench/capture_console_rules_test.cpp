/*
 * Checks the console rules as pure functions: flags, texts and numbers go in, and the results are
 * compared with literal values. Tests that compare interface texts first create a UiLanguage for
 * the language they expect, and those covering several languages give each its own block or loop
 * pass. Tables of rows cover the flag combinations, and the precedence between starting, unsaved,
 * running and paused is pinned by rows in which several flags are set at once. One test covers the
 * permission check on status texts, which is not a console rule.
 */
#include "ui/workbench/capture_console_rules.h"

#include <gtest/gtest.h>

#include "model/text/ui_text_capture.h"
#include "model/text/ui_text_session.h"
#include "support/ui_language.h"
#include "ui/notch/caption_board_model.h"

namespace orvane {
namespace {

using namespace console_rules;

// The parenthesis makes this a call; written directly before the quote, u8 would be the prefix of
// a UTF-8 literal. Decoding as UTF-8 matters for the Japanese and Chinese texts, the arrow and the
// ellipsis, which Latin-1 would garble.
QString u8(const char* text) { return QString::fromUtf8(text); }

TEST(CaptureConsoleRulesTest, FourStatesFromThreeFlags) {
  // A named object, so it lasts to the end of the test; an unnamed temporary would be gone before
  // the first text is read.
  const test::UiLanguage english{"en-US"};
  // The rows are filled by position, so the order of the fields is part of the table: waveform,
  // progress, pauseEnabled, locked. Swapping two of these bools would still compile.
  struct Row {
    bool running, starting, paused;
    CaptureState state;
    const char* title;
    PillButtonKind kind;
    bool waveform, progress, pauseEnabled, locked;
    PressAction press;
  };
  for (const Row& row : {
           // The second row has a pause flag without a session and must stay idle. The fourth sets
           // all three flags: starting wins, yet the pause button is enabled because that rule
           // looks at the running flag alone.
           Row{false, false, false, CaptureState::idle, "Start", PillButtonKind::start, false,
               false, false, false, PressAction::start},
           Row{false, false, true, CaptureState::idle, "Start", PillButtonKind::start, false, false,
               false, false, PressAction::start},
           Row{false, true, false, CaptureState::starting, "Cancel", PillButtonKind::stop, false,
               true, false, true, PressAction::stop},
           Row{true, true, true, CaptureState::starting, "Cancel", PillButtonKind::stop, false,
               true, true, true, PressAction::stop},
           Row{true, false, false, CaptureState::running, "Stop", PillButtonKind::stop, true, false,
               true, true, PressAction::stop},
           Row{true, false, true, CaptureState::paused, "Stop", PillButtonKind::paused, false,
               false, true, true, PressAction::stop},
       }) {
    const CaptureState state = captureState(row.running, row.starting, row.paused);
    // The title is streamed to tell which row failed; rows that share a title need the values in
    // the message as well.
    EXPECT_EQ(state, row.state) << row.title;
    const StartStopLook look = startStopLook(state);
    EXPECT_EQ(look.title, QString::fromLatin1(row.title));
    EXPECT_EQ(look.kind, row.kind) << row.title;
    EXPECT_EQ(look.showsWaveform, row.waveform) << row.title;
    EXPECT_EQ(look.showsProgress, row.progress) << row.title;
    EXPECT_EQ(isPauseEnabled(row.running), row.pauseEnabled) << row.title;
    EXPECT_EQ(isConsoleLocked(row.running, row.starting), row.locked) << row.title;
    EXPECT_EQ(startStopAction(row.running, row.starting), row.press) << row.title;
  }
  // Symbols are not in the table, so the idle and paused ones are checked by hand. The play symbol
  // belongs to start on one button and to resume on the other.
  EXPECT_EQ(startStopLook(CaptureState::idle).symbol, u8("play.fill"));
  EXPECT_EQ(startStopLook(CaptureState::paused).symbol, u8("stop.fill"));
  EXPECT_EQ(pauseSymbol(true), u8("play.fill"));
  EXPECT_EQ(pauseTitle(true), u8("Resume"));
  EXPECT_EQ(pauseTitle(false), u8("Pause"));
}

TEST(CaptureConsoleRulesTest, AccessibilityValuesFollowTheStateAndJapaneseKeepsListening) {
  {
    const test::UiLanguage japanese{"ja"};
    // The status "x" must not come through while running or paused. The listening text stays
    // English in Japanese, whereas the paused text is translated.
    EXPECT_EQ(startStopAccessibilityValue(CaptureState::running, u8("x")), u8("Listening"));
    EXPECT_EQ(startStopAccessibilityValue(CaptureState::paused, u8("x")), u8("一時停止中"));
    EXPECT_EQ(startStopLook(CaptureState::starting).title, u8("キャンセル"));
  }
  const test::UiLanguage english{"en-US"};
  // Idle and starting hand the status back unchanged, whatever it says.
  EXPECT_EQ(startStopAccessibilityValue(CaptureState::idle, u8("Ready")), u8("Ready"));
  EXPECT_EQ(startStopAccessibilityValue(CaptureState::starting, u8("Starting…")), u8("Starting…"));
}

TEST(CaptureConsoleRulesTest, VolumeRoundsHalvesAwayFromZero) {
  struct Row {
    double volume;
    const char* text;
  };
  // The halves are the point: 0.125 gives 12.5 and "13%", 0.335 gives 33.5 and "34%", 0.005 gives
  // 0.5 and "1%". Just under a half, 0.004 goes down to "0%".
  for (const Row& row : {Row{0.125, "13%"}, Row{0.5, "50%"}, Row{0, "0%"}, Row{1, "100%"},
                         Row{0.004, "0%"}, Row{0.005, "1%"}, Row{0.335, "34%"}}) {
    EXPECT_EQ(volumePercentText(row.volume), QString::fromLatin1(row.text)) << row.volume;
  }
  EXPECT_EQ(sliderPositionForVolume(0.5), 10);
  // Three steps of 0.05 do not make exactly 0.15 in binary. EXPECT_DOUBLE_EQ allows a few units in
  // the last place, so the test does not hang on the final digit.
  EXPECT_DOUBLE_EQ(volumeForSliderPosition(3), 0.15000000000000002);
  EXPECT_EQ(sliderPositionForVolume(1), 20);
}

TEST(CaptureConsoleRulesTest, TargetsLeaveOutTheSourceUnlessDetectionIsOn) {
  // Dereferenced without a check, so the test depends on "ja-JP" being one of the built-in
  // languages.
  const LanguageOption japanese = *LanguageOption::matching(u8("ja-JP"));
  QStringList ids;
  for (const LanguageOption& option : targetOptions(japanese, false)) ids << option.id;
  // Comparing the whole list checks the order too: seven of the eight languages remain, with no
  // gap where the source stood.
  EXPECT_EQ(ids, (QStringList{u8("en-US"), u8("ko-KR"), u8("zh-CN"), u8("zh-TW"), u8("es-ES"),
                              u8("fr-FR"), u8("de-DE")}));
  EXPECT_EQ(targetOptions(japanese, true).size(), 8);
  EXPECT_EQ(sourceOptions().size(), 8);
  // Each blocking condition is tried alone, so neither can hide behind the other.
  EXPECT_FALSE(swapTakesClicks(false, true)) << "automatic detection";
  EXPECT_FALSE(swapTakesClicks(true, false)) << "locked";
  EXPECT_TRUE(swapTakesClicks(false, false));
}

TEST(CaptureConsoleRulesTest, TheShownDeviceNameFallsBackToSystemDefault) {
  const test::UiLanguage english{"en-US"};
  // Two entries share the id "usb" on purpose, to show that the earlier one gives the name.
  const QList<MicrophoneInputDevice> devices{
      {.id = u8("system-default"), .name = u8("Standard"), .uniqueId = std::nullopt},
      {.id = u8("usb"), .name = u8("USB Mic"), .uniqueId = u8("usb")},
      {.id = u8("usb"), .name = u8("Second"), .uniqueId = u8("usb")}};
  EXPECT_EQ(shownDeviceName(devices, u8("usb")), u8("USB Mic")) << "the first match";
  EXPECT_EQ(shownDeviceName(devices, u8("system-default")), u8("Standard"));
  // An id that matches nothing and an empty list take the same path to the fallback.
  EXPECT_EQ(shownDeviceName(devices, u8("unplugged")), u8("System Default"));
  EXPECT_EQ(shownDeviceName({}, u8("usb")), u8("System Default"));
}

TEST(CaptureConsoleRulesTest, PillTitleSymbolAndTint) {
  const test::UiLanguage english{"en-US"};
  struct Row {
    bool running, starting, paused;
    const char* status;
    const char* title;
    const char* symbol;
    ColorToken tint;
  };
  // The third row has the ready text during a start: the hourglass and the warning tint must win
  // over the green check. The rows with status "x" show that a running session ignores the status.
  // The unsaved argument is left at its default, false.
  for (const Row& row : {
           Row{false, false, false, "Ready", "Ready", "checkmark.circle.fill",
               DesignColor::success},
           Row{false, false, false, "Stopped", "Stopped", "circle.dotted",
               DesignColor::textSecondary},
           Row{false, true, false, "Ready", "Ready", "hourglass.circle.fill", DesignColor::warning},
           Row{true, true, false, "Starting", "Starting", "hourglass.circle.fill",
               DesignColor::warning},
           Row{true, false, true, "x", "Paused", "pause.circle.fill", DesignColor::warning},
           Row{true, false, false, "x", "Listening", "waveform.circle.fill", DesignColor::success},
       }) {
    const QString status = QString::fromLatin1(row.status);
    EXPECT_EQ(pillTitle(row.running, row.starting, row.paused, status),
              QString::fromLatin1(row.title));
    EXPECT_EQ(pillSymbol(row.running, row.starting, row.paused, status),
              QString::fromLatin1(row.symbol))
        << row.title;
    EXPECT_EQ(sessionStatusTint(row.running, row.starting, row.paused, status), row.tint)
        << row.title;
  }
}

TEST(CaptureConsoleRulesTest, AnUnsavedTranscriptReplacesListeningInAmber) {
  const test::UiLanguage english{"en-US"};
  // Running and paused must look the same once the transcript is unsaved, so the pause flag may
  // not change title, symbol or tint.
  for (const bool paused : {false, true}) {
    EXPECT_EQ(pillTitle(true, false, paused, u8("x"), true), u8("Not saved"));
    EXPECT_EQ(pillSymbol(true, false, paused, u8("x"), true), u8("exclamationmark.triangle.fill"));
    EXPECT_EQ(sessionStatusTint(true, false, paused, u8("x"), true), DesignColor::warning);
  }
  // Stopped, the badge stays short: the reason with its path is the notice's, not the row's.
  const QString reason = u8("Could not save transcript library: /home/someone/.local/share/x");
  EXPECT_EQ(pillTitle(false, false, false, reason, true), u8("Not saved"));
  EXPECT_EQ(pillSymbol(false, false, false, reason, true), u8("exclamationmark.triangle.fill"));
  EXPECT_EQ(sessionStatusTint(false, false, false, reason, true), DesignColor::warning);
  // A start in progress outranks even a standing save failure: the status and the hourglass
  // return.
  EXPECT_EQ(pillTitle(true, true, false, u8("Starting"), true), u8("Starting"));
  EXPECT_EQ(pillSymbol(true, true, false, u8("Starting"), true), u8("hourglass.circle.fill"));
}

TEST(CaptureConsoleRulesTest, TheNoticeGivesTheWholeReasonOnlyWhileTheFailureStands) {
  const test::UiLanguage english{"en-US"};
  EXPECT_EQ(saveFailureNotice(std::nullopt), std::nullopt);
  const QString path = u8("/home/someone/.local/share/Orvane/Transcripts: Not a directory");
  // The notice is the prefix plus the reason untouched, including the colon inside it.
  EXPECT_EQ(saveFailureNotice(path), u8("Could not save transcript library: ") + path);
}

TEST(CaptureConsoleRulesTest, ReadyIsGreenOnlyInTheCurrentLanguage) {
  {
    const test::UiLanguage japanese{"ja"};
    // The English ready text is just another status under Japanese, so it gets the secondary
    // colour.
    EXPECT_EQ(sessionStatusTint(false, false, false, u8("Ready")), DesignColor::textSecondary);
    EXPECT_EQ(sessionStatusTint(false, false, false, u8("準備完了")), DesignColor::success);
    EXPECT_EQ(pillTitle(true, false, false, u8("x")), u8("Listening"));
    EXPECT_EQ(pillTitle(true, false, true, u8("x")), u8("一時停止中"));
  }
  const test::UiLanguage traditional{"zh-Hant"};
  // UIText::ready() is evaluated after the language is set, so this row always compares the
  // language's own text with itself.
  EXPECT_EQ(sessionStatusTint(false, false, false, UIText::ready()), DesignColor::success);
  EXPECT_EQ(sessionStatusTint(false, false, false, u8("就绪")), DesignColor::textSecondary)
      << "the Simplified text is not the current language's";
}

TEST(CaptureConsoleRulesTest, PermissionStatusesAskForTheButtonInEveryLanguage) {
  for (const char* language : {"en-US", "ko", "ja", "zh-Hans", "zh-Hant"}) {
    const test::UiLanguage ui{language};
    // The texts are read inside the loop, after the language is set, so each pass tests the
    // strings of that language.
    for (const QString& status :
         {UIText::permissionRequired(), UIText::checkingMicrophonePermission(),
          UIText::checkingSpeechPermission()}) {
      EXPECT_TRUE(statusMentionsPermission(status)) << language << " " << status.toStdString();
    }
    // The capture check names the sound server, not a permission.
    EXPECT_FALSE(statusMentionsPermission(UIText::checkingCaptureAccess())) << language;
    EXPECT_FALSE(statusMentionsPermission(UIText::ready())) << language;
  }
}

TEST(CaptureConsoleRulesTest, SummariesAreSpokenWithTheLockNote) {
  const test::UiLanguage english{"en-US"};
  // The first case has a spoken value that differs from the shown one; the second has none and
  // falls back to what is shown.
  EXPECT_EQ(lockedSummaryAccessibilityValue(u8("Voice"), u8("ON")),
            u8("ON, Locked during session"));
  EXPECT_EQ(lockedSummaryAccessibilityValue(u8("English → Japanese"), std::nullopt),
            u8("English → Japanese, Locked during session"));
}

TEST(CaptureConsoleRulesTest, CompactBelow940) {
  EXPECT_TRUE(isCompact(939.5));
  // The bound itself is not compact, since the comparison is strict.
  EXPECT_FALSE(isCompact(940));
  EXPECT_FALSE(isCompact(1200));
}

}  // namespace
}  // namespace orvane
