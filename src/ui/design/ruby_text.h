#pragma once

// Inline furigana: "漢字(かんじ)" puts a reading over its base, "／" ends a phrase and "**" is
// dropped. Plain logic on characters (grapheme clusters); no state, no failure.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvane {

struct RubyText {
  struct Segment {
    QString base;                 // one character when plain
    std::optional<QString> ruby;  // the reading as written between the brackets

    bool operator==(const Segment&) const = default;
  };

  // One phrase; the answer view starts each on a line of its own.
  struct Group {
    QList<Segment> segments;

    // The bases joined, readings left out.
    QString plainText() const;
    bool operator==(const Group&) const = default;
  };

  // `streaming` hides a reading still being written at the end ("漢字(かん").
  static QList<Group> parse(const QString& text, bool streaming);

  // True for any "／" in the text as given, or for a text that yields a reading.
  static bool containsRuby(const QString& text);

  // --- the steps of parsing, public for their tests ---------------------------------------------

  // The text cut before a last opening bracket that only kana (or nothing) follows.
  static QString removeUnfinishedReading(const QString& text);

  // Index of the closing bracket that ends a reading of 1 to 16 kana opened at `open`.
  static std::optional<qsizetype> readingEnd(const QStringList& characters, qsizetype open);

  // How many characters of the plain text before a reading make its base, if any.
  static std::optional<qsizetype> baseLength(const QList<Segment>& segments,
                                             const QStringList& reading);

  // Drops blank plain segments (horizontal white space only) from both ends.
  static QList<Segment> trimmed(QList<Segment> segments);

  // Character classes, on the scalars of one character.
  static bool isHiragana(const QString& character);
  static bool isKatakana(const QString& character);
  static bool isKana(const QString& character);
  static bool isKanji(const QString& character);
  static bool isOpeningBracket(const QString& character);
  static bool isClosingBracket(const QString& character);
  // Spaces, tabs and the other space separators; not line breaks.
  static bool isHorizontalSpace(char32_t scalar);

  static QStringList characters(const QString& text);
};

}  // namespace orvane
