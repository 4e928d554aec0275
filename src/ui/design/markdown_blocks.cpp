/*
 * Turns Markdown text into a column of labels. A line-based pass sorts the source into headings,
 * bullets, numbered items and paragraphs; a second, recursive pass splits each block's text into
 * styled runs, which become Qt rich text. The view keeps the source string and rebuilds all rows
 * from it when the text or the appearance changes, because the colours are fixed into each label's
 * palette and HTML. Clicked links return to the view, which opens only web addresses with a host.
 */
#include "ui/design/markdown_blocks.h"

#include <unicode/uchar.h>

#include <QDesktopServices>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextLayout>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

#include "foundation/text.h"
#include "platform/desktop/desktop_appearance.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"

namespace orvane {
namespace {

// The tab is tested by itself because Unicode classes it as a control character; the category
// covers the no-break and ideographic spaces as well as the ordinary one.
bool isHorizontalSpace(QChar c) {
  return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

// Trims spaces, tabs and the other space separators (all in the BMP); not line breaks.
QString trimmedHorizontally(const QString& s) {
  qsizetype start = 0;
  qsizetype end = s.size();
  while (start < end && isHorizontalSpace(s[start])) ++start;
  while (end > start && isHorizontalSpace(s[end - 1])) --end;
  return s.mid(start, end - start);
}

// Expects a trimmed line. The three marks may be mixed, but inner spaces are not accepted: "- - -"
// goes on to be read as a bullet with the text "- -".
bool isRule(const QString& line) {
  if (line.size() < 3) return false;
  return std::ranges::all_of(line, [](QChar c) {
    return c == QLatin1Char('-') || c == QLatin1Char('*') || c == QLatin1Char('_');
  });
}

// Goes by the Unicode numeric type, so digits of other scripts, circled numbers and CJK numerals
// count as well as 0 to 9.
bool isNumeric(char32_t scalar) {
  return u_getIntPropertyValue(UChar32(scalar), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

std::optional<MarkdownBlock> heading(const QString& line) {
  qsizetype marks = 0;
  while (marks < line.size() && line[marks] == QLatin1Char('#')) ++marks;
  // The size test guards the index after it. "## Title" is level 2, while "#tag", seven marks, or
  // marks with nothing after them are not headings; the last case arrives without its trailing
  // space because the line is trimmed.
  if (marks < 1 || marks > 6 || marks >= line.size() || line[marks] != QLatin1Char(' ')) {
    return std::nullopt;
  }
  return MarkdownBlock{MarkdownBlock::Heading{int(marks), trimmedHorizontally(line.mid(marks))}};
}

// Takes the marker from the trimmed line and the depth from the untrimmed one, two leading spaces
// per level. A tab before "- x" has already become four spaces, so it gives level 2.
std::optional<MarkdownBlock> bullet(const QString& line, const QString& expanded) {
  static const QString markers[] = {QStringLiteral("- "), QStringLiteral("* "),
                                    QStringLiteral("• "), QStringLiteral("+ ")};
  for (const QString& marker : markers) {
    if (!line.startsWith(marker)) continue;
    qsizetype spaces = 0;
    while (spaces < expanded.size() && expanded[spaces] == QLatin1Char(' ')) ++spaces;
    // mid(2) fits every marker, since each is two UTF-16 units long.
    return MarkdownBlock{MarkdownBlock::Bullet{trimmedHorizontally(line.mid(2)), int(spaces / 2)}};
  }
  return std::nullopt;
}

std::optional<MarkdownBlock> numbered(const QString& line) {
  qsizetype delimiter = -1;
  // Only the first delimiter counts: in "1.5 x" it is followed by "5", so the line is not a list
  // item.
  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar c = line[i];
    if (c == QLatin1Char('.') || c == QChar(0x3001) || c == QLatin1Char(')')) {
      delimiter = i;
      break;
    }
  }
  // Covers both no delimiter (-1) and nothing in front of it (0), and keeps the index after it
  // inside the line.
  if (delimiter <= 0 || delimiter + 1 >= line.size() || line[delimiter + 1] != QLatin1Char(' ')) {
    return std::nullopt;
  }
  // Only the number is kept, not which delimiter was typed, so "3) x" is shown as "3.".
  const QString number = line.left(delimiter);
  // Walks whole code points, so a numeral outside the BMP is tested as one character and not as
  // two surrogates.
  for (char32_t scalar : text::scalars(number)) {
    if (!isNumeric(scalar)) return std::nullopt;
  }
  return MarkdownBlock{
      MarkdownBlock::Numbered{number, trimmedHorizontally(line.mid(delimiter + 1))}};
}

// --- inline ------------------------------------------------------------------------------------

struct Style {
  bool strong = false;
  bool emphasis = false;
  bool strikethrough = false;
  // Non-empty while a link's label is being parsed, which keeps links from nesting.
  QString link;
};

// Recursive parser over index ranges of a single string. parse() reads a range and calls itself
// for the inside of a delimiter pair or link label with an extended copy of the style; append()
// gathers characters of equal style into one run. A delimiter without a valid partner stays as
// literal text. Use an instance for one run() call, since the runs accumulate in it.
class InlineParser {
 public:
  explicit InlineParser(const QString& text) : s_(text) {}

  QList<InlineRun> run() {
    parse(0, s_.size(), Style{});
    flush();
    return runs_;
  }

 private:
  static bool isPunctuation(QChar c) { return c.unicode() < 128 && c.isPunct(); }
  // Unicode counts "$", "+", "<", "=", ">", "^", "`", "|" and "~" as symbols, not punctuation, yet
  // Markdown lets a backslash escape them too.
  static bool isAsciiPunctuation(QChar c) {
    return c.unicode() < 128 && (c.isPunct() || c.isSymbol());
  }

  void append(QChar c, const Style& style, bool code = false) {
    // A run ends as soon as any attribute differs, so the text of a run always has one style.
    if (!pending_.text.isEmpty() &&
        (pending_.strong != style.strong || pending_.emphasis != style.emphasis ||
         pending_.strikethrough != style.strikethrough || pending_.code != code ||
         pending_.link != style.link)) {
      flush();
    }
    pending_.strong = style.strong;
    pending_.emphasis = style.emphasis;
    pending_.strikethrough = style.strikethrough;
    pending_.code = code;
    pending_.link = style.link;
    pending_.text += c;
  }
  void flush() {
    if (!pending_.text.isEmpty()) runs_.append(pending_);
    pending_ = InlineRun{};
  }

  // A closing delimiter: not after white space, inside [from, end).
  qsizetype findCloser(const QString& delimiter, qsizetype from, qsizetype end) const {
    for (qsizetype at = from; at + delimiter.size() <= end; ++at) {
      if (s_[at] == QLatin1Char('\\')) {
        // Together with the loop's own step this passes over the backslash and the character it
        // escapes.
        ++at;
        continue;
      }
      if (s_[at] == QLatin1Char('`')) {  // code spans hide delimiters
        const qsizetype close = codeSpanEnd(at, end);
        // One short of the span's end, because the loop increments `at` before its next test.
        if (close > at) at = close - 1;
        continue;
      }
      // `at > from` rejects an empty pair, and the white space test keeps a delimiter that follows
      // a space from closing.
      if (QStringView(s_).mid(at, delimiter.size()) == delimiter && at > from &&
          !s_[at - 1].isSpace()) {
        // "**" must not be taken as the single "*" closer.
        if (delimiter.size() == 1 && at + 1 < end && s_[at + 1] == delimiter[0]) {
          // Skips both characters of the pair. In "*a**b**c*" the two inner pairs are passed over
          // and the last "*" closes the emphasis.
          ++at;
          continue;
        }
        return at;
      }
    }
    return -1;
  }

  // Index just past the closing backtick run of a code span opening at `at`, or -1.
  qsizetype codeSpanEnd(qsizetype at, qsizetype end) const {
    qsizetype ticks = 0;
    while (at + ticks < end && s_[at + ticks] == QLatin1Char('`')) ++ticks;
    for (qsizetype i = at + ticks; i < end;) {
      if (s_[i] != QLatin1Char('`')) {
        ++i;
        continue;
      }
      qsizetype run = 0;
      while (i + run < end && s_[i + run] == QLatin1Char('`')) ++run;
      // Only a run of the same length closes the span, so the single tick in "``a`b``" is content.
      if (run == ticks) return i + run;
      // Skips the whole run; otherwise the tail of a longer run could pass for a closer.
      i += run;
    }
    return -1;
  }

  // Escapes come first, then code spans, links and paired delimiters, and what none of them takes
  // is literal. Each branch moves `i` forward, so the loop ends on malformed input too.
  void parse(qsizetype from, qsizetype end, const Style& style) {
    for (qsizetype i = from; i < end;) {
      const QChar c = s_[i];
      // A backslash before a letter or space is no escape and is kept as text.
      if (c == QLatin1Char('\\') && i + 1 < end && isAsciiPunctuation(s_[i + 1])) {
        append(s_[i + 1], style);
        i += 2;
        continue;
      }
      if (c == QLatin1Char('`')) {
        const qsizetype close = codeSpanEnd(i, end);
        qsizetype ticks = 0;
        while (i + ticks < end && s_[i + ticks] == QLatin1Char('`')) ++ticks;
        if (close < 0) {
          // Emits the whole unmatched run at once. In "``a`" a retry from the second tick would
          // pair it with the last one and make a code span.
          for (qsizetype t = 0; t < ticks; ++t) append(c, style);
          i += ticks;
          continue;
        }
        // Copied without further parsing, so delimiters and backslashes inside code stay literal.
        // `close` lies past the closing ticks, hence the subtraction.
        for (qsizetype k = i + ticks; k < close - ticks; ++k) append(s_[k], style, true);
        i = close;
        continue;
      }
      if (c == QLatin1Char('[') && style.link.isEmpty()) {
        const qsizetype labelEnd = findCloser(QStringLiteral("]("), i + 1, end);
        // Rejects both a missing label end (-1) and an empty label.
        if (labelEnd > i + 1) {
          // The URL stops at the first ")". The search can run past `end`, so such a hit is turned
          // into an empty URL below, and the "[" is then treated as ordinary text.
          const qsizetype urlEnd = s_.indexOf(QLatin1Char(')'), labelEnd + 2);
          const QString url =
              urlEnd < 0 || urlEnd >= end ? QString() : s_.mid(labelEnd + 2, urlEnd - labelEnd - 2);
          if (!url.isEmpty() && !url.contains(QLatin1Char(' ')) && !url.contains('\n')) {
            Style inner = style;
            inner.link = url;
            parse(i + 1, labelEnd, inner);
            i = urlEnd + 1;
            continue;
          }
        }
      }
      // Doubled delimiters are tried before single ones so that "**" is read as strong before "*"
      // gets a chance. A successful call has already moved `i` past the closer.
      if (tryDelimited(QStringLiteral("**"), &Style::strong, i, end, style) ||
          tryDelimited(QStringLiteral("__"), &Style::strong, i, end, style) ||
          tryDelimited(QStringLiteral("~~"), &Style::strikethrough, i, end, style) ||
          tryDelimited(QStringLiteral("*"), &Style::emphasis, i, end, style) ||
          tryDelimited(QStringLiteral("_"), &Style::emphasis, i, end, style)) {
        continue;
      }
      append(c, style);
      ++i;
    }
  }

  // On failure `i` is untouched, so the caller can try the next delimiter at the same place.
  bool tryDelimited(const QString& delimiter, bool Style::*flag, qsizetype& i, qsizetype end,
                    const Style& style) {
    const qsizetype width = delimiter.size();
    if (QStringView(s_).mid(i, width) != delimiter || i + width >= end) return false;
    // Keeps the star in "2 * 3" literal.
    if (s_[i + width].isSpace()) return false;
    // "_" inside a word (snake_case) is not emphasis.
    if (delimiter[0] == QLatin1Char('_') && i > 0 && s_[i - 1].isLetterOrNumber()) return false;
    const qsizetype close = findCloser(delimiter, i + width, end);
    if (close < 0) return false;
    // The same word rule at the closing side: "_a_b" stays as written.
    if (delimiter[0] == QLatin1Char('_') && close + width < end &&
        s_[close + width].isLetterOrNumber()) {
      return false;
    }
    // Starts from the surrounding style, so nested pairs add up, such as emphasis inside strong
    // text.
    Style inner = style;
    inner.*flag = true;
    parse(i + width, close, inner);
    i = close + width;
    return true;
  }

  // Held by reference: the text must outlive the parser.
  const QString& s_;
  QList<InlineRun> runs_;
  InlineRun pending_;
};

QString runsToHtml(const QList<InlineRun>& runs, const QColor& linkColor) {
  QString html;
  for (const InlineRun& run : runs) {
    // Escaping has to precede the tags and line breaks added below, or they would be shown as
    // text.
    QString piece = run.text.toHtmlEscaped();
    piece.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    if (run.code) piece = QStringLiteral("<code>%1</code>").arg(piece);
    if (run.strong) piece = QStringLiteral("<b>%1</b>").arg(piece);
    if (run.emphasis) piece = QStringLiteral("<i>%1</i>").arg(piece);
    if (run.strikethrough) piece = QStringLiteral("<s>%1</s>").arg(piece);
    if (!run.link.isEmpty()) {
      // The three values go in with a single arg() call, so a "%20" in the URL is not mistaken for
      // a placeholder.
      piece = QStringLiteral("<a href=\"%1\" style=\"color:%2\">%3</a>")
                  .arg(run.link.toHtmlEscaped(), linkColor.name(), piece);
    }
    html += piece;
  }
  // Without pre-wrap, rich text would collapse runs of spaces.
  return QStringLiteral("<span style=\"white-space:pre-wrap\">%1</span>").arg(html);
}

}  // namespace

// Consecutive plain lines form one paragraph that keeps its line breaks; a blank line, a rule or
// another block ends it. "a\nb\n\n- c" gives a paragraph "a\nb" and a bullet "c". Rules only
// separate and produce no block; empty input gives an empty list.
QList<MarkdownBlock> parseMarkdownBlocks(const QString& markdown) {
  QString source = markdown;
  // The trimming below leaves carriage returns in place, so a blank line ending in CRLF would
  // otherwise not count as empty.
  source.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  const QStringList lines = source.split(QLatin1Char('\n'));

  QList<MarkdownBlock> blocks;
  QStringList pending;
  const auto flush = [&blocks, &pending] {
    if (pending.isEmpty()) return;
    blocks.append(MarkdownBlock{MarkdownBlock::Paragraph{pending.join(QLatin1Char('\n'))}});
    pending.clear();
  };

  for (const QString& raw : lines) {
    const QString expanded = QString(raw).replace(QLatin1Char('\t'), QStringLiteral("    "));
    const QString line = trimmedHorizontally(expanded);
    if (line.isEmpty()) {
      flush();
      continue;
    }
    if (isRule(line)) {
      flush();
      continue;
    }
    std::optional<MarkdownBlock> block = heading(line);
    if (!block) block = bullet(line, expanded);
    if (!block) block = numbered(line);
    if (block) {
      // The open paragraph goes in before the new block to keep source order.
      flush();
      blocks.append(std::move(*block));
      continue;
    }
    pending.append(line);
  }
  // The last paragraph may have no blank line after it.
  flush();
  return blocks;
}

// Returns nothing for text holding a null character or an unpaired surrogate; the view then shows
// the source as plain text.
std::optional<QList<InlineRun>> parseInlineMarkdown(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.isNull()) return std::nullopt;
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      ++i;
      continue;
    }
    if (c.isSurrogate()) return std::nullopt;
  }
  return InlineParser(text).run();
}

// Requiring a host as well as the scheme leaves out relative paths, file and mailto links.
bool isOpenableLink(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && !url.host().isEmpty() &&
         (scheme == QStringLiteral("http") || scheme == QStringLiteral("https"));
}

// --- the view ----------------------------------------------------------------------------------

MarkdownBlocksView::MarkdownBlocksView(platform::DesktopAppearance& appearance, QWidget* parent,
                                       UrlOpener openUrl)
    : QWidget(parent), appearance_(appearance), openUrl_(std::move(openUrl)) {
  connect(&appearance_, &platform::DesktopAppearance::changed, this, [this] { rebuild(); });
  // From here on openUrl_ is callable, so activateLink() needs no check.
  if (!openUrl_) openUrl_ = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(6);
}

void MarkdownBlocksView::activateLink(const QString& href) {
  const QUrl url(href);
  if (isOpenableLink(url)) openUrl_(url);
}

void MarkdownBlocksView::setMarkdown(const QString& markdown) {
  markdown_ = markdown;
  rebuild();
}

void MarkdownBlocksView::rebuild() {
  const QString& markdown = markdown_;
  auto* stack = static_cast<QVBoxLayout*>(layout());
  // takeAt() hands the item over, and deleting an item does not delete its widget, so both are
  // deleted here. One nested level is enough, because row() adds plain layouts that hold only
  // labels.
  while (QLayoutItem* item = stack->takeAt(0)) {
    if (item->widget()) delete item->widget();
    if (item->layout()) {
      while (QLayoutItem* inner = item->layout()->takeAt(0)) {
        delete inner->widget();
        delete inner;
      }
    }
    delete item;
  }

  const ColorScheme scheme = colorSchemeOf(appearance_);
  const QColor primary = DesignColor::textPrimary.resolve(scheme);
  const QColor secondary = DesignColor::textSecondary.resolve(scheme);
  const QColor link = DesignColor::accent.resolve(scheme);

  const auto textLabel = [&](const QString& source, const QFont& font, const QColor& color) {
    auto* label = new QLabel(this);
    label->setFont(font);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // With this on, QLabel would open links itself and not emit linkActivated, bypassing
    // activateLink().
    label->setOpenExternalLinks(false);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, color);
    label->setPalette(colours);
    // The palette set above colours ordinary text; link colour has to be written into the HTML
    // instead.
    if (const std::optional<QList<InlineRun>> runs = parseInlineMarkdown(source)) {
      label->setTextFormat(Qt::RichText);
      label->setText(runsToHtml(*runs, link));
    } else {
      label->setTextFormat(Qt::PlainText);
      label->setText(source);
    }
    connect(label, &QLabel::linkActivated, this,
            [this](const QString& href) { activateLink(href); });
    return label;
  };
  const auto marker = [&](const QString& glyph) {
    auto* label = new QLabel(glyph, this);
    label->setFont(DesignFont::body.font());
    label->setTextFormat(Qt::PlainText);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, secondary);
    label->setPalette(colours);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Keeps the marker at its natural width, leaving the rest of the row to the text.
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return label;
  };
  const auto row = [&](int inset, QLabel* lead, QLabel* body, const QString& source) {
    // Sit the marker on the text's first baseline, which a fallback font (CJK) may lower.
    QTextLayout first(source.section(QLatin1Char('\n'), 0, 0), body->font());
    first.beginLayout();
    QTextLine line0 = first.createLine();
    double textAscent = 0;
    if (line0.isValid()) {
      // Wide enough that the line does not wrap, so its ascent takes in the fallback fonts used
      // anywhere in it.
      line0.setLineWidth(std::numeric_limits<int>::max() / 4);
      textAscent = line0.ascent();
    }
    first.endLayout();
    // With a text ascent of 18 and a marker ascent of 14 the marker moves down 4 pixels. A
    // negative drop, including the case of no line at all, is clamped to zero.
    const double drop = textAscent - QFontMetricsF(lead->font()).ascent();
    lead->setContentsMargins(0, std::max(0, int(std::lround(drop))), 0, 0);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(inset, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(lead, 0, Qt::AlignTop);
    line->addWidget(body, 1, Qt::AlignTop);
    stack->addLayout(line);
  };

  for (const MarkdownBlock& block : parseMarkdownBlocks(markdown)) {
    if (const auto* h = std::get_if<MarkdownBlock::Heading>(&block.value)) {
      // Levels 3 to 6 share the smallest size.
      const double size = h->level == 1 ? 20 : h->level == 2 ? 17 : 15;
      QLabel* label = textLabel(h->text, FontToken{size, QFont::DemiBold}.font(), primary);
      label->setContentsMargins(0, h->level <= 2 ? 8 : 4, 0, 0);
      stack->addWidget(label);
    } else if (const auto* b = std::get_if<MarkdownBlock::Bullet>(&block.value)) {
      // Each level adds 16 pixels to a base of 4, so level 2 starts at 36. The glyph is the same
      // whichever marker was typed.
      row(b->indent * 16 + 4, marker(QStringLiteral("•")),
          textLabel(b->text, DesignFont::body.font(), primary), b->text);
    } else if (const auto* n = std::get_if<MarkdownBlock::Numbered>(&block.value)) {
      // The UI font's digits are tabular, so numbers line up as monospaced digits.
      row(4, marker(n->number + QLatin1Char('.')),
          textLabel(n->text, DesignFont::body.font(), primary), n->text);
    } else if (const auto* p = std::get_if<MarkdownBlock::Paragraph>(&block.value)) {
      stack->addWidget(textLabel(p->text, DesignFont::body.font(), primary));
    }
  }
  // Takes up spare height so the blocks stay packed at the top. It is a layout item too and is
  // removed by the next rebuild.
  stack->addStretch(1);
}

}  // namespace orvane
