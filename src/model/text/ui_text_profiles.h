#pragma once

// Texts of the persona ("Profile") library: the save failure, the untagged group, the name of
// the user's own persona and the sentence hints of the answer lengths.

#include <QString>

namespace orvane::UIText {

// "Profile 保存失败：" + description; Chinese only.
QString profileSaveFailed(const QString& description);
// "未分类"; Chinese only.
QString untaggedProfileGroupTitle();
// The name of the persona made from the profile form: "My profile", "我的档案", …
QString myProfileName();
// "2〜3 句", "3〜5 句", "5〜7 句"; Chinese only.
QString shortAnswerSentenceHint();
QString standardAnswerSentenceHint();
QString detailedAnswerSentenceHint();

}  // namespace orvane::UIText
