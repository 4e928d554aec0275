#include "ui/settings/draft_text_editor.h"

#include <QMimeData>
#include <QPointer>

namespace orvane {

DraftTextEditor::DraftTextEditor(DraftEditorField field, Scheduler& scheduler, QWidget* parent)
    : QPlainTextEdit(parent), field_(field), scheduler_(scheduler) {
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setUndoRedoEnabled(true);
  setFrameShape(QFrame::NoFrame);
  document()->setDocumentMargin(8);
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (!isSettingDraft_) emit draftEdited(toPlainText());
  });
}

void DraftTextEditor::setDraft(const QString& text) {
  if (toPlainText() == text) return;
  isSettingDraft_ = true;
  setPlainText(text);
  isSettingDraft_ = false;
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
