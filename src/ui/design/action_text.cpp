#include "ui/design/action_text.h"

#include <QMenu>

namespace orvane {

QString literalActionText(const QString& text) {
  QString literal = text;
  literal.replace(u'&', QStringLiteral("&&"));
  return literal;
}

QAction* addLiteralAction(QMenu& menu, const QString& text) {
  return menu.addAction(literalActionText(text));
}

}  // namespace orvane
