/*
 * Pins down, row by row, how spokenText turns a raw recogniser hypothesis into plain text, and
 * that null gives an empty string.
 */
#include "platform/speech/pocketsphinx_words.h"

#include <gtest/gtest.h>

namespace orvane::platform::pocketsphinx_words {
namespace {

TEST(PocketsphinxWordsTest, TheHypothesisReadsAsTheSpokenWords) {
  struct Case {
    const char* hypothesis;
    const char* text;
  };
  const Case cases[] = {
      {"<s> i live in a small house </s>", "I live in a small house"},
      {"i'm sure i'd say it if i've seen it", "I'm sure I'd say it if I've seen it"},
      {"read(2) the ice in italy [NOISE] ++breath++ <sil>", "read the ice in italy"},
      {"", ""},
  };
  for (const Case& c : cases) {
    // The hypothesis is appended to the message so that a failure names its row.
    EXPECT_EQ(spokenText(c.hypothesis), QString::fromUtf8(c.text)) << c.hypothesis;
  }
  EXPECT_EQ(spokenText(nullptr), QString());
}

}  // namespace
}  // namespace orvane::platform::pocketsphinx_words
