/*
 * Checks how pasted question banks are normalised and which findings come with them. The table
 * from cases() pairs a paste and an optional company with the expected document and findings. One
 * test compares both in two Chinese interface languages, a second looks at the values derived from
 * the findings, and a third writes each usable document out and reads it back with the bank
 * reader. Further tests take question lines, question keys and company names by themselves, and
 * the last looks at the findings in other interface languages. Findings are worded while the check
 * runs, so a test that compares wording sets its interface language first.
 */
#include <gtest/gtest.h>

#include "interview/bank/bank_markdown.h"
#include "interview/bank/custom_bank_import.h"
#include "interview/bank/interview_text.h"
#include "model/text/traditional_chinese.h"
#include "support/qt_printing.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

using Entry = CustomBankDocument::Entry;
using Level = CustomBankIssue::Level;

QString u(const char* s) { return QString::fromUtf8(s); }

// One expected finding, worded in Simplified Chinese; `converted` is false for the two warnings
// that keep their Simplified wording in a Traditional Chinese interface.
struct Finding {
  Level level;
  QString section;
  QString message;
  // The flag covers the message alone; expectedIssues still converts a section label when it is
  // false.
  bool converted = true;
};

Finding fix(const char* section, const QString& message) {
  return {Level::fixed, u(section), message};
}
Finding fix(const char* section, const char* message) { return fix(section, u(message)); }
Finding warn(const char* section, const QString& message) {
  return {Level::warning, u(section), message};
}
Finding error(const char* section, const char* message) {
  return {Level::error, u(section), u(message)};
}

// Goes through warn(), so `converted` stays true and the Traditional Chinese run expects the
// converted wording.
const char* kNoQuickCard = "没有「## 公司速查卡」：面试时刘海里不会有公司亮点";
Finding noReverse() {
  return {Level::warning, u("逆質問"),
          u("没有「## 逆質問」：被问「何か質問はありますか」时只会用通用的反问"), false};
}
// The excerpt is inserted as given, so a caller has to pass the text already shortened the way the
// check shortens it.
Finding plainForm(const char* label, const QString& excerpt) {
  return {Level::warning, u(label),
          "「" + excerpt + u("」的回答像是である体／だ体，面试里建议改成です・ます体"), false};
}

// Turns the Simplified wording of the table into what the check should report in the current
// language, keeping the order, because the test compares whole lists.
QList<CustomBankIssue> expectedIssues(const QList<Finding>& findings, bool traditional) {
  QList<CustomBankIssue> issues;
  for (const Finding& f : findings) {
    // A label such as "Q2" is built from a number and is the same in each language, while section
    // labels are interface text and get converted.
    const bool label = f.section.startsWith(u'Q');
    issues.append(
        {f.level, traditional && !label ? convertToTraditionalChinese(f.section) : f.section,
         traditional && f.converted ? convertToTraditionalChinese(f.message) : f.message});
  }
  return issues;
}

// One paste with its expected result. `company` stands for the name typed by the user;
// std::nullopt leaves it to the "# " title of the paste. `findings` is in report order: fixes
// first, then errors and warnings.
struct Case {
  const char* name;
  QString pasted;
  std::optional<QString> company;
  CustomBankDocument document;
  QList<Finding> findings;
};

// Longer than the 18 characters the findings quote, so its case expects the whole text in the
// document but "これまでに最も困難だった経験と、それ…" in the messages.
const QString kLongQuestion =
    u("これまでに最も困難だった経験と、それをどう乗り越えたかを教えてください");

// Builds the table anew on each call. DerivedValuesFollowTheIssues picks the culture section case
// by its index 6, so a new case belongs after that one, or the index has to move with it.
QList<Case> cases() {
  return {
      {"fenced bank with chatter around it",
       u("Here is your bank:\n```markdown\n# 株式会社ミライ 题库\n## 公司速查卡\n- 事業：IT\n"
         "## 面试常见问题\n**Q1. 自己紹介をお願いします**\n> "
         "はい、山田です。\n\n答题要点：結論から\n"
         "## 逆質問\n1. 研修について\n```\nHope it helps!"),
       std::nullopt,
       {u("株式会社ミライ"),
        {u("- 事業：IT")},
        {Entry{u("自己紹介をお願いします"), {u("はい、山田です。")}, u("結論から"), {}}},
        {u("研修について")}},
       {fix("整体", "去掉了包在外面的 ``` 代码块和前后的说明文字")}},

      {"full-width title, a fence that is no bank, loose numbering and answers",
       u("＃ 株式会社ミライ 题库\n```\nplain code\n```\n## 问答\n"
         "Q1. 自己紹介をお願いします A: 学生時代は研究に打ち込みました。\n答題要点: 結論から\n"
         "答题要点：具体例\nA：はい\nplain after "
         "points\n---\n\nq2：志望動機は？\n回答は特にない行\n"),
       std::nullopt,
       {u("株式会社ミライ"),
        {},
        {Entry{u("自己紹介をお願いします"),
               {u("学生時代は研究に打ち込みました。"), u("はい")},
               u("結論から；具体例"),
               {u("plain after points")}},
         Entry{u("志望動機は？"), {u("回答は特にない行")}, {}, {}}},
        {}},
       {fix("整体", "全角 ＃ 改成了 #"), fix("问答", "题目行改成了 **Q1. …** 写法"),
        fix("问答", "「答题要点」的写法统一了"),
        fix("问答", "「A：/回答：」开头的回答改成了 > 引用"), fix("问答", "回答前补上了 >"),
        warn("公司速查卡", u(kNoQuickCard)), noReverse(),
        warn("Q2", u("「志望動機は？」没有「答题要点：」，刘海里只显示回答的关键词"))}},

      {"a title without a company",
       u("# 定制面试题库\n"),
       std::nullopt,
       {},
       {error("整体", "没有公司名：在上面填公司名，或让 AI 第一行写「# 公司名 题库」"),
        error("问答", "没找到题目。每道题要单独一行写成 **Q1. 题目**，下一行 > 开头写回答。")}},

      {"the AI still asking questions",
       u("いくつか確認させてください。\n1. 志望業界は？\n2. 経験年数は？"),
       u(" ミライ "),
       {u("ミライ"), {}, {}, {}},
       {error("问答",
              "没找到题目。像是 AI 还在提问、没有输出最终题库——回到 AI 那边回答完它的问题，"
              "再复制最后那份。")}},

      {"a typed company with a slash wins over the title",
       u("# ミライ 题库\n## 问答\n**Q1. 自己紹介をお願いします**\n> はい。\n答题要点：要点\n"
         "## 逆質問\n- 研修について"),
       u("A/B"),
       {u("A/B"),
        {},
        {Entry{u("自己紹介をお願いします"), {u("はい。")}, u("要点"), {}}},
        {u("研修について")}},
       {error("整体", "公司名「A/B」里不能有 / 或 :"), warn("公司速查卡", u(kNoQuickCard))}},

      {"headings and bold lines: questions in a questions section, notes on the card",
       u("## 公司速查卡\n### 1-2. 志望動機は？\n**入社後に何をしたいですか？**\n**会社の強み**\n"
         "## 想定質問\n### 1-2. 志望動機は？\n> 御社の理念に共感しました。\n答题要点：理念\n"
         "**入社後に何をしたいですか？**\n> 営業に挑戦したいです。\n答题要点：挑戦\n"
         "**会社の強み**\n## 逆质问\n1. 御社の研修制度について\n・配属の決まり方"),
       u("ミライ"),
       {u("ミライ"),
        {u("【1-2. 志望動機は？】"), u("**入社後に何をしたいですか？**"), u("**会社の強み**")},
        {Entry{u("志望動機は？"), {u("御社の理念に共感しました。")}, u("理念"), {}},
         Entry{u("入社後に何をしたいですか？"),
               {u("営業に挑戦したいです。")},
               u("挑戦"),
               {u("**会社の強み**")}}},
        {u("御社の研修制度について"), u("配属の決まり方")}},
       {fix("问答", "题目行改成了 **Q1. …** 写法"), fix("逆質問", u("「逆质问」当作逆質問"))}},

      {"a culture section, markers, plain form, a duplicate and a long question",
       u("# ミライ 面接対策\n## 企業文化\n風通しが良い [要确认: 年収]\n## 面试问题\n"
         "**Q1. 志望動機を教えてください**\n> 私の強みは粘り強さだ。大学では研究に集中した。\n"
         "答题要点：粘り強さ\n## 企業文化\n**Q2. 志望動機を教えてください。**\n"
         "> はい、御社の事業に惹かれました［待確認］。\n> "
         "研究を続けてきました。\n答题要点：事業\n**Q3. ") +
           kLongQuestion + u("**\n"),
       std::nullopt,
       {u("ミライ"),
        {u("【企業文化】"), u("風通しが良い 【要確認：年収】")},
        {Entry{u("志望動機を教えてください"),
               {u("私の強みは粘り強さだ。大学では研究に集中した。")},
               u("粘り強さ"),
               {}},
         Entry{u("志望動機を教えてください。"),
               {u("はい、御社の事業に惹かれました【要確認】。"), u("研究を続けてきました。")},
               u("事業"),
               {}},
         Entry{kLongQuestion, {}, {}, {}}},
        {}},
       {fix("公司速查卡", "「企業文化」并进公司速查卡"), fix("整体", "[要确认] 改成了 【要確認】"),
        warn("公司速查卡", u(kNoQuickCard)), noReverse(),
        plainForm("Q1", u("志望動機を教えてください")),
        warn("Q2", u("「志望動機を教えてください。」和前面的题重复了")),
        warn("Q3", u("「これまでに最も困難だった経験と、それ…」没有回答")),
        warn("Q3", u("「これまでに最も困難だった経験と、それ…」没有「答题要点：」，刘海里只显示回答"
                     "的关键词"))}},

      {"card and extra lines the bank reader would take for questions",
       u("# ミライ 题库\n## 公司速查卡\n### 社風\n**Q12**\n| 问题 | 内容 |\n|---|---|\n"
         "| 年収 | 500万 |\n\n## 面试常见问题\n**Q1. 自己紹介をお願いします**\n> はい。\n"
         "答题要点：要点\n| 问题 | 回答 |\n| 趣味は？ | 読書です |\n### a\n## 逆質問\n1. 研修"),
       std::nullopt,
       {u("ミライ"),
        {u("【社風】"), u("Q12"), u("| 【问题】 | 内容 |"), u("|---|---|"), u("| 年収 | 500万 |"),
         QString()},
        {Entry{u("自己紹介をお願いします"),
               {u("はい。")},
               u("要点"),
               {u("| 【问题】 | 回答 |"), u("| 趣味は？ | 読書です |"), u("【a】")}}},
        {u("研修")}},
       {}},

      {"an empty paste",
       QString(),
       std::nullopt,
       {},
       {error("整体", "没有公司名：在上面填公司名，或让 AI 第一行写「# 公司名 题库」"),
        error("问答", "没找到题目。每道题要单独一行写成 **Q1. 题目**，下一行 > 开头写回答。")}},
  };
}

// The expected document is the same for both languages, since the interface language affects the
// wording of the findings and not the normalised bank.
TEST(CustomBankCheck, NormalisesPastedAnswersAndReportsFindingsInOrder) {
  for (const char* language : {"zh-CN", "zh-TW"}) {
    // Has to come before check(), which fetches the interface texts while it runs and stores them
    // as finished strings.
    const test::UiLanguage ui(language);
    const bool traditional = QByteArray(language) == "zh-TW";
    for (const Case& c : cases()) {
      const CustomBankCheck check = CustomBankImport::check(c.pasted, c.company);
      EXPECT_EQ(check.document, c.document) << c.name;
      // The language goes into the failure text because the case name alone would not tell the two
      // runs apart.
      EXPECT_EQ(check.issues, expectedIssues(c.findings, traditional)) << c.name << " " << language;
    }
  }
}

TEST(CustomBankCheck, DerivedValuesFollowTheIssues) {
  // Index 6 is the case with a culture section, two markers, a plain-form answer, a duplicate and
  // a long question.
  const QList<Case> all = cases();
  const CustomBankCheck marked = CustomBankImport::check(all[6].pasted, std::nullopt);
  EXPECT_TRUE(marked.isImportable());
  EXPECT_EQ(marked.fixes().size(), 2);
  // Six: no quick card, no reverse questions, plain form in Q1, the duplicate Q2, and Q3 without
  // answer and without points.
  EXPECT_EQ(marked.warnings().size(), 6);
  EXPECT_TRUE(marked.errors().isEmpty());
  // The paste has two markers, but 年収 sits in the card notes, which toConfirmCount() leaves out;
  // the other is in the answer to Q2.
  EXPECT_EQ(marked.toConfirmCount(), 1) << "only the second answer is still to confirm";
  // The counts above hold in any language, but the id below contains the section and the message,
  // so the language is fixed from here on.
  const test::UiLanguage simplified("zh-CN");
  // The merged section comes first because it is noted while the lines are walked; the marker fix
  // is added after the walk.
  EXPECT_EQ(CustomBankImport::check(all[6].pasted, std::nullopt).issues.first().id(),
            u("fixed|公司速查卡|「企業文化」并进公司速查卡"));

  const CustomBankCheck empty = CustomBankImport::check(QString(), std::nullopt);
  EXPECT_FALSE(empty.isImportable());
  // The missing company and the missing questions. Without entries the check stops there, so no
  // warnings about the card or the reverse questions follow.
  EXPECT_EQ(empty.errors().size(), 2);
  EXPECT_TRUE(CustomBankCheck{}.isImportable()) << "no issues at all";
}

// What the check writes, the bank reader reads back: the same questions (and the reverse
// questions' own entry) and the card as its notes, without table rules.
TEST(CustomBankCheck, TheCanonicalTextReadsBackAsTheDocument) {
  for (const Case& c : cases()) {
    // Binding the reference to a member of the temporary check result keeps that whole result
    // alive until the end of the loop body.
    const CustomBankDocument& document = CustomBankImport::check(c.pasted, c.company).document;
    // Without a company or questions there is no bank to read back. The "A/B" case stays in: its
    // name is an error for saving, but its text can still be written and parsed.
    if (document.company.isEmpty() || document.entries.isEmpty()) continue;
    const interview_bank::ParsedBank parsed =
        interview_bank::parseMarkdown(document.markdown(), document.company);
    QStringList questions;
    for (const Entry& entry : document.entries) questions.append(entry.question);
    // The reader gathers the reverse questions under one question of its own, placed after the
    // numbered ones.
    if (!document.reverseQuestions.isEmpty()) questions.append(u("何か質問はありますか（逆質問）"));
    QStringList read;
    for (const InterviewEntry& entry : parsed.entries) read.append(entry.question);
    EXPECT_EQ(read, questions) << c.name;

    // markdown() drops blank lines at both ends of the card, so the expected notes are cut in the
    // same way. The table case needs this, as its notes end with an empty line.
    QStringList notes = document.notes;
    while (!notes.isEmpty() && interview_text::trimmedFully(notes.first()).isEmpty()) {
      notes.removeFirst();
    }
    while (!notes.isEmpty() && interview_text::trimmedFully(notes.last()).isEmpty()) {
      notes.removeLast();
    }
    // The placeholder that markdown() writes for an empty card comes back as a note, so it is
    // expected here too.
    if (notes.isEmpty()) notes = {u("- 【要確認】公司信息还没有补充")};
    // The reader leaves out the rules under table headers.
    notes.removeIf([](const QString& line) { return line == u("|---|---|"); });
    // A single key shows that the notes were filed under the company passed to the parser and
    // nowhere else.
    EXPECT_EQ(parsed.notes.keys(), QStringList{document.company}) << c.name;
    EXPECT_EQ(parsed.notes.value(document.company),
              interview_text::trimmedFully(u("## 公司速查卡\n\n") + notes.join('\n')))
        << c.name;
  }
}

// Covers the forms taken as a question: the canonical one, Q-style numbers in either width or
// case, headings of level three, and bold lines that end like a question. A second-level heading,
// a quote, a bold phrase and a one-character question are refused.
TEST(CustomBankImport, QuestionLines) {
  using QL = CustomBankImport::QuestionLine;
  const std::pair<const char*, std::optional<QL>> cases[] = {
      {"**Q1. 自己紹介をお願いします**", QL{u("自己紹介をお願いします"), true, true, {}}},
      {"Q1. 自己紹介をお願いします A: 学生時代は研究に打ち込みました。",
       QL{u("自己紹介をお願いします"), false, true, u("学生時代は研究に打ち込みました。")}},
      {"q2：志望動機は？", QL{u("志望動機は？"), false, true, {}}},
      {"問３）（一次面接）逆境の経験は？　A：あります",
       QL{u("逆境の経験は？"), false, true, u("あります")}},
      {"Question 4: Why us?", QL{u("Why us?"), false, true, {}}},
      {"### 1-2. 志望動機は？", QL{u("志望動機は？"), false, false, {}}},
      {"**3. 入社後に何をしたいですか？**", QL{u("入社後に何をしたいですか？"), false, false, {}}},
      {"**会社の強み**", std::nullopt},
      {"## 志望動機は？", std::nullopt},
      {"> Q1. 引用", std::nullopt},
      {"Q1. 短", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [line, expected] : cases) {
    EXPECT_EQ(CustomBankImport::questionLine(u(line)), expected) << line;
  }
}

TEST(CustomBankImport, QuestionKeysIgnorePunctuationWidthCaseAndOnePoliteEnding) {
  // The ending を教えてください is cut, which leaves 志望動機. That is why the bare 志望動機 further down gives
  // the same key.
  const QString key = CustomBankImport::questionKey(u("志望動機を教えてください"));
  EXPECT_EQ(CustomBankImport::questionKey(u("志望動機を教えてください。")), key);
  EXPECT_EQ(CustomBankImport::questionKey(u("「志望動機」を教えてください？")), key);
  EXPECT_EQ(CustomBankImport::questionKey(u("志望動機")), key);
  EXPECT_EQ(CustomBankImport::questionKey(u("ＷＨＹ　Ｕｓ？")),
            CustomBankImport::questionKey(u("why us")));
  EXPECT_EQ(CustomBankImport::questionKey(u("自己紹介をお願いします")), u("自己紹介"));
  // A different noun has to stay a different key, or two distinct questions would be reported as
  // duplicates.
  EXPECT_NE(CustomBankImport::questionKey(u("志望理由は")), key);
}

TEST(CustomBankImport, CompanyNamesMustStayUsableAsFileNames) {
  // Two limits show up here: 80 characters, and a byte length that bites earlier for Japanese
  // text. U+672A takes three bytes in UTF-8, so 75 of them pass with 225 bytes and 76 fail with
  // 228, though both are under 80 characters. Outer spaces are trimmed first, so "  ミライ  " passes
  // and " \n " counts as empty.
  const std::pair<QString, bool> cases[] = {
      {u("株式会社ミライ"), true},
      {u("  ミライ  "), true},
      {QString(80, u'a'), true},
      {QString(81, u'a'), false},
      {QString(75, QChar(0x672A)), true},   // 225 bytes
      {QString(76, QChar(0x672A)), false},  // 228 bytes: the backup name would be too long
      {QString(80, QChar(0x672A)), false},
      {u("A/B"), false},
      {u("A:B"), false},
      {u(".hidden"), false},
      {u(""), false},
      {u(" \n "), false},
      {u("ミ\nライ"), false},
      {u("ミ\tライ"), false},
      {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), false},
  };
  for (const auto& [name, valid] : cases) {
    EXPECT_EQ(CustomBankImport::isValidCompanyName(name), valid) << name.toStdString();
  }
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

TEST(CustomBankCheck, FindingsSpeakTheOtherInterfaceLanguagesToo) {
  // One question with a plain-form answer and no points, and neither a card nor a reverse section,
  // so four warnings come out and no fix.
  const QString pasted =
      QString::fromUtf8("# ミライ 题库\n## 问答\n**Q1. 強みは？**\n> 粘り強さだ。\n");
  {
    const test::UiLanguage english("en-US");
    const CustomBankCheck check = CustomBankImport::check(pasted, std::nullopt);
    QStringList messages;
    for (const CustomBankIssue& issue : check.issues)
      messages.append(issue.section + ": " + issue.message);
    // Comparing the joined list also fixes the order: the findings on the whole bank come before
    // those on Q1, and plain form before missing points.
    EXPECT_EQ(
        messages,
        (QStringList{
            QString::fromUtf8("Company card: No “## 公司速查卡” (company card): the notch will "
                              "show no company highlights during the interview"),
            QString::fromUtf8("Reverse questions: No “## 逆質問” (reverse questions): when "
                              "asked “何か質問はありますか” (“Do you have any questions?”) only "
                              "generic questions will be offered"),
            QString::fromUtf8("Q1: The answer to “強みは？” reads like である体／だ体 (plain "
                              "style); in an interview です・ます体 (polite style) is better"),
            QString::fromUtf8("Q1: “強みは？” has no “答题要点：” (answer points); the notch "
                              "shows only the answer's keywords")}));
  }
  // For these languages it is enough that the Simplified Chinese wording is gone; the exact
  // translation is not pinned.
  for (const char* tag : {"ko-KR", "ja-JP"}) {
    const test::UiLanguage other(tag);
    const CustomBankCheck check = CustomBankImport::check(QString(), std::nullopt);
    // ASSERT rather than EXPECT, because the next line indexes the list and must not run when it
    // is empty.
    ASSERT_EQ(check.issues.size(), 2) << tag;
    EXPECT_FALSE(check.issues[0].message.contains(QString::fromUtf8("没有公司名"))) << tag;
  }
}

}  // namespace
}  // namespace orvane
