/*
 * Pins down how the company notes are sorted and how the reverse questions are gathered. A table
 * of notes runs through fromNotes and compares all four lists, so a line that lands in the wrong
 * list fails twice, once where it is missing and once where it turns up. Separate tests then cover
 * the keyword order, the sentence filter and the merge with the bank entries, each calling the
 * static method directly.
 */
#include "interview/bank/notch_company_cheat_sheet.h"

#include <gtest/gtest.h>

#include "support/qt_printing.h"

namespace orvane {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

QStringList list(std::initializer_list<const char*> items) {
  QStringList out;
  for (const char* item : items) out.append(u8(item));
  return out;
}

// Filled by position, so the four lists must keep the order highlights, business, cautions,
// questions; swapping two of them would still compile.
struct SheetCase {
  const char* name;
  const char* notes;
  QStringList highlights;
  QStringList business;
  QStringList cautions;
  QStringList questions;
};

class CheatSheetNotes : public testing::TestWithParam<SheetCase> {};

TEST_P(CheatSheetNotes, SortsTheLines) {
  const NotchCompanyCheatSheet sheet = NotchCompanyCheatSheet::fromNotes(u8(GetParam().notes));
  EXPECT_EQ(sheet.highlights, GetParam().highlights);
  EXPECT_EQ(sheet.business, GetParam().business);
  EXPECT_EQ(sheet.cautions, GetParam().cautions);
  EXPECT_EQ(sheet.reverseQuestions, GetParam().questions);
}

// The last argument turns the name field into the test's name, and GoogleTest needs that to be
// unique and made of letters, digits and underscores. In longLabelIsNoLabel the text before the
// colon has 23 characters, over the limit of 16, so it is no label and the word 転勤 in the line
// itself leads to cautions. In innermostHeadingWithSection the second "##" closes the business
// heading, so 創業50年 falls back to highlights.
INSTANTIATE_TEST_SUITE_P(
    Notes, CheatSheetNotes,
    testing::Values(
        SheetCase{"headingsDecide",
                  "## 公司亮点\n- 地域の飲食店向けに予約管理サービスを展開\n## 核心业务\n"
                  "- 企画と営業の両方に関われる\n## 逆質問\n- "
                  "入社1年目の方は、どんな仕事から始めますか？",
                  list({"地域の飲食店向けに予約管理サービスを展開"}),
                  list({"企画と営業の両方に関われる"}),
                  {},
                  list({"入社1年目の方は、どんな仕事から始めますか？"})},
        SheetCase{"cautionLabelOverridesBusiness",
                  "## 事業内容\n- **転勤**：全国転勤あり",
                  {},
                  {},
                  list({"転勤：全国転勤あり"}),
                  {}},
        SheetCase{"labelWithoutHeading", "年収：400万円〜", {}, {}, list({"年収：400万円〜"}), {}},
        SheetCase{
            "notAQuestionEnding", "### 逆質問\nチームの雰囲気を教えてください。", {}, {}, {}, {}},
        SheetCase{
            "noteInBracketsSkipped",
            "## 逆質問\n（※要確認）残業はどのくらいありますか？\n2. 評価制度はどうなっていますか",
            {},
            {},
            {},
            list({"評価制度はどうなっていますか"})},
        SheetCase{"innermostHeadingWithSection",
                  "## 事業内容\n### 数字\n- 売上100億円\n## 其他\n- 創業50年\n---\n",
                  list({"創業50年"}),
                  list({"売上100億円"}),
                  {},
                  {}},
        SheetCase{"longLabelIsNoLabel",
                  "## 事業内容\n- これはとても長いラベルで十六文字を超えています：転勤あり",
                  {},
                  {},
                  list({"これはとても長いラベルで十六文字を超えています：転勤あり"}),
                  {}},
        SheetCase{"longLabelKeepsHeadingSection",
                  "## 事業内容\n- 半導体製造装置の設計と開発とその保守サービス全般：国内",
                  {},
                  list({"半導体製造装置の設計と開発とその保守サービス全般：国内"}),
                  {},
                  {}},
        SheetCase{
            "questionLabelTakesTheRest",
            "## 公司速查卡\n- 必问：配属はいつ決まりますか？\n- **聞くこと**：研修はありますか",
            list({"聞くこと：研修はありますか"}),
            {},
            {},
            list({"配属はいつ決まりますか？"})},
        SheetCase{"boldLabelUnderQuestionsHeading",
                  "## 逆質問\n- **研修**：研修はありますか\n- 面接官へ：ノルマはありますか？",
                  {},
                  {},
                  {},
                  list({"研修はありますか", "面接官へ：ノルマはありますか？"})}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(CheatSheetSections, KeywordsInOrder) {
  using Section = NotchCompanyCheatSheet::Section;
  // The first three headings each hold words from two lists, so they fail if the order of the
  // checks changes.
  EXPECT_EQ(NotchCompanyCheatSheet::sectionForHeading(u8("逆質問と確認")), Section::questions);
  EXPECT_EQ(NotchCompanyCheatSheet::sectionForHeading(u8("業務の注意")), Section::cautions);
  EXPECT_EQ(NotchCompanyCheatSheet::sectionForHeading(u8("产品と魅力")), Section::business);
  EXPECT_EQ(NotchCompanyCheatSheet::sectionForHeading(u8("公司速查卡")), Section::highlights);
  // No keyword matches, which has to stay distinct from highlights: fromNotes then goes on to the
  // enclosing heading.
  EXPECT_EQ(NotchCompanyCheatSheet::sectionForHeading(u8("其他")), std::nullopt);
  EXPECT_TRUE(NotchCompanyCheatSheet::mentionsCaution(u8("驾照が必要")));
  // 仕事 alone is in no list; the business list holds the longer 仕事内容.
  EXPECT_FALSE(NotchCompanyCheatSheet::mentionsCaution(u8("普通の仕事")));
}

TEST(CheatSheetCollect, QuestionSentencesWithoutMarkedOnes) {
  // Starts with an item already in the list to show that collecting appends and does not replace.
  QStringList into{u8("前からある")};
  // The first line loses its quote mark, bullet, bold and number. The ⚠ line goes entirely, while
  // on the third line just the sentence with 要確認 is left out.
  NotchCompanyCheatSheet::collectQuestions(
      u8("> - **1. 配属先はどこですか。**\n⚠ 注意ですか\n残業は？ 給与は要確認ですか？\n"
         "評価はどうですか"),
      into);
  EXPECT_EQ(into, list({"前からある", "配属先はどこですか。", "残業は？", "評価はどうですか"}));
}

InterviewEntry entry(const char* source, const char* section, const char* question,
                     const char* answer) {
  InterviewEntry e;
  e.source = u8(source);
  e.section = u8(section);
  e.question = u8(question);
  e.answer = u8(answer);
  return e;
}

TEST(CheatSheetReverseQuestions, NotesFirstThenCompanyThenGeneralWithoutRepeats) {
  // The general entries come first on purpose, so the expected order can come from the sorting
  // alone. The second one names 逆質問 nowhere, so its answer must not appear although it is a
  // question.
  const QList<InterviewEntry> entries{
      entry("通用", "3. 逆質問", "何か質問はありますか（逆質問）",
            "入社後、最初の三か月で期待される成果を教えていただけますか。\n研修はどのくらいの期間で"
            "すか"),
      entry("通用", "1. 基本", "志望動機を教えてください", "御社を選んだのはなぜですか？"),
      entry("A社", "逆質問", "入社後の研修について聞く", "研修はどのくらいの期間ですか？"),
      entry("A社", "逆質問", "配属はいつ決まりますか？", "> 配属はいつ決まりますか"),
  };
  // The 研修 question occurs in the notes, the general bank and the company bank, once without "？",
  // and the notes' form is kept. "入社後の研修について聞く" has no question ending and drops out.
  EXPECT_EQ(
      NotchCompanyCheatSheet::reverseQuestionsFor(
          entries, list({"研修はどのくらいの期間ですか？", "残業はありますか？"})),
      list({"研修はどのくらいの期間ですか？", "残業はありますか？", "配属はいつ決まりますか？",
            "入社後、最初の三か月で期待される成果を教えていただけますか。"}));
  EXPECT_TRUE(NotchCompanyCheatSheet::reverseQuestionsFor({}, {}).isEmpty());
}

}  // namespace
}  // namespace orvane
