#pragma once

// Texts of stored files that could not be read or written: the settings file, the transcript of
// a session that could not be saved, and files that are kept but not read.

#include <QString>
#include <QStringList>

#include "foundation/files.h"
#include "model/instance_lock_problem.h"

namespace orvane::UIText {

// The path and what went wrong with it: the system's own words where it gave some (strerror, a
// library's message), else the kind of failure in the interface language.
QString fileErrorText(const files::FileError& error);

// The settings file could not be read; it was renamed to `keptAt` and defaults are in use.
QString settingsSetAside(const QString& reason, const QString& keptAt);
// The settings file could not be read nor set aside: it stays, and this run saves nothing.
QString settingsNotLoaded(const QString& reason);
QString settingsNotSaved(const QString& reason);

// The session pill while the running session's transcript cannot be saved.
QString transcriptNotSavedTitle();
// The quit prompt while `transcripts` transcripts (each with its translation) and `records`
// meeting and briefing records are held that could not be saved.
QString unsavedWorkQuitMessage(int transcripts, int records);
// Why, and whether a copy is kept in a fallback folder (`keptIn`) meanwhile.
QString unsavedTranscriptQuitDetail(const QString& reason, const QStringList& keptIn);
QString saveTranscriptAsButtonTitle();
QString copyTranscriptButtonTitle();
QString cancelQuitButtonTitle();
// Save As asks for a folder: every transcript and record goes there as files of its own.
QString saveUnsavedWorkFolderMessage();
QString saveUnsavedWorkFolderButtonTitle();
// After Copy: where a copy is kept too (`keptIn`), or that no folder would keep one.
QString transcriptCopiedBeforeQuit(const QStringList& keptIn);
QString couldNotSaveTranscriptAs(const QString& reason);
// While the application runs: what the data folder refused (`reason`, as it was said) is kept
// in `folder` until the data folder takes it.
QString unsavedWorkKeptIn(const QString& reason, const QString& folder);
// The same when no fallback folder took it either (`failure`): it lives in memory only.
QString unsavedWorkInMemoryOnly(const QString& reason, const QString& failure);
// The data folder took it later: the copy in `folder` is gone.
QString unsavedWorkSavedAfterAll(const QString& folder);
// At the next start: where the transcripts and records are that the data folder did not take.
QString transcriptKeptAtEnd(const QString& folder);
// At the start: no instance lock could be had, so a second copy could run beside this one.
// The path and why it would not hold the instance lock.
QString instanceLockProblem(const InstanceLockProblem& problem);
QString instanceUnguarded(const QString& reason);
// A launch that found a copy running but could not hand over to it, and ends: the message, its
// detail with the reason, and its one button.
QString instanceNotReached();
QString instanceNotReachedDetail(const QString& reason);
QString instanceNotReachedClose();

// At the start: something at the name of a file Orvane keeps (the personas, the missed
// questions) was no file it could read; it was renamed to `keptAt` and the start went on.
QString storedFileSetAside(const QString& reason, const QString& keptAt);

// Bank files found but not read: left out of the bank, never changed.
QString bankFilesUnreadable(const QStringList& paths);

// The persona file could not be read: the built-in personas are shown.
QString personaFileUnreadable(const QString& path);
// The same file once it was renamed aside by a save.
QString personaFileSetAside(const QString& keptAt);

}  // namespace orvane::UIText
