/*
 * Checks readings, romaji conversion, blank input, concurrent use and lazy opening against a real
 * MeCab dictionary, so the expected readings need one installed. Most tests go through the
 * process-wide instance, whose dictionary may already be open from an earlier test. The last test
 * builds its own instances, because it has to observe the very first opening.
 */
#include "platform/reading/mecab_reading_service.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <vector>

#include "support/log_capture.h"

namespace orvane::platform {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// Writes "-" for a word without a reading, so a missing reading keeps its place in the list and
// shows up in a comparison.
QStringList romajiOf(const QList<ReadingWord>& words) {
  QStringList out;
  for (const ReadingWord& word : words) out.append(word.romaji.value_or(QStringLiteral("-")));
  return out;
}

TEST(MecabReadingService, ReadsDictionaryWordsInKatakanaReadings) {
  const MecabReadingService& service = MecabReadingService::shared();
  ASSERT_TRUE(service.isAvailable());
  EXPECT_EQ(romajiOf(service.words(u8("自己紹介"))), (QStringList{"jiko", "shoukai"}));
  EXPECT_EQ(romajiOf(service.words(u8("志望動機"))), (QStringList{"shibou", "douki"}));
}

TEST(MecabReadingService, ReadsUnknownKanaFromItsSpellingAndLeavesOtherUnknownsUnread) {
  const MecabReadingService& service = MecabReadingService::shared();
  const QList<ReadingWord> words = service.words(u8("ぴえんぴえん xyzzy"));
  ASSERT_FALSE(words.isEmpty());
  QString kanaReading;
  for (const ReadingWord& word : words) {
    if (word.text == u8("xyzzy")) {
      // A Latin word is no kana word, so the spelling fallback must not give it a reading.
      EXPECT_EQ(word.romaji, std::nullopt);
    } else {
      ASSERT_TRUE(word.romaji.has_value()) << word.text.toStdString();
      // The readings are joined because the dictionary decides how the kana is cut into words;
      // only the whole has to match.
      kanaReading += *word.romaji;
    }
  }
  EXPECT_EQ(kanaReading, u8("pienpien"));
}

TEST(MecabReadingService, TurnsRomajiIntoHiraganaAndRejectsWhatStaysLatin) {
  const MecabReadingService& service = MecabReadingService::shared();
  EXPECT_EQ(service.hiragana(u8("jikoshoukai")), u8("じこしょうかい"));
  EXPECT_EQ(service.hiragana(u8("shiboudouki")), u8("しぼうどうき"));
  EXPECT_EQ(service.hiragana(QString()), QString());
  // ICU reads nearly any Latin text; a letter it has no kana for fails the whole reading.
  EXPECT_EQ(service.hiragana(u8("saŋa")), QString());
}

TEST(MecabReadingService, EmptyAndBlankTextsHaveNoWords) {
  const MecabReadingService& service = MecabReadingService::shared();
  EXPECT_TRUE(service.words(QString()).isEmpty());
  // U+3000 is the ideographic space, which has to count as blank just like the ASCII ones.
  EXPECT_TRUE(service.words(u8(" \u3000 ")).isEmpty());
}

TEST(MecabReadingService, GivesTheSameReadingsFromManyThreadsAtOnce) {
  const MecabReadingService& service = MecabReadingService::shared();
  const QString phrase = u8("御社を志望した理由を教えてください");
  // The expected values are computed before any task starts, so every thread is compared with a
  // single-threaded result.
  const QStringList expected = romajiOf(service.words(phrase));
  const QString expectedKana = service.hiragana(u8("kyoumi"));
  std::vector<QFuture<bool>> runs;
  for (int i = 0; i < 8; ++i) {
    // The tasks capture locals by reference, so all of them must finish before the test returns.
    // The loop over result() below waits for each one.
    runs.push_back(QtConcurrent::run([&] {
      for (int round = 0; round < 50; ++round) {
        if (romajiOf(service.words(phrase)) != expected) return false;
        if (service.hiragana(u8("kyoumi")) != expectedKana) return false;
      }
      return true;
    }));
  }
  // EXPECT rather than ASSERT keeps the loop going after a failure; leaving early would destroy
  // the captured locals under running tasks.
  for (QFuture<bool>& run : runs) EXPECT_TRUE(run.result());
}

TEST(MecabReadingService, OpensTheDictionaryAtTheFirstReadingOnceForAllThreads) {
  test::LogCapture log;
  const MecabReadingService missing(QStringLiteral("/nonexistent/orvane-dictionary"));
  EXPECT_TRUE(log.messages(QStringLiteral("MeCab dictionary unavailable")).isEmpty())
      << "nothing is opened before a reading";
  // This call triggers the opening and its failure. The isAvailable() call after it reuses that
  // outcome, which is why exactly one message is expected.
  EXPECT_TRUE(missing.words(u8("志望動機")).isEmpty());
  EXPECT_FALSE(missing.isAvailable());
  EXPECT_EQ(log.messages(QStringLiteral("MeCab dictionary unavailable")).size(), 1);

  // Fresh, on the dictionary the shared one prefers, first read by several threads at once.
  const QString utf8 = QStringLiteral("/var/lib/mecab/dic/ipadic-utf8");
  // A new instance has an unused once flag, so the tasks below can race for the first opening,
  // which the shared instance may have behind it.
  const MecabReadingService fresh(QFileInfo(utf8).isDir() ? utf8 : QString());
  std::vector<QFuture<QStringList>> firsts;
  for (int i = 0; i < 8; ++i) {
    firsts.push_back(QtConcurrent::run([&fresh] { return romajiOf(fresh.words(u8("自己紹介"))); }));
  }
  for (QFuture<QStringList>& first : firsts) {
    EXPECT_EQ(first.result(), (QStringList{"jiko", "shoukai"}));
  }
  // Asked last on purpose: isAvailable() opens the dictionary itself and would take the first
  // opening away from the tasks.
  EXPECT_TRUE(fresh.isAvailable());
}

}  // namespace
}  // namespace orvane::platform
