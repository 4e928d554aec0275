/*
 * Checks the parts of the interface texts whose form depends on the language: singular and plural
 * after a count, the style of quotation marks, and the labels shown for keywords of the bank
 * format. Tests that stay in one language hold a language guard for their whole body, while those
 * that compare languages run each text through a helper that sets the language for a single call.
 * Expected strings are exact except for the import summary, where only the opening is compared.
 */
#include <gtest/gtest.h>

#include <functional>

#include "model/text/settings_text.h"
#include "model/text/ui_text_bank.h"
#include "model/text/ui_text_bank_import.h"
#include "model/text/ui_text_bank_views.h"
#include "model/text/ui_text_briefing_import.h"
#include "model/text/ui_text_company.h"
#include "support/qt_printing.h"
#include "support/ui_language.h"

// Counts, quotation marks and the labels of the bank format's keywords as each interface language
// writes them.
namespace orvane {
namespace {

// Decodes a narrow literal as UTF-8, for expected texts with characters outside ASCII.
QString u8(const char* text) { return QString::fromUtf8(text); }

// The guard outlives the call to text(), so the wording is read in the language of the tag and the
// result is complete before the guard goes.
QString in(const char* tag, const std::function<QString()>& text) {
  const test::UiLanguage language(tag);
  return text();
}

// One is the only count here that takes the singular: 0 gives "0 briefings" and 2 gives "2
// briefings". The zero case matters because a test for "more than one" would wrongly give "0
// briefing".
TEST(UiTextFormsTest, EnglishCountsTakeTheNounsNumber) {
  const test::UiLanguage english("en-US");
  EXPECT_EQ(UIText::briefingCountLine(1, u"Dec 17"_qs), u"1 briefing · Dec 17"_qs);
  EXPECT_EQ(UIText::briefingCountLine(2, u"Dec 17"_qs), u"2 briefings · Dec 17"_qs);
  EXPECT_EQ(UIText::briefingCountLine(0, u"today"_qs), u"0 briefings · today"_qs);
  // Each noun follows its own count, and the summary goes on after this sentence, so only its
  // start is compared.
  EXPECT_TRUE(UIText::importSummary(1, 1).startsWith(u"Transcribed: 1 file · 1 character."_qs));
  EXPECT_TRUE(
      UIText::importSummary(3, 120).startsWith(u"Transcribed: 3 files · 120 characters."_qs));
  EXPECT_EQ(UIText::bankSavedMessage(1, u"A"_qs), u8("Saved 1 question to 题库/A.md"));
  // The label holds the noun without the number; the count passed in only selects its form.
  EXPECT_EQ(UIText::customBankQuestionsLabel(1), u"question"_qs);
  EXPECT_EQ(UIText::customBankQuestionsLabel(12), u"questions"_qs);
  EXPECT_EQ(UIText::customBankReverseLabel(1), u"reverse question"_qs);
  EXPECT_EQ(UIText::customBankReverseLabel(3), u"reverse questions"_qs);
}

TEST(UiTextFormsTest, CountsInTheOtherLanguagesHaveNoPluralForms) {
  EXPECT_EQ(in("ko-KR", [] { return UIText::briefingCountLine(1, u8("12월 17일")); }),
            u8("설명회 1회 · 12월 17일"));
  EXPECT_EQ(in("ja-JP", [] { return UIText::briefingCountLine(2, u8("12月17日")); }),
            u8("説明会 2 回 · 12月17日"));
  EXPECT_EQ(in("zh-CN", [] { return UIText::briefingCountLine(2, u8("12月17日")); }),
            u8("2 场说明会 · 12月17日"));
  EXPECT_EQ(in("zh-TW", [] { return UIText::briefingCountLine(2, u8("12月17日")); }),
            u8("2 場說明會 · 12月17日"));
  // The Japanese label begins with the counter 個, so it reads correctly right after a number shown
  // separately.
  EXPECT_EQ(in("ja-JP", [] { return UIText::customBankReverseLabel(1); }), u8("個の逆質問"));
}

TEST(UiTextFormsTest, EnglishSentencesQuoteWithCurlyQuotes) {
  // The list below calls its functions while it is being built, so the language must be set first.
  // The guard lasts to the end of the test, and the Japanese check there sets its own language
  // inside it.
  const test::UiLanguage english("en-US");
  const QString company = u8("ミライ物流");
  const std::vector<QString> texts = {
      UIText::followUpContinues(u"Why us?"_qs),
      UIText::mergeMinutesInto(company),
      UIText::deleteCompanyQuestion(company),
      UIText::movedToTrash(company),
      UIText::customBankExisting(company, 2),
      UIText::bankPageNoNotes(company),
      UIText::bankNoQuickCard(),
      UIText::bankExistingFileUnreadableNoMerge(),
  };
  for (const QString& text : texts) {
    // One corner bracket of either kind is already a failure, whereas the curly quotes must be
    // present as a pair.
    EXPECT_FALSE(text.contains(u'「') || text.contains(u'」')) << qPrintable(text);
    EXPECT_TRUE(text.contains(u'“') && text.contains(u'”')) << qPrintable(text);
  }
  EXPECT_EQ(UIText::deleteCompanyQuestion(company), u8("Delete “ミライ物流”?"));
  // The Asian languages keep their own brackets.
  EXPECT_EQ(in("ja-JP", [&] { return UIText::deleteCompanyQuestion(company); }),
            u8("「ミライ物流」を削除しますか？"));
}

// The bank format's keywords (【要確認】, ## 逆質問) stay in the file; what the sheet and the bank
// page show of them is worded in the interface language.
struct KeywordLabels {
  const char* language;
  // In Japanese this label still shows the keyword with its brackets; the other languages reword
  // it.
  const char* toConfirm;
  // The heading and the section label come from separate functions. They read alike in each row
  // below, but both are kept so that a change to one alone is noticed.
  const char* reverseHeading;
  const char* reverseSection;
};

class KeywordLabelsTest : public ::testing::TestWithParam<KeywordLabels> {};

// Runs once for each row, so a failure in one language does not hide the others.
TEST_P(KeywordLabelsTest, TheCountersAndTheBankPageLabelTheKeywords) {
  const KeywordLabels& row = GetParam();
  const test::UiLanguage language(row.language);
  EXPECT_EQ(UIText::customBankToConfirmLabel(), u8(row.toConfirm));
  EXPECT_EQ(UIText::bankPageReverse(), u8(row.reverseHeading));
  EXPECT_EQ(UIText::bankSectionReverse(), u8(row.reverseSection));
}

// Both Chinese rows keep the Japanese word 逆質問 for the reverse questions, while English and Korean
// translate it.
INSTANTIATE_TEST_SUITE_P(
    FiveLanguages, KeywordLabelsTest,
    ::testing::Values(KeywordLabels{"en-US", "to confirm", "Reverse questions",
                                    "Reverse questions"},
                      KeywordLabels{"ko-KR", "문항 확인 필요", "역질문", "역질문"},
                      KeywordLabels{"ja-JP", "問に【要確認】", "逆質問", "逆質問"},
                      KeywordLabels{"zh-CN", "题待确认", "逆質問", "逆質問"},
                      KeywordLabels{"zh-TW", "題待確認", "逆質問", "逆質問"}));

// These functions take no arguments, so they are passed by name and called only once the language
// is set. The sample company name stays Japanese in each language.
TEST(UiTextFormsTest, TheCustomBankCompanyFieldExplainsItselfInEveryLanguage) {
  EXPECT_EQ(in("en-US", UIText::customBankPromptCompanyPlaceholder),
            u8("e.g. ミライ物流テック (leave empty and the AI asks you)"));
  EXPECT_EQ(in("ko-KR", UIText::customBankPromptCompanyPlaceholder),
            u8("예: ミライ物流テック(비워 두면 AI가 물어봅니다)"));
  EXPECT_EQ(in("ja-JP", UIText::customBankPromptCompanyPlaceholder),
            u8("例：ミライ物流テック（空欄なら AI が聞きます）"));
  EXPECT_EQ(in("zh-CN", UIText::customBankPromptCompanyPlaceholder),
            u8("例如：ミライ物流テック（不填就让 AI 问你）"));
  EXPECT_EQ(in("zh-TW", UIText::customBankPromptCompanyPlaceholder),
            u8("例如：ミライ物流テック（不填就讓 AI 問你）"));
}

// The product name is never translated, but its place changes: last in English and Chinese, first
// in Korean and Japanese.
TEST(UiTextFormsTest, TheAboutHeaderIsWordedInEveryLanguage) {
  EXPECT_EQ(in("en-US", SettingsText::aboutGroupTitle), u"About Orvane"_qs);
  EXPECT_EQ(in("ko-KR", SettingsText::aboutGroupTitle), u8("Orvane 정보"));
  EXPECT_EQ(in("ja-JP", SettingsText::aboutGroupTitle), u8("Orvane について"));
  EXPECT_EQ(in("zh-CN", SettingsText::aboutGroupTitle), u8("关于 Orvane"));
  EXPECT_EQ(in("zh-TW", SettingsText::aboutGroupTitle), u8("關於 Orvane"));
}

}  // namespace
}  // namespace orvane
