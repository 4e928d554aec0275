#include "ui/prompter/prompter_content_view.h"

#include <QLabel>
#include <QScrollArea>
#include <QUuid>
#include <QVBoxLayout>
#include <cmath>

#include "session/translation_session_store.h"
#include "ui/design/dark_scroll_bar.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/design/streaming_transcript_text.h"
#include "ui/windows/prompter_model.h"
#include "ui/windows/reply_assistant.h"

namespace orvane {

namespace {

QLabel* wrappedLabel(const QString& text, const FontToken& font, const ColorToken& colour,
                     QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  label->setFont(font.font());
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour.resolve(ColorScheme::dark));
  label->setPalette(palette);
  return label;
}

}  // namespace

PrompterContentView::PrompterContentView(AnswerDisplayMode mode, const PrompterLayout& layout,
                                         PrompterSource source, Scheduler& scheduler,
                                         std::function<void(double)> reportBarNeed, QWidget* parent)
    : QWidget(parent),
      mode_(mode),
      layout_(layout),
      source_(std::move(source)),
      scheduler_(scheduler),
      reportBarNeed_(std::move(reportBarNeed)),
      body_(this) {
  if (mode_ == AnswerDisplayMode::notch) {
    // The page scrolls its own content; a bar would only take width from the answer.
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DarkScrollBar::apply(*scroll_);
    scroll_->setWidgetResizable(true);
    scroll_->setAutoFillBackground(false);
    scroll_->viewport()->setAutoFillBackground(false);
    body_ = new QWidget(scroll_);
    scroll_->setWidget(body_);
    // The scroll area fills what it holds; the panel's own black must show through.
    body_->setAutoFillBackground(false);
  }
  column_ = new QVBoxLayout(body_);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(4);
  if (source_.live) {
    if (TranslationSessionStore* session = source_.live->session) {
      connect(session, &TranslationSessionStore::linesChanged, this, &PrompterContentView::refresh);
      connect(session, &TranslationSessionStore::dualLinesChanged, this,
              &PrompterContentView::refresh);
      connect(session, &TranslationSessionStore::captionLineAppended, this,
              &PrompterContentView::refresh);
      connect(session, &TranslationSessionStore::captionLineReplaced, this,
              &PrompterContentView::refresh);
    }
    if (ReplyAssistant* assistant = source_.live->assistant) {
      connect(assistant, &ReplyAssistant::answerChanged, this, &PrompterContentView::refresh);
    }
  }
  refresh();
}

PrompterContentView::~PrompterContentView() {
  if (mode_ == AnswerDisplayMode::notch && fitSink_) fitSink_(std::nullopt);
}

void PrompterContentView::refresh() {
  PrompterContent next = prompterContent(source_, layout_.transcriptLines);
  if (hasContent_ && next == content_) return;
  content_ = std::move(next);
  hasContent_ = true;
  rebuild();
  reportNeed();
  reportFit();
}

void PrompterContentView::rebuild() {
  while (QLayoutItem* item = column_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  if (layout_.isEnabled(PrompterModule::transcript)) {
    for (const PrompterCaption& caption : content_.captions) {
      column_->addWidget(
          wrappedLabel(caption.source, DesignFont::sourceLine, NotchColor::textSecondary, body_));
      auto* translation = new StreamingTranscriptText(scheduler_, body_);
      translation->setFont(DesignFont::translation.font());
      translation->setForegroundColor(NotchColor::textPrimary.resolve(ColorScheme::dark));
      translation->setReduceMotion(true);
      translation->setText(caption.translation);
      column_->addWidget(translation);
    }
  }
  if (content_.answer && layout_.isEnabled(PrompterModule::answer)) {
    column_->addSpacing(6);
    const FontToken answerFont{layout_.answerFontSize, QFont::Medium};
    column_->addWidget(
        wrappedLabel(*content_.answer, answerFont, NotchColor::answerPrimary, body_));
  }
  column_->addStretch(1);
  // A widget added to a visible parent shows only on a later turn, and a layout measures no
  // hidden widget: the heights reported right after a change would leave the new lines out.
  for (int i = 0; i < column_->count(); ++i) {
    if (QWidget* widget = column_->itemAt(i)->widget()) widget->show();
  }
}

double PrompterContentView::neededHeight(int width) const {
  return column_->hasHeightForWidth() ? column_->totalHeightForWidth(width)
                                      : column_->totalSizeHint().height();
}

void PrompterContentView::reportNeed() {
  if (mode_ != AnswerDisplayMode::captionBar || !reportBarNeed_ || width() <= 0) return;
  reportBarNeed_(std::ceil(neededHeight(width())));
}

std::optional<PrompterFitReport> PrompterContentView::measuredFit() const {
  // A default size is no measurement: wait until the host gives the view its size.
  if (!scroll_ || !testAttribute(Qt::WA_Resized) || width() <= 0 || height() <= 0) {
    return std::nullopt;
  }
  return PrompterFitReport{std::ceil(neededHeight(width())), double(height())};
}

void PrompterContentView::setFitSink(FitSink sink) {
  fitSink_ = std::move(sink);
  reportFit();
}

void PrompterContentView::reportFit() {
  if (!fitSink_) return;
  // The model drops repeats within a point, so every resize may report.
  if (const auto fit = measuredFit()) fitSink_(*fit);
}

void PrompterContentView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (scroll_) scroll_->setGeometry(rect());
  reportNeed();
  reportFit();
}

PrompterContentView::FitSink prompterModelFitSink(PrompterModel& model) {
  return [model = QPointer<PrompterModel>(&model),
          owner = QUuid::createUuid()](std::optional<PrompterFitReport> fit) {
    if (!model) return;
    const AnswerDisplayMode mode = AnswerDisplayMode::notch;
    if (fit) {
      model->reportFit(owner, mode, fit->natural, fit->viewport);
    } else {
      model->removeFitOwner(owner, mode);
    }
  };
}

}  // namespace orvane
