#include "interview/bank/strip_furigana.h"

#include <gtest/gtest.h>

#include "support/qt_printing.h"

namespace orvane {
namespace {

TEST(StripFuriganaTest, Table) {
  struct Row {
    const char* answer;
    const char* plain;
  };
  const Row rows[] = {
      {"御社(おんしゃ)を志望(しぼう)します", "御社を志望します"},
      {"貴社（きしゃ）の事業々（じぎょう）", "貴社の事業々"},
      {"頑張（がんば）ります", "頑張ります"},
      // The reading spans the inflection: word and inflection stay, the reading goes.
      {"働き(はたらき)ます", "働きます"},
      {"考える（かんがえる）こと", "考えること"},
      {"学ぶ（まなびます）", "学ぶ（まなびます）"},                // inflection differs: kept
      {"ABC(えーびーしー)", "ABC(えーびーしー)"},                  // no kanji before it
      {"強み（つよみ）は粘り強さ（ねばりづよ", "強みは粘り強さ"},  // open at the end
      {"貢献したい（こうけん", "貢献したい"},
      {"御社（", "御社"},
      {"営業／マーケ / 企画", "営業マーケ企画"},
      {"**結論**から言うと", "結論から言うと"},
      {"a  b    c", "a b  c"},
      {"  (よみ)  ", "(よみ)"},
      {"漢字(かんじ)   ", "漢字"},
      {"長（ながーい）", "長"},
      {"語（ごごごごごごごごごごごごご）", "語（ごごごごごごごごごごごごご）"},  // over 12
  };
  for (const Row& row : rows) {
    EXPECT_EQ(stripFurigana(QString::fromUtf8(row.answer)), QString::fromUtf8(row.plain))
        << row.answer;
  }
}

TEST(StripFuriganaTest, OnlyReadingsAndSpacesGiveNothing) {
  EXPECT_EQ(stripFurigana(QStringLiteral(" ／ ** ")), QString());
}

}  // namespace
}  // namespace orvane
