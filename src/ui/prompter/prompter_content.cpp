#include "ui/prompter/prompter_content.h"

#include <cmath>

namespace orvane {

PrompterContent livePrompterContent(const std::optional<QString>& answer) {
  PrompterContent content;
  if (answer && !answer->trimmed().isEmpty()) content.answer = answer;
  return content;
}

PrompterContent prompterContent(const PrompterSource& source, const QString& sampleAnswer) {
  if (source.isSample() || !source.live->session) return livePrompterContent(sampleAnswer);
  std::optional<QString> answer;
  if (source.live->assistant) answer = source.live->assistant->shownAnswerText();
  return livePrompterContent(answer);
}

double captionBarNeed(double contentHeight, const PanelPaddings& paddings) {
  if (!std::isfinite(contentHeight)) return contentHeight;
  return std::ceil(contentHeight + paddings.top + paddings.bottom);
}

}  // namespace orvane
