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

// The checked name cut to its length limits; `retrim` drops white space the cut left at the end.
std::expected<QString, CompanyNameProblem> cutComponent(const QString& name, bool retrim,
                                                        qsizetype maxBytes) {
  QString component = name.trimmed();
  component.replace(u'/', u'／').replace(u':', u'：');
  if (component.isEmpty()) return std::unexpected(CompanyNameProblem::empty);
  if (component.startsWith(u'.')) return std::unexpected(CompanyNameProblem::leadingDot);
  if (text::containsWhere(component, isForbidden)) {
    return std::unexpected(CompanyNameProblem::forbiddenCharacter);
  }

  component = text::graphemePrefix(component, kMaxCompanyComponentCharacters);
  if (text::utf8Count(component) > maxBytes) {
    const auto bounds = text::graphemeBoundaries(component);
    qsizetype end = bounds.size() - 1;
    while (end > 0 && text::utf8Count(component.left(bounds[end])) > maxBytes) {
      --end;
    }
    component.truncate(bounds[end]);
  }
  if (retrim) component = component.trimmed();
  if (component.isEmpty()) return std::unexpected(CompanyNameProblem::empty);
  return component;
}

}  // namespace

std::expected<QString, CompanyNameProblem> checkedCompanyFileComponent(const QString& name) {
  // Retrimmed, so that the stored name maps to itself.
  return cutComponent(name, true, kMaxCompanyComponentUtf8Bytes);
}

QStringList legacyCompanyFileComponents(const QString& name) {
  const auto current = companyFileComponent(name);
  QStringList forms;
  if (!current) return forms;
  for (const qsizetype bytes : {kMaxCompanyComponentUtf8Bytes, kLegacyCompanyComponentUtf8Bytes}) {
    for (const bool retrim : {false, true}) {
      const auto form = cutComponent(name, retrim, bytes);
      if (form && *form != *current && !forms.contains(*form)) forms.append(*form);
    }
  }
  return forms;
}

std::optional<QString> companyFileComponent(const QString& name) {
  auto component = checkedCompanyFileComponent(name);
  if (!component) return std::nullopt;
  return std::move(*component);
}

bool companyNameIsShortened(const QString& name) {
  const auto component = checkedCompanyFileComponent(name);
  // Only "/" and ":" change their width, one unit for one: a cut is the only way to lose units.
  return component && component->size() < name.trimmed().size();
}

bool isCompanyFileComponent(const QString& name) {
  const auto component = companyFileComponent(name);
  return component && *component == name;
}

}  // namespace orvane
