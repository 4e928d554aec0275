/*
 * Runs the bank's matching with real MeCab readings instead of a scripted service. Each matching
 * test installs the sample bank in a temporary folder, loads it and puts a heard question to it;
 * the last test looks at the query analysis alone.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "interview/bank/interview_bank.h"
#include "platform/reading/mecab_reading_service.h"
#include "support/qt_printing.h"

namespace orvane {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

const platform::ReadingService& mecab() { return platform::MecabReadingService::shared(); }

class MecabBankMatch : public testing::Test {
 protected:
  // The folder is deleted when this returns, so the bank must have read all it needs by then.
  // EXPECT is used because ASSERT cannot appear in a function that returns a value.
  static InterviewBank exampleBank() {
    QTemporaryDir folder;
    EXPECT_TRUE(InterviewBank::installSampleMasterBank(folder.path()).has_value());
    return InterviewBank::load(std::nullopt, folder.path(), mecab());
  }
};

struct HeardCase {
  const char* heard;
  const char* question;
  qint64 ordinal;
  bool byReading;
};

class MecabKanaQuestion : public MecabBankMatch, public testing::WithParamInterface<HeardCase> {};

TEST_P(MecabKanaQuestion, FindsTheExampleEntry) {
  // Stops here when MeCab cannot be used, since the kana row depends on its readings.
  ASSERT_TRUE(platform::MecabReadingService::shared().isAvailable());
  const auto match = exampleBank().match(u8(GetParam().heard));
  ASSERT_TRUE(match.has_value()) << GetParam().heard;
  EXPECT_EQ(match->entry.question, u8(GetParam().question));
  EXPECT_EQ(match->entry.ordinal, GetParam().ordinal);
  EXPECT_EQ(match->byReading, GetParam().byReading);
}

// Both spellings must reach the same entry with byReading false: the kana row is matched through
// its intent, not by comparing whole readings.
INSTANTIATE_TEST_SUITE_P(
    Heard, MecabKanaQuestion,
    testing::Values(
        // The recogniser wrote the topic in kana: heard through the reading of 志望動機.
        HeardCase{"しぼうどうきをおしえてください", "志望動機を教えてください", 2, false},
        HeardCase{"志望動機を教えてください", "志望動機を教えてください", 2, false}));

TEST_F(MecabBankMatch, KanaTopicIsHeardAsTheIntent) {
  const QueryAnalysis analysis =
      InterviewBank::analyzeQuery(u8("しぼうどうきをおしえてください"), mecab());
  EXPECT_EQ(analysis.intents, QStringList{u8("志望動機")});
  EXPECT_FALSE(InterviewBank::intentReadings(mecab())[1].isEmpty());
}

}  // namespace
}  // namespace orvane
