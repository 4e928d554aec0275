#pragma once

#include <QString>

class QAction;
class QMenu;

namespace orvane {

// Qt reads "&" in the text of a menu entry or a button as the mark of a keyboard mnemonic: it is
// hidden and the next letter underlined. A text from outside (a name, a file, a device) or from a
// table that means "&" as itself ("Q&A") becomes such a text only through these.

// `text` with every "&" doubled, so that it shows as written.
QString literalActionText(const QString& text);

// Adds an entry titled `text` as written to `menu`.
QAction* addLiteralAction(QMenu& menu, const QString& text);

}  // namespace orvane
