#include "ui/prompter/prompter_content_view.h"

#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

#include "session/translation_session_store.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/design/streaming_transcript_text.h"
#include "windows/reply_assistant.h"

namespace orvane {

namespace {

QLabel* wrappedLabel(const QString& text, const FontToken& font, const DesignColor& colour,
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
      column_(new QVBoxLayout(this)) {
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

void PrompterContentView::refresh() {
  PrompterContent next = prompterContent(source_, layout_.transcriptLines);
  if (hasContent_ && next == content_) return;
  content_ = std::move(next);
  hasContent_ = true;
  rebuild();
  reportNeed();
}

void PrompterContentView::rebuild() {
  while (QLayoutItem* item = column_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  if (layout_.isEnabled(PrompterModule::transcript)) {
    for (const PrompterCaption& caption : content_.captions) {
      column_->addWidget(
          wrappedLabel(caption.source, ZevFont::sourceLine, ZevNotchColor::textSecondary, this));
      auto* translation = new StreamingTranscriptText(scheduler_, this);
      translation->setFont(ZevFont::translation.font());
      translation->setForegroundColor(ZevNotchColor::textPrimary.resolve(ColorScheme::dark));
      translation->setReduceMotion(true);
      translation->setText(caption.translation);
      column_->addWidget(translation);
    }
  }
  if (content_.answer && layout_.isEnabled(PrompterModule::answer)) {
    column_->addSpacing(6);
    const FontToken answerFont{layout_.answerFontSize, QFont::Medium};
    column_->addWidget(
        wrappedLabel(*content_.answer, answerFont, ZevNotchColor::answerPrimary, this));
  }
  column_->addStretch(1);
}

double PrompterContentView::neededHeight(int width) const {
  return column_->hasHeightForWidth() ? column_->totalHeightForWidth(width)
                                      : column_->totalSizeHint().height();
}

void PrompterContentView::reportNeed() {
  if (mode_ != AnswerDisplayMode::captionBar || !reportBarNeed_ || width() <= 0) return;
  reportBarNeed_(std::ceil(neededHeight(width())));
}

void PrompterContentView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  reportNeed();
}

}  // namespace orvane
