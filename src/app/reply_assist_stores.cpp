#include "app/reply_assist_stores.h"

#include "foundation/user_defaults.h"
#include "interview/persona/assist_profile_store.h"
#include "interview/records/missed_question_store.h"
#include "interview/reply/reply_assist_store.h"
#include "model/data_layout.h"
#include "platform/documents/linux_document_reader.h"

namespace orvane {

struct ReplyAssistStores::Parts {
  Parts(const Dependencies& d, const QString& profilesFile, const QString& missedFile)
      : profiles(profilesFile, d.scheduler),
        missed(missedFile, d.scheduler),
        store(ReplyAssistStore::Dependencies{
            .scheduler = d.scheduler,
            .defaults = d.defaults,
            .profiles = profiles,
            .readings = d.readings,
            .router = d.router,
            .briefing = nullptr,
            .missedQuestions = &missed,
            .aiPool = d.pool,
            .loadPool = d.pool,
            .meetingsFolder = std::nullopt,
            .documents = d.documents != nullptr ? d.documents : &ownDocuments}) {}

  // Declared first: the store's calls use it until the store is gone.
  platform::LinuxDocumentReader ownDocuments;
  AssistProfileStore profiles;
  MissedQuestionStore missed;
  ReplyAssistStore store;
};

ReplyAssistStores::ReplyAssistStores(Dependencies dependencies) {
  const DataLayout layout = DataLayout::current(dependencies.defaults);
  parts_ = std::make_unique<Parts>(
      dependencies, dependencies.profilesFile.value_or(AssistProfileStore::defaultFilePath(layout)),
      dependencies.missedQuestionsFile.value_or(MissedQuestionStore::defaultFilePath(layout)));
}

ReplyAssistStores::~ReplyAssistStores() = default;

ReplyAssistStore& ReplyAssistStores::store() const { return parts_->store; }

AssistProfileStore& ReplyAssistStores::profiles() const { return parts_->profiles; }

}  // namespace orvane
