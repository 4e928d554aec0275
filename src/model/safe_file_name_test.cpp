/*
 * Checks how a typed company name becomes one file-name component, is refused with a reason, or is
 * cut. The tables feed the same kind of name through the plain, the explained and the legacy
 * lookup, and expect a produced form to map to itself. Much of the arithmetic rests on the byte
 * limit: 255 less the 28 bytes of the longest ending leaves 227, applied after the limit of 80
 * characters. Characters here are grapheme clusters, so a joined emoji counts as one.
 */
#include "model/safe_file_name.h"

#include <gtest/gtest.h>

#include "foundation/text.h"

namespace orvane {
namespace {

TEST(CompanyFileComponentTest, NameTable) {
  const QString a80(80, 'a');
  const struct {
    const char* name;
    QString input;
    // nullopt means that the name is refused.
    std::optional<QString> component;
  } cases[] = {
      {"plain", "Acme", QString("Acme")},
      {"trimmed", "  Acme KK \n", QString("Acme KK")},
      {"slash and colon become full-width", "A/B:C", QString::fromUtf16(u"A／B：C")},
      {"only a slash", "/", QString::fromUtf16(u"／")},
      {"spaces only", "   ", std::nullopt},
      {"empty", "", std::nullopt},
      {"one dot", ".", std::nullopt},
      {"two dots", "..", std::nullopt},
      {"leading dot would hide the file", ".NET Corp", std::nullopt},
      {"letter and two dots", "A..", QString("A..")},
      {"dot after a slash", "/.", QString::fromUtf16(u"／.")},
      {"80 characters kept", a80, a80},
      {"81 characters cut to 80", a80 + "b", a80},
      {"100 characters cut to 80", QString(100, 'x'), QString(80, 'x')},
      {"emoji name", QString::fromUtf16(u"🍣寿司🍣"), QString::fromUtf16(u"🍣寿司🍣")},
      {"Japanese name", QString::fromUtf16(u"株式会社テスト"),
       QString::fromUtf16(u"株式会社テスト")},
      {"inner line break", "Acme\nCorp", std::nullopt},
      {"carriage return", "Acme\rCorp", std::nullopt},
      {"tab", "Acme\tCorp", std::nullopt},
      {"NUL", QString("Acme") + QChar(0) + "Corp", std::nullopt},
      {"line separator", QString::fromUtf16(u"Acme\u2028Corp"), std::nullopt},
      {"escape", QString::fromUtf16(u"Acme\u001BCorp"), std::nullopt},
      {"lone surrogate", QString("Acme") + QChar(0xD800), std::nullopt},
  };
  // Order matters in several rows. Trimming comes before the scan for control characters, so the
  // line feed ending "  Acme KK \n" is harmless while one inside a name is refused. The slash is
  // replaced before the dot check, so "/." passes.
  for (const auto& c : cases) {
    EXPECT_EQ(companyFileComponent(c.input), c.component) << c.name;
    // Stored names are looked up again through the same function: it must be idempotent.
    if (c.component) {
      EXPECT_EQ(companyFileComponent(*c.component), c.component) << c.name;
    }
  }
}

TEST(CompanyFileComponentTest, LongUtf8NamesStayWellUnderTheFileNameLimit) {
  // 80 characters of 3 bytes each would be 240 bytes: cut to whole characters within the limit.
  const QString kanji(80, QChar(0x682A));
  const auto cut = companyFileComponent(kanji);
  ASSERT_TRUE(cut);
  // 227 / 3 rounds down to 75 kanji, or 225 bytes.
  EXPECT_EQ(*cut, QString(kMaxCompanyComponentUtf8Bytes / 3, QChar(0x682A)));

  // A family emoji is one character of 18 bytes; never split one.
  const QString family = QString::fromUtf16(u"👨‍👩‍👧");
  const auto emoji = companyFileComponent(family.repeated(80));
  ASSERT_TRUE(emoji);
  // 227 / 18 rounds down to 12 families, or 216 bytes; a thirteenth would make 234.
  EXPECT_EQ(*emoji, family.repeated(kMaxCompanyComponentUtf8Bytes / 18));

  // With the ".md" ending and the longest backup suffix the name still fits in 255 bytes.
  for (const QString& name : {kanji, family.repeated(80), QString(300, 'a')}) {
    const auto component = companyFileComponent(name);
    ASSERT_TRUE(component);
    EXPECT_LE(text::utf8Count(*component + " 2025-01-31 235959 99.md"), 255);
  }
}

// Runs each name through three functions, so the reason, the shortened flag and the plain optional
// cannot disagree.
TEST(CompanyFileComponentTest, SaysWhyANameHasNoFormAndWhenOneIsCut) {
  using Problem = CompanyNameProblem;
  const QString kanji(80, QChar(0x682A));
  const struct {
    const char* what;
    QString input;
    std::expected<QString, Problem> component;
    // False for a refused name too: without a form there is nothing that was cut.
    bool shortened;
  } cases[] = {
      {"plain", "Acme", QString("Acme"), false},
      {"spaces only", " \n ", std::unexpected(Problem::empty), false},
      {"leading dot", ".NET", std::unexpected(Problem::leadingDot), false},
      {"a way out of the folder", "../../evil/../Co/Ltd ..", std::unexpected(Problem::leadingDot),
       false},
      {"slashes inside are fine", "Co/Ltd ..", QString::fromUtf16(u"Co／Ltd .."), false},
      {"line break inside", "A\nB", std::unexpected(Problem::forbiddenCharacter), false},
      {"NUL", QString("A") + QChar(0) + "B", std::unexpected(Problem::forbiddenCharacter), false},
      {"80 characters, not cut", QString(80, 'a'), QString(80, 'a'), false},
      {"300 characters, cut by characters", QString(300, 'a'), QString(80, 'a'), true},
      // 80 kanji are 240 bytes: a backup's name would pass 255, so bytes cut here.
      {"80 kanji, cut where backups need it", kanji,
       QString(kMaxCompanyComponentUtf8Bytes / 3, QChar(0x682A)), true},
      {"75 kanji fit", QString(75, QChar(0x682A)), QString(75, QChar(0x682A)), false},
      {"trimmed spaces are no cut", "  Acme  ", QString("Acme"), false},
      {"a cut ending in a space is trimmed again", QString(79, 'a') + " bcd", QString(79, 'a'),
       true},
  };
  // In the last row 79 letters, a space and "bcd" are cut to 80 characters; the cut ends in the
  // space, which is trimmed, leaving 79. That counts as shortened, whereas spaces around "  Acme
  // " do not, since the comparison is with the trimmed name.
  for (const auto& c : cases) {
    EXPECT_EQ(checkedCompanyFileComponent(c.input), c.component) << c.what;
    EXPECT_EQ(companyNameIsShortened(c.input), c.shortened) << c.what;
    EXPECT_EQ(companyFileComponent(c.input),
              c.component ? std::optional<QString>(*c.component) : std::nullopt)
        << c.what;
  }
}

// Mixes character widths to show which limit acts first. Five letters and 75 kanji are exactly 80
// characters but 230 bytes, so one kanji goes and 5 + 222 = 227 fills the limit. Five families
// take 90 bytes, leaving 137 for 45 of the 60 kanji.
TEST(CompanyFileComponentTest, CutsByCharactersWhereTheFileSystemNeedsIt) {
  const QString kanji(1, QChar(0x682A));                             // 3 bytes
  const QString sushi = QString::fromUtf16(u"🍣");                    // 4 bytes, one character
  const QString family = QString::fromUtf16(u"👨‍👩‍👧");  // 18 bytes, one character
  const struct {
    const char* what;
    QString name;
    QString component;
  } cases[] = {
      {"ASCII: characters cut first", QString(100, 'a'), QString(80, 'a')},
      {"80 kanji: the bytes a backup's name needs", kanji.repeated(80), kanji.repeated(75)},
      {"75 kanji kept whole", kanji.repeated(75), kanji.repeated(75)},
      {"80 sushi: 320 bytes", sushi.repeated(80), sushi.repeated(56)},
      {"families never split", family.repeated(20), family.repeated(12)},
      {"mixed ASCII and kanji", QString(50, 'a') + kanji.repeated(30),
       QString(50, 'a') + kanji.repeated(30)},
      {"mixed past the bytes", QString(5, 'a') + kanji.repeated(75),
       QString(5, 'a') + kanji.repeated(74)},
      {"mixed within the bytes", kanji.repeated(70) + QString(10, 'a'),
       kanji.repeated(70) + QString(10, 'a')},
      {"emoji and kanji", family.repeated(5) + kanji.repeated(60),
       family.repeated(5) + kanji.repeated(45)},
  };
  for (const auto& c : cases) {
    const auto component = companyFileComponent(c.name);
    ASSERT_TRUE(component) << c.what;
    EXPECT_EQ(*component, c.component) << c.what;
    EXPECT_LE(text::graphemeCount(*component), 80) << c.what;
    // The longest name made from it, a numbered backup, still fits a file name.
    EXPECT_LE(text::utf8Count(*component + ".20250131-235959-9999.bak.md"), 255) << c.what;
  }
}

// The expected lists are ordered: forms under the 227-byte limit come before those under 200, and
// the untrimmed form before the trimmed one. Forms equal to today's are left out, as are repeats.
TEST(CompanyFileComponentTest, LegacyFormsAreTheOnesEarlierVersionsWrote) {
  const QString kanji(1, QChar(0x682A));
  const struct {
    const char* what;
    QString name;
    QStringList forms;
  } cases[] = {
      {"a cut that left a space", QString(79, 'a') + " bcd", {QString(79, 'a') + " "}},
      {"80 kanji were cut at 200 bytes", kanji.repeated(80), {kanji.repeated(66)}},
      {"the stored 75 kanji too", kanji.repeated(75), {kanji.repeated(66)}},
      {"a 200-byte cut that left a space",
       kanji.repeated(66) + " " + kanji.repeated(13),
       {kanji.repeated(66) + " ", kanji.repeated(66)}},
      {"ASCII was never cut by bytes", QString(300, 'a'), {}},
      {"short", "Acme", {}},
      {"no form", "..", {}},
  };
  // In the 200-byte row, 66 kanji and a space take 199 bytes, so the next kanji does not fit. The
  // older limit thus yields the form with the space and then without it, while today's form keeps
  // nine more kanji.
  for (const auto& c : cases) {
    EXPECT_EQ(legacyCompanyFileComponents(c.name), c.forms) << c.what;
  }
}

// A name passes only if converting it changes nothing, so a slash, an outer space or an 81st
// letter is enough to fail.
TEST(CompanyFileComponentTest, RecognisesItsOwnForm) {
  EXPECT_TRUE(isCompanyFileComponent(QString::fromUtf16(u"A／B")));
  EXPECT_TRUE(isCompanyFileComponent("Acme"));
  EXPECT_FALSE(isCompanyFileComponent("A/B"));
  EXPECT_FALSE(isCompanyFileComponent("Acme "));
  EXPECT_FALSE(isCompanyFileComponent(".."));
  EXPECT_FALSE(isCompanyFileComponent(QString(81, 'a')));
}

}  // namespace
}  // namespace orvane
