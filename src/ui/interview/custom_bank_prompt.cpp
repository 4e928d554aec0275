/*
 * Serves a prompt and the company placeholder inside it for a chosen language, and fills a company
 * name into the prompt. Both tables are built once, on first use, and are indexed through slot(),
 * so their entries must keep the same order: English, Korean, Japanese, Simplified Chinese. The
 * overloads without an argument read the interface language on every call, so nothing here
 * remembers an earlier one.
 */
#include "ui/interview/custom_bank_prompt.h"

#include <QFile>
#include <array>
#include <iterator>

namespace orvane {

namespace {

// Both Chinese interfaces read the Simplified prompt.
int slot(AppLanguage language) {
  switch (language) {
    case AppLanguage::english:
      return 0;
    case AppLanguage::korean:
      return 1;
    case AppLanguage::japanese:
      return 2;
    case AppLanguage::simplifiedChinese:
    case AppLanguage::traditionalChinese:
      return 3;
  }
  // A value that matches no case falls back to English.
  return 0;
}

// A resource that can't be opened gives a null string, which then stays in the static table.
QString resource(const char* name) {
  QFile file(QStringLiteral(":/prompts/") + QString::fromLatin1(name));
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

const QString& customBankPromptTemplate(AppLanguage language) {
  // Kept as resources, not literals: they are never converted, so they have no Traditional form.
  static const std::array<QString, 4> texts = {
      resource("custom-bank-prompt.en.txt"), resource("custom-bank-prompt.ko.txt"),
      resource("custom-bank-prompt.ja.txt"), resource("custom-bank-prompt.txt")};
  return texts[slot(language)];
}

const QString& customBankPromptTemplate() { return customBankPromptTemplate(currentAppLanguage()); }

const QString& customBankCompanyPlaceholder(AppLanguage language) {
  // Built from code points for the same reason as the prompts they mark.
  static const auto text = [](std::initializer_list<char16_t> points) {
    QString built;
    for (char16_t point : points) built.append(QChar(point));
    return built;
  };
  static const std::array<QString, 4> placeholders = {
      QStringLiteral("[target company]"), text({u'[', 0xC9C0, 0xC6D0, u' ', 0xD68C, 0xC0AC, u']'}),
      text({0xFF3B, 0x5FD7, 0x671B, 0x4F01, 0x696D, 0xFF3D}),
      text({0xFF3B, 0x76EE, 0x6807, 0x516C, 0x53F8, 0xFF3D})};
  return placeholders[slot(language)];
}

const QString& customBankCompanyPlaceholder() {
  return customBankCompanyPlaceholder(currentAppLanguage());
}

QString filledCustomBankPrompt(const QString& company) {
  const AppLanguage language = currentAppLanguage();
  const QString name = company.trimmed();
  if (name.isEmpty()) return customBankPromptTemplate(language);
  // replace() edits in place, so it works on a copy and leaves the shared template intact.
  return QString(customBankPromptTemplate(language))
      .replace(customBankCompanyPlaceholder(language), name);
}

}  // namespace orvane
