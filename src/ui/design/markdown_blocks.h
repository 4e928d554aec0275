#pragma once

// A practical subset of Markdown for AI-written reports: a line-based block parser (headings,
// bullets, numbered items, paragraphs; rules dropped) and a small inline parser of our own.

#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>
#include <variant>

namespace orvane {

namespace platform {
class DesktopAppearance;
}

struct MarkdownBlock {
  struct Heading {
    int level = 1;  // 1 to 6
    QString text;
    bool operator==(const Heading&) const = default;
  };
  struct Bullet {
    QString text;
    int indent = 0;  // leading U+0020 spaces / 2, after tabs became four spaces
    bool operator==(const Bullet&) const = default;
  };
  struct Numbered {
    QString number;  // as written before its delimiter
    QString text;
    bool operator==(const Numbered&) const = default;
  };
  struct Paragraph {
    QString text;  // the trimmed lines joined with "\n"
    bool operator==(const Paragraph&) const = default;
  };

  std::variant<Heading, Bullet, Numbered, Paragraph> value;
  bool operator==(const MarkdownBlock&) const = default;
};

// Line rules: "#"…"######" + space is a heading; "- ", "* ", "• ", "+ " a bullet; numeric
// characters (ICU numeric type other than none, so "１" and "五" count) followed by ".", "、" or
// ")" and a space a numbered item; three or more of "-*_" a rule; the rest paragraph text.
QList<MarkdownBlock> parseMarkdownBlocks(const QString& markdown);

// One styled piece of inline Markdown.
struct InlineRun {
  QString text;
  bool strong = false;
  bool emphasis = false;
  bool strikethrough = false;
  bool code = false;
  QString link = {};  // the destination as written; empty when not a link
  bool operator==(const InlineRun&) const = default;
};

// Strong, emphasis, strikethrough, code spans and links; white space and line breaks are kept
// as written. No value for a text it will not interpret (a NUL or a lone surrogate), which the
// view then shows raw.
std::optional<QList<InlineRun>> parseInlineMarkdown(const QString& text);

// Only web links act: a report comes from the cloud, and a "file:" or custom-scheme link in it
// must not open a local file or another application.
bool isOpenableLink(const QUrl& url);

// The blocks stacked 6 pt apart, text selectable.
class MarkdownBlocksView : public QWidget {
 public:
  using UrlOpener = std::function<void(const QUrl&)>;

  // `openUrl` defaults to the desktop's handler; it only ever sees http and https links.
  explicit MarkdownBlocksView(platform::DesktopAppearance& appearance, QWidget* parent = nullptr,
                              UrlOpener openUrl = {});

  void setMarkdown(const QString& markdown);
  const QString& markdown() const { return markdown_; }

  // What a click on a link does; public so a test can press a link without a mouse.
  void activateLink(const QString& href);

 private:
  void rebuild();

  platform::DesktopAppearance& appearance_;
  QString markdown_;
  UrlOpener openUrl_;
};

}  // namespace orvane
