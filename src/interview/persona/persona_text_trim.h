#pragma once

#include <QString>
#include <QStringList>

// The trims the persona texts need: white space with or without line breaks.
namespace orvane::persona_text {

// U+000A–U+000D, U+0085, U+2028, U+2029.
bool isLineBreak(QChar c);
// White space that is not a line break.
QString trimSpaces(const QString& text);
// Only " " and "\t".
QString trimSpacesAndTabs(const QString& text);
// White space and line breaks.
QString trimAll(const QString& text);
// Split at every line-break character.
QStringList splitLines(const QString& text);

}  // namespace orvane::persona_text
