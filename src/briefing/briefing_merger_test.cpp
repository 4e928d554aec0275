/*
 * Checks the rules by which BriefingMerger matches company names, joins recordings into briefing
 * records and pulls words and quotes out of transcripts. The helpers build records and transcripts
 * on one fixed UTC day, so a case is told apart by its time of day. The company key decides which
 * record a new recording may continue, and the import tests rely on that same match together with
 * the time window. The last tests follow the quote path: a question becomes character pairs, a
 * transcript becomes sentences, and the sentence covering the most pairs is returned.
 */
#include "briefing/briefing_merger.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include "support/qt_printing.h"

namespace orvane {
namespace {

namespace bm = BriefingMerger;

QString u8(const char* text) { return QString::fromUtf8(text); }

QDateTime at(int hour, int minute, int second = 0) {
  return QDateTime(QDate(2025, 3, 5), QTime(hour, minute, second), QTimeZone::utc());
}

// Ids are random, so two records with the same company and times still differ and a test can tell
// by id which one was chosen. An empty span list gives a record without segments.
BriefingRecord recordOf(const char* company, QList<std::pair<QDateTime, QDateTime>> spans) {
  BriefingRecord record;
  record.id = QUuid::createUuid();
  record.company = u8(company);
  for (const auto& [start, end] : spans) {
    record.segments.append(
        {QUuid::createUuid(), start, end, QStringLiteral("text"), QStringLiteral("live")});
  }
  return record;
}

TEST(BriefingMergerTest, CompanyKeys) {
  struct Row {
    const char* name;
    const char* key;
  };
  // Width and case are folded and the middle dot is dropped, so full-width ＡＢＣ ends as abc. A
  // legal form split by a space is not taken off: "株式 会社X" loses only the space and keeps 株式会社 in
  // its key. A name that is nothing but the legal form has an empty key.
  const Row rows[] = {
      {"株式会社 トヨタ", "トヨタ"},
      {"トヨタ（株）", "トヨタ"},
      {"ＡＢＣ・ホールディングス", "abcホールディングス"},
      {"㈱abc", "abc"},
      {"株式 会社X", "株式会社x"},
      {"株式会社", ""},
      {"   ", ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(bm::normalizedCompanyKey(u8(row.name)), u8(row.key)) << row.name;
  }
}

TEST(BriefingMergerTest, CompanyNameCandidates) {
  struct Row {
    const char* text;
    QStringList expected;
  };
  // The first two rows hold the same names in opposite text order, yet トヨタ leads in both: it
  // occurs twice and ソニー once. Trailing words such as 会社説明会 or 人事担当 are cut from a name. 株式会社採用
  // stays whole, while a single letter before 説明会 gives no candidate.
  const Row rows[] = {
      {"本日は株式会社トヨタ会社説明会へようこそ。株式会社トヨタ会社説明会を始めます。"
       "ソニー株式会社の方も来ています。",
       {u8("株式会社トヨタ"), u8("ソニー株式会社")}},
      {"ソニー株式会社の話。株式会社トヨタ会社説明会です。株式会社トヨタ会社説明会でした。",
       {u8("株式会社トヨタ"), u8("ソニー株式会社")}},
      {"株式会社トヨタの説明会", {u8("株式会社トヨタ")}},
      {"株式会社採用", {u8("株式会社採用")}},
      {"株式会社A説明会", {}},
      {"有限会社ABC人事担当です", {u8("有限会社ABC")}},
      {"今日はいい天気です。", {}},
      {"", {}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(bm::companyNameCandidates(u8(row.text)), row.expected) << row.text;
  }
}

TEST(BriefingMergerTest, MergedCandidatesRankByWeightedPosition) {
  ImportedTranscript first;
  first.companyCandidates = {u8("A社"), u8("B社")};
  ImportedTranscript second;
  second.companyCandidates = {u8("C社"), u8("B社")};
  // A 5, B 4 + 4 = 8, C 5: B first, then A and C in text order.
  EXPECT_EQ(bm::mergedCompanyCandidates({first, second}),
            QStringList({u8("B社"), u8("A社"), u8("C社")}));

  // Seven names show that the weight stops falling at 1: a to e get 5, 4, 3, 2, 1, and f and g get
  // 1 as well. If it went on to 0, f would reach only 4 and no longer tie with a.
  ImportedTranscript many;
  many.companyCandidates = {"a", "b", "c", "d", "e", "f", "g"};
  ImportedTranscript tail;
  tail.companyCandidates = {"g", "f"};
  // f: 1 + 4 = 5 ties a; g: 1 + 5 = 6.
  EXPECT_EQ(bm::mergedCompanyCandidates({many, tail}),
            QStringList({"g", "a", "f", "b", "c", "d", "e"}));
  EXPECT_TRUE(bm::mergedCompanyCandidates({}).isEmpty());
}

TEST(BriefingMergerTest, ContinuationWindow) {
  const BriefingRecord record = recordOf("株式会社トヨタ", {{at(10, 0), at(11, 0)}});
  const QList<BriefingRecord> records = {record};
  struct Row {
    const char* name;
    const char* company;
    QDateTime time;
    bool continues;
  };
  // The record runs from 10:00 to 11:00 and the window reaches 30 minutes out on both sides, with
  // the limits themselves excluded: 11:29:59 continues it and 11:30 does not. A blank company
  // matches nothing, even at a time that fits.
  const Row rows[] = {
      {"29 minutes after the last end", "トヨタ", at(11, 29), true},
      {"29:59 after", "トヨタ", at(11, 29, 59), true},
      {"30 minutes after", "トヨタ", at(11, 30), false},
      {"inside the record", "トヨタ", at(10, 30), true},
      {"29 minutes before the first start", "トヨタ（株）", at(9, 31), true},
      {"30 minutes before", "トヨタ", at(9, 30), false},
      {"another spelling, same key", "ト ヨ タ", at(11, 10), true},
      {"another company", "ソニー", at(11, 10), false},
      {"blank company", "  ", at(11, 10), false},
  };
  for (const Row& row : rows) {
    const auto id = bm::continuableRecordId(u8(row.company), row.time, records);
    EXPECT_EQ(id.has_value(), row.continues) << row.name;
    if (id) {
      EXPECT_EQ(*id, record.id) << row.name;
    }
  }
  // Without segments there is no start or end to measure from, so the record cannot be continued
  // even though its company matches.
  EXPECT_FALSE(bm::continuableRecordId(u8("トヨタ"), at(10, 0), {recordOf("トヨタ", {})}));
}

TEST(BriefingMergerTest, ContinuationPrefersTheLatestEnd) {
  const BriefingRecord early = recordOf("トヨタ", {{at(9, 0), at(10, 0)}});
  const BriefingRecord late = recordOf("トヨタ", {{at(9, 30), at(10, 20)}});
  const BriefingRecord twin = recordOf("トヨタ", {{at(9, 40), at(10, 20)}});
  // At 10:25 the window is open for all three records. early ended at 10:00 and loses to the two
  // that ended at 10:20; between those the one listed first wins, which the reversed list below
  // confirms.
  EXPECT_EQ(bm::continuableRecordId(u8("トヨタ"), at(10, 25), {early, late, twin}), late.id);
  EXPECT_EQ(bm::continuableRecordId(u8("トヨタ"), at(10, 25), {twin, late, early}), twin.id);
}

// The end is 1200 seconds, or 20 minutes, after the start. The candidate list stays empty because
// the merge is given its company as an argument.
ImportedTranscript transcript(const char* file, const QDateTime& start, const char* text) {
  return {u8(file), start, start.addSecs(1200), u8(text), {}};
}

TEST(BriefingMergerTest, ImportMergesIntoContinuedOrNewRecords) {
  QList<BriefingRecord> records = {recordOf("株式会社トヨタ", {{at(10, 0), at(11, 0)}})};
  records[0].companyUrl = QStringLiteral("https://toyota.example");
  const BriefingRecord before = records[0];

  // Sorted by start: the 11:10 file continues the record, the 15:00 one starts a new record.
  const QList<ImportedTranscript> files = {
      transcript("late.txt", at(15, 0), "午後の部"),
      transcript("blank.txt", at(11, 5), " \n\u3000 "),
      transcript("part2.m4a", at(11, 10), " 第二部 "),
  };
  // The 11:10 file starts ten minutes after the record's end and joins it, while 15:00 is far
  // outside the window. The blank file, holding only spaces, a line break and an ideographic
  // space, adds no segment. The company is passed with stray whitespace to show that a new record
  // stores it trimmed.
  ASSERT_TRUE(bm::mergeImportedTranscripts(files, u8("  トヨタ\n"), u8("営業"), records));
  ASSERT_EQ(records.size(), 2);
  const BriefingRecord& continued = records[0];
  ASSERT_EQ(continued.segments.size(), 2);
  EXPECT_EQ(continued.segments[1].source, QStringLiteral("import:part2.m4a"));
  // The spaces around the text survive: blankness decides whether a file counts, but the stored
  // text is not trimmed.
  EXPECT_EQ(continued.segments[1].text, u8(" 第二部 "));
  EXPECT_EQ(continued.segments[1].startedAt, at(11, 10));
  EXPECT_EQ(continued.position, u8("営業"));  // was empty
  EXPECT_EQ(continued.company, before.company);
  EXPECT_EQ(continued.companyUrl, before.companyUrl);

  const BriefingRecord& added = records[1];
  EXPECT_EQ(added.company, u8("トヨタ"));
  EXPECT_EQ(added.position, u8("営業"));
  // The address belongs to the existing record and is not carried over to a new one for the same
  // company.
  EXPECT_TRUE(added.companyUrl.isEmpty());
  EXPECT_FALSE(added.minutes);
  ASSERT_EQ(added.segments.size(), 1);
  EXPECT_EQ(added.segments[0].source, QStringLiteral("import:late.txt"));

  // The same files again: nothing new.
  const QList<BriefingRecord> merged = records;
  // The whole lists are compared, so a repeated import may not add a segment or replace the
  // position 営業 with 技術. The call still returns true although it changes nothing.
  ASSERT_TRUE(bm::mergeImportedTranscripts(files, u8("トヨタ"), u8("技術"), records));
  EXPECT_EQ(records, merged);
}

TEST(BriefingMergerTest, ImportKeepsSegmentsInTimeOrderAndPosition) {
  QList<BriefingRecord> records = {recordOf("トヨタ", {{at(10, 0), at(11, 0)}})};
  records[0].position = u8("技術");
  // 9:45 is 15 minutes before the record's start, so the file joins it and its segment goes in
  // front of the existing one. A position that is already filled in wins over the imported one.
  ASSERT_TRUE(bm::mergeImportedTranscripts({transcript("early.txt", at(9, 45), "前半")},
                                           u8("トヨタ"), u8("営業"), records));
  ASSERT_EQ(records.size(), 1);
  ASSERT_EQ(records[0].segments.size(), 2);
  EXPECT_EQ(records[0].segments[0].startedAt, at(9, 45));
  EXPECT_EQ(records[0].position, u8("技術"));
}

TEST(BriefingMergerTest, BlankCompanyImportsNothing) {
  QList<BriefingRecord> records;
  // False means the company was blank. With a usable company the result below is true even though
  // the only file is blank and no record comes of it.
  EXPECT_FALSE(bm::mergeImportedTranscripts({transcript("a.txt", at(10, 0), "text")}, u8(" \n "),
                                            {}, records));
  EXPECT_TRUE(records.isEmpty());
  EXPECT_TRUE(bm::mergeImportedTranscripts({transcript("a.txt", at(10, 0), "  ")}, u8("トヨタ"), {},
                                           records));
  EXPECT_TRUE(records.isEmpty());
}

TEST(BriefingMergerTest, Hotwords) {
  struct Row {
    const char* company;
    const char* position;
    int limit;
    QStringList expected;
  };
  // The order is the name as given, the bare name, the name with 株式会社 in front, then the trimmed
  // position. A form equal to an earlier one is not repeated, so 株式会社トヨタ yields two entries. The
  // limit cuts this ordered list from the end: with 1 only the given name is left.
  const Row rows[] = {
      {"株式会社トヨタ", "", 40, {u8("株式会社トヨタ"), u8("トヨタ")}},
      {"トヨタ株式会社",
       " エンジニア ",
       40,
       {u8("トヨタ株式会社"), u8("トヨタ"), u8("株式会社トヨタ"), u8("エンジニア")}},
      {"ソニー（株）", "", 40, {u8("ソニー（株）"), u8("ソニー"), u8("株式会社ソニー")}},
      {"", "\n営業\n", 40, {u8("営業")}},
      {"株式会社", "", 40, {u8("株式会社")}},
      {"トヨタ株式会社", "営業", 1, {u8("トヨタ株式会社")}},
      {"トヨタ", "営業", 0, {}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(bm::recognitionHotwordList(u8(row.company), u8(row.position), row.limit),
              row.expected)
        << row.company;
  }
}

TEST(BriefingMergerTest, QuestionBigrams) {
  struct Row {
    const char* question;
    QStringList expected;
  };
  // Spaces and punctuation go before pairing, so 修制 spans the gap in "研修 制度は？". Pairs such as どう
  // or です carry no content and are left out, while a mixed pair such as 度は stays. A repeated pair
  // is listed once, at its first place.
  const Row rows[] = {
      {"何か質問", {u8("か質"), u8("質問")}},
      {"どうですか", {}},
      {"研修 制度は？", {u8("研修"), u8("修制"), u8("制度"), u8("度は")}},
      {"ITの研修の研修", {u8("IT"), u8("Tの"), u8("の研"), u8("研修"), u8("修の")}},
      {"a", {}},
      {"", {}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(bm::questionKeyBigrams(u8(row.question)), row.expected) << row.question;
  }
}

TEST(BriefingMergerTest, Sentences) {
  // Sentence marks and line breaks both end a sentence, and the pieces are trimmed. はい and 短い文 are
  // dropped as too short.
  EXPECT_EQ(bm::transcriptSentences(u8("はい。研修制度について説明します！短い文？\n"
                                       "  配属は希望を考慮します  \r\n残業は月に二十時間程度です")),
            QStringList({u8("研修制度について説明します"), u8("配属は希望を考慮します"),
                         u8("残業は月に二十時間程度です")}));
  // Five characters are too short, six are enough.
  EXPECT_EQ(bm::transcriptSentences(u8("あいうえお。あいうえおか。。")),
            QStringList({u8("あいうえおか")}));
  EXPECT_TRUE(bm::transcriptSentences({}).isEmpty());
}

TEST(BriefingMergerTest, BestMatchingQuote) {
  const QString transcript =
      u8("本日はよろしくお願いします。研修制度は三か月です。新人研修の制度は充実しています。"
         "研修制度は三か月あります。");
  struct Row {
    const char* name;
    const char* question;
    double threshold;
    std::optional<const char*> expected;
  };
  // 研修制度は？ has four pairs: 研修, 修制, 制度 and 度は. The second sentence holds all four; the third lacks
  // 修制 and reaches 0.75, enough for the threshold but not for the win. The last sentence also
  // holds all four and loses by coming later. At threshold 0.0 a question with a single pair, or
  // one sharing no pair, still gives no quote.
  const Row rows[] = {
      {"the best covering sentence", "研修制度は？", 0.6, "研修制度は三か月です"},
      {"ties keep the earlier", "研修制度", 0.6, "研修制度は三か月です"},
      {"one content bigram", "研修", 0.0, std::nullopt},
      {"below the threshold", "研修の期間と給与", 0.9, std::nullopt},
      {"nothing in common", "給与体系", 0.0, std::nullopt},
  };
  for (const Row& row : rows) {
    const auto quote = bm::bestMatchingQuote(u8(row.question), transcript, row.threshold);
    ASSERT_EQ(quote.has_value(), row.expected.has_value()) << row.name;
    if (quote) {
      EXPECT_EQ(*quote, u8(*row.expected)) << row.name;
    }
  }
  EXPECT_FALSE(bm::bestMatchingQuote(u8("研修制度"), u8("研修制度。"), 0.1));  // 4 characters
  EXPECT_FALSE(bm::bestMatchingQuote(u8("研修制度"), {}, 0.1));
}

TEST(BriefingMergerTest, QuotesAreCutTo80Characters) {
  // The sentence has 104 characters, so the quote is 研修制度 plus 76 of the filler. The two leading
  // spaces are gone before the cut; if they counted, the quote would start with them.
  const QString sentence = u8("研修制度") + QString(100, u'あ');
  const auto quote = bm::bestMatchingQuote(u8("研修制度"), u8("  ") + sentence + u8("。"), 0.6);
  ASSERT_TRUE(quote);
  EXPECT_EQ(*quote, sentence.left(80));
}

}  // namespace
}  // namespace orvane
