#pragma once

// Texts of stored files that could not be read or written: the settings file, the transcript of
// a session that could not be saved, and files that are kept but not read.

#include <QString>
#include <QStringList>

namespace orvane::UIText {

// The settings file could not be read; it was renamed to `keptAt` and defaults are in use.
QString settingsSetAside(const QString& reason, const QString& keptAt);
// The settings file could not be read nor set aside: it stays, and this run saves nothing.
QString settingsNotLoaded(const QString& reason);
QString settingsNotSaved(const QString& reason);

// The session pill while the running session's transcript cannot be saved.
QString transcriptNotSavedTitle();
// The quit prompt while a transcript is held that could not be saved.
QString unsavedTranscriptQuitMessage();
// The same when more is held: `count` transcripts and records.
QString unsavedWorkQuitMessage(int count);
QString unsavedTranscriptQuitDetail(const QString& reason);
QString saveTranscriptAsButtonTitle();
QString copyTranscriptButtonTitle();
QString cancelQuitButtonTitle();
QString transcriptCopiedBeforeQuit();
QString couldNotSaveTranscriptAs(const QString& reason);
// At the next start: where the transcripts and records written at an ending signal are.
QString transcriptKeptAtEnd(const QString& folder);
// At the start: no instance lock could be had, so a second copy could run beside this one.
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
