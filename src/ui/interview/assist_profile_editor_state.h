#pragma once

#include <QObject>
#include <QString>
#include <QUuid>
#include <functional>

#include "interview/persona/assist_profile.h"
#include "ui/interview/assist_profile_draft.h"

namespace orvane {

class AssistProfileStore;

// What the persona editor decides, without a window: the draft of the selected persona, the
// search text, the delete confirmation and the actions with their enabling rules. Nothing typed
// reaches the store before Save; the default switch and the restore of the built-in personas act
// on it at once. A change of the selected persona's value, made anywhere, reloads the draft and
// drops unsaved edits. Main thread only.
class AssistProfileEditorState : public QObject {
  Q_OBJECT

 public:
  // `store` must outlive the state. The draft is loaded at once.
  explicit AssistProfileEditorState(AssistProfileStore& store, QObject* parent = nullptr);

  AssistProfileStore& store() const { return store_; }
  const AssistProfileDraft& draft() const { return draft_; }
  const QString& query() const { return query_; }
  bool isConfirmingDelete() const { return confirmDelete_; }

  // One evaluation of the editor: everything the action bar, the rows and the form read, with
  // the unsaved-changes test made once.
  struct Evaluation {
    AssistProfile selected;
    AssistProfile composed;
    bool hasUnsavedChanges = false;
    bool isDefault = false;
    int profileCount = 0;

    bool canSave() const { return hasUnsavedChanges; }
    bool canAddOrDuplicate() const { return !hasUnsavedChanges; }
    bool canDelete() const { return !hasUnsavedChanges && profileCount >= 2; }
    // The selected row stays clickable; the others wait for Save or Discard.
    bool canSelect(const QUuid& id) const { return id == selected.id || !hasUnsavedChanges; }
  };
  Evaluation evaluate() const;
  bool hasUnsavedChanges() const { return evaluate().hasUnsavedChanges; }

  // Edits the draft; `draftChanged` only on a real change.
  void editDraft(const std::function<void(AssistProfileDraft&)>& edit);
  void setQuery(const QString& query);

  // Copies the selected persona into the draft and its text mirrors.
  void loadDraft();
  void save();
  void discard();
  void select(const QUuid& id);
  void addProfile();
  void duplicateProfile();
  // Asks for the confirmation; the confirmed action deletes the persona selected then.
  void requestDelete();
  void confirmDelete();
  void cancelDelete();
  // "删除「name」？" for the selected persona.
  QString deleteConfirmationTitle() const;

  void setDefault(bool isDefault);
  void appendTag(const QString& tag);
  void applyLanguagePreset(const QString& preset);
  void restoreBuiltInProfiles();

 signals:
  void draftChanged();
  void queryChanged();
  void confirmingDeleteChanged();

 private:
  void followStore();
  void setConfirmingDelete(bool confirming);

  AssistProfileStore& store_;
  AssistProfileDraft draft_;
  AssistProfile loadedFrom_;
  QString query_;
  bool confirmDelete_ = false;
};

}  // namespace orvane
