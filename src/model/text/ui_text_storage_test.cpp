#include "model/text/ui_text_storage.h"

#include <gtest/gtest.h>

#include <functional>

#include "model/text/traditional_chinese.h"
#include "support/qt_printing.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

QString in(const char* tag, const std::function<QString()>& text) {
  const test::UiLanguage language(tag);
  return text();
}

// The quit question counts transcripts and records apart, in each language's own way.
TEST(UiTextStorageTest, TheQuitQuestionCountsTranscriptsAndRecordsApart) {
  const struct {
    int transcripts;
    int records;
    const char* en;
    const char* ko;
    const char* ja;
    const char* zh;
  } cases[] = {
      {1, 0, "The transcript of this session could not be saved.",
       "이번 세션의 받아쓰기를 저장하지 못했습니다.", "この回の文字起こしを保存できませんでした。",
       "这一场的转写未能保存。"},
      {0, 1, "A record of this session could not be saved.",
       "이번 세션의 기록을 저장하지 못했습니다.", "この回の記録を保存できませんでした。",
       "这一场的记录未能保存。"},
      {1, 1, "1 transcript and 1 record could not be saved.",
       "받아쓰기 1개와 기록 1개를 저장하지 못했습니다.",
       "文字起こし 1 件と記録 1 件を保存できませんでした。", "1 份转写和 1 份记录未能保存。"},
      {2, 0, "2 transcripts could not be saved.", "받아쓰기 2개를 저장하지 못했습니다.",
       "文字起こし 2 件を保存できませんでした。", "2 份转写未能保存。"},
      {0, 3, "3 records could not be saved.", "기록 3개를 저장하지 못했습니다.",
       "記録 3 件を保存できませんでした。", "3 份记录未能保存。"},
      {20, 2, "20 transcripts and 2 records could not be saved.",
       "받아쓰기 20개와 기록 2개를 저장하지 못했습니다.",
       "文字起こし 20 件と記録 2 件を保存できませんでした。", "20 份转写和 2 份记录未能保存。"},
  };
  for (const auto& c : cases) {
    const auto text = [&c] { return UIText::unsavedWorkQuitMessage(c.transcripts, c.records); };
    const std::string which = std::to_string(c.transcripts) + "/" + std::to_string(c.records);
    EXPECT_EQ(in("en-US", text), QString::fromUtf8(c.en)) << which;
    EXPECT_EQ(in("ko-KR", text), QString::fromUtf8(c.ko)) << which;
    EXPECT_EQ(in("ja-JP", text), QString::fromUtf8(c.ja)) << which;
    EXPECT_EQ(in("zh-CN", text), QString::fromUtf8(c.zh)) << which;
    EXPECT_EQ(in("zh-TW", text), convertToTraditionalChinese(QString::fromUtf8(c.zh))) << which;
  }
}

TEST(UiTextStorageTest, TheHeldWorkTextsNameTheFolderInEveryLanguage) {
  const QString folder = QStringLiteral("/home/u/.cache/Orvane/Unsaved Transcripts");
  const std::vector<std::function<QString()>> texts = {
      [&] { return UIText::unsavedWorkKeptIn(QStringLiteral("R"), folder); },
      [&] { return UIText::unsavedWorkSavedAfterAll(folder); },
      [&] { return UIText::transcriptCopiedBeforeQuit({folder}); },
      [&] { return UIText::unsavedWorkInMemoryOnly(QStringLiteral("R"), folder); },
      [&] { return UIText::unsavedTranscriptQuitDetail(QStringLiteral("R"), {folder}); },
  };
  for (const auto& text : texts) {
    const QString english = in("en-US", text);
    for (const char* tag : {"en-US", "ko-KR", "ja-JP", "zh-CN", "zh-TW"}) {
      EXPECT_TRUE(in(tag, text).contains(folder)) << tag << ": " << in(tag, text).toStdString();
    }
    EXPECT_NE(in("ko-KR", text), english);
    EXPECT_NE(in("ja-JP", text), english);
    EXPECT_EQ(in("zh-TW", text), convertToTraditionalChinese(in("zh-CN", text)));
  }
  // The memory-only text names the Save As button of its own language.
  for (const char* tag : {"en-US", "ko-KR", "ja-JP", "zh-CN", "zh-TW"}) {
    const QString said =
        in(tag, [&] { return UIText::unsavedWorkInMemoryOnly(QStringLiteral("R"), folder); });
    EXPECT_TRUE(said.contains(in(tag, UIText::saveTranscriptAsButtonTitle))) << tag;
  }
  EXPECT_FALSE(in("en-US", [] { return UIText::transcriptCopiedBeforeQuit({}); }).isEmpty());
}

}  // namespace
}  // namespace orvane
