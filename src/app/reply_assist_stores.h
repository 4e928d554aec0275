#pragma once

// The stores the reply assistant works on, made and owned together.

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace orvane {

class AssistModelRouter;
class AssistProfileStore;
class BackgroundPool;
class BriefingSessionController;
class BriefingStore;
class BriefingUI;
class BriefingWorkflow;
class CompanyRemovalBriefings;
class MissedQuestionStore;
class ReplyAssistStore;
class Scheduler;
class UserDefaults;

namespace platform {
class DocumentReader;
class ReadingService;
}  // namespace platform

// The reply store's running interview memory, read while the store lives; "" once it is gone.
std::function<QString()> interviewMemoryProvider(const ReplyAssistStore& store);

// The persona store, the missed-question store, the briefing store with its workflow, session
// controller and modal state, and the one reply assistant store over them.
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
    // Reads the PDF reference files; a reader of our own when none is given.
    platform::DocumentReader* documents = nullptr;
    // ORVANE_SUPPORT_DIR's or the data folder's "Briefings" when none is given.
    std::optional<QString> briefingsDirectory;
  };

  explicit ReplyAssistStores(Dependencies dependencies);
  ~ReplyAssistStores();
  ReplyAssistStores(const ReplyAssistStores&) = delete;
  ReplyAssistStores& operator=(const ReplyAssistStores&) = delete;

  ReplyAssistStore& store() const;
  AssistProfileStore& profiles() const;
  BriefingStore& briefings() const;
  BriefingWorkflow& briefingWorkflow() const;
  BriefingSessionController& briefing() const;
  BriefingUI& briefingUI() const;
  MissedQuestionStore& missedQuestions() const;
  // The briefing store as company removal reaches its records and drafts.
  CompanyRemovalBriefings& companyRemovalBriefings() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace orvane
