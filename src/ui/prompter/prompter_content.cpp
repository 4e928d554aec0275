/*
 * Turns plain values into decisions on what the prompter shows, keeping no state between calls.
 * The picked answer text feeds the check for an answer, whose result gates the transcript's cap
 * and the card's question; whether that question exists then decides if the caption bar keeps its
 * transcript module. An empty optional means no cap, line or height applies, which is not the same
 * as zero.
 */
#include "ui/prompter/prompter_content.h"

#include <cmath>

#include "interview/bank/strip_furigana.h"
#include "model/text/ui_text_prompter_content.h"
#include "model/text/ui_text_support.h"
#include "ui/prompter/prompter_sample.h"
#include "ui/prompter/prompter_text.h"

namespace orvane {

namespace {

// Readings go before the trim, so text that holds only readings and spaces counts as no answer.
bool hasSpokenText(const QString& answerText) {
  return !stripFurigana(answerText).trimmed().isEmpty();
}

// Either text holds the other; an empty question repeats nothing.
bool repeats(const QString& text, const QString& question) {
  // QString::contains is true for an empty argument, so without this guard an empty question would
  // match every line and suppress them all.
  if (question.isEmpty()) return false;
  return text.contains(question) || question.contains(text);
}

}  // namespace

QString prompterAnswerText(const std::optional<QString>& rewrite,
                           const std::optional<QString>& bankAnswer,
                           const std::optional<QString>& firstOption) {
  return PrompterText::firstNonBlank(rewrite, bankAnswer, firstOption);
}

bool prompterHasAnswer(bool live, bool briefingEnabled, const QString& answerText) {
  // A live briefing counts as an answer even when the text is empty, so the text isn't looked at.
  if (live && briefingEnabled) return true;
  return hasSpokenText(answerText);
}

bool prompterCaptionAnswerShows(bool liveBriefing, const QString& answerText) {
  return liveBriefing || hasSpokenText(answerText);
}

double notchTranscriptFontSize(double answerFontSize) {
  return std::max(0.7 * answerFontSize, 13.0);
}

std::optional<int> prompterAnswerLeast(AnswerDisplayMode mode, double answerNatural,
                                       double answerFontSize) {
  if (mode != AnswerDisplayMode::window || answerNatural <= 0) return std::nullopt;
  const double lines = std::ceil(1.45 * answerFontSize) * 3;
  // At size 22 a line is ceil(31.9) = 32, so three take 96: a natural height of 60 stays 60 and
  // 400 becomes 96. The outer ceil keeps a fractional height such as 95.5 from being cut.
  return int(std::ceil(std::min(answerNatural, lines)));
}

std::optional<double> prompterTranscriptCap(AnswerDisplayMode mode, bool hasAnswer,
                                            std::optional<double> availableHeight,
                                            double answerFontSize, bool showsNote) {
  // Without an answer nothing competes for the height, so this comes before the form is looked at.
  if (!hasAnswer) return std::nullopt;
  switch (mode) {
    case AnswerDisplayMode::notch:
      return std::nullopt;
    case AnswerDisplayMode::window:
      if (!availableHeight) return std::nullopt;
      return std::round(0.4 * *availableHeight);
    case AnswerDisplayMode::captionBar:
      if (showsNote) return std::nullopt;
      // At size 22 this gives 32 * 2 + 2 = 66.
      return std::ceil(1.45 * answerFontSize) * 2 + 2;
  }
  return std::nullopt;
}

QList<PrompterModule> prompterShownModules(AnswerDisplayMode mode, const PrompterLayout& layout,
                                           bool hasCardQuestion, bool captionAnswerShows) {
  QList<PrompterModule> shown = layout.visibleModules(mode);
  if (mode != AnswerDisplayMode::captionBar) return shown;
  // The card already shows the question, so keeping the transcript would show it twice. The
  // removals work on a local list and leave the layout as it was.
  if (hasCardQuestion) shown.removeAll(PrompterModule::transcript);
  if (!captionAnswerShows) shown.removeAll(PrompterModule::answer);
  return shown;
}

std::optional<PrompterLine> prompterCardQuestion(AnswerDisplayMode mode,
                                                 const PrompterLayout& layout, bool hasAnswer,
                                                 const QString& question,
                                                 const QString& translation) {
  if (mode != AnswerDisplayMode::captionBar || !hasAnswer) return std::nullopt;
  if (!layout.isEnabled(PrompterModule::transcript) || !layout.isEnabled(PrompterModule::answer)) {
    return std::nullopt;
  }
  const QString text = question.trimmed();
  if (text.isEmpty()) return std::nullopt;
  return PrompterLine{.id = PrompterText::questionLineId(),
                      .label = UIText::prompterCardQuestionChip(),
                      .text = text,
                      .translation = translation.trimmed()};
}

std::optional<PrompterLine> prompterCardLiveLine(const QList<PrompterLine>& built,
                                                 const std::optional<PrompterLine>& newest,
                                                 const QString& question) {
  std::optional<PrompterLine> candidate = newest;
  // The search for an older line runs only while the newest built line lacks a real translation.
  // It starts at the second to last entry, so a single built line skips the loop and leaves
  // `newest` as the candidate.
  if (!built.isEmpty() && !PrompterText::isRealTranslation(built.last().translation)) {
    for (qsizetype i = built.size() - 2; i >= 0; --i) {
      const PrompterLine& line = built.at(i);
      if (line.heldUntil && PrompterText::isRealTranslation(line.translation) &&
          !repeats(line.text, question)) {
        candidate = line;
        break;
      }
    }
  }
  // This check covers both sources, as `newest` has not yet been compared with the question.
  if (!candidate || candidate->text.isEmpty() || repeats(candidate->text, question)) {
    return std::nullopt;
  }
  return candidate;
}

std::optional<double> prompterCardQuestionCap(double innerHeight) {
  if (innerHeight <= 0) return std::nullopt;
  return std::floor(0.4 * innerHeight);
}

bool prompterCardQuestionScrolls(double natural, std::optional<double> cap) {
  return cap && natural > *cap + 0.5;
}

std::optional<double> prompterCaptionBarNeed(const CaptionBarFrames& frames, double innerHeight,
                                             std::optional<double> cap) {
  if (!frames.area) return std::nullopt;
  // The natural height comes first, then the laid-out one, then zero when there is no caption row.
  double n = frames.newestNatural.value_or(frames.newest.value_or(0));
  if (cap) n = std::min(n, *cap);
  // What is left after the caption area still holds the answer's area, which is swapped for its
  // content height only when both are measured. With 120 inside, areas of 40 and 50 and content of
  // 80, the rest is 30 and the answer adds 80.
  double rest = innerHeight - *frames.area;
  if (frames.answerArea && frames.answerContent) {
    rest -= *frames.answerArea;
    n += *frames.answerContent;
  }
  // The caption bar's paddings above and below its content.
  constexpr double kTop = 34;
  constexpr double kBottom = 7;
  return std::ceil(n + rest + kTop + kBottom);
}

BarNeedRoute prompterBarNeedRoute(bool hasBarNeedSink, bool hasFitSink) {
  // The bar-need sink wins even when a fit sink is installed too.
  if (hasBarNeedSink) return BarNeedRoute::sink;
  if (hasFitSink) return BarNeedRoute::nowhere;
  return BarNeedRoute::windowController;
}

std::optional<QString> prompterSampleAnswerTranslation(const QString& answer) {
  // The match is exact, so a sample answer with even one character changed gets no translation.
  if (answer == PrompterSample::shortAnswer()) {
    return ui_text::chineseOnly(
        QString::fromUtf8("我想做能直接和客户打交道的工作。我觉得能把在学园祭执行委员会里练出来的协"
                          "调能力用在团队里。"));
  }
  if (answer == PrompterSample::longAnswer()) {
    return ui_text::chineseOnly(QString::fromUtf8(
        "我应聘贵公司的理由有三个。第一，能直接和客户打交道，同时参与企划和销售。在学园祭执行委员会"
        "里，我在参展团体和学校事务局之间反复协调，把准备进度追回了两周。第二，我感觉这里年轻人也有"
        "决定权，能自己提方案并去实行，说明会上听到的开拓新客户的例子很吸引我。第三，贵公司“把现场"
        "的"
        "声音带回产品”的态度，和我看重的“听出对方真心话、推动事情前进”的想法一致。入职后，我想先学"
        "习"
        "如何和现有客户建立关系，一年内在自己负责的客户那里落实一个新提案。"));
  }
  return std::nullopt;
}

}  // namespace orvane
