/*
 * Lays out the caption bar's question, its suggested answer and the line being spoken now as dark
 * widgets whose sizes all derive from one base font size. The metric functions decide sizes,
 * sentence pairing and whether a translation shows; the widgets only apply those decisions.
 * Question, Answer, AnswerText and LiveLine keep the content they last received, return early when
 * the new content is equal, and otherwise store it and push it to their children. Question
 * replaces its chip and pair column on a change, while the others update existing children, so
 * pointers to a question's children last only until its next changed line. Question and Answer
 * finish by invalidating cached layouts so that heights can be measured in the same turn.
 */
#include "ui/prompter/caption_bar_qa_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

#include "interview/bank/strip_furigana.h"
#include "model/text/ui_text_prompter.h"
#include "model/text/ui_text_prompter_content.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/design/ruby_answer_view.h"
#include "ui/design/ruby_text.h"
#include "ui/prompter/prompter_label.h"

namespace orvane {

namespace CaptionBarQAMetrics {

// The floor holds up to about f = 16.7: f = 10 would give 6 and becomes 10, while f = 22 gives
// 13.2.
double chipFontSize(double f) { return std::max(10.0, 0.6 * f); }
double questionFontSize(double f) { return std::max(13.0, std::round(0.82 * f)); }
// Takes the finished question size, not the base size, so rounding happens twice: f = 22 gives q =
// 18, and 0.82 × 18 = 14.76 becomes 15.
double questionTranslationFontSize(double q) { return std::max(11.0, std::round(0.82 * q)); }
double answerTranslationFontSize(double f) { return std::max(11.0, std::round(0.8 * f)); }
double liveLineFontSize(double f) { return std::max(12.0, std::round(0.78 * f)); }
double liveTranslationFontSize(double s) { return std::max(11.0, std::round(0.86 * s)); }

// For f = 22 the chip is 13.2, so the padding is 8.8 × 0.35 = 3.08, and readings add 11.88 to make
// 14.96. Below f = 10 the chip's floor makes it larger than the answer text, and the outer max
// keeps the difference from turning negative.
double answerChipTopPadding(double f, bool ruby) {
  return std::max(0.0, (f - chipFontSize(f)) * 0.35) + (ruby ? 0.54 * f : 0);
}

// Splits only when there is a translation that differs from the text. The result holds at least
// one pair, so callers can build a block without checking for an empty list.
QList<CaptionSegment> questionPairs(const PrompterLine& line) {
  const QString text = line.text.trimmed();
  if (!line.translation.isEmpty() && line.translation != line.text && !text.isEmpty()) {
    // The question is complete: its unterminated tail counts as a sentence.
    const std::optional<QList<CaptionSegment>> segments =
        CaptionSegment::aligned(text, line.translation.trimmed(), true);
    // No alignment, or one that yields a single pair, falls through to the whole line. That
    // fallback keeps the untrimmed strings, because trimming serves only the alignment.
    if (segments && segments->size() >= 2) return *segments;
  }
  return {CaptionSegment{line.text, line.translation}};
}

bool answerShowsTranslation(const QString& translation, const QString& text, bool showsGist,
                            bool isFullTranslation) {
  // The comparison uses the answer without its readings, since a translation would hardly contain
  // them: "御社です" against "御社(おんしゃ)です" counts as equal and stays hidden.
  return (showsGist || isFullTranslation) && !translation.isEmpty() &&
         translation != stripFurigana(text);
}

}  // namespace CaptionBarQAMetrics

namespace CaptionBarQACard {

namespace {

namespace metrics = CaptionBarQAMetrics;

constexpr ColorToken kQuestionText = NotchColor::textPrimary;
constexpr ColorToken kAnswerText = NotchColor::selectedLabel;
constexpr ColorToken kSecondary = NotchColor::textTertiary;
constexpr ColorToken kSoft = NotchColor::textSecondary;
constexpr ColorToken kLightAccent = NotchColor::accent;
constexpr ColorToken kAccent = NotchColor::selectedFill;

// Plain text is forced because a QLabel otherwise guesses the format, and caption or answer text
// that looks like markup would be rendered as such.
QLabel* wrapped(const QString& text, double size, QFont::Weight weight, const ColorToken& colour,
                QWidget* parent) {
  QLabel* label = prompterWrappedLabel(text, FontToken{size, weight}, colour, parent);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

// Changes only the text role on a copy of the palette, so the label's other roles stay as they
// were. The dark scheme is fixed here, whatever the desktop uses.
void setColour(QLabel* label, const ColorToken& colour) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour.resolve(ColorScheme::dark));
  label->setPalette(palette);
}

// Heights for a width are cached per layout and only dropped on the next turn: a view measured
// right after its text changed would read the old text's height.
void invalidateLayouts(QWidget* root) {
  // The root's own layout is handled apart because findChildren returns descendants only; it does
  // search every depth, so nested columns are reached too.
  if (root->layout()) root->layout()->invalidate();
  for (QWidget* child : root->findChildren<QWidget*>()) {
    if (child->layout()) child->layout()->invalidate();
  }
}

}  // namespace

// --- chip ---

Chip::Chip(const QString& text, double fontSize, bool isAnswer, QWidget* parent)
    : QWidget(parent), text_(text), fontSize_(fontSize), isAnswer_(isAnswer) {
  // The font is stored on the widget because sizeHint, paintEvent and the baseline calculation in
  // Question::build all read it back from there.
  setFont(FontToken{metrics::chipFontSize(fontSize), QFont::DemiBold}.font());
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // A marker only: screen readers read the question and answer themselves.
  setAccessibleName(QString());
}

QSize Chip::sizeHint() const {
  // The extra 12 and 4 leave 6 at each side and 2 above and below the centred text.
  // Question::build counts on those 2 when it aligns baselines, so the two places must change
  // together. Rounding up keeps fractional text widths from being cut.
  const QFontMetricsF metrics(font());
  return {int(std::ceil(metrics.horizontalAdvance(text_) + 12)),
          int(std::ceil(metrics.height() + 4))};
}

void Chip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor fill = isAnswer_ ? kAccent.resolve(ColorScheme::dark) : QColor(Qt::white);
  fill.setAlphaF(isAnswer_ ? 0.35 : 0.1);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()), 6, 6);
  painter.fillPath(shape, fill);
  painter.setPen((isAnswer_ ? kLightAccent : kSoft).resolve(ColorScheme::dark));
  painter.setFont(font());
  painter.drawText(rect(), Qt::AlignCenter, text_);
}

// --- question ---

Question::Question(const PrompterLine& line, double fontSize, QWidget* parent)
    : QWidget(parent), line_(line), fontSize_(fontSize) {
  setObjectName(QStringLiteral("orvane.prompter.cardQuestion"));
  setAccessibleName(QStringLiteral("captionBarQuestion"));
  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(0, 0, 0, 0);
  row_->setSpacing(8);
  build();
}

// A changed line destroys the current chip and labels, so pointers taken earlier from chip() or
// pairLabels() dangle afterwards.
void Question::setLine(const PrompterLine& line) {
  if (line == line_) return;
  line_ = line;
  build();
}

void Question::build() {
  // Both are null on the first build, where delete does nothing. The pair list is cleared along
  // with them because its labels are children of the column.
  delete chip_;
  delete column_;
  pairs_.clear();
  const double q = metrics::questionFontSize(fontSize_);
  chip_ =
      new Chip(line_.label.value_or(UIText::prompterCardQuestionChip()), fontSize_, false, this);
  // The chip's text stands on the question's first baseline.
  const double questionAscent = QFontMetricsF(FontToken{q, QFont::Medium}.font()).ascent();
  // The 2 is the chip's padding above its text. With ascents of 17 for the question and 11 for the
  // chip, the chip moves down 17 − 13 = 4; a chip whose baseline is already lower stays at 0.
  const double chipAscent = QFontMetricsF(chip_->font()).ascent() + 2;
  auto* chipBox = new QVBoxLayout;
  chipBox->setContentsMargins(0, int(std::max(0.0, std::round(questionAscent - chipAscent))), 0, 0);
  chipBox->addWidget(chip_);
  chipBox->addStretch(1);

  column_ = new QWidget(this);
  auto* stack = new QVBoxLayout(column_);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(6);
  for (const CaptionSegment& pair : metrics::questionPairs(line_)) {
    auto* block = new QVBoxLayout;
    block->setSpacing(3);
    QLabel* source = wrapped(pair.source, q, QFont::Medium, kQuestionText, column_);
    block->addWidget(source);
    QLabel* translation = nullptr;
    // Checked for each pair, since questionPairs can return a line whose translation is empty or
    // equal to its text. Such a pair is recorded with a null second label.
    if (!pair.translation.isEmpty() && pair.translation != pair.source) {
      translation = wrapped(pair.translation, metrics::questionTranslationFontSize(q),
                            QFont::Normal, kSecondary, column_);
      translation->setAccessibleName(UIText::prompterCardQuestionTranslation(pair.translation));
      block->addWidget(translation);
    }
    stack->addLayout(block);
    pairs_.append(std::make_pair(source, translation));
  }
  while (QLayoutItem* item = row_->takeAt(0)) delete item;
  // The loop above empties the row first: the previous chip's box layout outlives the deleted chip
  // and would otherwise remain as an extra item with its own spacing.
  row_->addLayout(chipBox);
  row_->addWidget(column_, 1);
  // Children created after their parent is on screen stay hidden until shown explicitly, which is
  // the case on each rebuild of a visible question.
  column_->show();
  chip_->show();
  invalidateLayouts(this);
}

// --- answer text ---

AnswerText::AnswerText(Content content, QWidget* parent)
    : QWidget(parent), content_(std::move(content)) {
  box_ = new QVBoxLayout(this);
  box_->setContentsMargins(0, 0, 0, 0);
  apply();
}

void AnswerText::setContent(Content content) {
  if (content == content_) return;
  content_ = std::move(content);
  apply();
}

// Keeps exactly one of the two views alive after each call and nulls the other's pointer, which
// both the accessors and the next call test. A streamed answer can begin in the plain label and
// move to the ruby view once its first reading arrives; the order of the children in box_ does not
// matter, as there is one at a time.
void AnswerText::apply() {
  const double f = content_.fontSize;
  if (RubyText::containsRuby(content_.raw)) {
    delete label_;
    label_ = nullptr;
    thinking_ = false;
    if (!ruby_) {
      ruby_ = new RubyAnswerView(this);
      box_->addWidget(ruby_);
      ruby_->show();
    }
    // The raw text goes in with its readings still embedded, unlike the label below, which gets
    // the stripped text.
    ruby_->setContent({.text = content_.raw,
                       .streaming = content_.streaming,
                       .fontSize = f,
                       .company = content_.company,
                       .color = Qt::white});
    return;
  }
  delete ruby_;
  ruby_ = nullptr;
  const QString shown = stripFurigana(content_.raw);
  // Judged on the stripped text, so the waiting text also appears when stripping leaves nothing.
  thinking_ = shown.isEmpty();
  if (!label_) {
    label_ = wrapped(QString(), f, QFont::DemiBold, kAnswerText, this);
    label_->setObjectName(QStringLiteral("orvane.prompter.cardAnswerText"));
    box_->addWidget(label_);
    label_->show();
  }
  // Font and colour are set on every pass because the label is reused: it may have been created at
  // another size, or still carry the thinking colour when the first words arrive.
  label_->setFont(FontToken{f, QFont::DemiBold}.font());
  label_->setText(thinking_ ? UIText::prompterThinking() : shown);
  setColour(label_, thinking_ ? kSecondary : kAnswerText);
}

// --- answer ---

Answer::Answer(Content content, QWidget* parent) : QWidget(parent), content_(std::move(content)) {
  setObjectName(QStringLiteral("orvane.prompter.cardAnswer"));
  setAccessibleName(QStringLiteral("captionBarAnswer"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  row->setAlignment(Qt::AlignTop);
  // The chip sits in its own box so that apply() can hide the whole column and shift the chip
  // through the box's top margin.
  chipBox_ = new QWidget(this);
  auto* chipColumn = new QVBoxLayout(chipBox_);
  chipColumn->setContentsMargins(0, 0, 0, 0);
  chip_ = new Chip(UIText::prompterCardAnswerChip(), content_.fontSize, true, chipBox_);
  chipColumn->addWidget(chip_);
  chipColumn->addStretch(1);
  row->addWidget(chipBox_, 0, Qt::AlignTop);

  auto* column = new QWidget(this);
  auto* stack = new QVBoxLayout(column);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(4);
  // Starts with empty content; the apply() at the end of the constructor hands over the real text.
  text_ = new AnswerText({}, column);
  stack->addWidget(text_);
  translation_ = wrapped(QString(), metrics::answerTranslationFontSize(content_.fontSize),
                         QFont::Normal, kSoft, column);
  translation_->setObjectName(QStringLiteral("orvane.prompter.cardAnswerTranslation"));
  stack->addWidget(translation_);
  row->addWidget(column, 1);
  apply();
}

void Answer::setContent(Content content) {
  if (content == content_) return;
  content_ = std::move(content);
  apply();
}

// isHidden() reflects the explicit setVisible call, so the answer is right even before the window
// is shown, when isVisible() would be false for every child.
QLabel* Answer::translation() const { return translation_->isHidden() ? nullptr : translation_; }

double Answer::chipTop() const {
  return metrics::answerChipTopPadding(content_.fontSize, RubyText::containsRuby(content_.text));
}

void Answer::apply() {
  chipBox_->setVisible(content_.showsChip);
  // The padding is recomputed on each change because readings can appear midway: at f = 22 the
  // margin goes from 3 to 15.
  chipBox_->layout()->setContentsMargins(0, int(std::round(chipTop())), 0, 0);
  text_->setContent({.raw = content_.text,
                     .streaming = content_.streaming,
                     .company = content_.company,
                     .fontSize = content_.fontSize});
  const bool shows = metrics::answerShowsTranslation(
      content_.translation, content_.text, content_.showsGist, content_.isFullTranslation);
  // Text and accessible name are emptied as well as hidden, so no earlier translation lingers in
  // the label.
  translation_->setText(shows ? content_.translation : QString());
  translation_->setAccessibleName(
      shows ? UIText::prompterCardAnswerTranslation(content_.translation) : QString());
  translation_->setVisible(shows);
  invalidateLayouts(this);
}

// --- live line ---

class LiveLine::HeadElidedLabel final : public QWidget {
 public:
  HeadElidedLabel(const FontToken& font, const ColorToken& colour, QWidget* parent)
      : QWidget(parent), colour_(colour.resolve(ColorScheme::dark)) {
    setFont(font.font());
    // Ignoring the horizontal hint lets the row shrink below its text, which is what makes the cut
    // at the head possible.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  }
  void setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    // A repaint is enough, with no new layout pass, because the size hint depends on the font and
    // not on the text.
    update();
  }
  // Worked out from the current width on each call, so a resize changes the result without any
  // stored state to refresh.
  QString shown() const {
    return QFontMetricsF(font()).elidedText(text_, Qt::ElideLeft, std::max(0, width()));
  }
  QSize sizeHint() const override { return {0, int(std::ceil(QFontMetricsF(font()).height()))}; }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(colour_);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown());
  }

 private:
  QColor colour_;
  QString text_;
};

LiveLine::LiveLine(const PrompterLine& line, double fontSize, QWidget* parent)
    : QWidget(parent), fontSize_(fontSize) {
  setObjectName(QStringLiteral("orvane.prompter.cardLiveLine"));
  setAccessibleName(QStringLiteral("captionBarLiveLine"));
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(2);
  const double s = metrics::liveLineFontSize(fontSize);
  text_ = new HeadElidedLabel(FontToken{s, QFont::Medium}, kSoft, this);
  translation_ = new HeadElidedLabel(FontToken{metrics::liveTranslationFontSize(s), QFont::Normal},
                                     kSecondary, this);
  stack->addWidget(text_);
  stack->addWidget(translation_);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  // Assigned directly instead of through setLine(), which would return early for a line equal to
  // the default one and leave the translation row unhidden.
  line_ = line;
  apply();
}

void LiveLine::setLine(const PrompterLine& line) {
  if (line == line_) return;
  line_ = line;
  apply();
}

void LiveLine::apply() {
  const PrompterLine& line = line_;
  text_->setText(line.text);
  const bool translated = !line.translation.isEmpty() && line.translation != line.text;
  translation_->setText(translated ? line.translation : QString());
  // A hidden row takes no space in the stack, so the line's preferred height drops to the text row
  // alone.
  translation_->setVisible(translated);
}

QString LiveLine::shownText() const { return text_->shown(); }
QString LiveLine::shownTranslation() const {
  return translation_->isHidden() ? QString() : translation_->shown();
}

}  // namespace CaptionBarQACard
}  // namespace orvane
