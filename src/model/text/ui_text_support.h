#pragma once

// Building blocks of the interface texts (namespace orvane::UIText). Each text is a function
// returning QString, written as
//
//   QString UIText::foo(const QString& name) {
//     return ui_text::pick({.en = "Hello " + name, .ko = ..., .ja = ..., .zh = "你好" + name});
//   }
//
// with plain concatenation of the pieces and the arguments. Only the Simplified Chinese wording
// is written: Traditional Chinese is derived from it through the phrase table, so every Chinese
// piece needs a row there (the table tool proposes the rows and a test checks them).

#include <QString>
#include <optional>

#include "model/text/app_language.h"

namespace orvane::ui_text {

struct Variants {
  QString en;
  QString ko;
  std::optional<QString> ja = std::nullopt;  // missing: the English wording is shown
  QString zh;                                // Simplified; Traditional is converted from it
};

// The variant for `language`.
QString pick(AppLanguage language, const Variants& variants);

// The variant for currentAppLanguage().
QString pick(const Variants& variants);

// A text worded only in Chinese (whatever the interface language), converted for a
// Traditional Chinese interface.
QString chineseOnly(const QString& zh);

// Plain decimal digits, no grouping ("12345", "-3").
QString number(qint64 value);

// An English count with its noun in the right number: "1 file", "2 files", "0 files". The other
// interface languages write counts without plural forms.
QString count(qint64 value, const char* one, const char* other);

}  // namespace orvane::ui_text
