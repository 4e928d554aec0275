/*
 * Checks the request encoding, the reply decoding, the mode file parser and the language pair
 * lookups by comparing plain values. No process is started and no mode file is read, so the
 * results do not depend on what is installed.
 */
#include "platform/translation/apertium_stream_format.h"

#include <gtest/gtest.h>

#include "platform/translation/apertium_language_pairs.h"

namespace orvane::platform::apertium {
namespace {

TEST(ApertiumRequest, EscapesSpecialsAndBlanksFormattingAndKeptSpans) {
  struct Case {
    const char* name;
    MarkedText text;
    QString request;
  };
  // Span offsets are half-open: in "Meet Acme today", 5 is the "A" and 9 is the space after the
  // name, so that space stays outside the blank.
  const QList<Case> cases = {
      {"plain", {"Good morning", {}}, "Good morning[]"},
      {"specials", {"a[b]^c$d{e}<f>@g/h\\i", {}}, "a\\[b\\]\\^c\\$d\\{e\\}\\<f\\>\\@g\\/h\\\\i[]"},
      {"line breaks and tabs become blanks", {"one\n\ttwo", {}}, "one[\n\t]two[]"},
      {"kept span in a blank", {"Meet Acme today", {{5, 9}}}, "Meet [Acme] today[]"},
      {"kept span with specials", {"x a]b y", {{2, 5}}}, "x [a\\]b] y[]"},
      {"null becomes a space", {QString("a") + QChar(0) + "b", {}}, "a b[]"},
      {"empty", {"", {}}, "[]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(encodeRequest(c.text), c.request) << c.name;
  }
}

TEST(ApertiumReply, DropsBlankBracketsAndUndoesEscapes) {
  // The empty blank adds nothing, while the one around the line break gives the break back.
  EXPECT_EQ(decodeReply("Cumple [Acme] hoy.[][\n]"), "Cumple Acme hoy.\n");
  EXPECT_EQ(decodeReply("\\[x\\] Un\\^b \\$5[]"), "[x] Un^b $5");
  // A round trip of the encoding is the identity.
  const MarkedText text{"A [weird] {text} with\nlines and Acme\\Corp", {{31, 40}}};
  // This holds for text without nulls; a null would come back as a space.
  EXPECT_EQ(decodeReply(encodeRequest(text)), text.text);
}

TEST(ApertiumMode, StagesBecomeArgumentVectorsInNullFlushMode) {
  const QString mode =
      "lt-proc '/usr/share/apertium/apertium-eng-spa/eng-spa.automorf.bin' | apertium-tagger -g "
      "$2 '/usr/share/x/eng-spa.prob' | apertium-pretransfer | lt-proc $1 '/a b/gen.bin' | "
      "lt-proc -p \"/usr/share/x/pgen.bin\"\n";
  const auto stages = parseModePipeline(mode);
  ASSERT_TRUE(stages.has_value()) << stages.error().toStdString();
  // "-z" lands right behind each program name, "$1" turns into "-n" where it stood, and "$2"
  // leaves no argument at all. The quoted path with a space stays one argument, without its
  // quotes.
  EXPECT_EQ(*stages,
            (QList<QStringList>{
                {"lt-proc", "-z", "/usr/share/apertium/apertium-eng-spa/eng-spa.automorf.bin"},
                {"apertium-tagger", "-z", "-g", "/usr/share/x/eng-spa.prob"},
                {"apertium-pretransfer", "-z"},
                {"lt-proc", "-z", "-n", "/a b/gen.bin"},
                {"lt-proc", "-z", "-p", "/usr/share/x/pgen.bin"},
            }));
}

TEST(ApertiumMode, AnythingThatNeedsAShellIsRefused) {
  // The rows reach different refusals: a shell character, a dollar sign that is not a lone $1 or
  // $2, an expansion inside double quotes, an open quote, and an empty stage for "| |" and for the
  // empty text.
  const QStringList refused = {
      "lt-proc x.bin; rm -rf /", "lt-proc x.bin > out",
      "lt-proc $(whoami)",       "lt-proc `id`",
      "lt-proc x.bin && true",   "lt-proc $HOME/x.bin",
      "lt-proc \"$HOME\"",       "lt-proc 'unterminated",
      "lt-proc x | | y",         "",
      "lt-proc ~/x.bin",         "lt-proc *.bin",
  };
  for (const QString& mode : refused) {
    EXPECT_FALSE(parseModePipeline(mode).has_value()) << mode.toStdString();
  }
}

TEST(ApertiumPairs, ModeNamesAndPackages) {
  // The order matters to the engine, which tries the names from first to last. Regions play no
  // part in the names expected here.
  EXPECT_EQ(modeNames("en-US", "es-ES"), (QStringList{"eng-spa", "en-es"}));
  EXPECT_EQ(modeNames("fr-FR", "es-ES"), (QStringList{"fra-spa", "fr-es"}));
  EXPECT_TRUE(modeNames("ja-JP", "en-US").isEmpty());
  EXPECT_TRUE(modeNames("en-US", "zh-CN").isEmpty());
  EXPECT_TRUE(modeNames("ko-KR", "zh-TW").isEmpty());
  EXPECT_TRUE(modeNames("en-US", "en-GB").isEmpty());
  EXPECT_EQ(debianPackage("en-US", "es-ES"), "apertium-eng-spa");
  // One package serves both directions, so swapping the ids must not change the answer.
  EXPECT_EQ(debianPackage("es-ES", "en-US"), "apertium-eng-spa");
  EXPECT_EQ(debianPackage("es-ES", "fr-FR"), "apertium-fr-es");
  EXPECT_EQ(debianPackage("de-DE", "en-US"), std::nullopt);
  EXPECT_EQ(debianPackage("ja-JP", "en-US"), std::nullopt);
}

}  // namespace
}  // namespace orvane::platform::apertium
