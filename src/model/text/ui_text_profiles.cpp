/*
 * Supplies the profile library's wording: default and built-in names, tags, the save failure and
 * the answer-length hints. Names go through pick, which follows the interface language, while the
 * failure text and the hints go through chineseOnly and stay Chinese in other interfaces. Built-in
 * tags have their own lookup, because some must escape the Traditional conversion.
 */
#include "model/text/ui_text_profiles.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::chineseOnly;
using ui_text::pick;

QString profileSaveFailed(const QString& description) {
  // The description is appended before the call, so it is converted together with the prefix: for
  // zh-TW, "/a" gives Profile 儲存失敗：/a.
  return chineseOnly(QStringLiteral("Profile 保存失败：") + description);
}

QString untaggedProfileGroupTitle() {
  return pick({.en = "Untagged", .ko = "미분류", .ja = "未分類", .zh = "未分类"});
}

QString newProfileName() {
  return pick(
      {.en = "New profile", .ko = "새 프로필", .ja = "新しいプロフィール", .zh = "新 Profile"});
}

QString jobInterviewProfileName() {
  return pick({.en = "Job interview in Japan",
               .ko = "일본 취업 면접",
               .ja = "日本での就職面接",
               .zh = "日本求职面试"});
}

QString businessProfileName() {
  return pick({.en = "Japanese business / client talks",
               .ko = "일본 기업 비즈니스·고객 응대",
               .ja = "日系企業の商談・顧客対応",
               .zh = "日企商务/客户沟通"});
}

QString bilingualMeetingProfileName() {
  return pick({.en = "Bilingual meetings",
               .ko = "이중 언어 회의",
               .ja = "バイリンガル会議",
               .zh = "通用双语会议"});
}

std::optional<QString> builtInProfileTag(const QString& seedTag) {
  // The Chinese interface keeps the Japanese job categories as they are written.
  const auto tag = [&](const char* en, const char* ko, const char* ja) {
    const AppLanguage language = currentAppLanguage();
    // Both Chinese interfaces return the seed tag itself, which keeps pick from converting it: 営業
    // stays 営業.
    if (language == AppLanguage::simplifiedChinese || language == AppLanguage::traditionalChinese) {
      return seedTag;
    }
    return pick(language, {.en = en, .ko = ko, .ja = ja, .zh = seedTag});
  };
  // The comparison is exact, so an edited or padded tag matches none of the cases and ends at
  // nullopt.
  if (seedTag == QString::fromUtf8("総合職")) return tag("General track", "종합직", "総合職");
  if (seedTag == QString::fromUtf8("営業")) return tag("Sales", "영업", "営業");
  if (seedTag == QString::fromUtf8("事務・運営")) {
    return tag("Office & operations", "사무·운영", "事務・運営");
  }
  // This seed is Chinese, not a Japanese category, so it goes straight to pick and is converted
  // for a Traditional interface.
  if (seedTag == QString::fromUtf8("日语")) {
    return pick({.en = "Japanese", .ko = "일본어", .ja = "日本語", .zh = "日语"});
  }
  return std::nullopt;
}

QString myProfileName() {
  return pick({.en = "My profile", .ko = "내 프로필", .ja = "マイプロフィール", .zh = "我的档案"});
}

QString shortAnswerSentenceHint() { return chineseOnly(QStringLiteral("2〜3 句")); }
QString standardAnswerSentenceHint() { return chineseOnly(QStringLiteral("3〜5 句")); }
QString detailedAnswerSentenceHint() { return chineseOnly(QStringLiteral("5〜7 句")); }

}  // namespace orvane::UIText
