#include <gtest/gtest.h>

#include <random>

#include "interview/bank/interview_bank.h"
#include "interview/bank/interview_match.h"
#include "support/qt_printing.h"

namespace orvane {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// Readings that exist for every letter: each is a word of its own whose romaji spells its code
// point in two letters, and any even run of letters reads back as kana. Different characters
// share readings, so the reading search finds entries the character pairs do not.
class LetterReadings final : public platform::ReadingService {
 public:
  QList<platform::ReadingWord> words(const QString& text) const override {
    QList<platform::ReadingWord> result;
    for (const QChar c : text) {
      if (!c.isLetter()) continue;
      const char16_t unit = c.unicode();
      const QChar letters[] = {QChar(static_cast<char16_t>(u'a' + unit / 26 % 26)),
                               QChar(static_cast<char16_t>(u'a' + unit % 26))};
      const QString romaji(letters, 2);
      result.append({QString(c), romaji});
    }
    return result;
  }
  QString hiragana(const QString& romaji) const override {
    if (romaji.size() % 2 != 0) return {};
    QString kana;
    for (qsizetype i = 0; i < romaji.size(); i += 2) {
      const int high = romaji[i].unicode() - u'a';
      const int low = romaji[i + 1].unicode() - u'a';
      if (high < 0 || high >= 26 || low < 0 || low >= 26) return {};
      kana += QChar(static_cast<char16_t>(0x3041 + (high * 26 + low) % 40));
    }
    return kana;
  }
};

const LetterReadings& letterReadings() {
  static const LetterReadings service;
  return service;
}

// Questions and heard texts from intent phrases, common interview words and a few company
// names, so that entries share tokens and intents the way real banks do.
class GeneratedBanks : public testing::Test {
 protected:
  QString piece() {
    static const QStringList words = {
        u8("志望動機"), u8("強み"),   u8("弱み"), u8("自己紹介"), u8("学生時代"),
        u8("入社後"),   u8("将来"),   u8("失敗"), u8("趣味"),     u8("残業"),
        u8("転勤"),     u8("チーム"), u8("御社"), u8("経験"),     u8("仕事"),
        u8("営業"),     u8("日本語"), u8("ビザ"), u8("大変"),     u8("乗り越え"),
        u8("第一志望"), u8("他社"),   u8("年収"), u8("家族"),     u8("あなた"),
        u8("について"), u8("の"),     u8("を"),   u8("と"),       u8("は")};
    return words[static_cast<qsizetype>(random_() % static_cast<unsigned>(words.size()))];
  }
  QString question() {
    static const QStringList endings = {u8("を教えてください"), u8("は何ですか"),
                                        u8("はありますか"), u8("？"), QString()};
    QString text;
    const int pieces = 1 + static_cast<int>(random_() % 4);
    for (int i = 0; i < pieces; ++i) text += piece();
    return text + endings[static_cast<qsizetype>(random_() % endings.size())];
  }
  InterviewBank bank(int size) {
    static const QStringList sources = {u8("通用"), u8("通用"), u8("通用"), u8("A社"), u8("B社")};
    QList<InterviewEntry> entries;
    QHash<QString, qint64> ordinals;
    for (int i = 0; i < size; ++i) {
      InterviewEntry entry;
      entry.id = i;
      entry.source = sources[static_cast<qsizetype>(random_() % sources.size())];
      entry.ordinal = ++ordinals[entry.source];
      entry.question = question();
      for (int k = 0; k < 3; ++k) entry.answer += question() + u8("。");
      entries.append(entry);
    }
    return InterviewBank(entries, {}, letterReadings());
  }

  // Every kanji swapped for another that LetterReadings reads the same.
  static QString sameReading(QString text) {
    for (QChar& c : text) {
      if (c.unicode() >= 0x4E00 + 676 && c.unicode() <= 0x9FFF) {
        c = QChar(static_cast<char16_t>(c.unicode() - 676));
      }
    }
    return text;
  }

  std::mt19937 random_{2024};
};

TEST_F(GeneratedBanks, PostingsFindWhatTheScanFinds) {
  int matched = 0;
  int byReading = 0;
  int compound = 0;
  int heardCount = 0;
  for (const int size : {1, 30, 400}) {
    const InterviewBank generated = bank(size);
    for (int round = 0; round < 150; ++round) {
      // A question of the bank itself now and then, otherwise a new one; sometimes two asked
      // at once.
      QString heard = round % 5 == 0
                          ? generated.entries()[round % generated.entries().size()].question
                          : question();
      if (round % 7 == 0) heard = piece() + u8("と") + question();
      // Other kanji of the same readings: found by reading only, if at all.
      if (round % 3 == 1) heard = sameReading(heard);
      SCOPED_TRACE(heard.toStdString());
      ++heardCount;
      const auto scanned = generated.match(heard, InterviewBank::Lookup::scan);
      ASSERT_EQ(scanned, generated.match(heard, InterviewBank::Lookup::postings));
      ASSERT_EQ(generated.matchByReading(heard, InterviewBank::Lookup::scan),
                generated.matchByReading(heard, InterviewBank::Lookup::postings));
      if (scanned) {
        ++matched;
        byReading += scanned->byReading ? 1 : 0;
        compound += scanned->compoundParts.isEmpty() ? 0 : 1;
      }
    }
  }
  // The generated texts reach every path of matching.
  EXPECT_GT(matched, heardCount / 2);
  EXPECT_GT(byReading, 0);
  EXPECT_GT(compound, 0);
  EXPECT_LT(matched, heardCount);
}

}  // namespace
}  // namespace orvane
