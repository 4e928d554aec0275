#include "ui/briefing/transcript_page.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "briefing/briefing_text.h"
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

namespace {

// The same segments, texts and all: for equal lists of the same record the texts share their
// data, so the comparison rarely reads them.
bool sameSegment(const BriefingSegment& a, const BriefingSegment& b) {
  return a.id == b.id && a.startedAt == b.startedAt && a.endedAt == b.endedAt &&
         a.source == b.source &&
         (a.text.constData() == b.text.constData() ? a.text.size() == b.text.size()
                                                   : a.text == b.text);
}

bool startsWith(const QList<BriefingSegment>& list, const QList<BriefingSegment>& head) {
  if (head.size() > list.size()) return false;
  for (qsizetype i = 0; i < head.size(); ++i) {
    if (!sameSegment(list[i], head[i])) return false;
  }
  return true;
}

}  // namespace

QList<QStringView> TranscriptPageModel::parts(const QList<BriefingSegment>& segments) {
  QList<QStringView> found;
  for (const BriefingSegment& segment : segments) {
    const QStringView text = briefing_text::trimmedView(segment.text);
    if (!text.isEmpty()) found.append(text);
  }
  return found;
}

qsizetype TranscriptPageModel::chunkEnd(QStringView text, qsizetype from, qsizetype length) {
  if (from >= text.size()) return text.size();
  const qsizetype limit = std::min(text.size(), from + std::max<qsizetype>(length, 2));
  if (limit == text.size()) return limit;
  const qsizetype lineBreak = text.lastIndexOf(u'\n', limit - 1);
  if (lineBreak >= from + (limit - from) / 2) return lineBreak + 1;
  return text[limit - 1].isHighSurrogate() ? limit - 1 : limit;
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
  // Read-only: an undo history would only hold a second copy of the text.
  text_->document()->setUndoRedoEnabled(false);
  text_->setFont(BriefingPageFont::transcript.font());
  text_->document()->setDocumentMargin(kTextPadding);
  text_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text_->viewport()->setAutoFillBackground(false);
  DarkScrollBar::apply(*text_);
  column->addWidget(text_, 1);

  // Queued: the document is not changed while it reports its own layout.
  QScrollBar* bar = text_->verticalScrollBar();
  connect(
      bar, &QScrollBar::valueChanged, this, [this] { fillAhead(); }, Qt::QueuedConnection);
  connect(
      bar, &QScrollBar::rangeChanged, this, [this] { fillAhead(); }, Qt::QueuedConnection);
  connect(&appearance_, &platform::DesktopAppearance::changed, this, [this] { applyColors(); });
  applyColors();
  recordChanged();
}

void TranscriptPage::appendChunk() {
  // Up to a chunk's length, over as many parts as it takes: a short record shows whole at once.
  QString piece;
  while (part_ < parts_.size() && piece.size() < TranscriptPageModel::kChunkLength) {
    if (offset_ == 0 && part_ > 0) piece += QStringLiteral("\n\n");
    const QStringView text = parts_[part_];
    const qsizetype end = TranscriptPageModel::chunkEnd(
        text, offset_, TranscriptPageModel::kChunkLength - piece.size());
    piece += text.sliced(offset_, end - offset_);
    offset_ = end;
    if (offset_ < text.size()) break;
    ++part_;
    offset_ = 0;
  }
  if (piece.isEmpty()) return;
  if (shown_ == 0) {
    // Set, not inserted: the view's own cursor stays at the start instead of following the text.
    text_->setPlainText(piece);
    QTextCursor cursor(text_->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat spacing;
    spacing.setLineHeight(kLineSpacing, QTextBlockFormat::LineDistanceHeight);
    cursor.mergeBlockFormat(spacing);
  } else {
    QTextCursor cursor(text_->document());
    cursor.movePosition(QTextCursor::End);
    // New blocks take the format of the one they split, line spacing included.
    cursor.insertText(piece);
  }
  shown_ += piece.size();
}

void TranscriptPage::fillAhead() {
  // Laid out a part at a time, the document's height is short of its own until its last block is
  // done: the range it reports then says nothing of how far the end is.
  if (const QTextLayout* last = text_->document()->lastBlock().layout();
      last == nullptr || last->lineCount() == 0) {
    return;
  }
  const QScrollBar* bar = text_->verticalScrollBar();
  const int screen = std::max(text_->viewport()->height(), 1);
  if (shown_ < total_ && bar->maximum() - bar->value() < 2 * screen) appendChunk();
}

void TranscriptPage::recordChanged() {
  header_->setTitle(TranscriptPageModel::title(record_));
  QList<BriefingSegment> ordered = record_.segmentsInStartOrder();
  if (ordered.size() == segments_.size() && startsWith(ordered, segments_)) return;
  // Segments added after those shown: what is shown stays, the rest follows on demand.
  const bool appended = shown_ > 0 && startsWith(ordered, segments_);
  segments_ = std::move(ordered);
  parts_ = TranscriptPageModel::parts(segments_);
  total_ = 0;
  for (const QStringView part : parts_) total_ += part.size();
  if (parts_.size() > 1) total_ += 2 * (parts_.size() - 1);
  if (appended) {
    fillAhead();
    return;
  }
  // Keep the reader's place when the text above it changed.
  const int scrolled = text_->verticalScrollBar()->value();
  part_ = 0;
  offset_ = 0;
  shown_ = 0;
  text_->clear();
  appendChunk();
  text_->verticalScrollBar()->setValue(scrolled);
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
