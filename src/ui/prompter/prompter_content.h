#pragma once

// What the prompter's content view shows, decided apart from its widgets: the modules shown in a
// form, whether an answer is there, the caption bar's card lines, the transcript's cap and the
// caption bar's needed height. Pure; main thread.

#include <QList>
#include <QString>
#include <optional>

#include "model/answer_display_mode.h"
#include "model/prompter_layout.h"
#include "ui/prompter/prompter_line.h"

namespace orvane {

// The answer the content shows: the first of the rewrite, the bank answer and the first reply
// option that is not blank, trimmed; else empty.
QString prompterAnswerText(const std::optional<QString>& rewrite,
                           const std::optional<QString>& bankAnswer,
                           const std::optional<QString>& firstOption);
// Whether there is an answer: always while a live briefing is on, else an answer text with more
// than readings and blanks.
bool prompterHasAnswer(bool live, bool briefingEnabled, const QString& answerText);
// Whether the caption bar's answer module shows: a live briefing, or an answer text with more
// than readings and blanks.
bool prompterCaptionAnswerShows(bool liveBriefing, const QString& answerText);

// The notch transcript's font size for the form's answer font size: max(0.7 × size, 13).
double notchTranscriptFontSize(double answerFontSize);
// The transcript's cap while an answer shows: none in the notch; in the window 40 % of the
// available height, rounded (none without one); in the caption bar two lines and 2 points, but
// none while the bar shows only its note (the briefing's, a line or two that hugs its text): the
// captions then keep the height the note leaves, so that they show whole.
std::optional<double> prompterTranscriptCap(AnswerDisplayMode mode, bool hasAnswer,
                                            std::optional<double> availableHeight,
                                            double answerFontSize, bool showsNote = false);

// The least height the answer keeps in the window form, so that captions give way above it
// rather than push it out of view: its whole content while that is short, else three answer
// lines (ceil(1.45 × size) each), the rest scrolling; none in the other forms and before the
// answer was measured.
std::optional<int> prompterAnswerLeast(AnswerDisplayMode mode, double answerNatural,
                                       double answerFontSize);

// The modules shown, in layout order: the layout's visible ones; in the caption bar the
// transcript goes while the card shows its question, the answer unless it shows.
QList<PrompterModule> prompterShownModules(AnswerDisplayMode mode, const PrompterLayout& layout,
                                           bool hasCardQuestion, bool captionAnswerShows);

// The card's question line: only in the caption bar with transcript and answer on and an
// answer there, from a question that is not blank (both texts trimmed).
std::optional<PrompterLine> prompterCardQuestion(AnswerDisplayMode mode,
                                                 const PrompterLayout& layout, bool hasAnswer,
                                                 const QString& question,
                                                 const QString& translation);

// The card's live line from the newest two caption lines built with reading holds (`built`,
// oldest first) and the newest caption line without a hold (`newest`): the newest built line
// when its translation is readable, else the newest held, translated older one that does not
// repeat the question, else `newest`; none when the candidate is empty or repeats the question.
std::optional<PrompterLine> prompterCardLiveLine(const QList<PrompterLine>& built,
                                                 const std::optional<PrompterLine>& newest,
                                                 const QString& question);

// The card's question is kept to floor(0.4 × the bar's inner height) and scrolls beyond it by
// more than half a point; no cap before the bar has a height.
std::optional<double> prompterCardQuestionCap(double innerHeight);
bool prompterCardQuestionScrolls(double natural, std::optional<double> cap);

// The heights the caption bar's content measures of itself, by the names its parts go by.
struct CaptionBarFrames {
  std::optional<double> area = std::nullopt;           // "caption.area"
  std::optional<double> newest = std::nullopt;         // "caption.newest"
  std::optional<double> newestNatural = std::nullopt;  // "caption.newestNatural"
  std::optional<double> answerArea = std::nullopt;     // "answer.area"
  std::optional<double> answerContent = std::nullopt;  // "answer.content"

  bool operator==(const CaptionBarFrames&) const = default;
};

// The caption bar's needed height for content `innerHeight` high: the newest caption's natural
// height (kept to `cap`), the rest of the content, the answer's natural height in place of its
// area, and the bar's paddings, rounded up; none without a caption area.
std::optional<double> prompterCaptionBarNeed(const CaptionBarFrames& frames, double innerHeight,
                                             std::optional<double> cap);

// Where the caption bar's need goes: the bar-need sink; nowhere while a fit sink is installed
// (a preview); else the prompter window's caption-bar growth.
enum class BarNeedRoute { sink, nowhere, windowController };
BarNeedRoute prompterBarNeedRoute(bool hasBarNeedSink, bool hasFitSink);

// The fixed Chinese translation of a sample answer; none for any other text.
std::optional<QString> prompterSampleAnswerTranslation(const QString& answer);

}  // namespace orvane
