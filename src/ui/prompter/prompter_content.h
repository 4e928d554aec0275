#pragma once

#include <QString>
#include <optional>

#include "ui/windows/prompter_panel_style.h"
#include "ui/windows/prompter_source.h"

// What the prompter content shows besides its transcript, decided apart from its widgets.
namespace orvane {

struct PrompterContent {
  std::optional<QString> answer;

  bool operator==(const PrompterContent&) const = default;
};

// The answer on screen, when it holds more than blanks.
PrompterContent livePrompterContent(const std::optional<QString>& answer);
// The content for `source`: the live assistant's answer, or `sampleAnswer`.
PrompterContent prompterContent(const PrompterSource& source, const QString& sampleAnswer);

// The caption bar's height for content `contentHeight` high inside the form's paddings, rounded
// up to whole points.
double captionBarNeed(double contentHeight, const PanelPaddings& paddings);

}  // namespace orvane
