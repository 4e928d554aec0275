/*
 * Turns the minutes of a briefing into a flat list of typed blocks and renders that list in two
 * ways. blocks() decides which sections appear, their order and their fixed wording; markdown()
 * and styledText() then only choose how each kind of block looks. writePdf() prints the styled
 * text to a file through a temporary one. A new block kind needs a case in markdown() and in
 * styleOf(), and in styledBlockText() if its text is not shown as it is.
 */
#include "briefing/briefing_document.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

#include "model/text/ui_text_support.h"

namespace orvane::BriefingDocument {

namespace {

using Kind = Block::Kind;

// Converted for a Traditional Chinese interface; the other texts never are.
QString conv(const QString& text) { return ui_text::chineseOnly(text); }

// Written with a parenthesis, u8(...) calls this function; it is not the u8 prefix of a string
// literal.
QString u8(const char* text) { return QString::fromUtf8(text); }

// Sets the kind and text alone. Callers fill in the fraction, steps, url or note of the kinds that
// use them.
Block block(Kind kind, QString text) {
  Block b;
  b.kind = kind;
  b.text = std::move(text);
  return b;
}

// An empty list adds nothing, so no heading stands without entries. The entries go in unconverted,
// and the caller converts the heading where that is wanted.
void section(QList<Block>& out, const QString& heading, const QStringList& entries) {
  if (entries.isEmpty()) return;
  out.append(block(Kind::heading, heading));
  for (const auto& entry : entries) out.append(block(Kind::bullet, entry));
}

// Takes the day in the local time zone: a start at 15:30 UTC on 4 March is 5 March in Tokyo.
// fileName() uses the UTC day, so the two can differ. Day and month are not padded: 2025年3月5日, or
// Mar 5, 2025 for other languages.
QString metaDate(const QDateTime& start, const QLocale& locale) {
  const QDate date = start.toLocalTime().date();
  if (locale.language() == QLocale::Japanese) {
    return locale.toString(date, QStringLiteral("yyyy年M月d日"));
  }
  return locale.toString(date, QStringLiteral("MMM d, yyyy"));
}

}  // namespace

// Title and meta are added unconditionally, so the result has at least two blocks; everything
// after them depends on what the minutes hold.
QList<Block> blocks(const BriefingRecord& record, const BriefingMinutes& minutes,
                    const QLocale& locale) {
  QList<Block> out;
  const auto add = [&out](Kind kind, const QString& text) { out.append(block(kind, text)); };
  add(Kind::title, conv(record.company + u8(" 会社説明会 纪要")));
  QStringList meta{u8("日期：") + metaDate(record.firstSegmentStart(), locale)};
  if (!record.position.isEmpty()) meta.append(conv(u8("感兴趣的职位：") + record.position));
  // The presence of the fit part, not its content, selects the wording for the detailed edition.
  meta.append(conv(minutes.fit ? u8("深度版") : u8("标准纪要")));
  add(Kind::meta, meta.join(u8("　·　")));
  if (!minutes.summary.isEmpty()) add(Kind::paragraph, minutes.summary);

  if (!minutes.nameCheck.isEmpty()) {
    add(Kind::heading, conv(u8("识别可能有误的专有名词")));
    for (const auto& check : minutes.nameCheck) {
      QString text = u8("听成「") + check.heard + u8("」→ 应为「") + check.likely + u8("」");
      if (!check.reason.isEmpty()) text += u8("（") + check.reason + u8("）");
      add(Kind::bullet, conv(text));
    }
  }
  if (minutes.fit) {
    add(Kind::heading, conv(u8("与你的人设匹配度")));
    if (const auto score = minutes.fit->score) {
      Block bar = block(Kind::bar, conv(u8("匹配度 ") + QString::number(*score) + u'%'));
      // The label keeps the score as given while the bar is limited to its range: 120 reads 120%
      // with a full bar, and -5 reads -5% with an empty one. Without a score there is no bar, but
      // reasons and gaps still follow.
      bar.fraction = static_cast<double>(std::clamp<qint64>(*score, 0, 100)) / 100.0;
      out.append(bar);
    }
    for (const auto& reason : minutes.fit->reasons) add(Kind::bullet, conv(u8("匹配：") + reason));
    for (const auto& gap : minutes.fit->gaps) add(Kind::bullet, conv(u8("差距：") + gap));
  }
  section(out, conv(u8("职位侧重")), minutes.positionFocus);
  section(out, conv(u8("事业内容")), minutes.business);
  const auto& ideal = minutes.idealPerson;
  // The three lists share one heading, which appears as soon as one of them has an entry. The
  // wanted entries keep their Japanese label and are not converted; the other two are.
  if (!ideal.wanted.isEmpty() || !ideal.fit.isEmpty() || !ideal.notFit.isEmpty()) {
    add(Kind::heading, u8("求める人物像"));
    for (const auto& entry : ideal.wanted) add(Kind::bullet, u8("求める：") + entry);
    for (const auto& entry : ideal.fit) add(Kind::bullet, conv(u8("适合：") + entry));
    for (const auto& entry : ideal.notFit) add(Kind::bullet, conv(u8("不适合：") + entry));
  }
  section(out, u8("研修・配属"), minutes.training);
  section(out, u8("働き方・福利厚生"), minutes.workStyle);
  section(out, conv(u8("社风")), minutes.culture);
  if (!minutes.selection.steps.isEmpty() || !minutes.selection.notes.isEmpty()) {
    add(Kind::heading, conv(u8("选考流程和日程")));
    if (!minutes.selection.steps.isEmpty()) {
      // All steps go into a single block, so that a renderer can number them and draw what stands
      // between them.
      Block timeline = block(Kind::timeline, {});
      for (const auto& step : minutes.selection.steps) {
        QStringList parts;
        for (const auto& part : {step.label, step.date, step.note}) {
          if (!part.isEmpty()) parts.append(part);
        }
        // Empty parts leave no separator behind: a label and a date give "ES · 4月". A step with no
        // parts still adds an empty entry and keeps its number.
        timeline.steps.append(parts.join(u8(" · ")));
      }
      out.append(timeline);
    }
    for (const auto& note : minutes.selection.notes) add(Kind::bullet, note);
  }
  if (!minutes.preparedQuestions.isEmpty()) {
    add(Kind::heading, conv(u8("预备提问的回答情况")));
    for (const auto& answer : minutes.preparedQuestions) {
      // Stays empty for a value other than yes or no, and the bracket then holds the status alone.
      // In the same way, a status other than answered or partial reads as not covered yet.
      QString asked;
      if (answer.asked == QLatin1String("yes")) asked = conv(u8("我已问 · "));
      if (answer.asked == QLatin1String("no")) asked = conv(u8("我没问 · "));
      const QString status = answer.status == QLatin1String("answered")  ? conv(u8("已讲到"))
                             : answer.status == QLatin1String("partial") ? conv(u8("部分讲到"))
                                                                         : conv(u8("还没讲到"));
      add(Kind::bullet, u8("【") + asked + status + u8("】") + answer.question);
      // The leading ideographic space indents the answer in the styled text; markdown() trims it
      // off.
      if (!answer.answer.isEmpty()) add(Kind::paragraph, u8("　") + answer.answer);
      if (!answer.quote.isEmpty()) add(Kind::quote, answer.quote);
    }
  }
  if (!minutes.myQuestions.isEmpty()) {
    add(Kind::heading, conv(u8("我实际问了什么、对方怎么答")));
    for (const auto& question : minutes.myQuestions) {
      add(Kind::bullet, conv(u8("我问：") + question.asked));
      if (!question.answer.isEmpty())
        add(Kind::paragraph, conv(u8("　对方答：") + question.answer));
      if (!question.quote.isEmpty()) add(Kind::quote, question.quote);
    }
  }
  if (!minutes.quotable.isEmpty()) {
    add(Kind::heading, conv(u8("面试可以呼应的原话")));
    for (const auto& quote : minutes.quotable) {
      add(Kind::quote, quote.quote);
      if (!quote.use.isEmpty()) add(Kind::paragraph, conv(u8("　用法：") + quote.use));
    }
  }
  if (!minutes.reverseQuestions.isEmpty()) {
    add(Kind::heading, conv(u8("建议的逆質問")));
    for (const auto& question : minutes.reverseQuestions) {
      add(Kind::bullet, question.ja);
      QStringList parts;
      if (!question.zh.isEmpty()) parts.append(question.zh);
      if (!question.why.isEmpty()) parts.append(question.why);
      // With both parts present they share one line, separated by a slash; with neither, the
      // question stands alone.
      if (!parts.isEmpty()) add(Kind::paragraph, u8("　") + parts.join(u8(" ／ ")));
    }
  }
  if (!minutes.cards.isEmpty()) {
    add(Kind::heading, conv(u8("公司要点卡片")));
    for (const auto& card : minutes.cards) add(Kind::bullet, card.title + u8("：") + card.body);
  }
  // Absent research leaves the section out, whereas research without items says so in a sentence.
  // The topics that were not found are listed in both cases.
  if (minutes.research) {
    add(Kind::heading, conv(u8("公开资料调查（服务端检索）")));
    if (minutes.research->items.isEmpty()) {
      add(Kind::paragraph, conv(u8("没有查到可引用的公开资料。")));
    }
    for (const auto& item : minutes.research->items) {
      add(Kind::bullet, item.topic + u8("：") + item.fact);
      // The source follows its fact as a separate block, so each renderer can set it in its own
      // way.
      Block link = block(Kind::link, item.topic);
      link.url = item.sourceUrl;
      if (!item.fetched.isEmpty()) link.note = conv(u8("获取日期 ") + item.fetched);
      out.append(link);
    }
    for (const auto& entry : minutes.research->notFound) {
      add(Kind::bullet, conv(u8("查不到：") + entry));
    }
  }
  return out;
}

QString barText(int width, double fraction) {
  // Rounds to the nearest cell, halves upwards: 20 cells at 0.72 give 14.4 and so 14 filled, 4
  // cells at 0.125 give 0.5 and so 1. The fraction has to lie between 0 and 1 for the two parts to
  // add up to the width; blocks() clamps it.
  const int filled = static_cast<int>(std::lround(width * fraction));
  return QString(filled, QChar(0x2588)) + QString(width - filled, QChar(0x2591));
}

namespace {

// The prefix carries the indent and label of the renderer that calls it. The note in brackets is
// left out when there is no fetch date.
QString linkText(const Block& link, const QString& prefix) {
  QString text = prefix + link.url;
  if (!link.note.isEmpty()) text += u8("（") + link.note + u8("）");
  return conv(text);
}

}  // namespace

// The pieces are joined with line breaks, so a piece that ends in one of its own is followed by a
// blank line, while bullets, quotes and bars stay on consecutive lines. A heading also starts with
// a line break to set it off from a list before it. The locale is fixed, so the date has the
// Japanese form whatever the interface language.
QString markdown(const BriefingRecord& record, const BriefingMinutes& minutes) {
  QStringList pieces;
  for (const auto& b : blocks(record, minutes, QLocale(QStringLiteral("ja_JP")))) {
    switch (b.kind) {
      case Kind::title:
        pieces.append(u8("# ") + b.text + u'\n');
        break;
      case Kind::meta:
        pieces.append(b.text + u'\n');
        break;
      case Kind::heading:
        pieces.append(u8("\n## ") + b.text + u'\n');
        break;
      case Kind::paragraph: {
        // Spaces and tabs only: the ideographic indent goes, line breaks stay.
        qsizetype start = 0;
        qsizetype end = b.text.size();
        const auto blank = [](QChar c) {
          return c.category() == QChar::Separator_Space || c == u'\t';
        };
        while (start < end && blank(b.text[start])) ++start;
        while (end > start && blank(b.text[end - 1])) --end;
        pieces.append(b.text.mid(start, end - start) + u'\n');
        break;
      }
      case Kind::bullet:
        pieces.append(u8("- ") + b.text);
        break;
      case Kind::quote:
        pieces.append(u8("> 「") + b.text + u8("」"));
        break;
      case Kind::bar:
        pieces.append(b.text + u' ' + barText(20, b.fraction));
        break;
      case Kind::timeline: {
        QStringList lines;
        // Numbers start at 1, and the whole list becomes one piece.
        for (qsizetype i = 0; i < b.steps.size(); ++i) {
          lines.append(QString::number(i + 1) + u8(". ") + b.steps[i]);
        }
        pieces.append(lines.join(u'\n'));
        break;
      }
      case Kind::link:
        pieces.append(linkText(b, u8("  - 来源：")));
        break;
    }
  }
  return pieces.join(u'\n') + u'\n';
}

QString fileName(const BriefingRecord& record, const QString& extension) {
  QString company = record.company;
  // Replaces the path separator and the colon by full-width forms; other characters of the company
  // name stay as they are.
  company.replace(u'/', u8("／")).replace(u':', u8("："));
  // The UTC day makes the name independent of the time zone of the machine.
  const QString date =
      record.firstSegmentStart().toUTC().date().toString(QStringLiteral("yyyy-MM-dd"));
  return company + u8("_説明会_") + date + u'.' + extension;
}

namespace {

const QColor kTextColor = QColor::fromRgbF(0.07f, 0.15f, 0.23f);
const QColor kAccentColor = QColor::fromRgbF(0.18f, 0.44f, 0.68f);
const QColor kMutedColor = QColor::fromRgbF(0.29f, 0.38f, 0.46f);

// styleOf() fills this by position, and four of the fields are doubles, so a changed order would
// still compile and mix up size, spacing and indent. The size is in points; before, after and
// indent become the top, bottom and left margins of the paragraph.
struct Style {
  double size;
  QFont::Weight weight;
  QColor color;
  double before;
  double after;
  double indent;
};

Style styleOf(Kind kind) {
  switch (kind) {
    case Kind::title:
      return {22, QFont::Bold, kTextColor, 0, 6, 0};
    case Kind::meta:
      return {11, QFont::Normal, kMutedColor, 0, 12, 0};
    case Kind::heading:
      return {14, QFont::Bold, kAccentColor, 14, 6, 0};
    case Kind::paragraph:
      return {11, QFont::Normal, kTextColor, 0, 4, 0};
    case Kind::bullet:
      return {11, QFont::Normal, kTextColor, 0, 3, 12};
    case Kind::quote:
      return {11, QFont::Normal, kMutedColor, 0, 3, 18};
    case Kind::bar:
      return {12, QFont::DemiBold, kAccentColor, 0, 6, 0};
    case Kind::timeline:
      return {11, QFont::Normal, kTextColor, 0, 6, 12};
    case Kind::link:
      return {9, QFont::Normal, kMutedColor, 0, 3, 12};
  }
  // Reached by no listed kind; it gives a value outside the enumeration a plain style.
  return {11, QFont::Normal, kTextColor, 0, 0, 0};
}

// The styled counterpart of the cases in markdown(). Spacing is left to the paragraph format, so
// the texts here carry no line breaks of their own except between timeline steps.
QString styledBlockText(const Block& b) {
  switch (b.kind) {
    case Kind::bullet:
      return u8("•  ") + b.text;
    case Kind::quote:
      return u8("「") + b.text + u8("」");
    case Kind::bar:
      return b.text + u8("   ") + barText(20, b.fraction);
    case Kind::timeline: {
      QStringList lines;
      for (qsizetype i = 0; i < b.steps.size(); ++i) {
        lines.append(QString::number(i + 1) + u8("  ") + b.steps[i]);
      }
      // Puts an arrow on a line of its own between two steps; a single step has none.
      return lines.join(u8("\n  ↓\n"));
    }
    case Kind::link:
      return linkText(b, u8("    来源："));
    default:
      return b.text;
  }
}

}  // namespace

// Gives each block one paragraph with its own margins and font. The font family is that of the
// application, so a QGuiApplication has to exist.
std::unique_ptr<QTextDocument> styledText(const QList<Block>& blocks) {
  auto document = std::make_unique<QTextDocument>();
  document->setDocumentMargin(0);
  QTextCursor cursor(document.get());
  bool first = true;
  for (const auto& b : blocks) {
    const Style style = styleOf(b.kind);
    QTextBlockFormat paragraph;
    // Adds 3 units between the lines of a paragraph, on top of their natural height.
    paragraph.setLineHeight(3, QTextBlockFormat::LineDistanceHeight);
    paragraph.setTopMargin(style.before);
    paragraph.setBottomMargin(style.after);
    paragraph.setLeftMargin(style.indent);
    QTextCharFormat character;
    QFont font = QGuiApplication::font();
    font.setPointSizeF(style.size);
    font.setWeight(style.weight);
    character.setFont(font);
    character.setForeground(style.color);
    // A new document already holds one empty paragraph. The first block takes it over, since
    // inserting another would leave an empty line at the top.
    if (first) {
      cursor.setBlockFormat(paragraph);
      cursor.setBlockCharFormat(character);
      first = false;
    } else {
      cursor.insertBlock(paragraph, character);
    }
    // Lines of one block stay in one paragraph with its spacing and indent.
    QString text = styledBlockText(b);
    text.replace(u'\n', QChar::LineSeparator);
    cursor.insertText(text, character);
  }
  return document;
}

std::expected<void, files::FileError> writePdf(const BriefingRecord& record,
                                               const BriefingMinutes& minutes,
                                               const QString& path) {
  // Opening and committing report the same error, with the path but without a system error number.
  const auto failed = [&path]() {
    return std::unexpected(files::FileError{
        .kind = files::FileError::Kind::writeFailed, .sysErrno = 0, .path = path, .detail = {}});
  };
  const auto document = styledText(blocks(record, minutes, QLocale(QStringLiteral("ja_JP"))));
  // Writes go to a temporary file that replaces the target on commit(). Leaving without a commit
  // discards it, and a file already at the path stays untouched.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return failed();
  {
    // The inner scope destroys the writer, which holds a pointer to the file, before commit()
    // closes and renames it.
    QPdfWriter writer(&file);
    // At 72 dots per inch one device unit is one point.
    writer.setResolution(72);
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(595, 842), QPageSize::Point),
                                     QPageLayout::Portrait, QMarginsF(52, 52, 52, 52),
                                     QPageLayout::Point));
    // The document has no page size of its own, so print() breaks it into the pages of the writer.
    document->print(&writer);
  }
  // print() returns no result, so an earlier write error shows up here: commit() then fails.
  if (!file.commit()) return failed();
  return {};
}

}  // namespace orvane::BriefingDocument
