#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvane {

// Emphasis of key phrases, bold runs and numbers in a suggested answer.
struct NotchAnswerHighlight {
  struct Segment {
    QString text;  // a bold run without its asterisks
    bool emphasized = false;

    bool operator==(const Segment&) const = default;
  };

  // The fixed key phrases, after the caller's emphasis phrase, in matching priority.
  static const QStringList& keyPhrases();

  // The text cut into plain and emphasised runs, in text order; never an empty run. At each
  // position the emphasis phrase (matched literally) wins, then the key phrases in order, then
  // a Markdown bold run, then a number with an optional unit. An empty text gives no segments.
  static QList<Segment> segments(const QString& text, const std::optional<QString>& emphasis);
};

}  // namespace orvane
