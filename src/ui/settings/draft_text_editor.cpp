#include "ui/settings/draft_text_editor.h"

#include <QMimeData>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>

namespace orvane {

DraftTextEditor::DraftTextEditor(DraftEditorField field, Scheduler& scheduler, QWidget* parent)
    : QPlainTextEdit(parent), field_(field), scheduler_(scheduler) {
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setUndoRedoEnabled(true);
  setFrameShape(QFrame::NoFrame);
  document()->setDocumentMargin(8);
  connect(document(), &QTextDocument::contentsChange, this, &DraftTextEditor::applyChange);
}

void DraftTextEditor::applyChange(int position, int removed, int added) {
  if (isSettingDraft_) return;
  // The document counts one character per plain-text character plus its closing separator;
  // a change it reports past that (a whole-document replacement) is read back whole.
  const qsizetype length = document()->characterCount() - 1;
  const qsizetype before = length - added + removed;
  if (position < 0 || removed < 0 || added < 0 || before != text_.size() ||
      position + qsizetype(added) > length) {
    text_ = toPlainText();
  } else {
    QTextCursor cursor(document());
    cursor.setPosition(position);
    cursor.setPosition(position + added, QTextCursor::KeepAnchor);
    QString inserted = cursor.selectedText();
    // The same mapping as the document's plain text: separators become line breaks.
    for (QChar& c : inserted) {
      if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c.unicode() == 0xfdd0 ||
          c.unicode() == 0xfdd1) {
        c = QLatin1Char('\n');
      } else if (c == QChar::Nbsp) {
        c = QLatin1Char(' ');
      }
    }
    text_.replace(position, removed, inserted);
  }
  emit draftEdited(text_);
}

void DraftTextEditor::setDraft(const QString& text) {
  if (text.isSharedWith(text_) || text == text_) return;
  isSettingDraft_ = true;
  setPlainText(text);
  isSettingDraft_ = false;
  // Kept as given, not as read back: the document shows no-break spaces and carriage returns
  // differently but keeps them, and the user's edits must not rewrite the untouched rest.
  text_ = text;
}

void DraftTextEditor::requestFocus(std::optional<DraftEditorField> focused) {
  if (focused != field_ || hasFocus()) return;
  QPointer<DraftTextEditor> self(this);
  focusTask_ = scheduler_.after(Duration::zero(), [self] {
    if (self && self->window() != nullptr && self->isVisible()) {
      self->setFocus(Qt::OtherFocusReason);
    }
  });
}

bool DraftTextEditor::canInsertFromMimeData(const QMimeData* source) const {
  return source != nullptr && source->hasText();
}

void DraftTextEditor::insertFromMimeData(const QMimeData* source) {
  if (source == nullptr || !source->hasText()) return;
  insertPlainText(source->text());
}

}  // namespace orvane
