#include "ui/prompter/prompter_content.h"

#include <algorithm>
#include <cmath>

#include "model/text/ui_text_prompter.h"

namespace orvane {

PrompterContent livePrompterContent(const QList<CaptionLine>& displayed,
                                    const std::optional<QString>& answer, int count) {
  PrompterContent content;
  const qsizetype shown = std::min<qsizetype>(displayed.size(), std::max(count, 1));
  for (qsizetype i = displayed.size() - shown; i < displayed.size(); ++i) {
    const CaptionLine& line = displayed.at(i);
    const QString source =
        line.sourceDisplayText.isEmpty() ? line.sourceText : line.sourceDisplayText;
    const QString translation =
        line.translatedDisplayText.isEmpty() ? line.translatedText : line.translatedDisplayText;
    content.captions.append({source, translation});
  }
  if (answer && !answer->trimmed().isEmpty()) content.answer = answer;
  return content;
}

PrompterContent samplePrompterContent() {
  // The interviewer speaks Japanese and the answer is said in Japanese, whatever the interface
  // language: only the translations follow it.
  PrompterContent content;
  content.captions = {
      {QString::fromUtf8("本日はお越しいただき、ありがとうございます。"),
       UIText::prompterSampleTranslation(0)},
      {QString::fromUtf8("まずは簡単に自己紹介をお願いできますか。"),
       UIText::prompterSampleTranslation(1)},
  };
  content.answer = QString::fromUtf8(
      "はい。山田と申します。前職では五年間、物流システムの開発に携わり、"
      "チームリーダーとして出荷時間を三割短縮しました。");
  return content;
}

PrompterContent prompterContent(const PrompterSource& source, int count) {
  if (source.isSample() || !source.live->session) return samplePrompterContent();
  std::optional<QString> answer;
  if (source.live->assistant) answer = source.live->assistant->shownAnswerText();
  return livePrompterContent(source.live->session->displayedLines(), answer, count);
}

double captionBarNeed(double contentHeight, const PanelPaddings& paddings) {
  if (!std::isfinite(contentHeight)) return contentHeight;
  return std::ceil(contentHeight + paddings.top + paddings.bottom);
}

}  // namespace orvane
