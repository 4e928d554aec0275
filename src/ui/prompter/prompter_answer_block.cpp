/*
 * Turns one answer content value into a column of rows: question with marker, answer, then
 * hairline and gist. setContent() ignores content equal to what is shown; otherwise it stores the
 * new value, has rebuild() throw away the old rows and make new ones, and starts a fade if the
 * question changed or the gist came or went. The fade value outlives the rows, so applyFade() must
 * run after each rebuild as well as on each step of the animation. The free functions build the
 * coloured rich text for the rows, and the chips are a separate widget over a flow layout.
 */
#include "ui/prompter/prompter_answer_block.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "model/notch_answer_highlight.h"
#include "ui/design/design_font.h"
#include "ui/design/ruby_answer_view.h"
#include "ui/design/ruby_text.h"
#include "ui/prompter/prompter_flow_layout.h"

namespace orvane {

namespace {

// The result goes into a style attribute as "#rrggbb"; that form has no alpha part.
QString hex(const ColorToken& colour) {
  return colour.resolve(ColorScheme::dark).name(QColor::HexRgb);
}

QLabel* textLabel(const FontToken& font, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::RichText);
  label->setWordWrap(true);
  label->setFont(font.font());
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setTextInteractionFlags(Qt::NoTextInteraction);
  // The row's owner (a copy button) takes the clicks.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

// One capsule: text in the chip colour on the fill, 12 by 6 points of padding.
class PrompterChip : public QWidget {
 public:
  PrompterChip(const QString& item, QWidget* parent)
      : QWidget(parent),
        text_(prompterChipText(item)),
        colour_(prompterChipIsWarning(item) ? PrompterPalette::amber : PrompterPalette::chipLabel) {
    setFont(FontToken{13, QFont::Medium}.font());
    setAccessibleName(text_);
  }
  const QString& text() const { return text_; }

  // The 24 and 12 are twice the 12 and 6 that paintEvent() insets the text by, so the two must
  // change together. Text 50 wide in a font 16 high gives a chip of 74 by 28.
  QSize sizeHint() const override {
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(text_) + 24, metrics.height() + 12);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(PrompterPalette::fill.resolve(ColorScheme::dark));
    const QRectF box = QRectF(rect());
    // Half the height as radius makes the ends semicircles: 14 for a chip 28 high.
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.setPen(colour_.resolve(ColorScheme::dark));
    painter.drawText(rect().adjusted(12, 6, -12, -6), Qt::AlignCenter, text_);
  }

 private:
  QString text_;
  ColorToken colour_;
};

class Hairline : public QWidget {
 public:
  explicit Hairline(QWidget* parent) : QWidget(parent) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // Half a point high: a full pixel at half the strength reads the same.
    painter.fillRect(QRectF(0, 0, width(), 1),
                     PrompterPalette::hairline.resolve(ColorScheme::dark));
  }
};

}  // namespace

QString prompterColoredHtml(const QString& text, const ColorToken& colour) {
  // Escaping comes first; done after the line breaks it would turn the "<br>" tags into visible
  // text. The two-argument arg() fills both places in one pass, so a "%1" inside the text stays as
  // it is.
  QString escaped = text.toHtmlEscaped();
  escaped.replace(u'\n', QStringLiteral("<br>"));
  return QStringLiteral("<span style=\"color:%1\">%2</span>").arg(hex(colour), escaped);
}

QString prompterHighlightedHtml(const QString& text, const std::optional<QString>& emphasis) {
  QString html;
  for (const NotchAnswerHighlight::Segment& segment :
       NotchAnswerHighlight::segments(text, emphasis)) {
    html += prompterColoredHtml(
        segment.text, segment.emphasized ? PrompterPalette::accent : PrompterPalette::answer);
  }
  return html;
}

PrompterChips::PrompterChips(const QStringList& items, QWidget* parent)
    : QWidget(parent), items_(items) {
  auto* flow = new PrompterFlowLayout(8, this);
  for (const QString& item : items_) flow->addWidget(new PrompterChip(item, this));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // A parent layout skips a hidden widget together with its spacing, so an empty list leaves no
  // gap.
  if (items_.isEmpty()) hide();
}

// The fade starts at 1, so the first content appears at full opacity. fade_ is declared after the
// row pointers, which are therefore already null when its callback is set up.
PrompterAnswerBlock::PrompterAnswerBlock(Scheduler& scheduler, bool reduceMotion, QWidget* parent)
    : QWidget(parent),
      reduceMotion_(reduceMotion),
      column_(new QVBoxLayout(this)),
      fade_(scheduler, 1, [this] { applyFade(); }) {
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(10);
}

void PrompterAnswerBlock::setContent(const PrompterAnswerBlockContent& content) {
  // hasContent_ lets the first call through even when its content equals a default-constructed
  // one.
  if (hasContent_ && content == content_) return;
  // Only a change between empty and non-empty counts. A gist growing from "ab" to "abc" while it
  // streams does not restart the fade; one going from "" to "ab" does. Both comparisons need the
  // old content_, so they stand before the assignment.
  const bool gistToggled = hasContent_ && content.gist.isEmpty() != content_.gist.isEmpty();
  const bool questionChanged = hasContent_ && content.question != content_.question;
  content_ = content;
  hasContent_ = true;
  rebuild();
  if (gistToggled || questionChanged) {
    fade_.set(0);
    fade_.animateTo(1, DesignMotion::standard, reduceMotion_);
  }
}

// The answer row is left out on purpose of the loop: it stays at full opacity while the rows
// around it fade. The other three share one value, so they fade together even if just one of them
// is new.
void PrompterAnswerBlock::applyFade() {
  for (QWidget* row : {static_cast<QWidget*>(question_), hairline_, static_cast<QWidget*>(gist_)}) {
    if (row == nullptr) continue;
    if (fade_.value() >= 1) {
      // Passing null deletes the effect, so settled rows paint directly again.
      row->setGraphicsEffect(nullptr);
      continue;
    }
    // The effect is made once per row and reused for later steps; the row owns it and deletes it.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(row->graphicsEffect());
    if (effect == nullptr) {
      effect = new QGraphicsOpacityEffect(row);
      row->setGraphicsEffect(effect);
    }
    effect->setOpacity(fade_.value());
  }
}

void PrompterAnswerBlock::rebuild() {
  // takeAt() hands over the layout item but not its widget, so both are deleted, the widget first
  // because it is reached through the item.
  while (QLayoutItem* item = column_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  // The old rows are gone, and applyFade() and the accessors read null as "no such row".
  question_ = nullptr;
  answerLabel_ = nullptr;
  ruby_ = nullptr;
  hairline_ = nullptr;
  gist_ = nullptr;
  const double secondary = prompterAnswerSecondarySize(content_.fontSize);
  if (prompterAnswerShowsQuestion(content_.question)) {
    QString html = prompterColoredHtml(content_.question->trimmed(), PrompterPalette::secondary);
    // The marker is part of the question row, so without a question it is not drawn.
    if (content_.marker) {
      html += prompterColoredHtml(
          QStringLiteral(" · ") + *content_.marker,
          content_.markerIsWarning ? PrompterPalette::amber : PrompterPalette::secondary);
    }
    question_ = textLabel(FontToken{secondary, QFont::Normal}, this);
    question_->setObjectName(QStringLiteral("orvane.prompter.answerQuestion"));
    question_->setText(html);
    column_->addWidget(question_);
  }
  // After a rebuild exactly one of ruby_ and answerLabel_ is set, depending on whether the answer
  // carries readings.
  if (RubyText::containsRuby(content_.answer)) {
    ruby_ = new RubyAnswerView(this);
    ruby_->setContent(
        RubyAnswerContent{.text = content_.answer,
                          .streaming = content_.streaming,
                          .fontSize = content_.fontSize,
                          .company = content_.company,
                          .color = PrompterPalette::answer.resolve(ColorScheme::dark)});
    ruby_->setAttribute(Qt::WA_TransparentForMouseEvents);
    column_->addWidget(ruby_);
  } else {
    answerLabel_ = textLabel(FontToken{content_.fontSize, QFont::Bold}, this);
    answerLabel_->setObjectName(QStringLiteral("orvane.prompter.answerText"));
    answerLabel_->setText(prompterHighlightedHtml(content_.answer, content_.company));
    column_->addWidget(answerLabel_);
  }
  if (!content_.gist.isEmpty()) {
    hairline_ = new Hairline(this);
    column_->addWidget(hairline_);
    gist_ = textLabel(FontToken{secondary, QFont::Normal}, this);
    gist_->setObjectName(QStringLiteral("orvane.prompter.answerGist"));
    gist_->setText(prompterColoredHtml(content_.gist, PrompterPalette::soft));
    column_->addWidget(gist_);
  }
  // Children created under a parent that is already visible start hidden. The column holds widget
  // items only, so widget() is not null here.
  for (int i = 0; i < column_->count(); ++i) column_->itemAt(i)->widget()->show();
  // New rows have no opacity effect yet. When streamed text causes a rebuild in mid-fade, say at
  // 0.4, this makes them go on from 0.4 instead of flashing at full strength.
  applyFade();
}

}  // namespace orvane
