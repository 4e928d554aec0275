#pragma once

#include <QPointer>
#include <optional>

#include "interview/reply/reply_assist_store.h"
#include "session/translation_session_store.h"
#include "ui/design/design_color.h"
#include "ui/windows/prompter_model.h"
#include "ui/windows/reply_assistant.h"

namespace orvane {

// The prompter's recording colour: the status row, the notch answer view's recording label and
// the screen preview.
inline constexpr ColorToken prompterRecordingRed = ColorToken::fixed(0xF54538);

// Where the prompter's content comes from: the live session with its assistant and the store
// behind it, or the sample content of a demonstration (no session).
struct PrompterSource {
  struct Live {
    QPointer<TranslationSessionStore> session;
    QPointer<ReplyAssistant> assistant;
    QPointer<ReplyAssistStore> store;  // none when the assistant has no store behind it
  };

  std::optional<Live> live;  // none: the sample

  static PrompterSource sample() { return {}; }
  static PrompterSource makeLive(TranslationSessionStore* session, ReplyAssistant* assistant) {
    return {Live{session, assistant, assistant ? assistant->store() : nullptr}};
  }
  bool isSample() const { return !live.has_value(); }

  // Live while the model's session is alive and no sample is forced, else the sample.
  static PrompterSource from(const PrompterModel& model, ReplyAssistant* assistant) {
    if (model.forcesSample() || model.session() == nullptr) return sample();
    return makeLive(model.session(), assistant);
  }
};

}  // namespace orvane
