/*
 * Checks the version texts and step titles against expected strings in five interface languages.
 * Two tests run tables of rows in which a version or build may be given, empty or absent, and the
 * third compares some titles exactly before sweeping all combinations of step, mode and language.
 * Texts are evaluated inside a helper that holds the language for the length of the call.
 */
#include "model/text/ui_text_shell.h"

#include <gtest/gtest.h>

#include "support/qt_printing.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

// The returned string is built before the local language object is destroyed, so the text is made
// in the requested language.
QString in(const char* tag, const std::function<QString()>& text) {
  const test::UiLanguage language(tag);
  return text();
}

TEST(UiTextShellTest, VersionSummaryTable) {
  struct Row {
    std::optional<QString> version;
    std::optional<QString> build;
    const char* expected;
  };
  // The rows give nullopt and "" in turn for a missing part, as both must lead to the same result.
  // A null expected value marks the row with neither part.
  const std::vector<Row> rows = {
      {"1.2", "45", "1.2 (45)"}, {"1.2", std::nullopt, "1.2"},
      {"1.2", "", "1.2"},        {std::nullopt, "45", "45"},
      {"", "45", "45"},          {std::nullopt, std::nullopt, nullptr},
  };
  for (const Row& row : rows) {
    const QString english =
        in("en-US", [&] { return UIText::versionSummary(row.version, row.build); });
    // Replaces the null marker before fromUtf8 is called, so that row is compared with the
    // fallback text.
    EXPECT_EQ(english, row.expected ? QString::fromUtf8(row.expected) : "Development build");
  }
  // The table runs in English only; the fallback is the one summary whose words change with the
  // language.
  const auto none = [] { return UIText::versionSummary(std::nullopt, std::nullopt); };
  EXPECT_EQ(in("ko-KR", none), QString::fromUtf8("개발 버전"));
  EXPECT_EQ(in("ja-JP", none), QString::fromUtf8("開発版"));
  EXPECT_EQ(in("zh-CN", none), QString::fromUtf8("开发版"));
  EXPECT_EQ(in("zh-TW", none), QString::fromUtf8("開發版"));
}

TEST(UiTextShellTest, VersionLabelInEveryLanguage) {
  struct Row {
    const char* tag;
    std::optional<QString> version;
    std::optional<QString> build;
    const char* expected;
  };
  // The Japanese and Chinese rows hold full-width brackets, so replacing them with ASCII ones
  // fails here.
  const std::vector<Row> rows = {
      {"en-US", "1.2", "45", "Version 1.2 (45)"},
      {"ko-KR", "1.2", "45", "버전 1.2 (45)"},
      {"ja-JP", "1.2", "45", "バージョン 1.2（45）"},
      {"zh-CN", "1.2", "45", "版本 1.2（45）"},
      {"zh-TW", "1.2", "45", "版本 1.2（45）"},
      {"en-US", "1.2", "", "Version 1.2"},
      {"ja-JP", "1.2", std::nullopt, "バージョン 1.2"},
      {"ko-KR", std::nullopt, "45", "버전 45"},
      {"en-US", std::nullopt, std::nullopt, "Development build"},
      {"zh-TW", "", "", "開發版"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(in(row.tag, [&] { return UIText::versionLabel(row.version, row.build); }),
              QString::fromUtf8(row.expected))
        << row.tag;
  }
}

TEST(UiTextShellTest, StepTitlesFollowTheModeAndLanguage) {
  EXPECT_EQ(in("zh-CN", [] { return UIText::workbenchStepTitle(WorkbenchStep::prepare, false); }),
            QString::fromUtf8("准备"));
  EXPECT_EQ(in("zh-CN", [] { return UIText::workbenchStepTitle(WorkbenchStep::live, true); }),
            QString::fromUtf8("说明会中"));
  // Traditional Chinese is expected in converted form: "复盘" becomes "復盤".
  EXPECT_EQ(in("zh-TW", [] { return UIText::workbenchStepTitle(WorkbenchStep::review, false); }),
            QString::fromUtf8("復盤"));
  EXPECT_EQ(in("en-US", [] { return UIText::workbenchStepTitle(WorkbenchStep::live, false); }),
            "Interview");
  // A step added without a title would fall out of the switch as an empty string, and this sweep
  // would catch it.
  for (WorkbenchStep step : allWorkbenchSteps()) {
    for (bool briefing : {false, true}) {
      for (const char* tag : {"en-US", "ko-KR", "ja-JP", "zh-CN", "zh-TW"}) {
        EXPECT_FALSE(in(tag, [&] { return UIText::workbenchStepTitle(step, briefing); }).isEmpty());
      }
    }
  }
}

}  // namespace
}  // namespace orvane
