// The saved transcript library: listing, selection, edits, deletion and the typo fix.

#include <errno.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>

#include "foundation/files.h"
#include "model/text/ui_text_capture.h"
#include "model/text/ui_text_storage.h"
#include "session/translation_session_store.h"

namespace orvane {
namespace {

namespace tf = transcript_files;

QString joined(const QString& folder, const QString& name) {
  return folder + QLatin1Char('/') + name;
}

// Removes the entry itself (a link as a link); a file already gone counts as removed.
std::expected<void, files::FileError> removeTranscriptFile(const QString& path) {
  if (::unlink(path.toLocal8Bit().constData()) == 0 || errno == ENOENT) return {};
  return std::unexpected(files::FileError{
      .kind = files::FileError::Kind::other, .sysErrno = errno, .path = path, .detail = {}});
}

}  // namespace

// A listing that fails is shown as an empty library: the error is dropped here and no status
// message is set.
void TranslationSessionStore::loadSavedTranscripts() {
  auto listed = tf::listSavedTranscripts(transcriptsDirectory());
  setSavedTranscripts(listed ? std::move(*listed) : QList<SavedTranscript>());
}

// Newest first by updatedAt. The stable sort leaves entries with equal times in their present
// order, so they don't swap places between calls. It works on a copy, and the setter then receives
// the finished list in one step.
void TranslationSessionStore::sortSavedTranscripts() {
  QList<SavedTranscript> sorted = savedTranscripts_;
  std::stable_sort(
      sorted.begin(), sorted.end(),
      [](const SavedTranscript& a, const SavedTranscript& b) { return a.updatedAt > b.updatedAt; });
  setSavedTranscripts(std::move(sorted));
}

// Returns a copy, so callers can go on using the entry after the list is replaced. An id that is
// no longer in the list gives the same nullopt as no selection at all.
std::optional<SavedTranscript> TranslationSessionStore::selectedSavedTranscript() const {
  if (!selectedSavedTranscriptId_) return std::nullopt;
  for (const SavedTranscript& entry : savedTranscripts_) {
    if (entry.id == *selectedSavedTranscriptId_) return entry;
  }
  return std::nullopt;
}

void TranslationSessionStore::selectSavedTranscript(const QString& id) {
  const auto found = std::find_if(savedTranscripts_.cbegin(), savedTranscripts_.cend(),
                                  [&](const SavedTranscript& entry) { return entry.id == id; });
  // An unknown id leaves the present selection and its drafts untouched.
  if (found == savedTranscripts_.cend()) return;
  // A copy, so the entry doesn't depend on the list staying as it is while the setters below run.
  const SavedTranscript entry = *found;
  std::optional<QString> failure;
  const auto source = readWholeTranscriptFile(entry.sourceFileName);
  if (!source) failure = source.error();
  std::optional<QString> translation;
  if (entry.translationFileName) {
    const auto read = readWholeTranscriptFile(*entry.translationFileName);
    if (read) {
      translation = *read;
    } else if (!failure) {
      // Only the first failure is kept: when both files are unreadable, the one reported is the
      // source's.
      failure = read.error();
    }
  }
  // Covers both an entry without a translation file and a file that could not be read. If the
  // entry has no translated text either, the draft ends up empty.
  if (!translation) translation = entry.translatedText;
  // Set before the drafts, so that a view following them already knows they are previews.
  setSavedDraftReadFailure(failure);
  setSelectedSavedTranscriptId(id);
  setSavedDraftSourceText(source.value_or(entry.sourceText));
  setSavedDraftTranslationText(translation.value_or(QString()));
}

std::optional<QString> TranslationSessionStore::readTranscriptFile(const QString& fileName) const {
  const auto text = readWholeTranscriptFile(fileName);
  if (!text) return std::nullopt;
  return *text;
}

// The error is already display text, which is why callers pass it on unchanged. The text comes
// back trimmed, so drafts start without the file's outer whitespace.
std::expected<QString, QString> TranslationSessionStore::readWholeTranscriptFile(
    const QString& fileName) const {
  const auto text = files::readText(joined(transcriptsDirectory(), fileName));
  if (!text) return std::unexpected(UIText::fileErrorText(text.error()));
  return tf::trimmed(*text);
}

// True when either file of the entry carries one of the names the running autosave may use for its
// base name. Saving and deleting ask this to decide whether autosave has to end.
bool TranslationSessionStore::isActiveAutosaveEntry(const SavedTranscript& entry) const {
  if (!activeAutosaveBaseFileName_) return false;
  const QStringList names = tf::nameVariants(*activeAutosaveBaseFileName_);
  return names.contains(entry.sourceFileName) ||
         (entry.translationFileName && names.contains(*entry.translationFileName));
}

// True means the edits were written; false means there was nothing to save, either no selected
// entry or a blank source draft. An error carries the same text as the status message.
std::expected<bool, QString> TranslationSessionStore::saveSavedTranscriptEdits() {
  const std::optional<SavedTranscript> entry = selectedSavedTranscript();
  if (!entry) return false;
  // The drafts hold only the beginning of a file that could not be read: keep the file whole.
  if (savedDraftReadFailure_) {
    const QString failure = UIText::couldNotSaveTranscriptLibrary(*savedDraftReadFailure_);
    setStatusMessage(failure);
    return std::unexpected(failure);
  }
  const QString source = tf::trimmed(savedDraftSourceText_);
  if (source.isEmpty()) return false;
  // The source goes first, and a failure ends the call before the translation file is touched.
  if (!writeTranscriptFile(source, entry->sourceFileName)) return std::unexpected(statusMessage_);
  // Unlike the source, a blank translation draft is written as it is.
  if (entry->translatedText && entry->translationFileName &&
      !writeTranscriptFile(tf::trimmed(savedDraftTranslationText_), *entry->translationFileName)) {
    return std::unexpected(statusMessage_);
  }
  // The running session would write its own text over the edit at its next checkpoint.
  if (isActiveAutosaveEntry(*entry)) endAutosave();
  // Reloading replaces the entries, so the selection is made again by id, which also refills the
  // drafts from the files just written.
  loadSavedTranscripts();
  selectSavedTranscript(entry->id);
  return true;
}

void TranslationSessionStore::deleteSelectedSavedTranscript() {
  const std::optional<SavedTranscript> entry = selectedSavedTranscript();
  if (!entry) return;
  const QString folder = transcriptsDirectory();
  QStringList names{entry->sourceFileName};
  if (entry->translationFileName) names.append(*entry->translationFileName);
  // If the second file can't be removed, the first is already gone while the entry stays. Deleting
  // again still works, because a missing file counts as removed.
  for (const QString& name : std::as_const(names)) {
    // A file that stays would come back at the next listing: keep the entry and say why.
    if (const auto removed = removeTranscriptFile(joined(folder, name)); !removed) {
      setStatusMessage(
          UIText::couldNotSaveTranscriptLibrary(UIText::fileErrorText(removed.error())));
      return;
    }
  }
  // Otherwise the running session's next checkpoint would write the deleted transcript again.
  if (isActiveAutosaveEntry(*entry)) endAutosave();
  QList<SavedTranscript> kept = savedTranscripts_;
  kept.removeIf([&](const SavedTranscript& candidate) { return candidate.id == entry->id; });
  // The selection goes first, so that a view picking a new one on the shorter list keeps it.
  setSelectedSavedTranscriptId(std::nullopt);
  setSavedDraftReadFailure(std::nullopt);
  setSavedDraftSourceText(QString());
  setSavedDraftTranslationText(QString());
  setSavedTranscripts(std::move(kept));
}

// Works from the paths found in the folder, not from the loaded list. The first failure stops it,
// and list, selection and drafts are cleared only after every path has been removed.
void TranslationSessionStore::deleteAllSavedTranscripts() {
  const auto listed = tf::transcriptPaths(transcriptsDirectory());
  if (!listed) {
    setStatusMessage(UIText::couldNotSaveTranscriptLibrary(UIText::fileErrorText(listed.error())));
    return;
  }
  for (const QString& path : *listed) {
    if (const auto removed = removeTranscriptFile(path); !removed) {
      setStatusMessage(
          UIText::couldNotSaveTranscriptLibrary(UIText::fileErrorText(removed.error())));
      return;
    }
  }
  setSelectedSavedTranscriptId(std::nullopt);
  setSavedDraftReadFailure(std::nullopt);
  setSavedDraftSourceText(QString());
  setSavedDraftTranslationText(QString());
  setSavedTranscripts({});
  endAutosave();
}

void TranslationSessionStore::cleanUpSelectedSavedTranscript() {
  if (isTranscriptCleanupRunning_) return;
  const std::optional<SavedTranscript> entry = selectedSavedTranscript();
  if (!entry) return;
  // Takes the drafts rather than the files, so unsaved edits are polished too. The result goes
  // back into the drafts and reaches the files only through a save.
  const QString source = savedDraftSourceText_;
  const QString translation = savedDraftTranslationText_;
  const bool includesTranslation =
      entry->translatedText && entry->translationFileName && tf::hasContent(translation);
  if (!tf::hasContent(source) && !includesTranslation) return;
  // Must come before the task is created: a QCoro task starts running at once, and without a
  // polisher this one finishes inside the call and clears the flag. Set afterwards, the flag would
  // stay true and block every later cleanup.
  setIsTranscriptCleanupRunning(true);
  setStatusMessage(UIText::fixingTypos());
  savedTranscriptCleanupTask_.emplace(runTranscriptCleanup(
      QPointer(this), transcriptPolisher_, entry->id, source, translation, includesTranslation));
}

// Everything is passed by value because the coroutine outlives the call that starts it, and
// references could dangle across a co_await. The shared pointer keeps the polisher alive, while
// the QPointer turns null if the store is destroyed.
QCoro::Task<> TranslationSessionStore::runTranscriptCleanup(
    QPointer<TranslationSessionStore> store, std::shared_ptr<TranscriptPolisher> polisher,
    QString id, QString source, QString translation, bool includesTranslation) {
  // This error stands when there is no polisher.
  std::expected<QString, QString> cleanedSource =
      std::unexpected(UIText::fixTyposUnavailable(UIText::noOnDeviceLanguageModel()));
  // Starts as a success, so a translation that is left out doesn't count as a failure below.
  std::expected<QString, QString> cleanedTranslation = QString();
  if (polisher) {
    cleanedSource = co_await polisher->polish(source);
    if (cleanedSource && includesTranslation && store) {
      cleanedTranslation = co_await polisher->polish(translation);
    }
  }
  // The store may have been destroyed while a polish was suspended.
  if (!store) co_return;
  // Both texts or neither: if the translation fails, the cleaned source is discarded as well.
  if (!cleanedSource || !cleanedTranslation) {
    const QString& failure = !cleanedSource ? cleanedSource.error() : cleanedTranslation.error();
    store->setStatusMessage(UIText::couldNotFixTypos(failure));
  } else if (store->selectedSavedTranscriptId_ == id) {
    // Applied only while the same entry is selected, since the drafts would otherwise belong to
    // another transcript. An empty result leaves the source draft as it was.
    if (!cleanedSource->isEmpty()) store->setSavedDraftSourceText(*cleanedSource);
    if (includesTranslation) store->setSavedDraftTranslationText(*cleanedTranslation);
    store->setStatusMessage(UIText::typosFixed());
  }
  store->setIsTranscriptCleanupRunning(false);
  store->savedTranscriptCleanupTask_.reset();
}

}  // namespace orvane
