/*
 * Checks the two text rules against tables of captions, with weight on the white space that
 * Japanese and Chinese text carries.
 */
#include "session/translation_text_rules.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// The first row has two spaces in its text, so the plain prefix test fails and only the comparison
// with collapsed runs accepts it. Rows with an empty or all-space base are continued only by a
// text that also trims to nothing.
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
      // Every Unicode space is white space: ideographic, no-break, thin, line separator.
      {"お名前は\u3000田中です", "お名前は 田中", true},
      {"hello\u00A0world again", "hello world", true},
      {"hello \u2009\u00A0world", "hello\u3000world", true},
      {"line\u2028two", "line two", true},
      {"\u3000hello world\u00A0", "hello", true},
      {"\u3000", "\u00A0\n", true},
      {"hello", "\u3000", false},
      // A run is one space, never none; a zero width space is not white space.
      {"你好\u3000世界", "你好世界", false},
      {"hello\u200Bworld", "hello world", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isTextContinuation(QString::fromUtf8(c.text), QString::fromUtf8(c.base)), c.expected)
        << c.text << " / " << c.base;
  }
}

// The last line is a lone combining accent: it is no letter, yet counts because marks do.
TEST(TranslationTextRulesTest, AlphanumericsAreLettersMarksAndNumbers) {
  EXPECT_FALSE(containsAlphanumerics(QString()));
  EXPECT_FALSE(containsAlphanumerics(QStringLiteral(" ...!? -- ")));
  EXPECT_TRUE(containsAlphanumerics(QStringLiteral("... 7")));
  EXPECT_TRUE(containsAlphanumerics(QString::fromUtf8("「こんにちは」")));
  EXPECT_TRUE(containsAlphanumerics(QString::fromUtf8("\u0301")));
}

}  // namespace
}  // namespace orvane
