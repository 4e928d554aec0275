#include "cloud/full_translation_toggle.h"

#include "cloud/orvane_ai_request.h"
#include "foundation/user_defaults.h"

namespace orvane {

bool FullTranslationToggle::requestsFullTranslation(const OrvaneAIRequest& request,
                                                    const UserDefaults& defaults) {
  using Task = OrvaneAIRequest::Task;
  if (!defaults.convertedBool(QString::fromLatin1(kKey))) return false;
  if (!request.profile) return false;
  return request.task == Task::rewrite || request.task == Task::deepen;
}

}  // namespace orvane
