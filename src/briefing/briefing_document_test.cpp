/*
 * Checks the blocks of a briefing's minutes and their renderings. Most tests build a record and
 * minutes from the two helpers, change one aspect and compare blocks, Markdown, styled paragraphs
 * or file names with literal texts. The interface language is set where the conversion of Chinese
 * matters, and the time zone where the day does. The PDF tests write real files and read them back
 * with the pdfinfo and pdftotext programs, which must be installed.
 */
#include "briefing/briefing_document.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimeZone>
#include <cstdlib>
#include <ctime>

#include "support/qt_printing.h"
#include "support/temp_dir.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

namespace doc = BriefingDocument;
using Kind = doc::Block::Kind;

QString u8(const char* text) { return QString::fromUtf8(text); }

// One segment of an hour, starting at 05:00 UTC. That moment is 5 March in local zones from UTC-5
// eastwards, which the dates expected below rely on.
BriefingRecord record(const QDateTime& start = QDateTime(QDate(2025, 3, 5), QTime(5, 0),
                                                         QTimeZone::utc())) {
  BriefingRecord r;
  r.id = QUuid::createUuid();
  r.company = u8("ACME");
  r.segments.append({QUuid::createUuid(), start, start.addSecs(3600), u8("話"), u"live"_qs});
  return r;
}

// Fills every section and leaves some optional parts empty on purpose, so that both forms are
// rendered: a name check without a reason, a question without an answer or quote, a reverse
// question without notes.
BriefingMinutes fullMinutes() {
  BriefingMinutes m;
  m.summary = u8("新卒採用の説明会。");
  m.nameCheck = {{u8("アクミ"), u8("ACME"), u8("社名")}, {u8("ベータ"), u8("Beta"), {}}};
  m.fit = BriefingMinutes::Fit{.score = 72, .reasons = {u8("英語")}, .gaps = {u8("経験")}};
  m.positionFocus = {u8("設計")};
  m.business = {u8("産業機械"), u8("保守サービス")};
  m.idealPerson = {.wanted = {u8("主体性")}, .fit = {u8("好奇心")}, .notFit = {u8("受け身")}};
  m.training = {u8("3か月研修")};
  m.workStyle = {u8("リモート可")};
  m.culture = {u8("フラット")};
  // The second step has no label, date or note; it must still appear with its number.
  m.selection = {.steps = {{u8("ES"), u8("4月"), {}}, {{}, {}, {}}}, .notes = {u8("適性検査あり")}};
  // The second question has a status and an asked value that blocks() does not name, which leads
  // to the fallback wording without a prefix.
  m.preparedQuestions = {
      {u8("研修は？"), u"answered"_qs, u8("3か月"), u8("最初の3か月"), u"yes"_qs},
      {u8("残業は？"), u"not_covered"_qs, {}, {}, u"unknown"_qs}};
  m.myQuestions = {{u8("配属は？"), u8("希望を聞く"), u8("面談で決めます")}};
  m.quotable = {{u8("挑戦を歓迎"), u8("志望動機で")}};
  m.reverseQuestions = {{u8("若手の裁量は？"), {}, u8("意欲を示す")}, {u8("評価制度は？"), {}, {}}};
  m.cards = {{u8("強み"), u8("シェア1位"), u8("tag")}};
  m.research = BriefingMinutes::Research{
      .items = {{u8("売上"), u8("1兆円"), u"https://acme.example/ir"_qs, u"2025-03-01"_qs}},
      .notFound = {u8("離職率")}};
  return m;
}

TEST(BriefingDocumentTest, MarkdownOfAFullFixture) {
  // With an English interface the Chinese texts stay in simplified characters.
  test::UiLanguage language("en");
  auto r = record();
  r.position = u8("エンジニア");
  // Compared character by character, including the two blank lines where a heading follows a
  // paragraph and the space after the number of the empty step; an editor that strips trailing
  // spaces would break it. The score of 72 gives 14 filled cells of 20.
  const QString golden = u8(R"(# ACME 会社説明会 纪要

日期：2025年3月5日　·　感兴趣的职位：エンジニア　·　深度版

新卒採用の説明会。


## 识别可能有误的专有名词

- 听成「アクミ」→ 应为「ACME」（社名）
- 听成「ベータ」→ 应为「Beta」

## 与你的人设匹配度

匹配度 72% ██████████████░░░░░░
- 匹配：英語
- 差距：経験

## 职位侧重

- 設計

## 事业内容

- 産業機械
- 保守サービス

## 求める人物像

- 求める：主体性
- 适合：好奇心
- 不适合：受け身

## 研修・配属

- 3か月研修

## 働き方・福利厚生

- リモート可

## 社风

- フラット

## 选考流程和日程

1. ES · 4月
2. 
- 適性検査あり

## 预备提问的回答情况

- 【我已问 · 已讲到】研修は？
3か月

> 「最初の3か月」
- 【还没讲到】残業は？

## 我实际问了什么、对方怎么答

- 我问：配属は？
对方答：希望を聞く

> 「面談で決めます」

## 面试可以呼应的原话

> 「挑戦を歓迎」
用法：志望動機で


## 建议的逆質問

- 若手の裁量は？
意欲を示す

- 評価制度は？

## 公司要点卡片

- 強み：シェア1位

## 公开资料调查（服务端检索）

- 売上：1兆円
  - 来源：https://acme.example/ir（获取日期 2025-03-01）
- 查不到：離職率
)");
  EXPECT_EQ(doc::markdown(r, fullMinutes()), golden);
}

// Minutes without content leave just the two unconditional blocks. The blank line at the end comes
// from the meta text's own line break followed by the closing one.
TEST(BriefingDocumentTest, EmptyMinutesGiveTitleAndMeta) {
  test::UiLanguage language("en");
  auto r = record();
  EXPECT_EQ(doc::markdown(r, {}),
            u8("# ACME 会社説明会 纪要\n\n日期：2025年3月5日　·　标准纪要\n\n"));
  r.position = u8("営業");
  const auto blocks = doc::blocks(r, {}, QLocale(u"ja_JP"_qs));
  ASSERT_EQ(blocks.size(), 2);
  // The position stands between the date and the edition, and is left out when empty, as in the
  // first check.
  EXPECT_EQ(blocks[1].text, u8("日期：2025年3月5日　·　感兴趣的职位：営業　·　标准纪要"));
}

TEST(BriefingDocumentTest, ScoresAndBars) {
  struct Case {
    std::optional<qint64> score;
    const char* label;
    const char* bar;
  };
  const Case cases[] = {
      {120, "匹配度 120%", "████████████████████"},
      {-5, "匹配度 -5%", "░░░░░░░░░░░░░░░░░░░░"},
      {50, "匹配度 50%", "██████████░░░░░░░░░░"},
      {std::nullopt, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    BriefingMinutes m;
    // The one gap ensures that a block follows the heading even when there is no score.
    m.fit = BriefingMinutes::Fit{.score = c.score, .reasons = {}, .gaps = {u8("差")}};
    const auto blocks = doc::blocks(record(), m, QLocale(u"ja_JP"_qs));
    // Without a summary and name checks the fit heading comes right after title and meta, at index
    // 2, and the bar or first bullet at 3.
    ASSERT_EQ(blocks[2].kind, Kind::heading);
    if (c.label == nullptr) {
      EXPECT_EQ(blocks[3].kind, Kind::bullet) << "no score: no bar";
      continue;
    }
    ASSERT_EQ(blocks[3].kind, Kind::bar);
    EXPECT_EQ(blocks[3].text, u8(c.label));
    EXPECT_EQ(doc::barText(20, blocks[3].fraction), u8(c.bar));
  }
  EXPECT_EQ(doc::barText(4, 0.125), u8("█░░░")) << "halves round away from zero";
}

TEST(BriefingDocumentTest, FileNames) {
  auto r = record();
  r.company = u8("A/B:C");
  EXPECT_EQ(doc::fileName(r, u"pdf"_qs), u8("A／B：C_説明会_2025-03-05.pdf"));
  r.segments.clear();
  // A record without segments has no start; the name then carries the date 0001-01-01.
  EXPECT_EQ(doc::fileName(r, u"md"_qs), u8("A／B：C_説明会_0001-01-01.md"));
}

TEST(BriefingDocumentTest, JustAfterLocalMidnightEastOfUtc) {
  // The time zone belongs to the whole process. The results are taken first and compared only
  // after the old value is back, and a null value means the variable was unset and has to be
  // removed again.
  const QByteArray previous = qgetenv("TZ");
  qputenv("TZ", "Asia/Tokyo");
  // Makes the C library read the changed variable.
  tzset();
  // 15:30 UTC on 4 March is 00:30 on 5 March in Tokyo: the file name keeps the 4th, the meta line
  // shows the 5th.
  const auto r = record(QDateTime(QDate(2025, 3, 4), QTime(15, 30), QTimeZone::utc()));
  const QString name = doc::fileName(r, u"md"_qs);
  const QString meta = doc::blocks(r, {}, QLocale(u"ja_JP"_qs))[1].text;
  if (previous.isNull()) {
    qunsetenv("TZ");
  } else {
    qputenv("TZ", previous);
  }
  tzset();
  EXPECT_EQ(name, u8("ACME_説明会_2025-03-04.md"));
  EXPECT_TRUE(meta.startsWith(u8("日期：2025年3月5日"))) << meta.toStdString();
}

TEST(BriefingDocumentTest, TraditionalInterfaceConvertsOnlyTheMarkedTexts) {
  test::UiLanguage language("zh_TW");
  auto m = fullMinutes();
  const auto blocks = doc::blocks(record(), m, QLocale(u"ja_JP"_qs));
  // Looks the texts up by content, so the test does not depend on their positions.
  QStringList texts;
  for (const auto& b : blocks) texts.append(b.text);
  EXPECT_EQ(blocks[0].text, u8("ACME 会社説明会 紀要")) << "the Japanese term stays";
  EXPECT_TRUE(texts.contains(u8("求める人物像")));
  EXPECT_TRUE(texts.contains(u8("研修・配属")));
  EXPECT_TRUE(texts.contains(u8("求める：主体性")));
  EXPECT_TRUE(texts.contains(u8("事業內容"))) << texts.join(u'|').toStdString();
  EXPECT_TRUE(texts.contains(u8("適合：好奇心")));
}

TEST(BriefingDocumentTest, StyledTextCarriesTheStyles) {
  const auto document = doc::styledText(doc::blocks(record(), fullMinutes(), QLocale(u"ja_JP"_qs)));
  // The title is the first paragraph, which also shows that no empty one precedes it.
  const QTextBlock title = document->begin();
  EXPECT_EQ(title.text(), u8("ACME 会社説明会 纪要"));
  EXPECT_EQ(title.charFormat().font().pointSizeF(), 22);
  EXPECT_EQ(title.charFormat().font().weight(), QFont::Bold);
  QTextBlock bullet = title;
  while (bullet.isValid() && !bullet.text().startsWith(u8("•  "))) bullet = bullet.next();
  ASSERT_TRUE(bullet.isValid());
  EXPECT_EQ(bullet.blockFormat().leftMargin(), 12);
  EXPECT_EQ(bullet.blockFormat().bottomMargin(), 3);
  QTextBlock timeline = title;
  while (timeline.isValid() && !timeline.text().startsWith(u8("1  "))) timeline = timeline.next();
  ASSERT_TRUE(timeline.isValid());
  // The whole timeline is one paragraph, its lines parted by line separators. The second step is
  // empty, so its number and the two spaces are all that remains.
  EXPECT_EQ(timeline.text(), u8("1  ES · 4月") + QChar::LineSeparator + u8("  ↓") +
                                 QChar::LineSeparator + u8("2  "));
}

class BriefingPdfTest : public test::TempDirTest {};

// Gives back the standard output. A program that cannot be started or runs for over 60 seconds
// yields an empty text, and the checks on it then fail.
QString run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000)) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

TEST_F(BriefingPdfTest, ALongDocumentOnA4Pages) {
  auto m = fullMinutes();
  // Eighty more bullets push the text past one page.
  for (int i = 0; i < 80; ++i) m.business.append(u8("事業の柱 ") + QString::number(i));
  const QString file = path(u"minutes.pdf"_qs);
  ASSERT_TRUE(doc::writePdf(record(), m, file));
  const QString info = run(u"pdfinfo"_qs, {file});
  EXPECT_TRUE(info.contains(u"595 x 842 pts (A4)"_qs)) << info.toStdString();
  const auto pages = QRegularExpression(u"Pages:\\s+(\\d+)"_qs).match(info);
  ASSERT_TRUE(pages.hasMatch());
  EXPECT_GE(pages.captured(1).toInt(), 2);
  // The dash sends the extracted text to standard output instead of a file.
  const QString text = run(u"pdftotext"_qs, {file, u"-"_qs});
  EXPECT_TRUE(text.contains(u8("ACME 会社説明会 纪要"))) << text.left(400).toStdString();
  EXPECT_TRUE(text.contains(u8("事业内容")));
  EXPECT_TRUE(text.contains(u8("保守サービス")));
}

TEST_F(BriefingPdfTest, AMissingFolderFailsAndLeavesNoFile) {
  const QString file = path(u"missing/minutes.pdf"_qs);
  const auto written = doc::writePdf(record(), fullMinutes(), file);
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error().kind, files::FileError::Kind::writeFailed);
  EXPECT_FALSE(QFileInfo::exists(file));
  // The folder above is checked too, so a temporary file left behind by the failed write would be
  // noticed.
  EXPECT_TRUE(QDir(path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
}

}  // namespace
}  // namespace orvane
