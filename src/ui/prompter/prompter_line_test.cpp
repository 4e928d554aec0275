/*
 * Checks how caption lines become prompter rows: which lines are picked, how one splits into
 * sentence pieces, and how long a row is held for reading. The fixture's build passes scripted
 * sentence pairs as the lookup, so splitting is tested without a translator; one test uses the
 * session store's own instead. Times are arguments, offsets from a fixed start, which lets the
 * expected holds be computed exactly. A reading clock carries state from one build to the next, so
 * a test that follows a hold passes the same clock each time.
 */
#include "ui/prompter/prompter_line.h"

#include <gtest/gtest.h>

#include <QHash>

#include "model/caption_reading_clock.h"
#include "model/text/traditional_chinese.h"
#include "model/text/ui_text_capture.h"
#include "session/translation_session_store_test_fixture.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

using PrompterText::segmentedPrompterLines;

// Display texts start equal to the raw ones; a test that needs another display text overwrites it
// afterwards. The id is random, so sentence pairs can be scripted only once the line exists.
CaptionLine line(const char* source, const char* translation, Speaker speaker = Speaker::other,
                 bool isFinal = true) {
  CaptionLine made;
  made.id = QUuid::createUuid();
  made.sourceText = QString::fromUtf8(source);
  made.sourceDisplayText = made.sourceText;
  made.translatedText = QString::fromUtf8(translation);
  made.translatedDisplayText = made.translatedText;
  made.isFinal = isFinal;
  made.speaker = speaker;
  return made;
}

// Sentence pairs as a test scripts them per line.
struct ScriptedPairs {
  QHash<QUuid, QList<SentencePair>> byLine;
  PrompterText::SentencePairs lookup() const {
    // The function captures this, so the object must outlive it. Pairs inserted after the call are
    // still seen, as nothing is copied until a line is looked up.
    return [this](const QUuid& id) -> std::optional<QList<SentencePair>> {
      // No value means the line is unknown, which is distinct from a known line with an empty
      // list.
      if (!byLine.contains(id)) return std::nullopt;
      return byLine.value(id);
    };
  }
};

const TimePoint kStart{std::chrono::hours(1)};

TimePoint at(double seconds) { return kStart + secondsToDuration(seconds); }

class PrompterLinesTest : public test::TranslationSessionStoreTest {
 protected:
  // Without a clock argument the rows carry no hold, so tests about holds must pass one.
  QList<PrompterLine> build(const QList<CaptionLine>& lines, int count, bool translates = true,
                            CaptionReadingClock* clock = nullptr, TimePoint now = kStart) {
    return segmentedPrompterLines(lines, count, translates, now, clock, pairs.lookup());
  }
  ScriptedPairs pairs;
};

TEST_F(PrompterLinesTest, CountZeroOrOneGivesTheNewestLineWithText) {
  const QList<CaptionLine> lines = {line("First.", "Primero."), line("Second.", "Segundo."),
                                    line("", "")};
  // Zero is raised to one. The trailing line has two empty texts and does not use up the count,
  // which is why the line at index 1 is expected.
  for (const int count : {0, 1}) {
    const QList<PrompterLine> rows = build(lines, count);
    ASSERT_EQ(rows.size(), 1) << count;
    EXPECT_EQ(rows.first().id, lines.at(1).id);
    EXPECT_EQ(rows.first().text, QStringLiteral("Second."));
  }
  EXPECT_EQ(build(lines, 5).size(), 2) << "a line with two empty texts never shows";
  EXPECT_TRUE(build({}, 3).isEmpty());
}

TEST_F(PrompterLinesTest, TheSessionsDisplayedLinesWithItsTranslator) {
  TranslationSessionStore& session = makeStore();
  session.setLines({line("Hello there.", "Hola."), line("How are you?", "¿Cómo estás?")});
  CaptionReadingClock clock;
  // This overload takes the translator itself instead of a lookup function. Each caption line is
  // one sentence, so two lines give two rows.
  const QList<PrompterLine> rows = segmentedPrompterLines(
      session.displayedLines(), 2, true, scheduler.now(), &clock, session.cloudTranslator());
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows.at(0).label, QStringLiteral("对方"));
  EXPECT_EQ(rows.at(1).translation, QStringLiteral("¿Cómo estás?"));
  EXPECT_TRUE(rows.at(1).heldUntil.has_value());
}

TEST_F(PrompterLinesTest, SpeechOnlyKeepsTheUntrimmedSourcesWithoutHolds) {
  const QList<CaptionLine> lines = {line("  One. Two.  ", "Uno. Dos.", Speaker::me),
                                    line(" Three. ", "Tres.", Speaker::unknown)};
  // A clock is passed on purpose: the missing holds then follow from hiding the translation, not
  // from a missing clock.
  CaptionReadingClock clock;
  const QList<PrompterLine> rows = build(lines, 5, false, &clock);
  ASSERT_EQ(rows.size(), 2) << "one row per caption line";
  EXPECT_EQ(rows.at(0).text, QStringLiteral("  One. Two.  "));
  EXPECT_EQ(rows.at(0).label, QStringLiteral("我"));
  EXPECT_EQ(rows.at(1).text, QStringLiteral(" Three. "));
  EXPECT_EQ(rows.at(1).label, std::nullopt);
  for (const PrompterLine& row : rows) {
    EXPECT_TRUE(row.translation.isEmpty());
    EXPECT_FALSE(row.heldUntil.has_value());
    EXPECT_FALSE(row.continues);
  }
}

TEST_F(PrompterLinesTest, APendingOrSkippedTranslationIsOneUnheldRow) {
  for (const char* language : {"en-US", "ko-KR"}) {
    const test::UiLanguage ui(language);
    // The texts depend on the interface language, so they must be fetched after the language is
    // set for this pass.
    for (const QString& text :
         {UIText::translatingPlaceholder(), UIText::translationSkippedTooSlow()}) {
      CaptionLine pending = line("One. Two.", "");
      pending.translatedDisplayText = text;
      // The pair fits the start of the source, so a split would be possible. One row with the
      // whole source shows that the pair is not used while the translation is a placeholder.
      pairs.byLine.insert(pending.id, {{QStringLiteral("One."), QStringLiteral("Uno.")}});
      CaptionReadingClock clock;
      const QList<PrompterLine> rows = build({pending}, 2, true, &clock);
      ASSERT_EQ(rows.size(), 1) << language;
      EXPECT_EQ(rows.first().text, QStringLiteral("One. Two."));
      EXPECT_EQ(rows.first().translation, text);
      EXPECT_FALSE(rows.first().heldUntil.has_value());
      EXPECT_FALSE(PrompterText::isRealTranslation(text));
    }
  }
  const test::UiLanguage korean("ko-KR");
  EXPECT_TRUE(PrompterText::isRealTranslation(QStringLiteral("Translating...")))
      << "the English placeholder is a real text under a Korean interface";
}

TEST_F(PrompterLinesTest, BlankSourcesKeepATrimmedRealTranslation) {
  const QList<CaptionLine> lines = {line("   ", "  Hola.  "), line(" ", " ")};
  CaptionReadingClock clock;
  const QList<PrompterLine> rows = build(lines, 5, true, &clock);
  ASSERT_EQ(rows.size(), 1) << "blanks on both sides give no row";
  // The blank source comes out empty here, whereas the speech-only rows keep their outer blanks.
  EXPECT_EQ(rows.first().text, QString());
  EXPECT_EQ(rows.first().translation, QStringLiteral("Hola."));
  EXPECT_TRUE(rows.first().heldUntil.has_value());
}

TEST_F(PrompterLinesTest, LaterPiecesContinueWithTheLabelAndAnIdOfTheirOwn) {
  const CaptionLine spoken = line("Hello there. How are you?", "Hola. ¿Cómo estás?");
  pairs.byLine.insert(spoken.id,
                      {{QStringLiteral("Hello there."), QStringLiteral("Hola.")},
                       {QStringLiteral("How are you?"), QStringLiteral("¿Cómo estás?")}});
  const QList<PrompterLine> rows = build({spoken}, 1);
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows.at(0).id, spoken.id);
  EXPECT_FALSE(rows.at(0).continues);
  EXPECT_TRUE(rows.at(1).continues);
  EXPECT_EQ(rows.at(1).label, rows.at(0).label);
  EXPECT_EQ(rows.at(1).text, QStringLiteral("How are you?"));
  EXPECT_EQ(rows.at(1).translation, QStringLiteral("¿Cómo estás?"));
  // The RFC 4122 form has sixteen bytes: the first fourteen are shared by the pieces of a line,
  // the last two set them apart.
  const QByteArray first = spoken.id.toRfc4122();
  const QByteArray second = rows.at(1).id.toRfc4122();
  EXPECT_EQ(first.left(14), second.left(14));
  EXPECT_NE(first.right(2), second.right(2));
  EXPECT_EQ(build({spoken}, 1), rows) << "the same line gives the same identifiers";
}

TEST(PrompterPieceIdTest, BytesFourteenAndFifteenFollowThePieceNumber) {
  const QUuid id = QUuid::fromString(QStringLiteral("00112233-4455-6677-8899-aabbccddeeff"));
  struct Case {
    int k;
    unsigned char b14;
    unsigned char b15;
  };
  // Byte fifteen starts at 0xFF and the expected values fit adding k modulo 256: 1 gives 0x00, 2
  // gives 0x01, 257 gives 0x00 again. Pieces 1 and 257 therefore differ only in byte fourteen,
  // 0xB4 against 0xB5.
  for (const Case c :
       {Case{1, 0xEE ^ 90, 0x00}, Case{2, 0xEE ^ 90, 0x01}, Case{257, 0xEE ^ 91, 0x00}}) {
    const QByteArray bytes = PrompterText::pieceId(id, c.k).toRfc4122();
    // Where char is signed, a byte such as 0xB4 would be negative and never equal the expected
    // value without the cast.
    EXPECT_EQ(static_cast<unsigned char>(bytes[14]), c.b14) << c.k;
    EXPECT_EQ(static_cast<unsigned char>(bytes[15]), c.b15) << c.k;
  }
  EXPECT_EQ(PrompterText::pieceId(id, 0), id);
}

TEST_F(PrompterLinesTest, PairsThatDoNotContinueTheTranslationGiveWayToSentencePairing) {
  const CaptionLine spoken = line("It is cold. It will snow.", "Hace frío. Nevará.");
  // The source fits the start of the line but the translation does not begin "Hace frío. Nevará.",
  // so the scripted pair must be dropped.
  pairs.byLine.insert(spoken.id, {{QStringLiteral("It is cold."), QStringLiteral("Adiós.")}});
  // The expected rows come from the sentence pairing itself, so the test does not fix where that
  // pairing cuts.
  const auto aligned =
      CaptionSegment::aligned(spoken.sourceDisplayText, spoken.translatedDisplayText, true);
  ASSERT_TRUE(aligned.has_value());
  const QList<PrompterLine> rows = build({spoken}, 1);
  ASSERT_EQ(rows.size(), aligned->size());
  for (qsizetype i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows.at(i).text, aligned->at(i).source);
    EXPECT_EQ(rows.at(i).translation, aligned->at(i).translation);
  }
  EXPECT_NE(rows.first().translation, QStringLiteral("Adiós."));
}

TEST_F(PrompterLinesTest, AGrowingTranslationKeepsItsFirstShownTimeARewrittenOneRestarts) {
  CaptionLine spoken = line("Hello", "Hola");
  CaptionReadingClock clock;
  // The same line is changed in place and keeps its id, so the shared clock sees successive
  // translations of one caption line.
  const auto hold = [&](const char* translation, double seconds) {
    spoken.translatedDisplayText = QString::fromUtf8(translation);
    const QList<PrompterLine> rows = build({spoken}, 1, true, &clock, at(seconds));
    // EXPECT and not ASSERT, because ASSERT needs a function returning void and this lambda
    // returns the hold.
    EXPECT_EQ(rows.size(), 1);
    return rows.first().heldUntil;
  };
  const auto reading = [](const char* text) {
    return secondsToDuration(CaptionReadingClock::readingTime(QString::fromUtf8(text)));
  };
  EXPECT_EQ(hold("Hola", 0), at(0) + reading("Hola"));
  // The new text begins with "Hola", so the hold still counts from second 0 although it is built
  // at second 1. "Buenos días" does not continue it, so the next hold counts from 1.5.
  EXPECT_EQ(hold("Hola amigo mío, qué tal", 1), at(0) + reading("Hola amigo mío, qué tal"));
  EXPECT_EQ(hold("Buenos días", 1.5), at(1.5) + reading("Buenos días"));
  EXPECT_EQ(hold("Buenos días", 60), std::nullopt) << "a hold that ended holds nothing";
  EXPECT_FALSE(build({spoken}, 1, true, nullptr).first().heldUntil.has_value())
      << "without a clock nothing is held";
}

TEST_F(PrompterLinesTest, TheNewestLinesAreFoundFromTheEndOfALongSession) {
  QList<CaptionLine> lines;
  for (int i = 0; i < 20000; ++i) lines.append(line("Line.", "Línea."));
  // The empty line sits at index 20000 and is passed over, leaving 19998 and 19999 as the newest
  // two, older one first.
  lines.append(line("", ""));
  const QList<PrompterLine> rows = build(lines, 2);
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows.at(0).id, lines.at(19998).id);
  EXPECT_EQ(rows.at(1).id, lines.at(19999).id);
}

TEST(PrompterTextTest, CompactedDropsEveryWhiteSpace) {
  // U+3000 is the ideographic space, which must go like the ASCII blanks.
  EXPECT_EQ(PrompterText::compacted(QString::fromUtf8(" a\tb\nc\u3000d ")), QStringLiteral("abcd"));
  EXPECT_EQ(PrompterText::compacted(QString::fromUtf8("本日は よろしく")),
            PrompterText::compacted(QString::fromUtf8("本日は\u3000よろ\nしく")));
}

TEST(PrompterTextTest, PiecesMatchWhenEitherBeginsTheOther) {
  struct Case {
    QStringList pieces;
    const char* text;
    bool matches;
  };
  // The first case joins to "Hola.¿Qué", which begins "Hola.¿Quétal?"; the second is the reverse.
  // Blank pieces compact to nothing, and as an empty string begins every text, they need the
  // explicit false.
  const std::vector<Case> cases = {
      {{QStringLiteral("Hola. "), QStringLiteral("¿Qué")}, "Hola.¿Qué tal?", true},
      {{QStringLiteral("Hola. ¿Qué tal? Bien.")}, "Hola. ¿Qué", true},
      {{QStringLiteral("Adiós.")}, "Hola.", false},
      {{}, "Hola.", false},
      {{QStringLiteral("  "), QStringLiteral("\n")}, "Hola.", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PrompterText::piecesMatch(c.pieces, QString::fromUtf8(c.text)), c.matches) << c.text;
  }
}

TEST(PrompterTextTest, PlainLinesAreOnePerCaptionLineWithoutHolds) {
  const QList<CaptionLine> lines = {line("One.", "Uno.", Speaker::me), line("Two. Three.", "Dos.")};
  const QList<PrompterLine> rows = PrompterText::prompterLines(lines, 5, true);
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows.at(0).label, QStringLiteral("我"));
  EXPECT_EQ(rows.at(1).text, QStringLiteral("Two. Three."));
  EXPECT_EQ(rows.at(1).translation, QStringLiteral("Dos."));
  // Count 0 again gives one row. The fields left out of the initializer keep their defaults, so
  // this also checks for no translation and no hold.
  EXPECT_EQ(PrompterText::prompterLines(lines, 0, false),
            (QList<PrompterLine>{{.id = lines.at(1).id,
                                  .label = QStringLiteral("对方"),
                                  .text = QStringLiteral("Two. Three.")}}));
}

}  // namespace
}  // namespace orvane
