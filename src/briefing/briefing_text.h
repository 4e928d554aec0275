#pragma once

// Small text rules shared by the briefing values.

#include <QString>
#include <QStringView>

namespace orvane::briefing_text {

// Without leading and trailing white space and line breaks (the White_Space property).
QString trimmed(const QString& text);
// The same, as a view of `text`: nothing is copied.
QStringView trimmedView(QStringView text);

// Without leading and trailing spaces and tabs only (Zs and U+0009); line breaks stay.
QString trimmedSpaces(const QString& text);

// True when nothing but white space and line breaks is left after trimming.
bool isBlank(const QString& text);

// The first `limit` characters (grapheme clusters) of `text`; all of it when it is not longer.
QString cutToCharacters(const QString& text, int limit);

}  // namespace orvane::briefing_text
