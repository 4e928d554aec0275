#include <gtest/gtest.h>

#include "interview/bank/bank_tokens.h"
#include "platform/reading/mecab_reading_service.h"

namespace orvane {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

const platform::ReadingService& mecab() { return platform::MecabReadingService::shared(); }

struct PhraseCase {
  const char* phrase;
  const char* reading;
  // Offsets into the romaji reading, with 0 and the full length included: jiko + shoukai gives 0,
  // 4 and 11.
  QSet<int> boundaries;
};

class MecabRomajiReading : public testing::TestWithParam<PhraseCase> {};

TEST_P(MecabRomajiReading, BoundariesFallBetweenWords) {
  const RomajiReading reading = romajiReading(u8(GetParam().phrase), mecab());
  EXPECT_EQ(reading.reading, u8(GetParam().reading));
  EXPECT_EQ(reading.boundaries, GetParam().boundaries);
}

INSTANTIATE_TEST_SUITE_P(
    FixedPhrases, MecabRomajiReading,
    testing::Values(PhraseCase{"自己紹介", "jikoshoukai", {0, 4, 11}},
                    PhraseCase{"志望動機", "shiboudouki", {0, 6, 11}},
                    // Kana: ありがとう and ござい and ます are words of the dictionary.
                    PhraseCase{"ありがとうございます", "arigatougozaimasu", {0, 8, 13, 17}}));

TEST(MecabReadingTokens, KanjiAndKanaSpellingsOfAQuestionGiveTheSameTokens) {
  const QStringList kanji = readingTokens(u8("志望動機を教えてください"), mecab());
  const QStringList kana = readingTokens(u8("しぼうどうきをおしえてください"), mecab());
  // Without this, two empty lists would pass the comparison below.
  EXPECT_FALSE(kanji.isEmpty());
  EXPECT_EQ(kanji, kana);
  // The six kana しぼうどうき give five overlapping pairs.
  EXPECT_EQ(readingTokens(u8("志望動機"), mecab()),
            (QStringList{u8("しぼ"), u8("ぼう"), u8("うど"), u8("どう"), u8("うき")}));
}

TEST(MecabReadingTokens, WordsWithoutReadingContributeNothing) {
  // Neither an unknown Latin word nor bare punctuation may leave a token behind.
  EXPECT_TRUE(readingTokens(u8("xyzzy"), mecab()).isEmpty());
  EXPECT_TRUE(readingTokens(u8("、。！"), mecab()).isEmpty());
}

}  // namespace
}  // namespace orvane
