#include "model/safe_file_name.h"

#include <unicode/uchar.h>

#include "foundation/text.h"

namespace orvane {
namespace {

// Control characters (NUL and line feeds among them) and the Unicode line and paragraph
// separators have no place in a file name; a lone surrogate has no UTF-8 form.
bool isForbidden(char32_t scalar) {
  const auto category = u_charType(UChar32(scalar));
  return category == U_CONTROL_CHAR || category == U_LINE_SEPARATOR ||
         category == U_PARAGRAPH_SEPARATOR || category == U_SURROGATE;
}

}  // namespace

std::optional<QString> companyFileComponent(const QString& name) {
  QString component = name.trimmed();
  component.replace(u'/', u'／').replace(u':', u'：');
  if (component.isEmpty() || component.startsWith(u'.')) return std::nullopt;
  if (text::containsWhere(component, isForbidden)) return std::nullopt;

  component = text::graphemePrefix(component, kMaxCompanyComponentCharacters);
  if (text::utf8Count(component) > kMaxCompanyComponentUtf8Bytes) {
    const auto bounds = text::graphemeBoundaries(component);
    qsizetype end = bounds.size() - 1;
    while (end > 0 &&
           text::utf8Count(component.left(bounds[end])) > kMaxCompanyComponentUtf8Bytes) {
      --end;
    }
    component.truncate(bounds[end]);
  }
  if (component.isEmpty()) return std::nullopt;
  return component;
}

bool isCompanyFileComponent(const QString& name) {
  const auto component = companyFileComponent(name);
  return component && *component == name;
}

}  // namespace orvane
