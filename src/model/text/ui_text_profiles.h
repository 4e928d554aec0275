#pragma once

// Texts of the persona ("Profile") library: the save failure, the untagged group, the name of
// the user's own persona and the sentence hints of the answer lengths.

#include <QString>
#include <optional>

namespace orvane::UIText {

// "Profile 保存失败：" + description; Chinese only.
QString profileSaveFailed(const QString& description);
// The group of the personas without tags ("Untagged").
QString untaggedProfileGroupTitle();
// The name a new persona starts with ("New profile").
QString newProfileName();
// The built-in personas' names, shown while a built-in persona keeps the name it was seeded with.
QString jobInterviewProfileName();
QString businessProfileName();
QString bilingualMeetingProfileName();
// One of the built-in personas' seed tags ("営業", "日语", …) in the interface language;
// nullopt for any other text. Callers ask only for tags a built-in persona was seeded with.
std::optional<QString> builtInProfileTag(const QString& seedTag);
// The name of the persona made from the profile form: "My profile", "我的档案", …
QString myProfileName();
// "2〜3 句", "3〜5 句", "5〜7 句"; Chinese only.
QString shortAnswerSentenceHint();
QString standardAnswerSentenceHint();
QString detailedAnswerSentenceHint();

}  // namespace orvane::UIText
