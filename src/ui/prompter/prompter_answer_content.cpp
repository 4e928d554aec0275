/*
 * Decides what the answer area shows, as plain values that widgets can draw and compare.
 * PrompterAnswerState::of() copies what is needed from the store, and prompterLiveAnswerContent()
 * works on that copy and the form's settings alone. It first fills the parts shared by all cases
 * (header, queued question, regenerate action), then takes the first case that fits: a bank hit,
 * reply options, no match, waiting. Each case returns at once, so their order is their priority.
 */
#include "ui/prompter/prompter_answer_content.h"

#include <algorithm>

#include "interview/bank/bank_hit_labels.h"
#include "interview/bank/strip_furigana.h"
#include "interview/reply/reply_assist_store.h"
#include "model/text/ui_text_prompter.h"
#include "model/text/ui_text_reply.h"
#include "ui/design/ruby_text.h"
#include "ui/prompter/prompter_text.h"

namespace orvane {

namespace {

QString modeTitle(AssistMode mode) {
  switch (mode) {
    case AssistMode::reply:
      return UIText::replyModeLabel();
    case AssistMode::interview:
      return UIText::interviewModeLabel();
    case AssistMode::meeting:
      return UIText::meetingModeLabel();
  }
  return {};
}

}  // namespace

// A true result also means the optional holds a value; the answer block relies on this when it
// dereferences the question.
bool prompterAnswerShowsQuestion(const std::optional<QString>& question) {
  return question && !question->trimmed().isEmpty();
}

// A size of 22 gives 13; from 20 downwards the result stays at 11.
double prompterAnswerSecondarySize(double fontSize) { return std::max(fontSize - 9, 11.0); }

// Only the start of the item counts; a sign further in leaves it an ordinary chip.
bool prompterChipIsWarning(const QString& item) { return item.startsWith(QString::fromUtf8("⚠")); }

QString prompterChipText(const QString& item) {
  return prompterChipIsWarning(item) ? item : QString::fromUtf8("・") + item;
}

// The full translation is checked before showsGist, so it appears even with gists switched off. If
// it is missing or empty, the choice falls back to the short gist.
QString prompterRewriteGist(const ReplyOption& option, const PrompterAnswerSettings& settings) {
  if (!settings.compactMarker && settings.fullTranslation && option.full &&
      !option.full->isEmpty()) {
    return *option.full;
  }
  return settings.showsGist ? option.zh : QString();
}

// The fields hold values, so the result does not follow later changes in the store and has to be
// taken again after each one.
PrompterAnswerState PrompterAnswerState::of(const ReplyAssistStore& store) {
  return {.mode = store.mode(),
          .phase = store.phase(),
          .rewritePhase = store.rewritePhase(),
          .options = store.options(),
          .heard = store.interviewHeard(),
          .hit = store.interviewHit(),
          .rewrite = store.rewrite(),
          .queued = store.queuedQuestion(),
          .company = store.interviewCompany(),
          .canRegenerate = store.canRegenerateAnswer()};
}

PrompterLiveAnswerContent prompterLiveAnswerContent(const PrompterAnswerState& state,
                                                    const PrompterAnswerSettings& settings) {
  PrompterLiveAnswerContent content;
  const std::optional<InterviewMatch>& hit = state.hit;
  const std::optional<ReplyOption>& rewrite = state.rewrite;
  // A rewrite counts only once it has some text. Until then the prepared bank answer stays on
  // screen, so there is no empty block while the first words are awaited.
  const bool hasRewrite = rewrite && !rewrite->ja.isEmpty();
  const bool lowConfidence = hit && hit->confidence() == 0;

  // With a rewrite there is no header; in the compact form the hit's short label then moves into
  // the block's marker.
  if (!hasRewrite) {
    PrompterLiveAnswerContent::Header header{.title = UIText::prompterAnswerTitle()};
    if (settings.compactMarker && hit) {
      header.label = shortLabel(*hit);
      header.labelIsWarning = lowConfidence;
    }
    content.header = header;
  }
  if (const auto& queued = state.queued) {
    // The matched entry's own wording is preferred to what was heard.
    const QString question = queued->match ? queued->match->entry.question : queued->heard;
    content.queuedQuestion = UIText::prompterNextQuestion(question);
  }
  content.canRegenerate = state.canRegenerate;
  content.regenerateLabel =
      hit ? UIText::prompterGenerateAnswer() : UIText::prompterGenerateDirections();
  content.company = state.company;

  if (hit) {
    content.main = PrompterLiveAnswerContent::Main::bank;
    if (!settings.compactMarker) {
      content.sourceLine = hitSummary(*hit);
      // A follow-up hit does not colour this line as a warning even at confidence 0, while the
      // compact label and marker go by the confidence alone.
      content.sourceLineIsWarning = lowConfidence && !hit->followUp;
    }
    const std::optional<QString>& heard = state.heard;
    // The comparison is exact, so a heard question differing from the bank's by one punctuation
    // mark still gets its own line. With a rewrite the heard question is the block's question row
    // instead.
    if (!hasRewrite && heard && *heard != hit->entry.question) {
      content.heardLine = QString::fromUtf8("「") + *heard + QString::fromUtf8("」");
    }
    if (hasRewrite) {
      PrompterAnswerBlockContent block;
      block.question = heard;
      block.answer = rewrite->ja;
      block.gist = prompterRewriteGist(*rewrite, settings);
      block.streaming = state.rewritePhase.isThinking();
      block.fontSize = settings.fontSize;
      block.company = state.company;
      if (settings.compactMarker) block.marker = shortLabel(*hit);
      block.markerIsWarning = lowConfidence;
      content.rewrite = block;
    } else {
      // The prepared text is filled in only without a rewrite, so the two never stand together.
      content.bankText = PrompterText::bankAnswer(*hit, QStringLiteral("\n"));
      content.bankTitle = state.rewritePhase.isThinking()
                              ? UIText::prompterPreparedAnswerRewriting()
                              : UIText::prompterPreparedAnswer();
    }
    // Checked outside the branch above, so a failure message can stand beside the prepared text as
    // well as beside a rewrite that had already begun.
    if (state.rewritePhase.kind() == ReplyPhase::Kind::failed) {
      content.failedMessage = state.rewritePhase.message();
    }
    content.chips = hit->entry.points;
    // The second match's points follow the first's; points found in both appear twice.
    if (hit->second) content.chips += hit->second->points;
    if (!hit->entry.cautions.isEmpty()) {
      content.cautionLine =
          UIText::prompterUnconfirmed(hit->entry.cautions.join(UIText::prompterCautionSeparator()));
    }
    return content;
  }
  // Reached only without a hit: a bank answer hides reply options even if the store has some.
  if (!state.options.isEmpty()) {
    content.main = PrompterLiveAnswerContent::Main::options;
    content.optionsTitle = state.mode == AssistMode::interview
                               ? UIText::prompterNoBankMatchDirections()
                               : UIText::prompterReplyOptions();
    content.optionsStreaming = state.phase.isThinking();
    for (const ReplyOption& option : state.options) {
      // ja keeps the stored text for copying, whichever form is chosen for display below.
      PrompterLiveAnswerContent::Option row{.ja = option.ja, .zh = option.zh};
      if (settings.compactMarker) {
        row.shown = option.ja;
      } else if (RubyText::containsRuby(option.ja)) {
        row.shown = option.ja;
        row.usesRuby = true;
      } else {
        row.shown = stripFurigana(option.ja);
      }
      content.options.append(row);
    }
    return content;
  }
  // Both conditions are needed. A heard question that cannot be regenerated falls through to the
  // waiting text.
  if (state.heard && content.canRegenerate) {
    content.main = PrompterLiveAnswerContent::Main::noMatch;
    content.title = UIText::prompterNoBankMatch();
    return content;
  }
  content.main = PrompterLiveAnswerContent::Main::waiting;
  content.thinking = state.phase.isThinking();
  // Thinking is tested before the mode, so the hint about the mode appears only while nothing is
  // being worked out.
  if (content.thinking) {
    content.waitingText = UIText::prompterThinking();
  } else if (state.mode == AssistMode::interview) {
    content.waitingText = UIText::prompterWaitingForQuestion();
  } else {
    content.waitingText =
        UIText::prompterWrongModeHint(modeTitle(state.mode), UIText::interviewModeLabel());
  }
  return content;
}

// The number of points is used only while capturing; the note between captures leaves it out.
PrompterBriefingNoteContent prompterBriefingNote(const QString& company, int notedPoints,
                                                 bool capturing) {
  return {UIText::prompterBriefingTitle(),
          capturing ? UIText::prompterBriefingNote(company.trimmed(), notedPoints)
                    : UIText::prompterBriefingNextNote(company.trimmed())};
}

QString prompterSampleQuestion() { return QString::fromUtf8("あなたの強みを教えてください。"); }

// Japanese sample texts, not Chinese ones: "school" (U+5B66) is a code point outside the literal so
// that no Traditional form is asked for it.
QStringList prompterSampleChips() {
  return {QString::fromUtf8("接客での工夫に触れる"),
          QChar(0x5B66) + QString::fromUtf8("園祭での調整経験")};
}

}  // namespace orvane
