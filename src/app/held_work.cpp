#include "app/held_work.h"

#include <QCryptographicHash>

#include "briefing/briefing_store.h"
#include "interview/reply/reply_assist_store.h"
#include "session/translation_session_store.h"

namespace orvane {

namespace {

QByteArray fingerprintOf(const QList<transcript_fallback::KeptFile>& files) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  for (const auto& file : files) {
    hash.addData(file.name.toUtf8());
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(file.content);
    hash.addData(QByteArrayView("\0", 1));
  }
  return hash.result();
}

}  // namespace

HeldWork::HeldWork(TranslationSessionStore& session, ReplyAssistStore& records,
                   BriefingStore& briefings)
    : session_(session), records_(records), briefings_(briefings) {}

QList<transcript_fallback::KeptFile> HeldWork::recordFiles() const {
  QList<transcript_fallback::KeptFile> files;
  for (const auto& record : records_.heldMeetingRecords()) {
    files.append({.name = record.fileName, .content = record.text.toUtf8()});
  }
  for (const auto& record : briefings_.unsavedRecords()) {
    files.append({.name = record.fileName, .content = record.content});
  }
  return files;
}

bool HeldWork::recordsTaken(const QList<transcript_fallback::KeptFile>& files) const {
  return !takenFingerprint_.isEmpty() && fingerprintOf(files) == takenFingerprint_;
}

QuitCoordinator::HeldRecords HeldWork::records() const {
  const auto files = recordFiles();
  if (files.isEmpty() || recordsTaken(files)) return {};
  QuitCoordinator::HeldRecords held;
  QStringList texts;
  const auto meetings = records_.heldMeetingRecords();
  if (!meetings.isEmpty()) {
    held.failures.append(records_.meetingRecordSaveFailure().value_or(QString()));
    for (const auto& record : meetings) texts.append(record.text.trimmed());
  }
  const auto briefings = briefings_.unsavedRecords();
  if (!briefings.isEmpty()) {
    held.failures.append(briefings_.saveError());
    for (const auto& record : briefings) texts.append(record.text.trimmed());
  }
  held.failures.removeAll(QString());
  held.count = int(meetings.size() + briefings.size());
  held.text = texts.join(QStringLiteral("\n\n"));
  return held;
}

void HeldWork::markRecordsTaken() { takenFingerprint_ = fingerprintOf(recordFiles()); }

QList<transcript_fallback::KeptFile> HeldWork::files() const {
  QList<transcript_fallback::KeptFile> files;
  if (session_.holdsUnsavedTranscript()) {
    for (const TranscriptFile& file : session_.unsavedTranscriptFiles()) {
      files.append({.name = file.fileName, .content = file.text.toUtf8()});
    }
  }
  const auto records = recordFiles();
  if (!recordsTaken(records)) files.append(records);
  return files;
}

}  // namespace orvane
