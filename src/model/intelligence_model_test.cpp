/*
 * Tests the choice of intelligence model and the small enumerations stored for a session. The
 * first tests cover the model itself: which values are offered, what stored ids restore to, the
 * output mode a model implies and its texts. Checks that depend on the interface language hold an
 * env::ScopedOverride of LANGUAGE while they fetch the texts. The last test sends five
 * enumerations through one shared template, which compares their values with the raw strings in
 * both directions.
 */
#include "model/intelligence_model.h"

#include <gtest/gtest.h>

#include "foundation/env.h"
#include "model/audio_input_source.h"
#include "model/live_output_mode.h"
#include "model/saved_transcript_content_mode.h"
#include "model/session_duration_mode.h"
#include "model/text/traditional_chinese.h"
#include "model/text/ui_text_data_folder.h"

namespace orvane {
namespace {

TEST(IntelligenceModelTest, OffersTwoModelsInOrder) {
  // Comparing whole lists fixes both length and order. onDeviceLanguagePack is absent here
  // although it still has a raw value, an output mode and texts, so code that handles models can't
  // assume that the two offered ones are the only ones.
  EXPECT_EQ(offeredIntelligenceModels(),
            (QList<IntelligenceModel>{IntelligenceModel::onDeviceTranslation,
                                      IntelligenceModel::transcriptionOnly}));
}

TEST(IntelligenceModelTest, RestoresStoredIdsWithTheRetiredOne) {
  // std::nullopt stands for no stored id. The fallback is onDeviceTranslation, so
  // "apple-speech-only" is the one row that would expose a lookup that always fell back.
  const std::pair<std::optional<QString>, IntelligenceModel> cases[] = {
      {QString("apple-system"), IntelligenceModel::onDeviceTranslation},
      {QString("apple-speech-only"), IntelligenceModel::transcriptionOnly},
      {QString("apple-on-device"), IntelligenceModel::onDeviceTranslation},
      {QString("Apple-System"), IntelligenceModel::onDeviceTranslation},
      {QString("whisper"), IntelligenceModel::onDeviceTranslation},
      {std::nullopt, IntelligenceModel::onDeviceTranslation},
  };
  for (const auto& [stored, expected] : cases) {
    // value_or gives the nullopt row something printable in the failure message.
    EXPECT_EQ(restoredIntelligenceModel(stored), expected)
        << stored.value_or("(none)").toStdString();
  }
  // Read as a plain raw value, "apple-on-device" is still its own case.
  EXPECT_EQ(intelligenceModelFromRaw("apple-on-device"), IntelligenceModel::onDeviceLanguagePack);
}

TEST(IntelligenceModelTest, OutputModeFollowsModel) {
  EXPECT_EQ(liveOutputMode(IntelligenceModel::onDeviceTranslation), LiveOutputMode::translation);
  EXPECT_EQ(liveOutputMode(IntelligenceModel::onDeviceLanguagePack), LiveOutputMode::translation);
  EXPECT_EQ(liveOutputMode(IntelligenceModel::transcriptionOnly), LiveOutputMode::transcription);
}

TEST(IntelligenceModelTest, TitlesAndCheckingDetailPerLanguage) {
  {
    // The override has to be alive while the texts are fetched, so each language gets a block of
    // its own and its override ends before the next begins.
    env::ScopedOverride language("LANGUAGE", QString("en_US"));
    EXPECT_EQ(intelligenceModelTitle(IntelligenceModel::transcriptionOnly), "Transcribe Only");
    EXPECT_EQ(intelligenceModelCheckingAssetsDetail(IntelligenceModel::onDeviceTranslation),
              "Checking local assets for Live Transcription + Translation...");
  }
  {
    env::ScopedOverride language("LANGUAGE", QString("ko_KR"));
    // The model title opens the Korean and Japanese sentences, sits inside the Chinese one and
    // ends the English one, so the sentence can't be built by adding the title to a fixed prefix.
    EXPECT_EQ(intelligenceModelCheckingAssetsDetail(IntelligenceModel::transcriptionOnly),
              QString::fromUtf16(u"전사만 로컬 자산을 확인하는 중입니다..."));
  }
  {
    env::ScopedOverride language("LANGUAGE", QString("ja_JP"));
    EXPECT_EQ(intelligenceModelCheckingAssetsDetail(IntelligenceModel::onDeviceTranslation),
              QString::fromUtf16(u"リアルタイム文字起こし + 翻訳 のローカルアセットを確認中..."));
  }
  {
    env::ScopedOverride language("LANGUAGE", QString("zh_CN"));
    EXPECT_EQ(intelligenceModelCheckingAssetsDetail(IntelligenceModel::onDeviceLanguagePack),
              QString::fromUtf16(u"正在检查 翻译语言包 的本地资源..."));
  }
  {
    env::ScopedOverride language("LANGUAGE", QString("zh_TW"));
    const QString simplified = QString::fromUtf16(u"正在检查 实时转写 + 翻译 的本地资源...");
    const QString detail =
        intelligenceModelCheckingAssetsDetail(IntelligenceModel::onDeviceTranslation);
    // The Traditional text is expected to be the converted Simplified text. The next check keeps
    // this one meaningful: if the conversion changed nothing, both sides would still be equal
    // here.
    EXPECT_EQ(detail, convertToTraditionalChinese(simplified));
    EXPECT_NE(detail, simplified);
    // The title on its own must come out in the same script as the title inside the sentence.
    EXPECT_TRUE(detail.contains(intelligenceModelTitle(IntelligenceModel::onDeviceTranslation)));
  }
}

TEST(IntelligenceModelTest, DetailsNameNoMacFramework) {
  for (const char* language : {"en_US", "ko_KR", "ja_JP", "zh_CN", "zh_TW"}) {
    env::ScopedOverride override("LANGUAGE", QString(language));
    for (IntelligenceModel model :
         {IntelligenceModel::onDeviceTranslation, IntelligenceModel::onDeviceLanguagePack,
          IntelligenceModel::transcriptionOnly}) {
      const QString detail = UIText::intelligenceModelDetail(model);
      // An empty text would pass the name checks below, so it is ruled out first. The loops cover
      // 5 languages times 3 models, 15 texts.
      EXPECT_FALSE(detail.isEmpty());
      EXPECT_FALSE(detail.contains("SpeechTranscriber") || detail.contains("TranslationSession") ||
                   detail.contains("Apple"))
          << language << ": " << detail.toStdString();
    }
  }
}

// Every stored session enumeration: raw values in case order, unknown values refused.
template <class E>
void expectRawValues(const QList<E>& all, const QStringList& raws,
                     std::optional<E> (*fromRaw)(const QString&)) {
  // Must be an ASSERT: the loop indexes `all` by the size of `raws`. It leaves only this helper,
  // so the caller goes on to the next enumeration.
  ASSERT_EQ(all.size(), raws.size());
  for (qsizetype i = 0; i < raws.size(); ++i) {
    EXPECT_EQ(toRaw(all[i]), raws[i]);
    EXPECT_EQ(fromRaw(raws[i]), all[i]);
    // Works only for raw values with a lower-case letter; one such as "N1" is its own upper-case
    // form and would be accepted.
    EXPECT_EQ(fromRaw(raws[i].toUpper()), std::nullopt);
  }
  EXPECT_EQ(fromRaw(""), std::nullopt);
}

TEST(SessionSettingTypesTest, RawValues) {
  expectRawValues(allAudioInputSources(), {"systemAudio", "microphone"}, audioInputSourceFromRaw);
  expectRawValues(allSessionDurationModes(), {"standard", "thirtyMinutesOrMore"},
                  sessionDurationModeFromRaw);
  expectRawValues(allSavedTranscriptContentModes(),
                  {"original", "originalAndTranslation", "translation"},
                  savedTranscriptContentModeFromRaw);
  expectRawValues(allLiveOutputModes(), {"translation", "transcription"}, liveOutputModeFromRaw);
  // Written out by hand because offeredIntelligenceModels() lacks onDeviceLanguagePack, whose raw
  // value must stay readable.
  expectRawValues(QList<IntelligenceModel>{IntelligenceModel::onDeviceTranslation,
                                           IntelligenceModel::onDeviceLanguagePack,
                                           IntelligenceModel::transcriptionOnly},
                  {"apple-system", "apple-on-device", "apple-speech-only"},
                  intelligenceModelFromRaw);
  EXPECT_EQ(kDefaultAudioInputSource, AudioInputSource::systemAudio);
  EXPECT_EQ(kDefaultSessionDurationMode, SessionDurationMode::standard);
  EXPECT_EQ(kDefaultSavedTranscriptContentMode, SavedTranscriptContentMode::original);
}

}  // namespace
}  // namespace orvane
