#pragma once

#include <QPlainTextEdit>
#include <optional>

#include "foundation/scheduler.h"

namespace orvane {

// Which draft editor of the transcript detail is meant.
enum class DraftEditorField { source, translation };

// A plain-text editor of one draft: it wraps at its width, keeps its undo history, takes pasted
// text as plain text and no images, reports every change the user makes, and replaces its text
// only when the draft differs, so the caret stays where the user typed.
class DraftTextEditor : public QPlainTextEdit {
  Q_OBJECT

 public:
  DraftTextEditor(DraftEditorField field, Scheduler& scheduler, QWidget* parent = nullptr);

  DraftEditorField field() const { return field_; }
  // Replaces the whole text when it differs from `text`; otherwise leaves the editor untouched.
  void setDraft(const QString& text);
  // When `focused` names this editor and it does not hold the focus, takes it on the next turn
  // of the event loop (after the current update), once in a window.
  void requestFocus(std::optional<DraftEditorField> focused);

  // Pasted or dropped content arrives as its plain text; content without text is refused.
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;

 signals:
  // Every change the user makes, with the whole text.
  void draftEdited(const QString& text);

 private:
  void applyChange(int position, int removed, int added);

  DraftEditorField field_;
  Scheduler& scheduler_;
  // The editor's plain text, patched by each change rather than read back whole, so a key costs
  // the size of the change, not of the draft.
  QString text_;
  bool isSettingDraft_ = false;
  TimerHandle focusTask_;
};

}  // namespace orvane
