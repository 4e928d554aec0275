/*
 * Pins down the stored form of a briefing record: which damage makes it unreadable, what a rewrite
 * changes, and how times, transcript order and tier titles come out. The reading tests start from
 * one well-formed JSON record and alter a copy of it, so a failure points to the single change
 * made. The writing and ordering tests build records in memory from small helpers with fixed UTC
 * times.
 */
#include "briefing/briefing_record.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QTimeZone>
#include <functional>

#include "briefing/stored_json.h"
#include "model/text/traditional_chinese.h"
#include "support/qt_printing.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

// One fixed day in UTC, so the expected instants do not depend on the time zone of the machine
// running the tests.
QDateTime at(int hour, int minute) {
  return QDateTime(QDate(2025, 3, 5), QTime(hour, minute), QTimeZone::utc());
}

// The end is ten minutes after the start. The id is random on each call, so tests compare texts,
// times or JSON rather than a literal id.
BriefingSegment segment(const QDateTime& start, const QString& text) {
  return {QUuid::createUuid(), start, start.addSecs(600), text, QStringLiteral("live")};
}

// A readable stored record, as the store writes it.
QJsonObject storedRecord() {
  // The ids are in upper case and the dates are in whole UTC seconds, the form toJson() writes.
  // The round-trip test relies on this, because it compares the rewritten object with this one.
  return QJsonDocument::fromJson(R"({
    "id": "6F9619FF-8B86-D011-B42D-00C04FC964FF",
    "company": "株式会社トヨタ",
    "position": "エンジニア",
    "companyURL": "https://toyota.example",
    "preparedQuestions": [{"id": "0B2C8E0A-1F6B-4C36-9C4E-2D1F6B8E0A1C", "text": "研修は？"}],
    "segments": [{"id": "1C2D3E4F-5A6B-4C7D-8E9F-0A1B2C3D4E5F",
                  "startedAt": "2025-03-05T05:07:00Z", "endedAt": "2025-03-05T05:37:00Z",
                  "text": "本日はありがとうございます。", "source": "live"}],
    "minutes": {"summary": "概要"},
    "minutesTier": "deep",
    "minutesGeneratedAt": "2025-03-05T06:00:00Z"
  })")
      .object();
}

// Each row damages or varies a fresh stored record in one way and says whether it must still read.
// Together the rows show the split between required keys, where missing and null both fail, and
// the minutes keys, where both are fine but a value of the wrong kind fails.
TEST(BriefingRecordTest, StoredRecordsReadStrictly) {
  struct Row {
    const char* name;
    std::function<void(QJsonObject&)> change;
    bool readable;
  };
  const Row rows[] = {
      {"as written", [](QJsonObject&) {}, true},
      {"without companyURL", [](QJsonObject& o) { o.remove(QStringLiteral("companyURL")); }, false},
      {"companyURL empty", [](QJsonObject& o) { o.insert(QStringLiteral("companyURL"), ""); },
       true},
      {"null position", [](QJsonObject& o) { o.insert(QStringLiteral("position"), QJsonValue()); },
       false},
      {"company as a number", [](QJsonObject& o) { o.insert(QStringLiteral("company"), 3); },
       false},
      {"id not a UUID", [](QJsonObject& o) { o.insert(QStringLiteral("id"), "record-1"); }, false},
      {"id in lower case",
       [](QJsonObject& o) {
         // Reading accepts either case; only writing settles on upper case.
         o.insert(QStringLiteral("id"), "6f9619ff-8b86-d011-b42d-00c04fc964ff");
       },
       true},
      {"segments missing", [](QJsonObject& o) { o.remove(QStringLiteral("segments")); }, false},
      {"one bad segment",
       [](QJsonObject& o) {
         // Qt's JSON containers hand out copies, so the changed array has to be inserted again for
         // the record to see it.
         QJsonArray segments = o.value(QStringLiteral("segments")).toArray();
         QJsonObject bad = segments.at(0).toObject();
         // The intact segment stays first and the damaged copy follows, which shows that one bad
         // element rejects the whole record instead of being skipped.
         bad.remove(QStringLiteral("source"));
         segments.append(bad);
         o.insert(QStringLiteral("segments"), segments);
       },
       false},
      {"a segment date with fractional seconds",
       [](QJsonObject& o) {
         QJsonArray segments = o.value(QStringLiteral("segments")).toArray();
         QJsonObject s = segments.at(0).toObject();
         // Only the fraction is unusual here; the rest is a valid UTC time. Stored dates are whole
         // seconds, and a finer one is refused rather than rounded.
         s.insert(QStringLiteral("startedAt"), "2025-03-05T05:07:00.250Z");
         o.insert(QStringLiteral("segments"), QJsonArray{s});
       },
       false},
      {"a prepared question that is a text",
       [](QJsonObject& o) {
         o.insert(QStringLiteral("preparedQuestions"), QJsonArray{"研修は？"});
       },
       false},
      {"tier quick", [](QJsonObject& o) { o.insert(QStringLiteral("minutesTier"), "quick"); },
       false},
      {"tier as a number", [](QJsonObject& o) { o.insert(QStringLiteral("minutesTier"), 1); },
       false},
      {"null tier", [](QJsonObject& o) { o.insert(QStringLiteral("minutesTier"), QJsonValue()); },
       true},
      {"minutes as text", [](QJsonObject& o) { o.insert(QStringLiteral("minutes"), "概要"); },
       false},
      {"minutes {}", [](QJsonObject& o) { o.insert(QStringLiteral("minutes"), QJsonObject()); },
       true},
      {"null minutes", [](QJsonObject& o) { o.insert(QStringLiteral("minutes"), QJsonValue()); },
       true},
      {"generation date not a date",
       [](QJsonObject& o) { o.insert(QStringLiteral("minutesGeneratedAt"), "yesterday"); }, false},
      {"no optional keys",
       [](QJsonObject& o) {
         for (const char* k : {"minutes", "minutesTier", "minutesGeneratedAt"}) {
           o.remove(QString::fromLatin1(k));
         }
       },
       true},
  };
  for (const Row& row : rows) {
    // Built anew in each pass, so one row's change cannot leak into the next.
    QJsonObject object = storedRecord();
    row.change(object);
    const auto record = BriefingRecord::fromJson(object);
    EXPECT_EQ(record.has_value(), row.readable) << row.name;
    // A refused record must also explain itself, since the message is what a caller can show or
    // log.
    if (!record) {
      EXPECT_FALSE(record.error().message().isEmpty()) << row.name;
    }
  }
}

TEST(BriefingRecordTest, ReadsEveryField) {
  const auto record = BriefingRecord::fromJson(storedRecord());
  ASSERT_TRUE(record) << qPrintable(record.error().message());
  EXPECT_EQ(record->id, QUuid::fromString(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF")));
  EXPECT_EQ(record->companyUrl, QStringLiteral("https://toyota.example"));
  ASSERT_EQ(record->preparedQuestions.size(), 1);
  EXPECT_EQ(record->preparedQuestions[0].text, QStringLiteral("研修は？"));
  ASSERT_EQ(record->segments.size(), 1);
  EXPECT_EQ(record->segments[0].startedAt, at(5, 7));
  EXPECT_EQ(record->minutes->summary, QStringLiteral("概要"));
  EXPECT_EQ(record->minutesTier, BriefingTier::deep);
  EXPECT_EQ(record->minutesGeneratedAt, at(6, 0));

  // An empty minutes object means minutes with all defaults, which is different from no minutes:
  // the optional is set and equals a default-constructed value.
  QJsonObject empty = storedRecord();
  empty.insert(QStringLiteral("minutes"), QJsonObject());
  EXPECT_EQ(BriefingRecord::fromJson(empty)->minutes, BriefingMinutes{});
}

TEST(BriefingRecordTest, ErrorsNameTheKey) {
  QJsonObject object = storedRecord();
  QJsonArray segments = object.value(QStringLiteral("segments")).toArray();
  // The stored record already has a valid segment at index 0, so the empty object lands at index
  // 1. Segments read their id first, hence the expected path "segments[1].id" with a missing-key
  // error rather than one about a later key.
  segments.append(QJsonObject{});
  object.insert(QStringLiteral("segments"), segments);
  const auto record = BriefingRecord::fromJson(object);
  ASSERT_FALSE(record);
  EXPECT_EQ(record.error().key, QStringLiteral("segments[1].id"));
  EXPECT_EQ(record.error().kind, json::JsonError::Kind::missingKey);
}

TEST(BriefingRecordTest, RewriteDropsUnknownKeysAndRoundTrips) {
  QJsonObject object = storedRecord();
  object.insert(QStringLiteral("legacyNotes"), "old");
  const auto record = BriefingRecord::fromJson(object);
  ASSERT_TRUE(record);
  const QJsonObject written = record->toJson();
  EXPECT_FALSE(written.contains(QStringLiteral("legacyNotes")));
  // From here the input is turned into the expected output: the unknown key goes, and the minutes
  // take their fully written form.
  object.remove(QStringLiteral("legacyNotes"));
  // The minutes come back with all their defaults written out.
  object.insert(QStringLiteral("minutes"),
                BriefingMinutes::fromJson(object.value(QStringLiteral("minutes")))->toJson());
  EXPECT_EQ(written, object);
  // A second pass must change nothing more, in the JSON or in the record read from it.
  EXPECT_EQ(BriefingRecord::fromJson(written)->toJson(), written);
  EXPECT_EQ(BriefingRecord::fromJson(written), record);
}

TEST(BriefingRecordTest, WritesUpperCaseIdsWholeSecondsAndNoAbsentKeys) {
  BriefingRecord record;
  record.id = QUuid::fromString(QStringLiteral("6f9619ff-8b86-d011-b42d-00c04fc964ff"));
  record.company = QStringLiteral("トヨタ");
  // The 731 milliseconds check that writing drops the fraction. If it were written, the record
  // could not be read back, because fractional seconds are refused.
  record.segments = {segment(at(5, 7).addMSecs(731), QStringLiteral("x"))};
  const QJsonObject written = record.toJson();
  // Just the six required keys: nothing was set for the minutes, their tier or their date, so
  // those must not appear even as null.
  EXPECT_EQ(written.size(), 6);
  EXPECT_EQ(written.value(QStringLiteral("id")).toString(),
            QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
  EXPECT_EQ(written.value(QStringLiteral("companyURL")).toString(), QString());
  EXPECT_TRUE(written.value(QStringLiteral("preparedQuestions")).toArray().isEmpty());
  const QJsonObject stored = written.value(QStringLiteral("segments")).toArray().at(0).toObject();
  EXPECT_EQ(stored.value(QStringLiteral("startedAt")).toString(),
            QStringLiteral("2025-03-05T05:07:00Z"));
  // The segment id is random, so its case is checked by comparing the text with its own upper-case
  // form.
  EXPECT_EQ(stored.value(QStringLiteral("id")).toString(),
            stored.value(QStringLiteral("id")).toString().toUpper());
  const auto again = BriefingRecord::fromJson(written);
  ASSERT_TRUE(again);
  // Compares JSON and not the records themselves, because the reread start has lost its 731
  // milliseconds and would differ from the one in memory.
  EXPECT_EQ(again->toJson(), written);
}

TEST(BriefingRecordTest, DatesWithAnOffsetReadAsTheSameInstant) {
  // 14:07 at nine hours ahead of UTC is 05:07 UTC. QDateTime equality compares instants, so the
  // offset itself does not matter.
  EXPECT_EQ(stored_json::dateFromText(QStringLiteral("2025-03-05T14:07:00+09:00")), at(5, 7));
  EXPECT_EQ(stored_json::dateFromText(QStringLiteral("0001-01-01T00:00:00Z")),
            briefingDistantPast());
  // A day without a time is no stored date.
  EXPECT_FALSE(stored_json::dateFromText(QStringLiteral("2025-03-05")));
  EXPECT_FALSE(stored_json::dateFromText(QStringLiteral("2025-03-05T05:07:00.5Z")));
  // The placeholder for a record without segments must survive a trip through text with its year
  // padded to four digits.
  EXPECT_EQ(stored_json::dateText(briefingDistantPast()), QStringLiteral("0001-01-01T00:00:00Z"));
}

TEST(BriefingRecordTest, TranscriptInTimeOrder) {
  BriefingRecord record;
  EXPECT_EQ(record.fullTranscript(), QString());
  EXPECT_EQ(record.firstSegmentStart(), briefingDistantPast());

  // Stored out of order on purpose: 10:05, 9:30, 11:00, 10:05. Sorted, the 9:30 text leads, the
  // two 10:05 texts keep their stored order, and the 11:00 one vanishes because it holds only
  // whitespace, including the ideographic space U+3000. The last text loses its outer spaces but
  // keeps its inner blank line.
  record.segments = {segment(at(10, 5), QStringLiteral("十点五分")),
                     segment(at(9, 30), QStringLiteral("九点半")),
                     segment(at(11, 0), QStringLiteral(" \n\u3000\n ")),
                     segment(at(10, 5), QStringLiteral("  同时\n\n第二段  "))};
  EXPECT_EQ(record.fullTranscript(), QStringLiteral("九点半\n\n十点五分\n\n同时\n\n第二段"));
  EXPECT_EQ(record.firstSegmentStart(), at(9, 30));
}

TEST(BriefingRecordTest, TierTitles) {
  EXPECT_EQ(toRaw(BriefingTier::standard), QStringLiteral("standard"));
  EXPECT_EQ(briefingTierFromRaw(QStringLiteral("deep")), BriefingTier::deep);
  // Tier names are matched with their case, so "Deep" is unknown.
  EXPECT_EQ(briefingTierFromRaw(QStringLiteral("Deep")), std::nullopt);
  for (BriefingTier tier : allBriefingTiers()) {
    const auto title = [tier](const char* tag) {
      // Lives only for this call, so each title is read under its own language tag.
      const test::UiLanguage language(tag);
      return briefingTierTitle(tier);
    };
    const QString chinese = title("zh-CN");
    // The Traditional Chinese title has to equal the converted Simplified one, so the two cannot
    // drift apart. The other languages only have to differ from the Chinese, which catches a title
    // left untranslated.
    EXPECT_EQ(title("zh-TW"), convertToTraditionalChinese(chinese));
    for (const char* tag : {"en-US", "ko-KR", "ja-JP"}) EXPECT_NE(title(tag), chinese) << tag;
  }
  const test::UiLanguage chinese("zh-CN");
  EXPECT_EQ(briefingTierTitle(BriefingTier::standard), QStringLiteral("标准纪要"));
  EXPECT_EQ(briefingTierTitle(BriefingTier::deep), QStringLiteral("深度版"));
}

}  // namespace
}  // namespace orvane
