#include "model/text/ui_text_profiles.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::chineseOnly;
using ui_text::pick;

QString profileSaveFailed(const QString& description) {
  return chineseOnly(QStringLiteral("Profile 保存失败：") + description);
}

QString untaggedProfileGroupTitle() { return chineseOnly(QStringLiteral("未分类")); }

QString myProfileName() {
  return pick({.en = "My profile", .ko = "내 프로필", .ja = "マイプロフィール", .zh = "我的档案"});
}

QString shortAnswerSentenceHint() { return chineseOnly(QStringLiteral("2〜3 句")); }
QString standardAnswerSentenceHint() { return chineseOnly(QStringLiteral("3〜5 句")); }
QString detailedAnswerSentenceHint() { return chineseOnly(QStringLiteral("5〜7 句")); }

}  // namespace orvane::UIText
