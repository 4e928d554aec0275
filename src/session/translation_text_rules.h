#pragma once

#include <QString>

// Text tests shared by the translation queue and the apply step. Pure, any thread.
namespace orvane {

// Whether `text` still begins with `base`, both trimmed, also once runs of white space (any
// Unicode space) are read as one space. An empty base is continued only by an empty text.
bool isTextContinuation(const QString& text, const QString& base);

// Whether some character is a letter, a mark or a number.
bool containsAlphanumerics(const QString& text);

}  // namespace orvane
