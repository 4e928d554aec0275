#include "ui/briefing/transcript_page.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
#include <QVBoxLayout>

#include "model/text/ui_text_briefing_pages.h"
#include "platform/desktop/desktop_appearance.h"
#include "ui/briefing/briefing_page_kit.h"
#include "ui/design/dark_scroll_bar.h"

namespace orvane {

namespace {

constexpr double kLineSpacing = 4;
constexpr double kTextPadding = 24;

}  // namespace

QString TranscriptPageModel::title(const BriefingRecord& record) {
  return UIText::transcriptPageTitle(record.company);
}

TranscriptPage::TranscriptPage(const BriefingRecord& record, std::function<void()> close,
                               const platform::DesktopAppearance& appearance, QWidget* parent)
    : BriefingRecordPage(parent), appearance_(appearance) {
  record_ = record;
  setObjectName(QStringLiteral("orvane.briefing.transcriptPage"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  header_ = new BriefingPageHeader(TranscriptPageModel::title(record_), std::move(close),
                                   appearance, this);
  column->addWidget(header_);

  text_ = new QTextEdit(this);
  text_->setObjectName(QStringLiteral("orvane.briefingPage.transcript"));
  text_->setReadOnly(true);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  text_->setFrameShape(QFrame::NoFrame);
  text_->setAcceptRichText(false);
  text_->setFont(BriefingPageFont::transcript.font());
  text_->document()->setDocumentMargin(kTextPadding);
  text_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text_->viewport()->setAutoFillBackground(false);
  DarkScrollBar::apply(*text_);
  column->addWidget(text_, 1);

  connect(&appearance_, &platform::DesktopAppearance::changed, this, [this] { applyColors(); });
  applyColors();
  recordChanged();
}

void TranscriptPage::recordChanged() {
  // Keep the reader's place when a segment is appended while the page is open.
  const int scrolled = text_->verticalScrollBar()->value();
  text_->setPlainText(TranscriptPageModel::text(record_));
  QTextCursor cursor(text_->document());
  cursor.select(QTextCursor::Document);
  QTextBlockFormat spacing;
  spacing.setLineHeight(kLineSpacing, QTextBlockFormat::LineDistanceHeight);
  cursor.mergeBlockFormat(spacing);
  text_->verticalScrollBar()->setValue(scrolled);
  header_->setTitle(TranscriptPageModel::title(record_));
}

void TranscriptPage::applyColors() {
  const ColorScheme scheme = colorSchemeOf(appearance_);
  QPalette colors = text_->palette();
  colors.setColor(QPalette::Text, DesignColor::textPrimary.resolve(scheme));
  colors.setColor(QPalette::Base, Qt::transparent);
  colors.setColor(QPalette::Highlight, DesignColor::accent.resolve(scheme));
  colors.setColor(QPalette::HighlightedText, DesignColor::onAccent.resolve(scheme));
  text_->setPalette(colors);
}

}  // namespace orvane
