#pragma once

// The text helpers the prompter derives its shown texts with from live data. Pure functions of
// their inputs, main thread.

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

#include "model/caption_line.h"

namespace orvane {

struct InterviewEntry;
struct InterviewMatch;
struct ReplyOption;
class ReplyAssistStore;
class TranslationSessionStore;

namespace PrompterText {

// The identifier of the line that shows the heard question, the same for the whole process.
QUuid questionLineId();

// The entry's answer as it is said: flagged sentences dropped, quote marks, one list dash and bold
// markers removed, the sentences run together.
QString speakableAnswer(const InterviewEntry& entry);
// The speakable answers of the hit's entry and its second entry, the empty ones dropped, joined
// with `separator`.
QString bankAnswer(const InterviewMatch& match, const QString& separator);
// The first value that is not blank, trimmed; else empty.
QString firstNonBlank(const std::optional<QString>& first, const std::optional<QString>& second,
                      const std::optional<QString>& third);

// The most lines one question may span.
inline constexpr int kQuestionLineLimit = 12;

// The translation of the caption lines that carried `question`: the newest history lines whose
// sources, without white space, contain it (at most twelve), each taken in its newest revision
// among `current`, joined with single spaces; empty when disabled or not found. Searches both
// lists from the end.
QString questionTranslation(const QString& question, const QList<CaptionLine>& history,
                            const QList<CaptionLine>& current, bool enabled);

// The full translation of the rewritten answer: `fallback` without a live session, empty with the
// switch off, else the rewrite's full translation when its Japanese text is not blank.
QString rewriteFullTranslation(const TranslationSessionStore* session,
                               const ReplyAssistStore* assist, const QString& fallback,
                               bool showsFull);
// The rewrite's full translation when its Japanese text is not blank, else empty.
QString fullTranslationOf(const std::optional<ReplyOption>& rewrite);

}  // namespace PrompterText
}  // namespace orvane
