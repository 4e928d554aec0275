#include "model/company_key.h"

#include <array>

#include "foundation/text.h"

namespace orvane {

QString normalizedCompanyKey(const QString& name) {
  // Forms go before white space, so a form split by a space stays in the key.
  static const std::array<QString, 6> kForms = {
      QStringLiteral("株式会社"), QStringLiteral("(株)"), QStringLiteral("有限会社"),
      QStringLiteral("合同会社"), QStringLiteral("(有)"), QStringLiteral("(同)")};
  QString text = text::lowercased(text::nfkc(name));
  for (const QString& form : kForms) text.remove(form);
  QString key;
  key.reserve(text.size());
  for (char32_t c : text::scalars(text)) {
    if (c == U'・' || text::isWhitespace(c)) continue;
    key.append(QString::fromUcs4(&c, 1));
  }
  return key;
}

}  // namespace orvane
