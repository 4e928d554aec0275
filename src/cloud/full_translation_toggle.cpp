/*
 * Decides whether a request asks for a full translation: the stored setting, the profile and the
 * task are tested in turn, and one miss gives false.
 */
#include "cloud/full_translation_toggle.h"

#include "cloud/ai_request.h"
#include "foundation/user_defaults.h"

namespace orvane {

bool FullTranslationToggle::requestsFullTranslation(const AIRequest& request,
                                                    const UserDefaults& defaults) {
  using Task = AIRequest::Task;
  if (!defaults.convertedBool(QString::fromLatin1(kKey))) return false;
  if (!request.profile) return false;
  return request.task == Task::rewrite || request.task == Task::deepen;
}

}  // namespace orvane
