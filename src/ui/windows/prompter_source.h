#pragma once

#include <QPointer>
#include <optional>

#include "session/translation_session_store.h"
#include "ui/windows/prompter_model.h"
#include "ui/windows/reply_assistant.h"

namespace orvane {

// Where the prompter's content comes from: the live session with its assistant, or the sample
// content of a demonstration (no session).
struct PrompterSource {
  struct Live {
    QPointer<TranslationSessionStore> session;
    QPointer<ReplyAssistant> assistant;
  };

  std::optional<Live> live;  // none: the sample

  static PrompterSource sample() { return {}; }
  static PrompterSource makeLive(TranslationSessionStore* session, ReplyAssistant* assistant) {
    return {Live{session, assistant}};
  }
  bool isSample() const { return !live.has_value(); }

  // Live while the model's session is alive and no sample is forced, else the sample.
  static PrompterSource from(const PrompterModel& model, ReplyAssistant* assistant) {
    if (model.forcesSample() || model.session() == nullptr) return sample();
    return makeLive(model.session(), assistant);
  }
};

}  // namespace orvane
