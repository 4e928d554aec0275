/*
 * Keeps an editable draft beside the store's library and decides from the two what may be saved,
 * selected, added or deleted. Edits touch only the draft until save() hands the composed persona
 * to the store. A library change comes back through followStore(), which compares the selected
 * persona with loadedFrom_, the copy the draft was made from, and reloads the draft only when they
 * differ.
 */
#include "ui/interview/assist_profile_editor_state.h"

#include "interview/persona/assist_profile_store.h"
#include "model/text/ui_text_persona_editor.h"

namespace orvane {

AssistProfileEditorState::AssistProfileEditorState(AssistProfileStore& store, QObject* parent)
    : QObject(parent),
      store_(store),
      draft_(AssistProfileDraft::loaded(AssistProfile::jobInterviewPreset())) {
  // The preset in the initializer only gives draft_ a starting value. This call replaces it with
  // the selected persona and fills loadedFrom_, which followStore() compares against.
  loadDraft();
  connect(&store_, &AssistProfileStore::libraryChanged, this,
          &AssistProfileEditorState::followStore);
}

AssistProfileEditorState::Evaluation AssistProfileEditorState::evaluate() const {
  const AssistProfileLibrary& library = store_.library();
  Evaluation result;
  result.selected = library.selectedProfile();
  // The stored name is the fallback for a blank one: with "Sales" stored and only spaces typed,
  // the composed persona is still named "Sales" and counts as unchanged.
  result.composed = draft_.composed(result.selected.name);
  result.hasUnsavedChanges = result.composed != result.selected;
  result.isDefault = library.defaultID == result.selected.id;
  result.profileCount = static_cast<int>(library.profiles.size());
  return result;
}

void AssistProfileEditorState::editDraft(const std::function<void(AssistProfileDraft&)>& edit) {
  AssistProfileDraft changed = draft_;
  edit(changed);
  if (changed == draft_) return;
  draft_ = std::move(changed);
  emit draftChanged();
}

void AssistProfileEditorState::setQuery(const QString& query) {
  if (query == query_) return;
  query_ = query;
  emit queryChanged();
}

void AssistProfileEditorState::loadDraft() {
  // Set before the early return, so that it matches the store even when the draft does not change;
  // a stale copy would make followStore() reload on unrelated changes.
  loadedFrom_ = store_.library().selectedProfile();
  const AssistProfileDraft loaded = AssistProfileDraft::loaded(loadedFrom_);
  if (loaded == draft_) return;
  draft_ = loaded;
  emit draftChanged();
}

void AssistProfileEditorState::followStore() {
  // Only a change of the selected persona's value reloads: another persona's edit, the default
  // or a restore leave unsaved edits alone.
  if (store_.library().selectedProfile() != loadedFrom_) loadDraft();
}

void AssistProfileEditorState::save() {
  const Evaluation now = evaluate();
  if (!now.canSave()) return;
  // The draft is not touched here. The store's change signal leads to followStore(), which reloads
  // the draft from the normalised persona.
  store_.updateProfile(now.composed);
}

void AssistProfileEditorState::discard() { loadDraft(); }

void AssistProfileEditorState::select(const QUuid& id) {
  if (!evaluate().canSelect(id)) return;
  store_.select(id);
}

void AssistProfileEditorState::addProfile() {
  if (!evaluate().canAddOrDuplicate()) return;
  store_.addProfile();
}

void AssistProfileEditorState::duplicateProfile() {
  if (!evaluate().canAddOrDuplicate()) return;
  store_.duplicateProfile(store_.library().selectedProfile().id);
}

void AssistProfileEditorState::requestDelete() {
  if (!evaluate().canDelete()) return;
  setConfirmingDelete(true);
}

void AssistProfileEditorState::confirmDelete() {
  if (!confirmDelete_) return;
  // Cleared before the delete, so whoever reacts to the library change no longer finds a
  // confirmation pending.
  setConfirmingDelete(false);
  store_.deleteProfile(store_.library().selectedProfile().id);
}

void AssistProfileEditorState::cancelDelete() { setConfirmingDelete(false); }

QString AssistProfileEditorState::deleteConfirmationTitle() const {
  return UIText::personaDeleteTitle(store_.library().selectedProfile().displayName());
}

void AssistProfileEditorState::setConfirmingDelete(bool confirming) {
  if (confirming == confirmDelete_) return;
  confirmDelete_ = confirming;
  emit confirmingDeleteChanged();
}

void AssistProfileEditorState::setDefault(bool isDefault) {
  // Off clears the default, so it must come only from the persona that is the default.
  if (isDefault == evaluate().isDefault) return;
  const QUuid selected = store_.library().selectedProfile().id;
  store_.setDefaultProfile(isDefault ? std::optional<QUuid>(selected) : std::nullopt);
}

void AssistProfileEditorState::appendTag(const QString& tag) {
  editDraft([&](AssistProfileDraft& draft) {
    draft.tagsText = AssistProfileDraft::withTagAppended(draft.tagsText, tag);
  });
}

void AssistProfileEditorState::applyLanguagePreset(const QString& preset) {
  editDraft([&](AssistProfileDraft& draft) { draft.profile.languageLevel = preset; });
}

void AssistProfileEditorState::restoreBuiltInProfiles() { store_.restoreBuiltInProfiles(); }

}  // namespace orvane
