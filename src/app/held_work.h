#pragma once

#include <QByteArray>
#include <QList>

#include "app/transcript_fallback.h"
#include "ui/windows/quit_coordinator.h"

namespace orvane {

class BriefingStore;
class ReplyAssistStore;
class TranslationSessionStore;

// What the data folder did not take: the session's held transcripts, and the meeting and
// briefing records whose last write failed. The quit question asks about it; an ending signal
// writes it to the fallback folder. Main thread only; the stores must outlive it.
class HeldWork {
 public:
  HeldWork(TranslationSessionStore& session, ReplyAssistStore& records, BriefingStore& briefings);

  // The records (not the transcripts: the session asks about those itself) that the user has not
  // taken elsewhere.
  QuitCoordinator::HeldRecords records() const;
  // The user saved or copied the records as they stand: a quit no longer asks for them, until
  // they change.
  void markRecordsTaken();
  // Everything held that the user has not taken, as files: the transcripts, then the records.
  QList<transcript_fallback::KeptFile> files() const;

 private:
  QList<transcript_fallback::KeptFile> recordFiles() const;
  bool recordsTaken(const QList<transcript_fallback::KeptFile>& files) const;

  TranslationSessionStore& session_;
  ReplyAssistStore& records_;
  BriefingStore& briefings_;
  QByteArray takenFingerprint_;
};

}  // namespace orvane
