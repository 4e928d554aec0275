/*
 * Checks the support facts with fake back-ends, from the raw flags up to the translated notices.
 * The first test sets the flags by hand, the second obtains them through current() while the fakes
 * change their answers, and the third reads the texts under several interface languages. No real
 * recogniser or translation engine is involved, so the results do not depend on what the machine
 * has installed.
 */
#include "session/system_feature_support.h"

#include <gtest/gtest.h>

#include "model/text/traditional_chinese.h"
#include "support/fake_language_model_service.h"
#include "support/fake_speech_service.h"
#include "support/fake_translation_engine.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

using Limitation = SystemFeatureSupport::Limitation;

using test::UiLanguage;

TEST(SystemFeatureSupport, LimitationsFollowTheMissingCapabilities) {
  struct Case {
    bool analyzer;
    bool translation;
    bool languageModel;
    QList<Limitation> expected;
  };
  // The lists are compared with their order. The first row has everything missing and so fixes the
  // full sequence; the later rows show that entries drop out without moving the rest.
  const Case cases[] = {
      {false,
       false,
       false,
       {Limitation::speechRecognizer, Limitation::importAudio, Limitation::translation,
        Limitation::languageModel}},
      {true, true, true, {}},
      {false,
       true,
       false,
       {Limitation::speechRecognizer, Limitation::importAudio, Limitation::languageModel}},
      {true, true, false, {Limitation::languageModel}},
      {true, false, true, {Limitation::translation}},
  };
  for (const Case& c : cases) {
    const SystemFeatureSupport support{.speechAnalyzerAvailable = c.analyzer,
                                       .liveTranslationAvailable = c.translation,
                                       .onDeviceLanguageModelAvailable = c.languageModel};
    EXPECT_EQ(support.limitations(), c.expected) << c.analyzer << c.translation << c.languageModel;
    // Every limitation must yield exactly one notice.
    EXPECT_EQ(support.limitationNotices().size(), c.expected.size());
  }
}

TEST(SystemFeatureSupport, CurrentAsksTheBackEnds) {
  ManualScheduler scheduler;
  test::FakeSpeechService speech;
  test::FakeTranslationEngine translation(scheduler);
  // The fakes are set to refuse before the first current(), then to agree before the second, so
  // each flag is seen in both states.
  translation.capabilitiesValue.liveTranslation = false;
  test::FakeLanguageModelService languageModel;
  languageModel.unavailability = platform::LanguageModelUnavailability{
      .reason = platform::LanguageModelUnavailability::Reason::noModelOnSystem, .detail = {}};
  speech.transcriberAvailable = false;
  const SystemFeatureSupport support =
      SystemFeatureSupport::current(speech, translation, languageModel);
  EXPECT_FALSE(support.speechAnalyzerAvailable);
  EXPECT_FALSE(support.liveTranslationAvailable);
  EXPECT_FALSE(support.onDeviceLanguageModelAvailable);
  speech.transcriberAvailable = true;
  translation.capabilitiesValue.liveTranslation = true;
  languageModel.unavailability.reset();
  const SystemFeatureSupport later =
      SystemFeatureSupport::current(speech, translation, languageModel);
  EXPECT_TRUE(later.speechAnalyzerAvailable);
  EXPECT_TRUE(later.liveTranslationAvailable);
  EXPECT_TRUE(later.onDeviceLanguageModelAvailable);
  // The model itself is still available from the reset above, so the framework alone turns the
  // answer to false.
  languageModel.frameworkAvailable = false;
  EXPECT_FALSE(SystemFeatureSupport::current(speech, translation, languageModel)
                   .onDeviceLanguageModelAvailable)
      << "a model needs the framework too";
  // Without a third argument the default service is asked, not the fake.
  EXPECT_FALSE(SystemFeatureSupport::current(speech, translation).onDeviceLanguageModelAvailable)
      << "this system's own service has no model";
  // Equality compares the three flags. Both values still hold what they were made with, all false
  // against all true, whatever the fakes answer now.
  EXPECT_NE(later, support);
}

TEST(SystemFeatureSupport, NoticesSpeakOfLinux) {
  // All flags default to false, so this value yields all four notices.
  const SystemFeatureSupport nothing{};
  {
    const UiLanguage english("en-US");
    EXPECT_EQ(nothing.summaryNotice(),
              "Orvane works on this Linux system, but some features are limited.");
    EXPECT_EQ(nothing.limitationNotices(),
              QStringList({"Speech recognition uses the classic recognizer: slightly slower "
                           "captions.",
                           "Audio import uses the classic file recognizer.",
                           "Live translation is unavailable (needs Apertium): captions show the "
                           "source language only.",
                           "On-device model cleanup / polishing is unavailable (Linux has no "
                           "on-device language model)."}));
    // Four notices and the summary, so the check below covers five texts.
    const QStringList all = nothing.limitationNotices() << nothing.summaryNotice();
    for (const QString& notice : all) {
      EXPECT_FALSE(notice.contains("macOS") || notice.contains("Mac ") ||
                   notice.contains("network"))
          << notice.toStdString();
    }
  }
  for (const char* tag : {"ko-KR", "ja-JP", "zh-CN"}) {
    const UiLanguage language(tag);
    const QStringList all = nothing.limitationNotices() << nothing.summaryNotice();
    for (const QString& notice : all) {
      EXPECT_FALSE(notice.contains("macOS") || notice.contains("Mac")) << notice.toStdString();
      // Finding the English wording here would mean the language's own text was not picked.
      EXPECT_FALSE(notice.contains("Speech recognition")) << tag << notice.toStdString();
    }
  }
  // Kept outside the block, so the simplified texts outlast the language object they were read
  // under and can be compared with the traditional ones.
  QStringList simplified;
  {
    const UiLanguage chinese("zh-CN");
    simplified = nothing.limitationNotices();
  }
  const UiLanguage traditional("zh-TW");
  const QStringList converted = nothing.limitationNotices();
  ASSERT_EQ(converted.size(), simplified.size());
  for (qsizetype i = 0; i < converted.size(); ++i) {
    // Traditional Chinese has no texts of its own in the notices: each must equal the converted
    // simplified one.
    EXPECT_EQ(converted[i], convertToTraditionalChinese(simplified[i]));
  }
  // The loop would also pass if the conversion changed nothing. This fixed word rules that out, as
  // the simplified text has 语音识别 in its place.
  EXPECT_TRUE(converted.front().contains(QStringLiteral("語音辨識")));
}

}  // namespace
}  // namespace orvane
