/*
 * Builds the step titles of the work window and two forms of the version text. Both version
 * functions first pass their inputs through present, which turns an empty string into an absent
 * value, and then choose by which of the two parts remain. When neither remains, they share one
 * text for a development build.
 */
#include "model/text/ui_text_shell.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

namespace {

// Lets the callers test presence alone: "" and nullopt both come back as nullopt, and other values
// are returned unchanged.
std::optional<QString> present(const std::optional<QString>& value) {
  if (value && !value->isEmpty()) return value;
  return std::nullopt;
}

QString developmentBuild() {
  return pick({.en = "Development build", .ko = "개발 버전", .ja = "開発版", .zh = "开发版"});
}

}  // namespace

QString workbenchStepTitle(WorkbenchStep step, bool briefingMode) {
  switch (step) {
    case WorkbenchStep::prepare:
      return briefingMode
                 ? pick({.en = "Before", .ko = "설명회 전", .ja = "説明会前", .zh = "会前"})
                 : pick({.en = "Prepare", .ko = "준비", .ja = "準備", .zh = "准备"});
    case WorkbenchStep::live:
      return briefingMode
                 ? pick({.en = "Briefing", .ko = "설명회 중", .ja = "説明会中", .zh = "说明会中"})
                 : pick({.en = "Interview", .ko = "면접 중", .ja = "面接中", .zh = "面试中"});
    case WorkbenchStep::review:
      return briefingMode ? pick({.en = "After", .ko = "설명회 후", .ja = "説明会後", .zh = "会后"})
                          : pick({.en = "Review", .ko = "복기", .ja = "振り返り", .zh = "复盘"});
    // The only step whose title is the same in both modes.
    case WorkbenchStep::companies:
      return pick({.en = "Companies", .ko = "회사", .ja = "企業", .zh = "公司"});
  }
  // Reached only by a value outside the enumerators above, which gets a null string.
  return {};
}

QString versionSummary(const std::optional<QString>& shortVersion,
                       const std::optional<QString>& build) {
  const auto version = present(shortVersion);
  const auto number = present(build);
  // This form is the same in all languages: "1.2" and "45" give "1.2 (45)".
  if (version && number) return *version + " (" + *number + ")";
  if (version) return *version;
  if (number) return *number;
  return developmentBuild();
}

QString versionLabel(const std::optional<QString>& shortVersion,
                     const std::optional<QString>& build) {
  const auto version = present(shortVersion);
  const auto number = present(build);
  if (version && number) {
    // Japanese and Chinese use full-width brackets with no space before them, so each wording
    // builds its own suffix.
    return pick({.en = "Version " + *version + " (" + *number + ")",
                 .ko = "버전 " + *version + " (" + *number + ")",
                 .ja = "バージョン " + *version + "（" + *number + "）",
                 .zh = "版本 " + *version + "（" + *number + "）"});
  }
  if (version || number) {
    // One of the two is present here, so reading number is valid whenever version is absent.
    const QString shown = version ? *version : *number;
    return pick({.en = "Version " + shown,
                 .ko = "버전 " + shown,
                 .ja = "バージョン " + shown,
                 .zh = "版本 " + shown});
  }
  // Stands alone, without the word "Version" in front.
  return developmentBuild();
}

}  // namespace orvane::UIText
