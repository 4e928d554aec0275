/*
 * Checks how the other side of a language pair is picked and under which fixed names languages are
 * stored. Both parts look languages up by id through option(), which reports an unknown id and
 * returns an empty language.
 */
#include "session/language_pair.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

LanguageOption option(const char* id) {
  for (const LanguageOption& language : LanguageOption::all()) {
    if (language.id == QLatin1String(id)) return language;
  }
  ADD_FAILURE() << "no built-in language " << id;
  return {};
}

TEST(PairPartnerTest, KeepsTheReplacedLanguageWhenItDiffers) {
  EXPECT_EQ(pairPartner(option("zh-CN"), option("ja-JP")), option("ja-JP"));
}

TEST(PairPartnerTest, TakesTheFirstOtherLanguageOfTheList) {
  // Equal arguments force the search through the default list, which passes over the moving
  // language itself.
  EXPECT_EQ(pairPartner(option("en-US"), option("en-US")), option("ko-KR"));
  EXPECT_EQ(pairPartner(option("ko-KR"), option("ko-KR")), option("en-US"));
}

TEST(PairPartnerTest, KeepsTheReplacedLanguageWhenNoOtherExists) {
  // The list holds nothing but the moving language, so the loop ends without a match and the pair
  // keeps two equal sides.
  EXPECT_EQ(pairPartner(option("fr-FR"), option("fr-FR"), {option("fr-FR")}), option("fr-FR"));
}

TEST(GistLanguageNameTest, NamesEachLanguageAsStored) {
  const struct {
    const char* id;
    // The first five names are spelt out in gistLanguageName(); the last three come from the
    // language's title.
    const char* name;
  } cases[] = {{"zh-CN", "简体中文"}, {"zh-TW", "繁體中文（台灣用語）"},
               {"ja-JP", "日本語"},   {"en-US", "English"},
               {"ko-KR", "한국어"},   {"es-ES", "Spanish"},
               {"fr-FR", "French"},   {"de-DE", "German"}};
  for (const auto& c : cases) {
    EXPECT_EQ(gistLanguageName(option(c.id)), QString::fromUtf8(c.name)) << c.id;
  }
}

TEST(GistLanguageNameTest, AnyOtherLanguageGivesItsTitle) {
  const LanguageOption italian{"it-IT", "Italiano", QLocale("it_IT")};
  EXPECT_EQ(gistLanguageName(italian), "Italiano");
}

}  // namespace
}  // namespace orvane
