/*
 * Checks the block parser, the inline parser and the view that shows their results. Block results
 * are flattened by describe() into one short string, so a table of input and expected text can
 * cover the line rules, while inline results are compared as whole lists of runs, style flags and
 * link included. The view tests go in through setMarkdown() and activateLink(), then look at the
 * child labels or at an opener that only records, so no browser is started.
 */
#include "ui/design/markdown_blocks.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "support/fake_desktop_appearance.h"

namespace orvane {
namespace {

using Heading = MarkdownBlock::Heading;
using Bullet = MarkdownBlock::Bullet;
using Numbered = MarkdownBlock::Numbered;
using Paragraph = MarkdownBlock::Paragraph;

// A compact picture of the blocks: "h2:Title", "b1:text", "n3:text", "p:text", joined by " | ".
QString describe(const QList<MarkdownBlock>& blocks) {
  // No blocks give an empty string, which is how the table expects blank lines and rules to come
  // out. Texts are copied unescaped, so a text holding " | " would read as two blocks.
  QStringList out;
  for (const MarkdownBlock& block : blocks) {
    if (const auto* h = std::get_if<Heading>(&block.value)) {
      out << QStringLiteral("h%1:%2").arg(h->level).arg(h->text);
    } else if (const auto* b = std::get_if<Bullet>(&block.value)) {
      out << QStringLiteral("b%1:%2").arg(b->indent).arg(b->text);
    } else if (const auto* n = std::get_if<Numbered>(&block.value)) {
      out << QStringLiteral("n%1:%2").arg(n->number, n->text);
    } else if (const auto* p = std::get_if<Paragraph>(&block.value)) {
      out << QStringLiteral("p:") + p->text;
    }
  }
  return out.join(QStringLiteral(" | "));
}

TEST(MarkdownBlocksTest, ParsesLinesIntoBlocks) {
  // Indent examples: four spaces give 4 / 2 = 2, a tab counts as four spaces and also gives 2,
  // three spaces give 3 / 2 = 1, and the wide space U+3000 is skipped but counts for nothing. A
  // rule yields no block yet still ends the paragraph above it, so "a", "---", "b" makes two
  // paragraphs.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"\n\n---\n***\n", ""},
      {"# Title", "h1:Title"},
      {"#Title", "p:#Title"},
      {"#", "p:#"},
      {"####### Seven", "p:####### Seven"},
      {"   ## Indented", "h2:Indented"},
      {"## Title ##", "h2:Title ##"},
      {"a\n---\nb", "p:a | p:b"},
      {"a\n-*_\nb", "p:a | p:b"},
      {"--", "p:--"},
      {"- - -", "b0:- -"},
      {"- a\n* a\n• a\n+ a", "b0:a | b0:a | b0:a | b0:a"},
      {"-a", "p:-a"},
      {"    - a", "b2:a"},
      {"\t- a", "b2:a"},
      {"   - a", "b1:a"},
      {"\u3000- a", "b0:a"},
      {"1. a\n12) a\n3、 a", "n1:a | n12:a | n3:a"},
      {"1.5 kg", "p:1.5 kg"},
      {"a. b", "p:a. b"},
      {". a", "p:. a"},
      {"1、項目", "p:1、項目"},
      {"1） a", "p:1） a"},
      {"１．項目", "p:１．項目"},
      {"１. 項目", "n１:項目"},
      {"五、 x", "n五:x"},
      {"line one\nline two", "p:line one\nline two"},
      {"one\n- item\ntwo", "p:one | b0:item | p:two"},
      {"a\r\nb\r\n\r\nc", "p:a\nb | p:c"},
      // A lone CR is not a line end: the line stays one, its CR kept inside.
      {"a\rb", "p:a\rb"},
  };
  for (const auto& [markdown, expected] : cases) {
    // Both sides are decoded as UTF-8 because the table holds full-width digits and CJK marks; the
    // raw input is printed when a row fails.
    EXPECT_EQ(describe(parseMarkdownBlocks(QString::fromUtf8(markdown))),
              QString::fromUtf8(expected))
        << markdown;
  }
  // Built apart from the table: a NUL inside a plain C string would end it there and hide the rest
  // of the input.
  const QString withNul = QStringLiteral("# a") + QChar(0) + QStringLiteral("b\n\nc");
  EXPECT_EQ(describe(parseMarkdownBlocks(withNul)),
            QStringLiteral("h1:a") + QChar(0) + QStringLiteral("b | p:c"));
}

TEST(MarkdownBlocksTest, ParsesLargeDocuments) {
  QString document;
  // One pass adds 59 characters, so the loop stops after 348 sections with 20532 characters,
  // always on a whole section.
  while (document.size() < 20 * 1024) {
    document += QStringLiteral("## Section\n- point **one**\n  - nested\n1. first\nplain text\n\n");
  }
  const QList<MarkdownBlock> blocks = parseMarkdownBlocks(document);
  const qsizetype sections = document.count(QStringLiteral("## Section"));
  // A section makes five blocks: heading, two bullets, numbered item and paragraph. The blank line
  // at its end adds none.
  EXPECT_EQ(blocks.size(), sections * 5);
  // Index 2 is the third block of the first section; its two leading spaces give indent 1.
  EXPECT_EQ(blocks[2], (MarkdownBlock{Bullet{QStringLiteral("nested"), 1}}));
}

// The members left out take their defaults: no style and an empty link.
InlineRun plain(const char* text) { return {QString::fromUtf8(text)}; }

TEST(MarkdownInlineTest, StylesRunsAndKeepsWhiteSpace) {
  using Runs = QList<InlineRun>;
  // A refused text becomes a "<failed>" run, so the comparison fails with a readable difference
  // instead of reading an empty optional.
  const auto runs = [](const char* text) {
    return parseInlineMarkdown(QString::fromUtf8(text)).value_or(Runs{plain("<failed>")});
  };
  EXPECT_EQ(runs("a  b\nc"), Runs{plain("a  b\nc")});
  // The parentheses around the list keep the preprocessor from splitting the macro's arguments at
  // the commas inside the braces.
  EXPECT_EQ(runs("**bold** x"),
            (Runs{{.text = QStringLiteral("bold"), .strong = true}, plain(" x")}));
  EXPECT_EQ(runs("*it* _it_"), (Runs{{.text = QStringLiteral("it"), .emphasis = true},
                                     plain(" "),
                                     {.text = QStringLiteral("it"), .emphasis = true}}));
  EXPECT_EQ(runs("~~gone~~"), (Runs{{.text = QStringLiteral("gone"), .strikethrough = true}}));
  // Inside a code span the asterisks are plain text, so there is one run and it is not strong.
  EXPECT_EQ(runs("`a **b**`"), (Runs{{.text = QStringLiteral("a **b**"), .code = true}}));
  // A change of style inside the label splits the link, and both runs carry the destination so
  // that either part can be clicked.
  EXPECT_EQ(runs("see [the **site**](https://example.com)"),
            (Runs{plain("see "),
                  {.text = QStringLiteral("the "), .link = QStringLiteral("https://example.com")},
                  {.text = QStringLiteral("site"),
                   .strong = true,
                   .link = QStringLiteral("https://example.com")}}));
  // Unmatched or spaced delimiters stay literal.
  EXPECT_EQ(runs("2 * 3 * 4"), Runs{plain("2 * 3 * 4")});
  EXPECT_EQ(runs("**open"), Runs{plain("**open")});
  // Underscores between letters open no emphasis, which keeps identifiers whole.
  EXPECT_EQ(runs("snake_case_name"), Runs{plain("snake_case_name")});
  // The backslash is dropped and the asterisk it escapes stays as text.
  EXPECT_EQ(runs("\\*not\\*"), Runs{plain("*not*")});
  EXPECT_EQ(runs("[a](b c)"), Runs{plain("[a](b c)")});
  // The closing delimiter works with a letter right behind it, as Japanese text puts no space
  // there.
  EXPECT_EQ(runs("**重要**です"),
            (Runs{{.text = QStringLiteral("重要"), .strong = true}, plain("です")}));

  EXPECT_EQ(parseInlineMarkdown(QStringLiteral("a") + QChar(0)), std::nullopt);
  EXPECT_EQ(parseInlineMarkdown(QString(QChar(0xD800))), std::nullopt);
  // This emoji is two surrogate pairs around a joiner: only a surrogate without its partner is
  // refused.
  EXPECT_TRUE(parseInlineMarkdown(QStringLiteral("👩‍💻")).has_value());
}

TEST(MarkdownBlocksViewTest, OpensOnlyWebLinks) {
  test::FakeDesktopAppearance appearance(true);
  // Declared before the view, whose opener holds a reference to it, so it is destroyed after the
  // view.
  QList<QUrl> opened;
  MarkdownBlocksView view(appearance, nullptr, [&opened](const QUrl& url) { opened << url; });
  view.setMarkdown(QStringLiteral("[web](https://example.com/a) [file](file:///etc/passwd)"));
  // The hrefs need not occur in the text, since activateLink() judges the string it is given.
  // "https:nohost" has a web scheme but no host and is dropped too.
  for (const char* href : {"https://example.com/a", "http://example.com", "file:///etc/passwd",
                           "mailto:a@b.c", "ssh://host", "javascript:alert(1)", "https:nohost"}) {
    view.activateLink(QString::fromUtf8(href));
  }
  EXPECT_EQ(opened, (QList<QUrl>{QUrl(QStringLiteral("https://example.com/a")),
                                 QUrl(QStringLiteral("http://example.com"))}));
}

TEST(MarkdownBlocksViewTest, BuildsOneElementPerBlockWithRawFallback) {
  test::FakeDesktopAppearance appearance(true);
  MarkdownBlocksView view(appearance);
  // The NUL makes the inline parser give no value for this paragraph alone; the blocks above it
  // are still styled.
  const QString nul = QStringLiteral("raw **x**") + QChar(0);
  view.setMarkdown(QStringLiteral("# T\n- **b**\n1. n\n\n") + nul);
  const QList<QLabel*> labels = view.findChildren<QLabel*>();
  QStringList texts;
  for (const QLabel* label : labels) texts << label->text();
  ASSERT_EQ(labels.size(), 6);  // heading, bullet glyph and text, number and text, paragraph
  EXPECT_TRUE(texts.contains(QStringLiteral("•")));
  EXPECT_TRUE(texts.contains(QStringLiteral("1.")));
  EXPECT_TRUE(texts.contains(nul));  // shown raw, asterisks and all
  EXPECT_TRUE(std::ranges::any_of(texts, [](const QString& t) { return t.contains("<b>b</b>"); }));
}

}  // namespace
}  // namespace orvane
