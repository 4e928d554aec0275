#pragma once

#include <QAbstractListModel>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "platform/desktop/desktop_appearance.h"
#include "ui/interview/assist_profile_editor_state.h"
#include "ui/interview/persona_list_entries.h"

class QLabel;
class QLineEdit;
class QListView;
class QScrollArea;
class QToolButton;

namespace orvane {

class AssistProfileFormView;
class WorkbenchCapsuleButton;

// The persona list's rows for the list view; built from the entries at once, painted lazily.
class PersonaListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  static constexpr int kEntryRole = Qt::UserRole + 1;

  using QAbstractListModel::QAbstractListModel;

  void setEntries(QList<PersonaListEntry> entries);
  const QList<PersonaListEntry>& entries() const { return entries_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  QList<PersonaListEntry> entries_;
};

// The persona editor: the searchable, grouped list of personas (214 wide) beside the intro, the
// action bar and the scrolling form of the selected persona. Ctrl+S saves.
class AssistProfileEditorView : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kListWidth = 214;
  static constexpr int kPaneSpacing = 16;

  // `store` and `appearance` must outlive the view.
  AssistProfileEditorView(AssistProfileStore& store, platform::DesktopAppearance& appearance,
                          QWidget* parent = nullptr);
  ~AssistProfileEditorView() override;

  AssistProfileEditorState& state() const { return *state_; }
  AssistProfileFormView& form() const { return *form_; }
  QLineEdit& searchField() const { return *search_; }
  QToolButton& clearSearchButton() const { return *clearSearch_; }
  QListView& list() const { return *list_; }
  const QList<PersonaListEntry>& listEntries() const { return model_->entries(); }
  WorkbenchCapsuleButton& newButton() const { return *new_; }
  WorkbenchCapsuleButton& duplicateButton() const { return *duplicate_; }
  WorkbenchCapsuleButton& deleteButton() const { return *delete_; }
  QLabel& unsavedLabel() const { return *unsaved_; }
  WorkbenchCapsuleButton& discardButton() const { return *discard_; }
  WorkbenchCapsuleButton& saveButton() const { return *save_; }
  // The delete confirmation while it is open.
  QMessageBox* deleteConfirmation() const { return confirmation_; }
  // Clicks the row of persona `id` as the pointer would (nothing for a disabled row).
  void clickRow(const QUuid& id);

 private:
  QWidget* listPane();
  QWidget* formPane();
  void refresh();
  void rebuildList();
  void showConfirmation();
  void applyColors();

  AssistProfileStore& store_;
  platform::DesktopAppearance& appearance_;
  AssistProfileEditorState* state_;
  PersonaListModel* model_;
  AssistProfileFormView* form_ = nullptr;
  QLineEdit* search_ = nullptr;
  QToolButton* clearSearch_ = nullptr;
  QListView* list_ = nullptr;
  WorkbenchCapsuleButton* new_ = nullptr;
  WorkbenchCapsuleButton* duplicate_ = nullptr;
  WorkbenchCapsuleButton* delete_ = nullptr;
  QLabel* unsaved_ = nullptr;
  WorkbenchCapsuleButton* discard_ = nullptr;
  WorkbenchCapsuleButton* save_ = nullptr;
  QPointer<QMessageBox> confirmation_;
  bool listDirty_ = true;
  bool listShowsUnsaved_ = false;
};

}  // namespace orvane
