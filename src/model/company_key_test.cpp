/*
 * Runs spellings of company names through normalizedCompanyKey() and compares the keys, so that
 * variants of one company meet in one key.
 */
#include "model/company_key.h"

#include <gtest/gtest.h>

#include "support/qt_printing.h"

namespace orvane {
namespace {

TEST(CompanyKeyTest, OneKeyPerCompany) {
  struct Row {
    const char* name;
    const char* key;
  };
  const Row rows[] = {
      {"株式会社ソニー", "ソニー"},
      {"ソニー株式会社", "ソニー"},
      {"（株）ソニー", "ソニー"},  // full-width brackets reach "(株)" through NFKC
      {"㈱ソニー", "ソニー"},
      {"ＳＯＮＹ　Group", "sonygroup"},
      {"ﾄﾖﾀ 自動車", "トヨタ自動車"},
      {"リクルート・ホールディングス\n", "リクルートホールディングス"},
      {"合同会社 Ａｂｃ (同)", "abc"},
      {"株式 会社テスト", "株式会社テスト"},  // split form survives, joined
      {"株式会社", ""},
      {" \t　", ""},
  };
  // The row's name is printed on failure, as the loop alone would not tell which spelling broke.
  // Two rows expect an empty key, meaning no company.
  for (const Row& row : rows) {
    EXPECT_EQ(normalizedCompanyKey(QString::fromUtf8(row.name)), QString::fromUtf8(row.key))
        << row.name;
  }
}

}  // namespace
}  // namespace orvane
