/*
 * Checks the text and name helpers of transcript files on plain values, without touching the disk.
 * The slug cases run as a table, each under its own interface language, because the untitled
 * fallback depends on it. The other tests cover the files chosen for each content mode, the pair
 * names and their keys, and the trimming these rest on.
 */
#include "session/transcript_files.h"

#include <gtest/gtest.h>

#include "support/qt_printing.h"
#include "support/ui_language.h"

namespace orvane::transcript_files {
namespace {

// `name` becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores.
struct SlugCase {
  const char* name;
  const char* language;
  QString text;
  QString slug;
};

class TitleSlugTest : public testing::TestWithParam<SlugCase> {};

TEST_P(TitleSlugTest, MakesTheSlugOfTheFirstLine) {
  // The language is set before titleSlug() runs, as the untitled text is looked up during that
  // call.
  const test::UiLanguage language{GetParam().language};
  EXPECT_EQ(titleSlug(GetParam().text), GetParam().slug);
}

// In CutTo32AfterTrimming the leading dots become one "-" that is trimmed first; three words of
// ten letters and two hyphens then fill the 32 characters. Cutting first would cost the third word
// its last letter. In CutMayEndWithHyphen, 10 + 1 + 10 + 1 + 9 letters and hyphens make 31, so the
// next hyphen is the 32nd and stays.
INSTANTIATE_TEST_SUITE_P(
    Texts, TitleSlugTest,
    testing::Values(
        SlugCase{"Plain", "en-US", "Welcome to the Q3 review", "Welcome-to-the-Q3-review"},
        SlugCase{"PunctuationAndEmoji", "en-US", QStringLiteral("Hello, world! 👋"), "Hello-world"},
        SlugCase{"LeadingSpaces", "en-US", "   Hello", "Hello"},
        SlugCase{"FirstNonEmptyLine", "en-US", "\n\nSecond line\nthird", "Second-line"},
        SlugCase{"KeepsUnderscoreAndHyphen", "en-US", "a_b-c", "a_b-c"},
        SlugCase{"CutTo32AfterTrimming", "en-US", "...abcdefghij abcdefghij abcdefghij abcdefghij",
                 "abcdefghij-abcdefghij-abcdefghij"},
        SlugCase{"CutMayEndWithHyphen", "en-US", "abcdefghij abcdefghij abcdefghi jk",
                 "abcdefghij-abcdefghij-abcdefghi-"},
        SlugCase{"Graphemes", "en-US", QStringLiteral("日本語の会議"),
                 QStringLiteral("日本語の会議")},
        SlugCase{"UntitledEnglish", "en-US", "...", "Untitled-Transcript"},
        SlugCase{"UntitledJapaneseIsEnglish", "ja-JP", "...", "Untitled-Transcript"},
        SlugCase{"UntitledKorean", "ko-KR", "...", QStringLiteral("제목-없는-기록")},
        SlugCase{"UntitledChinese", "zh-Hans", "", QStringLiteral("未命名转写")},
        SlugCase{"UntitledTraditional", "zh-Hant", "!!", QStringLiteral("未命名轉錄")}),
    [](const auto& named) { return std::string(named.param.name); });

TEST(TranscriptFilesTest, FileSetsFollowTheContentMode) {
  using Mode = SavedTranscriptContentMode;
  const QString base = QStringLiteral("2025-03-07_14-05_A.txt");
  EXPECT_EQ(fileSet(Mode::original, " src ", "tr", base), (QList<TranscriptFile>{{base, "src"}}));
  // A translation of blanks only counts as none, so the source is written under the base name.
  EXPECT_EQ(fileSet(Mode::translation, "src", " \n", base), (QList<TranscriptFile>{{base, "src"}}));
  EXPECT_EQ(fileSet(Mode::translation, "src", "tr", base), (QList<TranscriptFile>{{base, "tr"}}));
  EXPECT_EQ(fileSet(Mode::originalAndTranslation, "src", "", base),
            (QList<TranscriptFile>{{"2025-03-07_14-05_A_original.txt", "src"}}));
  EXPECT_EQ(fileSet(Mode::originalAndTranslation, "src", "tr", base),
            (QList<TranscriptFile>{{"2025-03-07_14-05_A_original.txt", "src"},
                                   {"2025-03-07_14-05_A_translation.txt", "tr"}}));
}

TEST(TranscriptFilesTest, NamesAndPairKeys) {
  EXPECT_EQ(nameVariants("X.txt"), (QStringList{"X.txt", "X_original.txt", "X_translation.txt",
                                                "X-original.txt", "X-translation.txt"}));
  EXPECT_EQ(parseFileName("X_original.txt"),
            std::pair(QString("X.txt"), SavedTranscriptPart::original));
  EXPECT_EQ(parseFileName("X-translation.txt"),
            std::pair(QString("X.txt"), SavedTranscriptPart::translation));
  EXPECT_EQ(parseFileName("X.txt"), std::nullopt);
  // The suffix is matched by case, so ".TXT" makes no pair name.
  EXPECT_EQ(parseFileName("X_original.TXT"), std::nullopt);
}

TEST(TranscriptFilesTest, TrimmingTakesUnicodeSpacesAndLineBreaks) {
  // The space between the letters stays, as only the ends are trimmed.
  EXPECT_EQ(trimmed(QStringLiteral("\u3000\t a b \u2028\n\u0085")), "a b");
  EXPECT_EQ(joinParagraphs({" one ", "  ", "two\n"}), "one\n\ntwo");
}

}  // namespace
}  // namespace orvane::transcript_files
