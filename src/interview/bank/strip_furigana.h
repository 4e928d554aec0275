#pragma once

#include <QString>

namespace orvane {

// An answer's plain text: bracketed readings after kanji removed (also one still open at the end
// of a streaming answer), "／", "**" and " / " dropped, double spaces halved, ends trimmed. Runs
// on every shown update of an answer, so its expressions are compiled once.
QString stripFurigana(const QString& text);

}  // namespace orvane
