#pragma once

#include <QList>
#include <QString>

// Sentence splitting shared by caption pairing and cloud translation.
namespace orvane {

struct SplitSentence {
  QString text;
  // False only for an open tail: text after the last sentence end of a non-final text.
  bool isComplete = false;

  bool operator==(const SplitSentence&) const = default;
};

// The sentences of `text`, in order, each trimmed and holding a letter or digit. A sentence ends
// at 。．！？ or at an ASCII ! ? . that is last or followed by whitespace or a closing mark; the
// end takes in the terminators and closing marks that follow directly. `cuts` are extra cut
// positions in characters (grapheme clusters); those outside the text are ignored.
QList<SplitSentence> splitSentences(const QString& text, const QList<qsizetype>& cuts,
                                    bool isFinal);

// True when some character of `text` is a letter or a number (Unicode properties).
bool hasLetterOrDigit(QStringView text);

}  // namespace orvane
