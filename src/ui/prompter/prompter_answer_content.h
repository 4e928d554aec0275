#pragma once

// What the prompter's answer module shows, decided from the reply assistant's state without a
// widget: which rows stand and what they say. Pure; main thread.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "interview/bank/interview_match.h"
#include "interview/records/reply_option.h"
#include "interview/reply/reply_assist_types.h"

namespace orvane {

class ReplyAssistStore;

// What the answer module reads of the reply assistant.
struct PrompterAnswerState {
  AssistMode mode = AssistMode::interview;
  ReplyPhase phase = {};
  ReplyPhase rewritePhase = {};
  QList<ReplyOption> options = {};
  std::optional<QString> heard = std::nullopt;
  std::optional<InterviewMatch> hit = std::nullopt;
  std::optional<ReplyOption> rewrite = std::nullopt;
  std::optional<QueuedQuestion> queued = std::nullopt;
  std::optional<QString> company = std::nullopt;
  bool canRegenerate = false;

  static PrompterAnswerState of(const ReplyAssistStore& store);
};

// One answer block: the answer with the question it answers and a gist line.
struct PrompterAnswerBlockContent {
  std::optional<QString> question = std::nullopt;
  QString answer = {};
  QString gist = {};
  bool streaming = false;
  double fontSize = 21;
  std::optional<QString> company = std::nullopt;
  std::optional<QString> marker = std::nullopt;
  bool markerIsWarning = false;

  bool operator==(const PrompterAnswerBlockContent&) const = default;
};

// The block's question row, when the question holds more than blanks.
bool prompterAnswerShowsQuestion(const std::optional<QString>& question);
// The size of the question and gist rows: max(size − 9, 11).
double prompterAnswerSecondarySize(double fontSize);
// The chip's text: a warning ("⚠…") as it is, else "・" before it.
QString prompterChipText(const QString& item);
bool prompterChipIsWarning(const QString& item);

// The live answer area, row by row; an absent row takes no space.
struct PrompterLiveAnswerContent {
  enum class Main { bank, options, noMatch, waiting };

  struct Header {
    QString title = {};
    std::optional<QString> label = std::nullopt;  // the hit's short label, compact form only
    bool labelIsWarning = false;

    bool operator==(const Header&) const = default;
  };
  struct Option {
    QString ja = {};        // as stored, the text to copy
    QString shown = {};     // stripped of readings unless compact
    bool usesRuby = false;  // drawn with its readings
    QString zh = {};

    bool operator==(const Option&) const = default;
  };

  std::optional<Header> header = std::nullopt;
  std::optional<QString> queuedQuestion = std::nullopt;  // the pill's text
  Main main = Main::waiting;

  // Bank rows.
  std::optional<QString> sourceLine = std::nullopt;
  bool sourceLineIsWarning = false;
  std::optional<QString> heardLine = std::nullopt;
  // The rewrite's block; its answer is the text to copy.
  std::optional<PrompterAnswerBlockContent> rewrite = std::nullopt;
  QString bankText = {};  // empty: no prepared text
  QString bankTitle = {};
  std::optional<QString> company = std::nullopt;
  std::optional<QString> failedMessage = std::nullopt;
  QStringList chips = {};
  std::optional<QString> cautionLine = std::nullopt;

  // Option rows.
  QString optionsTitle = {};
  QList<Option> options = {};
  bool optionsStreaming = false;

  // No match, and the waiting text.
  QString title = {};
  QString waitingText = {};
  bool thinking = false;

  bool canRegenerate = false;
  QString regenerateLabel = {};

  bool operator==(const PrompterLiveAnswerContent&) const = default;
};

struct PrompterAnswerSettings {
  double fontSize = 21;
  bool compactMarker = false;
  bool showsGist = true;
  bool fullTranslation = false;
};

// The gist under a rewrite: the full translation when asked for (not in the compact form), else
// the Chinese gist when gists show, else nothing.
QString prompterRewriteGist(const ReplyOption& option, const PrompterAnswerSettings& settings);

PrompterLiveAnswerContent prompterLiveAnswerContent(const PrompterAnswerState& state,
                                                    const PrompterAnswerSettings& settings);

// The note shown instead of answers while a briefing is only being recorded.
struct PrompterBriefingNoteContent {
  QString title = {};
  QString text = {};

  bool operator==(const PrompterBriefingNoteContent&) const = default;
};
// While the briefing is captured it is in progress with its points; between captures the note
// names the next one, so an ended briefing leaves no "in progress" beside an idle clock.
PrompterBriefingNoteContent prompterBriefingNote(const QString& company, int notedPoints,
                                                 bool capturing = true);

// The sample's question and chips.
QString prompterSampleQuestion();
QStringList prompterSampleChips();

}  // namespace orvane
