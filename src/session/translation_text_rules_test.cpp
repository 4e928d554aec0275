#include "session/translation_text_rules.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(TranslationTextRulesTest, ContinuationReadsWhiteSpaceRunsAsOneSpace) {
  struct Case {
    const char* text;
    const char* base;
    bool expected;
  };
  const Case cases[] = {
      {"hello  world again", "hello world", true},
      {"hello", "hello world", false},
      {"  ", "\n", true},
      {"hello", "", false},
      {" hello world ", "hello", true},
      {"hallo world", "hello", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isTextContinuation(QString::fromUtf8(c.text), QString::fromUtf8(c.base)), c.expected)
        << c.text << " / " << c.base;
  }
}

TEST(TranslationTextRulesTest, AlphanumericsAreLettersMarksAndNumbers) {
  EXPECT_FALSE(containsAlphanumerics(QString()));
  EXPECT_FALSE(containsAlphanumerics(QStringLiteral(" ...!? -- ")));
  EXPECT_TRUE(containsAlphanumerics(QStringLiteral("... 7")));
  EXPECT_TRUE(containsAlphanumerics(QString::fromUtf8("「こんにちは」")));
  EXPECT_TRUE(containsAlphanumerics(QString::fromUtf8("\u0301")));
}

}  // namespace
}  // namespace orvane
