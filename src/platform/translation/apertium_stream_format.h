#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <expected>

#include "platform/translation/translation_engine.h"

// Apertium's stream format, which its pipelines read and write (we feed them directly, without
// the text deformatter: that one escapes every bracket and drops the null flush characters).
namespace orvane::platform::apertium {

// One request: special characters escaped, line breaks and tabs and every kept span in blanks
// ("[...]"), which the engines copy to their output untouched. Ends with an empty blank, so the
// tagger never waits for more text before answering.
QString encodeRequest(const MarkedText& text);

// Plain text from one reply: blank brackets dropped, escapes undone.
QString decodeReply(const QString& reply);

// The stages of a pair's mode file as argument vectors, each stage switched to null flush
// (-z) and asked not to mark unknown words. A mode that needs a shell (redirections, command
// substitution, lists) is refused: the stages are spawned directly, never through a shell.
std::expected<QList<QStringList>, QString> parseModePipeline(const QString& modeFileText);

}  // namespace orvane::platform::apertium
