// The running session's transcript as text files: the autosave draft, the checkpoints and the
// file names.

#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <chrono>
#include <cmath>

#include "foundation/files.h"
#include "model/data_layout.h"
#include "model/text/ui_text_capture.h"
#include "model/text/ui_text_storage.h"
#include "platform/desktop/workspace.h"
#include "session/translation_session_store.h"

namespace orvane {

namespace tf = transcript_files;

namespace {

// Whole milliseconds, at least one; an interval that is no finite number of seconds (a
// construction mistake) falls back to the application's 30 s instead of overflowing.
std::chrono::milliseconds checkpointDelay(double seconds) {
  constexpr double kLongest = 1e12;  // milliseconds: decades
  // Truncation happens in milliseconds, not seconds: 2.5009 s gives 2500.9 and then 2500, so
  // fractions of a second survive.
  const double milliseconds = std::trunc(seconds * 1000);
  // NaN and infinity fail the first test; 1e300 s is still finite after the multiplication and
  // fails the second. Both must run before the cast below, because converting a double that does
  // not fit into qint64 is undefined.
  if (!std::isfinite(milliseconds) || milliseconds > kLongest) return std::chrono::seconds(30);
  // 0.0001 s truncates to 0 and becomes 1 ms. A zero delay would let scheduleCheckpointPass()
  // re-arm itself without time moving on.
  return std::chrono::milliseconds(std::max<qint64>(1, qint64(milliseconds)));
}

// Takes the mode stored in the transcript, not the store's present setting, so a held session is
// written the way it was when its save failed.
QList<TranscriptFile> filesOf(const UnsavedTranscript& unsaved) {
  return tf::fileSet(unsaved.mode, unsaved.sourceText, unsaved.translatedText,
                     unsaved.baseFileName);
}

}  // namespace

QString TranslationSessionStore::transcriptsDirectory() const {
  // The folder is worked out anew at each call, so callers that need one consistent path keep the
  // result in a local.
  if (transcriptsDirectoryOverride_) return *transcriptsDirectoryOverride_;
  return DataLayout::current(standardDefaults_).supportRoot + QStringLiteral("/Transcripts");
}

// The user's setting is left untouched and only overruled here, so it applies again once
// transcribe-only ends.
SavedTranscriptContentMode TranslationSessionStore::effectiveSavedTranscriptContentMode() const {
  return isTranscribeOnly() ? SavedTranscriptContentMode::original : savedTranscriptContentMode_;
}

void TranslationSessionStore::updateAutosaveDraft(const QString& sourceText,
                                                  std::optional<QString> translatedText) {
  if (!isTranscriptPersistenceEnabled_) return;
  QString source = tf::trimmed(sourceText);
  // Blank text returns before anything is stored or armed: it neither wipes the earlier draft nor
  // starts the checkpoint timer.
  if (source.isEmpty()) return;
  setActiveAutosaveSourceText(std::move(source));
  if (translatedText) {
    QString translation = tf::trimmed(*translatedText);
    // A blank or placeholder translation would replace a real one that arrived earlier, so the
    // earlier one stays, as it does for nullopt.
    if (!translation.isEmpty() && translation != UIText::translatingPlaceholder()) {
      setActiveAutosaveTranslatedText(std::move(translation));
    }
  }
  scheduleTranscriptCheckpoint();
}

void TranslationSessionStore::scheduleTranscriptCheckpoint() {
  // The check for an active task keeps a steady stream of draft updates from pushing the save
  // back: the interval counts from the first draft, not the latest.
  if (!isTranscriptPersistenceEnabled_ || !isRunning_ || transcriptCheckpointTask_.isActive()) {
    return;
  }
  const auto delay = checkpointDelay(transcriptCheckpointInterval_);
  transcriptCheckpointTask_ = scheduler_.after(delay, [this] { scheduleCheckpointPass(); });
}

void TranslationSessionStore::scheduleCheckpointPass() {
  // A tick after the stop ends the chain; the next running session's first draft starts it again
  // through scheduleTranscriptCheckpoint().
  if (!isRunning_) return;
  // A paused session skips the write but keeps ticking, so resuming needs no re-arming. The two
  // false arguments keep the draft open and leave the saved list as it is.
  if (!isPaused_ && isTranscriptPersistenceEnabled_) saveTranscriptCheckpoint(false, false);
  // Tested again because the save emits signals, and a directly connected handler may have stopped
  // the session in the meantime.
  if (!isRunning_) return;
  const auto delay = checkpointDelay(transcriptCheckpointInterval_);
  transcriptCheckpointTask_ = scheduler_.after(delay, [this] { scheduleCheckpointPass(); });
}

QString TranslationSessionStore::transcriptSourceTextFromLines() const {
  return tf::sourceTextFromLines(lines_);
}

// The placeholder is passed along so that lines still waiting for their translation can be left
// out of the text.
QString TranslationSessionStore::transcriptTranslationTextFromLines() const {
  return tf::translationTextFromLines(lines_, UIText::translatingPlaceholder());
}

bool TranslationSessionStore::transcriptFileExists(const QString& fileName) const {
  const QString folder = transcriptsDirectory();
  // One base name can end up on disk as a single file or as an original and translation pair, so
  // the spellings of both forms are looked up.
  const QStringList variants = tf::nameVariants(fileName);
  for (const QString& candidate : variants) {
    // exists() follows links and is false for one whose target is gone; isSymLink() keeps such a
    // name from being reused.
    const QFileInfo info(folder + QLatin1Char('/') + candidate);
    if (info.exists() || info.isSymLink()) return true;
  }
  // A held transcript keeps its name for when the folder takes it.
  for (const HeldTranscript& held : heldTranscripts_) {
    for (const QString& candidate : tf::nameVariants(held.transcript.baseFileName)) {
      if (variants.contains(candidate)) return true;
    }
  }
  return false;
}

QString TranslationSessionStore::makeTranscriptBaseFileName(const QString& text,
                                                            const QDateTime& date) const {
  // The C locale keeps the digits and the format the same whatever the user's language. Together
  // with the slug this gives, for example, 2025-03-07_14-05_Welcome-to-the-Q3-review.
  const QString stem =
      QLocale::c().toString(date.toLocalTime(), QStringLiteral("yyyy-MM-dd_HH-mm")) +
      QLatin1Char('_') + tf::titleSlug(text);
  QString candidate = stem + QStringLiteral(".txt");
  // The first clash gives "_2", the next "_3". The number belongs to the base name, so both files
  // of a pair share it.
  for (int n = 2; transcriptFileExists(candidate); ++n) {
    candidate = stem + QLatin1Char('_') + QString::number(n) + QStringLiteral(".txt");
  }
  return candidate;
}

QList<TranscriptFile> TranslationSessionStore::transcriptFiles(const QString& sourceText,
                                                               const QString& translatedText,
                                                               const QString& baseFileName) const {
  return tf::fileSet(effectiveSavedTranscriptContentMode(), sourceText, translatedText,
                     baseFileName);
}

bool TranslationSessionStore::writeTranscriptFile(const QString& text, const QString& fileName) {
  return writeTranscriptFileSet({{fileName, text}});
}

// Reports a failure straight to the status; unlike noteTranscriptSaveOutcome() it does not touch
// the failure state that the checkpoints keep.
bool TranslationSessionStore::writeTranscriptFileSet(const QList<TranscriptFile>& files) {
  const auto written = tf::writeFileSet(transcriptsDirectory(), files);
  if (!written)
    setStatusMessage(UIText::couldNotSaveTranscriptLibrary(UIText::fileErrorText(written.error())));
  return written.has_value();
}

// Clearing the name matters as much as clearing the texts: saveTranscriptCheckpoint() reuses a
// name that is set, so the next session would write over this one's files.
void TranslationSessionStore::endAutosave() {
  setActiveAutosaveSourceText(QString());
  setActiveAutosaveTranslatedText(QString());
  setActiveAutosaveBaseFileName(std::nullopt);
}

void TranslationSessionStore::noteTranscriptSaveOutcome(
    const std::expected<void, files::FileError>& written, bool alwaysSays) {
  // Whatever the outcome, whether the running transcript is unsaved may have changed.
  emit unsavedTranscriptsChanged();
  if (written) {
    setTranscriptSaveFailure(std::nullopt);
    // Re-arms the message, so a failure after a success is announced like a first one.
    transcriptSaveFailureShown_ = false;
    return;
  }
  // Stored before the early return below, since unsavedRunningTranscript() relies on it even when
  // the message is not repeated.
  setTranscriptSaveFailure(UIText::fileErrorText(written.error()));
  // Each checkpoint retries; saying so every 30 s would bury everything else.
  if (transcriptSaveFailureShown_ && !alwaysSays) return;
  const QString text =
      UIText::couldNotSaveTranscriptLibrary(UIText::fileErrorText(written.error()));
  setStatusMessage(text);
  // The status of a running session is easily missed: its first failure also gets a toast.
  if (!transcriptSaveFailureShown_ && !alwaysSays) showToast(text, kNoticeDuration, true);
  transcriptSaveFailureShown_ = true;
}

// Writes the held transcripts first, then the current draft. True means the current draft was
// written or, when there is none, that held ones were and none failed. With endsAutosave a written
// draft is closed and a refused one is held.
bool TranslationSessionStore::saveTranscriptCheckpoint(bool endsAutosave, bool reloadsList) {
  if (!isTranscriptPersistenceEnabled_) return false;
  const QString folder = transcriptsDirectory();
  // Stopped sessions whose save failed go first, oldest first, each under its own name.
  bool wroteUnsaved = false;
  bool heldFailed = false;
  while (!heldTranscripts_.isEmpty()) {
    const auto written = tf::writeFileSet(folder, filesOf(heldTranscripts_.first().transcript));
    if (!written) {
      noteTranscriptSaveOutcome(written, endsAutosave);
      heldFailed = true;
      // The refused transcript stays at the front, so the next save begins with it and the order
      // of sessions is kept.
      break;
    }
    heldTranscripts_.removeFirst();
    wroteUnsaved = true;
    emit unsavedTranscriptsChanged();
  }

  // From two lines on, a running session is composed from its lines. Otherwise the composed source
  // text is used, and the translation is whatever updateAutosaveDraft() stored last.
  const bool fromLines = isRunning_ && lines_.size() >= 2;
  const QString source =
      fromLines ? transcriptSourceTextFromLines() : tf::trimmed(composedSourceText());
  // Empty text leaves the earlier draft in place, and that draft is what gets read below.
  if (!source.isEmpty()) setActiveAutosaveSourceText(source);
  if (fromLines) {
    const QString translation = transcriptTranslationTextFromLines();
    if (!translation.isEmpty()) setActiveAutosaveTranslatedText(translation);
  }
  const QString text = tf::trimmed(activeAutosaveSourceText_);
  // Without a draft the result speaks for the held transcripts alone.
  if (text.isEmpty()) {
    if (wroteUnsaved && reloadsList) loadSavedTranscripts();
    return wroteUnsaved && !heldFailed;
  }
  // The first save fixes the name: a session first saved at 14:05 keeps 14-05 at later
  // checkpoints, which then overwrite the same files.
  const QString base =
      activeAutosaveBaseFileName_.value_or(makeTranscriptBaseFileName(text, scheduler_.wallNow()));
  // Set before the write, so a failed attempt is retried, or held, under the same name.
  setActiveAutosaveBaseFileName(base);
  const UnsavedTranscript current{.sourceText = text,
                                  .translatedText = activeAutosaveTranslatedText_,
                                  .baseFileName = base,
                                  .mode = effectiveSavedTranscriptContentMode()};
  // A default-constructed expected counts as success, which is why heldFailed is tested separately
  // below.
  std::expected<void, files::FileError> written;
  // The folder refused an older transcript: this one waits behind it rather than overtaking it.
  if (!heldFailed) {
    written = tf::writeFileSet(folder, filesOf(current));
    noteTranscriptSaveOutcome(written, endsAutosave);
  }
  if (heldFailed || !written) {
    // The session reset that follows an ending save would drop the draft: keep it.
    if (endsAutosave) holdUnsavedTranscript(current);
    if (wroteUnsaved && reloadsList) loadSavedTranscripts();
    return false;
  }
  if (endsAutosave) endAutosave();
  if (reloadsList) loadSavedTranscripts();
  return true;
}

void TranslationSessionStore::holdUnsavedTranscript(UnsavedTranscript transcript) {
  heldTranscripts_.append({.transcript = std::move(transcript)});
  // Memory is not the place for an unbounded number of sessions: the oldest goes elsewhere.
  while (heldTranscripts_.size() > kHeldTranscriptLimit && spillUnsavedTranscript &&
         spillUnsavedTranscript(heldTranscripts_.first().transcript)) {
    // Removed only once the spill has returned true. Without a spill, or when it refuses, the list
    // grows past the limit rather than lose a transcript.
    heldTranscripts_.removeFirst();
  }
  emit unsavedTranscriptsChanged();
}

// Includes the transcripts marked as taken, because the library still lacks them.
QList<UnsavedTranscript> TranslationSessionStore::unsavedTranscripts() const {
  QList<UnsavedTranscript> transcripts;
  for (const HeldTranscript& held : heldTranscripts_) transcripts.append(held.transcript);
  return transcripts;
}

bool TranslationSessionStore::holdsUnsavedTranscript() const {
  return std::any_of(heldTranscripts_.begin(), heldTranscripts_.end(),
                     [](const HeldTranscript& held) { return !held.taken; });
}

QString TranslationSessionStore::unsavedTranscriptText() const {
  QStringList parts;
  // Counted first, because the file name is put above a text only when more than one transcript
  // goes into the result.
  qsizetype untaken = 0;
  for (const HeldTranscript& held : heldTranscripts_) untaken += held.taken ? 0 : 1;
  for (const HeldTranscript& held : heldTranscripts_) {
    if (held.taken) continue;
    const QString text =
        tf::joinParagraphs({held.transcript.sourceText, held.transcript.translatedText});
    parts.append(untaken > 1 ? held.transcript.baseFileName + QStringLiteral("\n\n") + text : text);
  }
  return tf::joinParagraphs(parts);
}

void TranslationSessionStore::markUnsavedTranscriptTaken() {
  // Taken transcripts stay in the list: the next save still tries to write them into the library.
  for (HeldTranscript& held : heldTranscripts_) held.taken = true;
  emit unsavedTranscriptsChanged();
}

QList<kept_files::Item> TranslationSessionStore::unsavedTranscriptItems() const {
  QList<kept_files::Item> items;
  for (const HeldTranscript& held : heldTranscripts_) {
    if (!held.taken) items.append(tf::keptItem(held.transcript));
  }
  return items;
}

std::optional<UnsavedTranscript> TranslationSessionStore::unsavedRunningTranscript() const {
  // The name is set by the first save attempt and the failure is cleared by a successful one, so a
  // result means the latest outcome noted was a failure.
  if (!isRunning_ || !transcriptSaveFailure_ || !activeAutosaveBaseFileName_) return std::nullopt;
  const QString text = tf::trimmed(activeAutosaveSourceText_);
  if (text.isEmpty()) return std::nullopt;
  return UnsavedTranscript{.sourceText = text,
                           .translatedText = activeAutosaveTranslatedText_,
                           .baseFileName = *activeAutosaveBaseFileName_,
                           .mode = effectiveSavedTranscriptContentMode()};
}

std::expected<bool, QString> TranslationSessionStore::openTranscriptsFolder() {
  const QString folder = transcriptsDirectory();
  // The folder may not exist before the first save. An error result means it could not be made;
  // false means it exists but was not opened.
  if (const auto made = files::makeDirectories(folder); !made) {
    const QString failure =
        UIText::couldNotSaveTranscriptLibrary(UIText::fileErrorText(made.error()));
    setStatusMessage(failure);
    return std::unexpected(failure);
  }
  return workspace_.openFolder(folder);
}

}  // namespace orvane
