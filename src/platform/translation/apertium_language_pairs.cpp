#include "platform/translation/apertium_language_pairs.h"

#include <array>
#include <utility>

namespace orvane::platform::apertium {
namespace {

struct Language {
  const char16_t* twoLetter;
  const char16_t* threeLetter;
};

// The languages of the application that Apertium may translate. Japanese, Chinese and Korean
// have no Apertium pair in Debian, so they are left out and every pair with them is unsupported.
constexpr std::array kLanguages{
    Language{u"en", u"eng"},
    Language{u"es", u"spa"},
    Language{u"fr", u"fra"},
    Language{u"de", u"deu"},
};

struct Package {
  const char16_t* source;
  const char16_t* target;
  const char16_t* name;
};

// Debian 12's packages for pairs of those languages.
constexpr std::array kPackages{
    Package{u"en", u"es", u"apertium-eng-spa"},
    Package{u"es", u"en", u"apertium-eng-spa"},
    Package{u"fr", u"es", u"apertium-fr-es"},
    Package{u"es", u"fr", u"apertium-fr-es"},
};

const Language* languageOf(const QString& id) {
  const QString primary = id.section(u'-', 0, 0).section(u'_', 0, 0).toLower();
  for (const Language& language : kLanguages) {
    if (primary == QStringView(language.twoLetter)) return &language;
  }
  return nullptr;
}

}  // namespace

QStringList modeNames(const QString& sourceId, const QString& targetId) {
  const Language* source = languageOf(sourceId);
  const Language* target = languageOf(targetId);
  if (!source || !target || source == target) return {};
  return {QString::fromUtf16(source->threeLetter) + u'-' + QString::fromUtf16(target->threeLetter),
          QString::fromUtf16(source->twoLetter) + u'-' + QString::fromUtf16(target->twoLetter)};
}

std::optional<QString> debianPackage(const QString& sourceId, const QString& targetId) {
  const Language* source = languageOf(sourceId);
  const Language* target = languageOf(targetId);
  if (!source || !target) return std::nullopt;
  for (const Package& package : kPackages) {
    if (QStringView(package.source) == QStringView(source->twoLetter) &&
        QStringView(package.target) == QStringView(target->twoLetter)) {
      return QString::fromUtf16(package.name);
    }
  }
  return std::nullopt;
}

}  // namespace orvane::platform::apertium
