#pragma once

// What the reply assistant's default AI calls put in front of the model: the user's background,
// the meeting project's dossier, the reference files and the live system prompt, and the
// default live reply and rewrite calls built on them. Every function here blocks, reads only
// files and settings, touches no store and may run on any thread.

#include <QString>
#include <QStringList>

#include "foundation/cancellation.h"
#include "interview/persona/meeting_project.h"
#include "interview/reply/reply_assist_store.h"

namespace orvane {

class AssistModelRouter;
class UserDefaults;

namespace platform {
class DocumentReader;
}

namespace reply_context {

inline constexpr const char* kReplyContextFileName = "reply-context.md";
inline constexpr const char* kKnowledgeFolderName = "knowledge";
inline constexpr const char* kPlaceholderFileName = "把文章放在这里.txt";
inline constexpr int kReferenceBudget = 40000;  // characters
inline constexpr double kReplyTimeout = 45;     // seconds
inline constexpr double kRewriteTimeout = 30;   // seconds, an answer rewrite
inline constexpr double kDeepenTimeout = 45;    // seconds

// The template "reply-context.md" starts from.
QString replyContextTemplate();

// The text of <supportRoot>/reply-context.md; the template, written there, when the file is
// missing or empty. A file that is not valid UTF-8 is left untouched and the template serves.
QString loadReplyContext(const QString& supportRoot);

// The ".md", ".txt" and ".pdf" files under <supportRoot>/knowledge, newest first; hidden items
// and the placeholder file are skipped, folder links are not followed.
QStringList referenceFilePaths(const QString& supportRoot);

// The reference files' texts, newest first, within the 40000-character budget. `documents`
// reads the PDFs; without one they are skipped.
QString referenceMaterialText(const QString& supportRoot, platform::DocumentReader* documents);

// The system prompt of a live reply for the meeting kind.
QString liveSystemPrompt(MeetingKind kind, const UserDefaults& defaults);

// Where the default calls read and what they ask through.
struct Sources {
  AssistModelRouter* router = nullptr;  // none: every call fails with a clear message
  UserDefaults* defaults = nullptr;
  platform::DocumentReader* documents = nullptr;
  // The meetings folder; the data folder's when none is given.
  std::optional<QString> meetingsFolder;
  // Ends the calls under way, for their owner going away.
  CancellationToken cancellation;
};

// The user's background for the kind: the job context for seminars and interviews, the reply
// context for the others.
QString replyBackground(MeetingKind kind, const QString& supportRoot);

// The user text of a live reply: the background, the project's dossier, the reference text and
// the captions (newest line last), each under its heading.
QString liveReplyContext(const QString& captions, const QString& background,
                         const std::optional<MeetingProject>& project, const Sources& sources);

ReplyAssistStore::ReplyCall defaultReplyCall(Sources sources);
ReplyAssistStore::RewriteCall defaultRewriteCall(Sources sources);

}  // namespace reply_context

}  // namespace orvane
