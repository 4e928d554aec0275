#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "model/caption_line.h"
#include "ui/windows/prompter_panel_style.h"
#include "ui/windows/prompter_source.h"

// What the prompter content shows, decided apart from its widgets.
namespace orvane {

// One caption: what was said over its translation.
struct PrompterCaption {
  QString source;
  QString translation;

  bool operator==(const PrompterCaption&) const = default;
};

struct PrompterContent {
  QList<PrompterCaption> captions;  // oldest first
  std::optional<QString> answer;

  bool operator==(const PrompterContent&) const = default;
};

// The newest `count` displayed lines (at least one) with the answer on screen.
PrompterContent livePrompterContent(const QList<CaptionLine>& displayed,
                                    const std::optional<QString>& answer, int count);
// The demonstration's fixed lines and answer, in the interface language.
PrompterContent samplePrompterContent();
// The content for `source`: the live session's, or the sample.
PrompterContent prompterContent(const PrompterSource& source, int count);

// The caption bar's height for content `contentHeight` high inside the form's paddings, rounded
// up to whole points.
double captionBarNeed(double contentHeight, const PanelPaddings& paddings);

}  // namespace orvane
