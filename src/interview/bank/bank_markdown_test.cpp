/*
 * Checks that bank Markdown is read into the expected entries and notes, and that a
 * CustomBankDocument writes text which reads back the same. Fixed examples compare whole entries
 * or chosen fields, while a parameterised suite compares sections, questions and notes for edge
 * cases. Seeded random tests then stitch odd fragments together to bound the number of entries, or
 * build documents, write them with markdown() and parse the result. The small string helpers build
 * both the inputs and the expected values, so expectations follow line by line what a bank file
 * contains.
 */
#include "interview/bank/bank_markdown.h"

#include <gtest/gtest.h>

#include "support/qt_printing.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include "interview/bank/custom_bank_document.h"

namespace orvane::interview_bank {
namespace {

// Decodes the literal as UTF-8 explicitly, so the Chinese and Japanese text does not depend on an
// implicit conversion from char.
QString u8(const char* s) { return QString::fromUtf8(s); }

QStringList list(std::initializer_list<const char*> items) {
  QStringList out;
  for (const char* item : items) out.append(u8(item));
  return out;
}

// Puts line feeds between the items and none after the last, so a text that must end in a newline
// needs an empty last item, as the canonical layout below has.
QString lines(std::initializer_list<const char*> items) { return list(items).join(u'\n'); }

// Any source other than kGeneralSource is taken as a company name, and that name is also the key
// under which the company's notes are expected.
const QString kCompany = u8("某社");

// One file passes through the three kinds of section: the card goes to the notes, the bold line
// opens a question, and the reverse-question section becomes a single entry under a stock
// question.
TEST(ParseMarkdown, TheCompanyExampleGivesTwoEntriesAndItsNotes) {
  const ParsedBank bank = parseMarkdown(
      lines({"# 某社 题库", "## 公司速查卡", "- 事業：半導体装置", "- 本社：【要確認：移転予定】",
             "## 面试常见问题 + 参考回答", "**Q1. 志望動機を教えてください**",
             "> 貴社の装置事業に魅力を感じました。", "答题要点：事業への共感、経験", "## 逆質問",
             "1. 配属はいつ決まりますか。"}),
      kCompany);
  // Stops the test here on a wrong count, since the indexing below would otherwise run past the
  // list.
  ASSERT_EQ(bank.entries.size(), 2);
  InterviewEntry motive;
  motive.source = kCompany;
  motive.section = u8("面试常见问题 + 参考回答");
  motive.question = u8("志望動機を教えてください");
  motive.answer = u8("貴社の装置事業に魅力を感じました。");
  // The labelled line comes first, then the words picked from the answer: 貴社 is a stop word, 装置事業
  // and 魅力 are runs of two or more Han characters, and the lone 感 is too short to count.
  motive.points = list({"事業への共感、経験", "装置事業 · 魅力"});
  // Nothing here is long enough to be cut, so the whole texts equal the points.
  motive.wholePoints = motive.points;
  EXPECT_EQ(bank.entries[0], motive);
  InterviewEntry reverse;
  reverse.source = kCompany;
  reverse.section = u8("逆質問");
  reverse.question = u8("何か質問はありますか（逆質問）");
  reverse.answer = u8("1. 配属はいつ決まりますか。");
  reverse.points = list({"1. 配属はいつ決まりますか。"});
  reverse.wholePoints = reverse.points;
  EXPECT_EQ(bank.entries[1], reverse);
  EXPECT_EQ(bank.notes.size(), 1);
  // Notes keep the section heading and the raw lines, list dashes and confirmation markers
  // included.
  EXPECT_EQ(bank.notes.value(kCompany),
            lines({"## 公司速查卡", "- 事業：半導体装置", "- 本社：【要確認：移転予定】"}));
}

TEST(ParseMarkdown, TheNotesLineInAQuestionBlockGivesItsCaution) {
  // The same marked line as in the card above, but inside a question block: it now belongs to the
  // entry, its caution loses the outer 【】, and no notes arise from it.
  const ParsedBank bank = parseMarkdown(
      lines({"## 面试问题", "### 本社は？", "- 本社：【要確認：移転予定】"}), kCompany);
  ASSERT_EQ(bank.entries.size(), 1);
  EXPECT_EQ(bank.entries[0].cautions, list({"要確認：移転予定"}));
  EXPECT_TRUE(bank.notes.isEmpty());
}

// One input with its expected result. sections[i] and questions[i] describe the same entry, so the
// two lists must have equal length.
struct EdgeCase {
  const char* name;
  QString text;
  QString source;
  QStringList sections;   // of the entries, in order
  QStringList questions;  // of the entries, in order
  // Compared as a whole map, so a case that leaves it empty demands that no notes are found.
  QHash<QString, QString> notes;
};

class ParseMarkdownEdges : public testing::TestWithParam<EdgeCase> {};

// Lists are gathered first and compared whole, so a missing, extra or misplaced entry shows up
// with the full sequence in the failure message.
TEST_P(ParseMarkdownEdges, EntriesAndNotes) {
  const EdgeCase& c = GetParam();
  const ParsedBank bank = parseMarkdown(c.text, c.source);
  QStringList sections;
  QStringList questions;
  for (const InterviewEntry& entry : bank.entries) {
    sections.append(entry.section);
    questions.append(entry.question);
    EXPECT_EQ(entry.source, c.source);
    // The parser leaves id and ordinal at 0; a reader of the result must not take them as real
    // keys or positions.
    EXPECT_EQ(entry.id, 0);
    EXPECT_EQ(entry.ordinal, 0);
  }
  EXPECT_EQ(sections, c.sections);
  EXPECT_EQ(questions, c.questions);
  EXPECT_EQ(bank.notes, c.notes);
}

// A repeated name would replace the earlier text, so a case where two headings share a name has to
// spell out the joined text itself, as A社 does below.
QHash<QString, QString> notes(std::initializer_list<std::pair<const char*, QString>> items) {
  QHash<QString, QString> out;
  for (const auto& [name, text] : items) out.insert(u8(name), text);
  return out;
}

// Entries come in the order their blocks close. In the table case under 深掘り, the row before the
// header row gives nothing, the three filled rows after it become entries with 深掘り as their
// section, and the row after the blank line gives nothing; the block's own entry closes last,
// under 通用. For bold lines, the six characters of **Q.** are no question, while the seven of
// **Q1.** give an empty one. Case names become test names, so they must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Format, ParseMarkdownEdges,
    testing::Values(
        EdgeCase{"GeneralBankNotesOnlyUnderEachCompany",
                 lines({"## 公司速查卡", "- 通用的卡", "## 各社メモ", "### A社（製造）", "- 工場",
                        "### B社 (IT)", "- 本社", "### A社", "- 二つ目"}),
                 kGeneralSource,
                 {},
                 {},
                 notes({{"A社", lines({"### A社（製造）", "- 工場"}) + u8("\n### A社\n- 二つ目")},
                        {"B社", lines({"### B社 (IT)", "- 本社"})}})},
        EdgeCase{"CompanyNotesSectionsJoinAndQuestionSectionsGiveNone",
                 lines({"## 面试问题", "正文", "## 会社メモ", "  - 字下げ", "## 面接の問題",
                        "## 第二メモ", "- 追加"}),
                 kCompany,
                 {},
                 {},
                 notes({{"某社", u8("## 会社メモ\n  - 字下げ\n## 第二メモ\n- 追加")}})},
        EdgeCase{"EachCompanyHeadingUnderGeneralSectionIsAQuestion",
                 lines({"## 通用", "### 各社：A社", "回答"}),
                 kGeneralSource,
                 list({"通用"}),
                 list({"各社：A社"}),
                 {}},
        EdgeCase{"NumberingIsStrippedOnlyWhenMadeOfDigitsDashesAndPoints",
                 lines({"## 通用", "### 1-1 自己紹介をお願いします", "### Q1 自己紹介",
                        "### ２.３ 全角番号", "### ２．３ 全角の点", "### 番号なし"}),
                 kGeneralSource,
                 list({"通用", "通用", "通用", "通用", "通用"}),
                 list({"自己紹介をお願いします", "Q1 自己紹介", "全角番号", "２．３ 全角の点",
                       "番号なし"}),
                 {}},
        EdgeCase{"BoldQuestionLinesOfSixAndSevenCharacters",
                 lines({"## 通用", "**Q.**", "**Q1.**", "**Q12．（追问）なぜですか**",
                        "**Q 番号なし**", "**Q3. 閉じない", "**Q4. 3年後は？**", "**Q5.1 2つ目 **",
                        "**Q6 . 空白の後の点**"}),
                 kGeneralSource,
                 list({"通用", "通用", "通用", "通用", "通用"}),
                 list({"", "なぜですか", "3年後は？", "2つ目", ". 空白の後の点"}),
                 {}},
        EdgeCase{"TableRowsBeforeAndAfterAHeaderRowInsideAQuestionBlock",
                 lines({"## 通用", "### 深掘り", "| 表 | 前 |", "| 问题 | 回答 |", "|---|:-:|",
                        "| 一問 | 一答 |", "| 二問 | 二答 | 余分 |", "|  | 空の問い |",
                        "| 三問 | 三答", "", "| 四問 | 空行の後 |"}),
                 kGeneralSource,
                 list({"深掘り", "深掘り", "深掘り", "通用"}),
                 list({"一問", "二問", "三問", "深掘り"}),
                 {}},
        EdgeCase{"TableRowsOutsideAnyQuestionBlockTakeTheSectionTitle",
                 lines({"## 通用", "| 質問 | 回答 |", "| 自己PR | 頑張ります |"}),
                 kGeneralSource,
                 list({"通用"}),
                 list({"自己PR"}),
                 {}},
        EdgeCase{"TablesInsideNotesKeepTheirRowsButSeparatorAndHeaderWord",
                 lines({"## 公司速查卡", "| 项目 | 内容 |", "|---|---|", "| 本社 | 東京 |",
                        "| 问题 | 回答 |", "| 年収 | 未定 |"}),
                 kCompany, list({"公司速查卡"}), list({"年収"}),
                 notes({{"某社", lines({"## 公司速查卡", "| 项目 | 内容 |", "| 本社 | 東京 |"})}})},
        EdgeCase{"CarriageReturnLineFeedGivesEmptyLinesOnly",
                 u8("# 题\r\n## 通用\r\n### 質問\r\n> 答え\r\n### 二つ目\r\n"),
                 kGeneralSource,
                 list({"通用", "通用"}),
                 list({"質問", "二つ目"}),
                 {}},
        EdgeCase{"TableDataRowsNeedNoHeading",
                 lines({"# 题库", "| 问题 | 回答 |", "| a | b |"}),
                 kCompany,
                 list({""}),
                 list({"a"}),
                 {}},
        EdgeCase{"NoHeadingsGiveNothing",
                 lines({"# 题库", "ただの文章", "> 引用", "| a | b |"}),
                 kCompany,
                 {},
                 {},
                 {}}),
    [](const testing::TestParamInfo<EdgeCase>& param) { return std::string(param.param.name); });

// With a quote line present, the text before it and the label line stay out of the answer. Without
// one, the body lines form the answer, label line included, but the blank line and the --- rule
// are dropped.
TEST(ParseMarkdown, QuoteLinesAloneFormTheAnswerOtherwiseAllBodyLines) {
  const ParsedBank withQuote = parseMarkdown(
      lines({"## 通用", "### 問い", "前置き", "> 引用の答え", "答题要点：骨子"}), kGeneralSource);
  ASSERT_EQ(withQuote.entries.size(), 1);
  EXPECT_EQ(withQuote.entries[0].answer, u8("引用の答え"));
  const ParsedBank without = parseMarkdown(
      lines({"## 通用", "### 問い", "前置き", "", "---", "答题要点：骨子"}), kGeneralSource);
  ASSERT_EQ(without.entries.size(), 1);
  EXPECT_EQ(without.entries[0].answer, u8("前置き\n答题要点：骨子"));
  // The label's text moves ahead of 前置き although it stands after it, and the label line is not
  // repeated as a sentence point.
  EXPECT_EQ(without.entries[0].points, list({"骨子", "前置き"}));
}

// Covers the label spellings: a leading dash, bold marks, spaces before the colon and a trailing
// colon all fall away. A removed marked bracket leaves ⚠ on its point. The label holding nothing
// but 【要確認】 yields a caution and no point, and the line opening with a bracket gives no point
// either.
TEST(ParseMarkdown, LabelledLinesGivePointsBeforeSentencePoints) {
  const ParsedBank bank =
      parseMarkdown(lines({"## 通用", "### 問い", "> 東京本社で営業を担当。",
                           "答题要点：結論から：", "- 回答骨架 ： 背景→行動 【要確認：数字】",
                           "**结构**：STAR", "回答要点：【要確認】", "（补足）括弧の行"}),
                    kGeneralSource);
  ASSERT_EQ(bank.entries.size(), 1);
  EXPECT_EQ(bank.entries[0].points,
            list({"結論から", "⚠ 背景→行動", "STAR", "東京本社 · 営業 · 担当"}));
  EXPECT_EQ(bank.entries[0].cautions, list({"要確認：数字", "要確認"}));
}

// The labelled point takes one of six places, so five sentences fit and the sixth, seventh and
// long ones are dropped. The 80 letters are cut to 70 plus an ellipsis.
TEST(ParseMarkdown, PointsAreCutAndCappedAtSixWithSentencePoints) {
  const QString longPoint = QString(80, QLatin1Char('a'));
  const ParsedBank bank = parseMarkdown(
      u8("## 通用\n### 問い\n答题要点：") + longPoint +
          u8("\n一。\n二つ目の文。\n三つ目の文です。\n四つ目。\n五つ目。\n六つ目。\n七つ目。\n") +
          QString(50, QChar(u'長')) + u8("。\n（注）無視"),
      kGeneralSource);
  ASSERT_EQ(bank.entries.size(), 1);
  const QStringList& points = bank.entries[0].points;
  ASSERT_EQ(points.size(), 6);
  EXPECT_EQ(points[0], QString(70, QLatin1Char('a')) + u8("…"));
  EXPECT_EQ(points.mid(1),
            list({"一。", "二つ目の文。", "三つ目の文です。", "四つ目。", "五つ目。"}));
  // A plain sentence has a shorter limit than a labelled line: 50 characters and the full stop
  // become 40 plus an ellipsis.
  const ParsedBank longSentence = parseMarkdown(
      u8("## 通用\n### 問い\n") + QString(50, QChar(u'長')) + u8("。"), kGeneralSource);
  EXPECT_EQ(longSentence.entries[0].points, QStringList{QString(40, QChar(u'長')) + u8("…")});
}

// The tags are cut; the whole text of each point stays beside it for the bank page.
TEST(ParseMarkdown, EveryPointKeepsItsWholeText) {
  const QString longPoint = QString(80, QLatin1Char('a'));
  const QString sentence = u8("Because I love building robots that help people every day.");
  // Each row has its own limit: 70 for a labelled line, 40 for a plain sentence, 34 for a quoted
  // sentence with fewer than two anchor words. The ⚠ prefix is not counted in the 70. In the last
  // row the point is a summary made of words, not a cut, so the summary itself is also the whole
  // text.
  const struct {
    const char* name;
    QString markdown;
    QStringList points;
    QStringList wholePoints;
  } rows[] = {
      {"a long labelled line",
       u8("答题要点：【要確認：数字】") + longPoint,
       {u8("⚠ ") + QString(70, QLatin1Char('a')) + u8("…")},
       {u8("⚠ ") + longPoint}},
      {"a long plain sentence",
       QString(50, QChar(u'長')) + u8("。"),
       {QString(40, QChar(u'長')) + u8("…")},
       {QString(50, QChar(u'長')) + u8("。")}},
      {"a quoted sentence without words that stand out",
       u8("> ") + sentence,
       {u8("Because I love building robots tha…")},
       {sentence}},
      {"a quoted sentence summed up in its words",
       u8("> 貴社の装置事業に魅力を感じました。"),
       {u8("装置事業 · 魅力")},
       {u8("装置事業 · 魅力")}},
  };
  // The rows share one test, so the row name goes into each message to tell which input failed.
  for (const auto& row : rows) {
    const ParsedBank bank = parseMarkdown(u8("## 通用\n### 問い\n") + row.markdown, kGeneralSource);
    ASSERT_EQ(bank.entries.size(), 1) << row.name;
    EXPECT_EQ(bank.entries[0].points, row.points) << row.name;
    EXPECT_EQ(bank.entries[0].wholePoints, row.wholePoints) << row.name;
  }
}

// A sentence that is nothing but a marked bracket flags the one before it, so 【要確認】 marks the
// salary sentence, whose anchors are 年収 and 600万円. The second 【要確認】 adds no second caution. In the
// last line the bracket is removed, and the remaining sentence has a single anchor, 残業, so it is
// kept as text rather than summed up.
TEST(ParseMarkdown, MarkedSentencesGiveFlaggedPointsAndDistinctCautions) {
  const ParsedBank bank =
      parseMarkdown(lines({"## 通用", "### 年収", "> 年収は600万円です。【要確認】", "> 【要確認】",
                           "> 残業は少ないです（※月20時間）。"}),
                    kGeneralSource);
  ASSERT_EQ(bank.entries.size(), 1);
  EXPECT_EQ(bank.entries[0].points, list({"⚠ 年収 · 600万円", "⚠ 残業は少ないです。"}));
  EXPECT_EQ(bank.entries[0].cautions, list({"要確認", "※月20時間"}));
}

// The lines a generated text is made of: headings, bold lines, table rows of every kind,
// markers, brackets, blank and odd lines.
const QStringList& fragments() {
  // Static, so the reference handed out stays valid and the list is built once. It mixes complete
  // markup with broken forms such as an unclosed bold line and heading marks without a space.
  static const QStringList all = list({"## 通用",
                                       "## 逆質問",
                                       "## 面试问题",
                                       "## 公司速查卡",
                                       "## 各社",
                                       "### A社（メモ）",
                                       "### 1. 質問",
                                       "### Q2 質問",
                                       "**Q1. 問い**",
                                       "**Q.**",
                                       "**Q1.**",
                                       "**Q",
                                       "| 问题 | 回答 |",
                                       "|---|---|",
                                       "| a | b |",
                                       "|",
                                       "| | |",
                                       "> 引用。",
                                       "> > 【要確認】",
                                       "答题要点：（※注）",
                                       "结构：",
                                       "- 普通の行。",
                                       "（括弧",
                                       "）",
                                       "",
                                       "   ",
                                       "\t",
                                       "---",
                                       "※",
                                       "**",
                                       "###",
                                       "##"});
  return all;
}

// Checks an upper limit rather than an exact count: the limit is worked out line by line without
// tracking sections or open tables, so it may exceed the true number but must not fall below it.
TEST(ParseMarkdownProperty, NeverYieldsMoreEntriesThanItsQuestionSources) {
  // A fixed seed makes each run build the same texts, so a failure can be repeated.
  QRandomGenerator random(20260101);
  const QStringList& parts = fragments();
  // Mixing the line ends within one text tests that each of them separates lines; the split below
  // must recognise the same four.
  const QStringList separators = {u8("\n"), u8("\r\n"), u8("\r"), u8("\u2028")};
  for (int round = 0; round < 400; ++round) {
    // Gives 0 to 39 fragments, so an empty text can occur too.
    const int count = random.bounded(40);
    QString text;
    for (int i = 0; i < count; ++i) {
      text += parts[random.bounded(parts.size())];
      text += separators[random.bounded(separators.size())];
    }
    // The same text is read as a general and as a company bank, because the source decides which
    // headings open notes.
    for (const QString& source : {kGeneralSource, kCompany}) {
      const ParsedBank bank = parseMarkdown(text, source);
      // Bound: question headings + bold question lines + table data rows + reverse sections.
      qsizetype bound = 0;
      for (const QString& line : text.split(QRegularExpression(u8("\r\n|[\n\r\u2028]")))) {
        const QString t = line.trimmed();
        // Tests whether the optional holds a value, not whether the question has text, so **Q1.**
        // with its empty question counts as a source.
        if (t.startsWith(u8("### ")) || boldQuestion(t)) ++bound;
        if (t.startsWith(u8("|"))) {
          // A data row has a question and an answer cell; header words and separators do not.
          const QStringList cells = tableCells(t);
          const QStringList headerWords = list({"问题", "追问", "問題", "質問"});
          // The size test must come first, since it guards the reads of cells[0]. A row is counted
          // even when no header row precedes it, which can only raise the limit.
          if (cells.size() >= 2 && !cells[0].isEmpty() && !headerWords.contains(cells[0]) &&
              !QRegularExpression(u8("^[-:]*$")).match(cells[0]).hasMatch()) {
            ++bound;
          }
        }
        // A reverse section counts by its heading alone, as it gives an entry even without lines
        // under it. A "### " heading cannot match here, because its third character is not a
        // space.
        if (t.startsWith(u8("## ")) && t.contains(u8("逆質問"))) ++bound;
      }
      // Prints the whole generated text, since the seed alone does not show which round failed.
      EXPECT_LE(bank.entries.size(), bound) << text.toStdString();
    }
  }
}

// Short inputs at the edges of the syntax: empty text, headings without a title, an unclosed
// bracket in a question, full-width spaces around a heading, and the two halves of a surrogate
// pair split across lines.
TEST(ParseMarkdownProperty, HandMadeOddTextsNeverFail) {
  for (const QString& text :
       {QString(), u8("\n\n\n"), u8("**Q1**"), u8("|||||"), u8("## "), u8("### "), u8("## 逆質問"),
        u8("**Q1. （**"), QString(QChar(0xD800)) + u8("\n### ") + QChar(0xDC00) + u8("問い"),
        u8("\u3000## 通用\u3000")}) {
    const ParsedBank bank = parseMarkdown(text, kCompany);
    EXPECT_LE(bank.entries.size(), 2) << text.toStdString();
  }
  // The heading alone, with no newline after it, still gives the reverse-question entry, so the
  // end of the text must close an open section.
  EXPECT_EQ(parseMarkdown(u8("## 逆質問"), kCompany).entries.size(), 1);
}

// Fixes the written form exactly. Blank notes at either end are dropped while the one of three
// spaces in the middle stays as it is; questions are numbered from 1; an entry without points gets
// no label line, and its extra lines would follow the points.
TEST(CustomBankDocument, WritesTheCanonicalLayout) {
  CustomBankDocument document;
  document.company = kCompany;
  document.notes = list({"", "- 事業：装置", "   ", "- 本社：東京", ""});
  // The braces fill an entry in the order question, answer lines, points, extra lines.
  document.entries = {{u8("志望動機は？"), list({"一行目。", "二行目。"}), u8("共感；経験"),
                       list({"| 问题 | 回答 |", "| 深掘り | 答え |"})},
                      {u8("強みは？"), list({"粘り強さです。"}), QString(), {}}};
  document.reverseQuestions = list({"配属は？", "研修は？"});
  EXPECT_EQ(document.markdown(), lines({"# 某社 题库",
                                        "",
                                        "## 公司速查卡",
                                        "",
                                        "- 事業：装置",
                                        "   ",
                                        "- 本社：東京",
                                        "",
                                        "## 面试常见问题 + 参考回答",
                                        "",
                                        "**Q1. 志望動機は？**",
                                        "> 一行目。",
                                        "> 二行目。",
                                        "",
                                        "答题要点：共感；経験",
                                        "| 问题 | 回答 |",
                                        "| 深掘り | 答え |",
                                        "",
                                        "**Q2. 強みは？**",
                                        "> 粘り強さです。",
                                        "",
                                        "## 逆質問",
                                        "",
                                        "1. 配属は？",
                                        "2. 研修は？",
                                        ""}));
  // With blank notes only, a placeholder line carrying the confirmation marker is written instead.
  // The questions heading stays even without entries, but the reverse-question section is left
  // out.
  CustomBankDocument empty;
  empty.company = kCompany;
  empty.notes = list({" ", ""});
  EXPECT_EQ(empty.markdown(),
            lines({"# 某社 题库", "", "## 公司速查卡", "", "- 【要確認】公司信息还没有补充", "",
                   "## 面试常见问题 + 参考回答", ""}));
}

// Writes random documents and reads them back, so a change to the writer's layout or to the
// reader's rules that breaks their agreement fails here.
TEST(CustomBankDocumentProperty, GeneratedDocumentsReadBack) {
  QRandomGenerator random(7);
  const QStringList words = list({"志望動機", "強み", "御社", "経験", "挑戦", "Python", "3年間",
                                  "チーム", "（補足）", "改善", "a", "成長"});
  // Joins from minimum to minimum + 3 words; phrase(1) gives one to four and is never empty.
  const auto phrase = [&](int minimum) {
    QString out;
    const int count = minimum + random.bounded(4);
    for (int i = 0; i < count; ++i) out += words[random.bounded(words.size())];
    return out;
  };
  for (int round = 0; round < 200; ++round) {
    CustomBankDocument document;
    document.company = kCompany;
    // The random count is drawn once, in the loop's initialiser, and counted down, so it is not
    // drawn again on each pass.
    for (int i = random.bounded(3); i > 0; --i) document.notes.append(u8("- ") + phrase(1));
    for (int i = random.bounded(5); i > 0; --i) {
      CustomBankDocument::Entry entry;
      // A leading bracket is a follow-up tag the reader drops ("（追问）"), so none here.
      entry.question = phrase(1) + u8("？");
      if (entry.question.startsWith(u8("（"))) entry.question.prepend(u8("質問"));
      for (int j = 1 + random.bounded(3); j > 0; --j) entry.answer.append(phrase(1) + u8("。"));
      if (random.bounded(2) == 1) entry.points = phrase(1);
      // The extra line is written without a quote mark, so it must not turn up in the answer
      // compared below.
      if (random.bounded(3) == 0) entry.extra.append(u8("补充：") + phrase(1));
      document.entries.append(entry);
    }
    for (int i = random.bounded(3); i > 0; --i) document.reverseQuestions.append(phrase(1));

    const ParsedBank bank = parseMarkdown(document.markdown(), kCompany);
    // However many reverse questions there are, they come back as one entry, placed after the
    // others.
    const qsizetype reverse = document.reverseQuestions.isEmpty() ? 0 : 1;
    // Ends the test on a mismatch, because the loop pairs written and read entries by index.
    ASSERT_EQ(bank.entries.size(), document.entries.size() + reverse) << round;
    for (qsizetype i = 0; i < document.entries.size(); ++i) {
      const CustomBankDocument::Entry& written = document.entries[i];
      const InterviewEntry& read = bank.entries[i];
      EXPECT_EQ(read.question, written.question);
      EXPECT_EQ(read.answer, written.answer.join(u'\n'));
      if (!written.points.isEmpty()) {
        ASSERT_FALSE(read.points.isEmpty());
        // The labelled line comes before points drawn from the answer, hence first(). Four words
        // of at most six characters make 24, well under the cut at 70, so the text must return
        // unchanged.
        EXPECT_EQ(read.points.first(), written.points);
      }
    }
    if (reverse == 1) {
      QStringList numbered;
      for (qsizetype n = 0; n < document.reverseQuestions.size(); ++n) {
        // The number is filled in before the question is appended, so a percent sign in a question
        // could not be taken for a placeholder.
        numbered.append(QStringLiteral("%1. ").arg(n + 1) + document.reverseQuestions[n]);
      }
      EXPECT_EQ(bank.entries.last().answer, numbered.join(u'\n'));
    }
  }
}

// The readable counterpart of the random test, which does not compare the notes or the wording of
// the reverse question.
TEST(CustomBankDocument, ReadsBackWithItsEntriesPointsAndReverseQuestions) {
  CustomBankDocument document;
  document.company = kCompany;
  document.notes = list({"- 事業：装置"});
  document.entries = {{u8("志望動機は？"), list({"装置事業に魅力を感じました。"}), u8("共感"), {}},
                      {u8("強みは？"), list({"粘り強さです。", "具体例があります。"}), QString(),
                       list({"补充：数字で示す"})}};
  document.reverseQuestions = list({"配属は？", "研修は？"});
  const ParsedBank bank = parseMarkdown(document.markdown(), kCompany);
  ASSERT_EQ(bank.entries.size(), 3);
  EXPECT_EQ(bank.entries[0].question, u8("志望動機は？"));
  EXPECT_EQ(bank.entries[0].answer, u8("装置事業に魅力を感じました。"));
  EXPECT_EQ(bank.entries[0].points.first(), u8("共感"));
  EXPECT_EQ(bank.entries[1].question, u8("強みは？"));
  EXPECT_EQ(bank.entries[1].answer, u8("粘り強さです。\n具体例があります。"));
  EXPECT_EQ(bank.entries[2].question, u8("何か質問はありますか（逆質問）"));
  EXPECT_EQ(bank.entries[2].answer, u8("1. 配属は？\n2. 研修は？"));
  // The blank line after the heading is kept in the notes, while the one before the next section
  // is trimmed.
  EXPECT_EQ(bank.notes, notes({{"某社", u8("## 公司速查卡\n\n- 事業：装置")}}));
}

}  // namespace
}  // namespace orvane::interview_bank
