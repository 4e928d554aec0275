#pragma once

// The reply assistant store as the seam's adapter reads it: plain values, so that only the
// bridge's own source includes the store's header.

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "interview/reply_assist_types.h"
#include "translation/cloud_translation_request.h"

namespace orvane {

class AssistModelRouter;
class AssistProfileStore;
class BackgroundPool;
class ReplyAssistStore;
class Scheduler;
class TranslationSessionStore;
class UserDefaults;

namespace platform {
class ReadingService;
}

// The persona store, the missed-question store and the one reply assistant store over them.
class ReplyAssistStores {
 public:
  struct Dependencies {
    Scheduler& scheduler;
    UserDefaults& defaults;
    const platform::ReadingService& readings;
    AssistModelRouter* router = nullptr;
    // The files in the data folder when none is given.
    std::optional<QString> profilesFile;
    std::optional<QString> missedQuestionsFile;
    // The shared pools when none is given.
    BackgroundPool* pool = nullptr;
  };

  explicit ReplyAssistStores(Dependencies dependencies);
  ~ReplyAssistStores();
  ReplyAssistStores(const ReplyAssistStores&) = delete;
  ReplyAssistStores& operator=(const ReplyAssistStores&) = delete;

  ReplyAssistStore& store() const;
  AssistProfileStore& profiles() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

namespace reply_assist_bridge {

struct Phase {
  enum class Kind { failed, idle, thinking, ready };
  Kind kind = Kind::idle;
  QString message;
};

struct BankEntry {
  int id = 0;
  bool hasPoints = false;
};

struct Changes {
  std::function<void()> bank;
  std::function<void()> answer;
  std::function<void()> mode;
  std::function<void()> audioStalled;
};

// Follows `session` through a reply session owned by `owner`; none stops following. The reply
// session made before is deleted.
void follow(ReplyAssistStore& store, TranslationSessionStore* session, QObject& owner);
void connectChanges(ReplyAssistStore& store, QObject& context, Changes changes);

TranslationBackground translationBackground(const ReplyAssistStore& store);
QString memoryText(const ReplyAssistStore& store);
QList<BankEntry> bankEntries(const ReplyAssistStore& store);
std::optional<int> hitEntryId(const ReplyAssistStore& store);
std::optional<QString> heardQuestion(const ReplyAssistStore& store);
Phase phase(const ReplyAssistStore& store);
Phase rewritePhase(const ReplyAssistStore& store);
std::optional<QString> shownAnswerText(const ReplyAssistStore& store);
void chooseBankEntry(ReplyAssistStore& store, int id);
AssistMode mode(const ReplyAssistStore& store);
void setMode(ReplyAssistStore& store, AssistMode mode);
bool isAudioStalled(const ReplyAssistStore& store);

}  // namespace reply_assist_bridge
}  // namespace orvane
