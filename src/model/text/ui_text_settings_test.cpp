/*
 * Checks the settings texts by switching the interface language, calling a text function and
 * comparing the string it returns. Each text is passed as a callable, because it has to be
 * evaluated while the chosen language is in force. Some tests pin exact wordings; others check
 * relations, such as French equalling English or a subtitle containing a button's label. The
 * language fallback and the conversion to Traditional Chinese are covered by running one list of
 * samples through several language tags.
 */
#include "model/text/ui_text_settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "model/text/traditional_chinese.h"
#include "support/qt_printing.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

// The language object is a named local so that it lives until text() has returned its string; as
// an unnamed temporary it would be destroyed before the call.
QString in(const char* tag, const std::function<QString()>& text) {
  const test::UiLanguage language(tag);
  return text();
}

// A sample of the family with and without arguments.
std::vector<std::function<QString()>> sampleTexts() {
  std::vector<std::function<QString()>> texts;
  for (SettingsSection section : allSettingsSections()) {
    // Captures section by value, since the callable is run after the loop variable is gone.
    texts.push_back([section] { return UIText::settingsSectionTitle(section); });
    texts.push_back([section] { return UIText::settingsSectionSubtitle(section); });
  }
  texts.push_back([] { return UIText::resumeAddedText(856); });
  texts.push_back([] { return UIText::onboardingStepText(2, 3); });
  texts.push_back([] { return UIText::keepWindowOnTopHintText(); });
  texts.push_back([] { return UIText::permissionsIntroText(); });
  texts.push_back([] { return UIText::dataLocationTitleText(); });
  return texts;
}

TEST(UiTextSettingsTest, FrenchGetsEnglishAndTraditionalIsConverted) {
  for (const auto& text : sampleTexts()) {
    const QString english = in("en-US", text);
    EXPECT_FALSE(english.isEmpty());
    // There is no French wording, so the English one is expected in its place.
    EXPECT_EQ(in("fr-FR", text), english);
    const QString simplified = in("zh-CN", text);
    // A Chinese, Korean or Japanese text equal to the English one would mean that a wording was
    // left untranslated.
    EXPECT_NE(simplified, english);
    // The expected text comes from the converter itself, so this shows that zh-TW is the converted
    // zh-CN wording, not that the conversion reads well. The literals at the end of the test pin
    // one real result.
    EXPECT_EQ(in("zh-TW", text), convertToTraditionalChinese(simplified));
    EXPECT_NE(in("ko-KR", text), english);
    EXPECT_NE(in("ja-JP", text), english);
  }
  const auto data = [] { return UIText::settingsSectionTitle(SettingsSection::data); };
  EXPECT_EQ(in("zh-CN", data), QString::fromUtf8("数据文件夹"));
  // The conversion works on words, not just characters: "数据" becomes "資料" and "文件夹" becomes "資料夾",
  // which puts "資料" twice in a row.
  EXPECT_EQ(in("zh-TW", data), QString::fromUtf8("資料資料夾"));
}

TEST(UiTextSettingsTest, CountsAndStepsGoInTheirPlaces) {
  const auto step = [] { return UIText::onboardingStepText(2, 3); };
  EXPECT_EQ(in("en-US", step), QStringLiteral("Step 2 of 3"));
  // Japanese and Korean name the total first, so the arguments 2 and 3 appear as 3 and then 2.
  // Unequal numbers make a swap visible.
  EXPECT_EQ(in("ja-JP", step), QString::fromUtf8("3 中の 2 ステップ"));
  EXPECT_EQ(in("ko-KR", step), QString::fromUtf8("3단계 중 2단계"));
  // Five digits show that the count is written without a thousands separator: "12345", not
  // "12,345".
  const auto added = [] { return UIText::resumeAddedText(12345); };
  EXPECT_EQ(in("en-US", [] { return UIText::resumeAddedText(856); }),
            QString::fromUtf8("Résumé added (856 characters). Answers will use it."));
  EXPECT_EQ(in("zh-CN", added), QString::fromUtf8("已读入简历，共 12345 字。回答会参考它。"));
  EXPECT_EQ(in("en-US", [] { return UIText::resumeFileReadText("cv.pdf", 7); }),
            QString::fromUtf8("Read “cv.pdf” (7 characters)."));
  EXPECT_EQ(in("ja-JP", [] { return UIText::resumeFileReadShortText("cv.pdf", 7); }),
            QString::fromUtf8("「cv.pdf」を読み取り（7 文字）"));
}

TEST(UiTextSettingsTest, NoTextSpeaksOfAnotherSystem) {
  // Functions without parameters convert to the callable type directly; the section subtitle takes
  // an argument and needs a lambda.
  const std::vector<std::function<QString()>> linuxTexts = {
      UIText::targetLanguageHintText,
      UIText::targetLanguageDefaultText,
      UIText::resumeImportHintText,
      UIText::profilePrivacyNoteText,
      UIText::systemAudioPermissionText,
      UIText::permissionsIntroText,
      UIText::permissionsSkipNoteText,
      UIText::screenRecordingPermissionHintText,
      UIText::privacyNoteText,
      UIText::ownVoiceOptionsNoteText,
      UIText::keepWindowOnTopHintText,
      UIText::captureHiddenNoteText,
      [] { return UIText::settingsSectionSubtitle(SettingsSection::data); }};
  for (const char* tag : {"en-US", "ko-KR", "ja-JP", "zh-CN"}) {
    for (const auto& text : linuxTexts) {
      const QString value = in(tag, text);
      // The search is case-sensitive, so "macOS" needs an entry beside "Mac". A word such as
      // "Machine" at the start of a sentence would also fail the test.
      for (const char* word : {"Mac", "macOS", "System Settings", "Keychain", "full-screen"}) {
        EXPECT_FALSE(value.contains(QLatin1String(word))) << tag << ": " << value.toStdString();
      }
    }
  }
  EXPECT_TRUE(in("en-US", UIText::captureHiddenNoteText).contains("can show"));
}

// The settings sidebar names the account with the account pages' word.
TEST(UiTextSettingsTest, TraditionalChineseCallsTheAccountAsTheAccountPagesDo) {
  const auto title = [] { return UIText::settingsSectionTitle(SettingsSection::account); };
  const auto subtitle = [] { return UIText::settingsSectionSubtitle(SettingsSection::account); };
  EXPECT_EQ(in("zh-TW", title), QString::fromUtf8("帳號"));
  EXPECT_EQ(in("zh-TW", subtitle), QString::fromUtf8("你的 Orvane 雲帳號：登入、方案和用量。"));
  EXPECT_EQ(in("zh-CN", title), QString::fromUtf8("账号"));
}

// The privacy and about section names the guide as its replay button does ("안내", "引导"), not
// by an older name.
TEST(UiTextSettingsTest, TheGeneralSubtitleNamesTheGuideAsItsButtonDoes) {
  const auto subtitle = [] { return UIText::settingsSectionSubtitle(SettingsSection::general); };
  for (const char* tag : {"en-US", "ko-KR", "zh-CN", "zh-TW"}) {
    // Case is ignored because a label may be capitalised where the same words inside a sentence
    // are not.
    EXPECT_TRUE(in(tag, subtitle).contains(in(tag, UIText::replayGuideText), Qt::CaseInsensitive))
        << tag << ": " << qPrintable(in(tag, subtitle));
  }
  // Japanese is left out of the loop above and is only asked to contain the word for guide, not
  // the button's whole label.
  EXPECT_TRUE(in("ja-JP", subtitle).contains(QString::fromUtf8("ガイド")));
  EXPECT_FALSE(in("ko-KR", subtitle).contains(QString::fromUtf8("가이드")));
}

TEST(UiTextSettingsTest, WindowTitleIsInTheInterfaceLanguage) {
  const std::pair<const char*, const char*> titles[] = {
      {"en-US", "Orvane Settings"}, {"ko-KR", "Orvane 설정"}, {"ja-JP", "Orvane 設定"},
      {"zh-CN", "Orvane 设置"},     {"zh-TW", "Orvane 設定"},
  };
  for (const auto& [tag, title] : titles) {
    EXPECT_EQ(in(tag, UIText::settingsWindowTitle), QString::fromUtf8(title)) << tag;
  }
}

}  // namespace
}  // namespace orvane
