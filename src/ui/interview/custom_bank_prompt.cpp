#include "ui/interview/custom_bank_prompt.h"

#include <QFile>
#include <iterator>

namespace orvane {

// The prompt for the user's own AI, word for word: the same in every interface language.
const QString& customBankPromptTemplate() {
  // Kept as a resource, not a literal: it is never converted, so it has no Traditional form.
  static const QString text = [] {
    QFile file(QStringLiteral(":/prompts/custom-bank-prompt.txt"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }();
  return text;
}

const QString& customBankCompanyPlaceholder() {
  // Built from its code points for the same reason as the prompt it marks.
  static const QChar points[] = {QChar(0xFF3B), QChar(0x76EE), QChar(0x6807),
                                 QChar(0x516C), QChar(0x53F8), QChar(0xFF3D)};
  static const QString text(points, std::size(points));
  return text;
}

QString filledCustomBankPrompt(const QString& company) {
  const QString name = company.trimmed();
  if (name.isEmpty()) return customBankPromptTemplate();
  return QString(customBankPromptTemplate()).replace(customBankCompanyPlaceholder(), name);
}

}  // namespace orvane
