/*
 * Checks the chunking on its own, then the whole polishing path against a fake model, and last
 * against the system service. The fake is given replies, a failure or an unavailability before the
 * call, and afterwards its recorded requests and session count show what was asked. Tests that
 * call polishText look at the structured result; those that call polish compare the text shown to
 * the user, which depends on the interface language.
 */
#include "interview/records/on_device_transcript_polisher.h"

#include <gtest/gtest.h>

#include "platform/intelligence/system_language_model_service.h"
#include "support/fake_language_model_service.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

using test::FakeLanguageModelService;
using Error = OnDeviceTranscriptPolisherError;

// Plain ASCII, so characters and UTF-16 units are the same number and the expected lengths can be
// worked out by hand.
QString run(char c, qsizetype n) { return QString(n, QChar::fromLatin1(c)); }

// n lines of `width` characters, line k made of the k-th letter (wrapping).
QStringList linesOf(int n, qsizetype width) {
  QStringList lines;
  for (int k = 0; k < n; ++k) lines.append(run(char('a' + k % 26), width));
  return lines;
}

// Runs the task to its end before returning, so the polisher and the text need to live only for
// this call.
std::expected<QString, Error> polish(OnDeviceTranscriptPolisher& polisher, const QString& text) {
  return QCoro::waitFor(polisher.polishText(text));
}

TEST(OnDeviceTranscriptPolisherChunks, PackParagraphsAndCutOverLongOnesAtLines) {
  const QString a = run('a', 1000);
  const QString b = run('b', 1000);
  const QString c = run('c', 1000);
  // Joined by line feeds this is 50 * 99 + 49 = 4999 characters, well over the limit of 2800, so
  // it has to be cut.
  const QStringList fifty = linesOf(50, 99);
  const QString oneLine = run('x', 3000);
  struct Case {
    const char* name;
    QString text;
    QStringList expected;
  };
  // The 50 lines split as 28 and 22: the first chunk has 28 * 99 + 27 = 2799 characters, and a
  // 29th line would make it 2899. In the "intro" case the short paragraph is not packed with the
  // first lines, although it is followed by them, because it is flushed before the cutting begins.
  const Case cases[] = {
      {"three paragraphs of 1000", a + "\n\n" + b + "\n\n" + c, {a + "\n\n" + b, c}},
      {"50 lines of 99 in one paragraph",
       fifty.join('\n'),
       {fifty.mid(0, 28).join('\n'), fifty.mid(28).join('\n')}},
      {"one line of 3000 is sent whole", oneLine, {oneLine}},
      {"a short paragraph before a long one is sent first",
       "intro\n\n" + fifty.join('\n'),
       {"intro", fifty.mid(0, 28).join('\n'), fifty.mid(28).join('\n')}},
      {"blank paragraphs are skipped and paragraphs trimmed",
       "  one \n\n \n\n\ttwo\n",
       {"one\n\ntwo"}},
      {"only white space gives none", " \n\n\t\n", {}},
  };
  for (const Case& test : cases) {
    const QStringList got = OnDeviceTranscriptPolisher::chunks(test.text);
    EXPECT_EQ(got, test.expected) << test.name;
    for (const QString& chunk : got) {
      // The size test is valid here because the cases are all ASCII. The second half lets the line
      // of 3000 through: it has no line feed at which it could be cut.
      EXPECT_TRUE(chunk.size() <= OnDeviceTranscriptPolisher::kChunkLimit || !chunk.contains('\n'))
          << test.name << ": only a single line may exceed the limit";
    }
  }
  // Pins the arithmetic behind the cut at 28, one character below the limit.
  EXPECT_EQ(fifty.mid(0, 28).join('\n').size(), 2799);
}

TEST(OnDeviceTranscriptPolisherChunks, CountCharactersNotCodeUnits) {
  // 1000 emoji are 1000 characters in 2000 UTF-16 units: two such paragraphs share a chunk.
  QString emoji;
  for (int i = 0; i < 1000; ++i) emoji += QString::fromUtf8("😀");
  // Together they have 1000 + 1000 + 2 = 2002 characters but 4002 UTF-16 units. Counting units
  // would split them.
  EXPECT_EQ(OnDeviceTranscriptPolisher::chunks(emoji + "\n\n" + emoji),
            QStringList{emoji + "\n\n" + emoji});
}

TEST(OnDeviceTranscriptPolisher, SendsEachChunkInAFreshSessionAndJoinsTheAnswers) {
  FakeLanguageModelService model;
  // The white space around the first reply shows that each answer is trimmed before joining;
  // otherwise the result would hold three line feeds in a row.
  model.replies = {"  Cleaned one.\n", "Cleaned two."};
  OnDeviceTranscriptPolisher polisher(model);
  const QString a = run('a', 1000);
  // The first two paragraphs pack to 2002 characters and the third would make 3004, hence two
  // requests. The white space at both ends must not reach the prompts.
  const QString text = "\n " + a + "\n\n" + a + "\n\n" + run('c', 1000) + "  \n";
  const auto result = polish(polisher, text);
  ASSERT_TRUE(result) << result.error().localizedDescription().toStdString();
  EXPECT_EQ(*result, "Cleaned one.\n\nCleaned two.");
  ASSERT_EQ(model.requests.size(), 2u);
  EXPECT_EQ(model.sessionsOpened, 2);
  const QString header = "Clean this transcript text. Return only the cleaned text.\n\n";
  EXPECT_EQ(model.requests[0],
            (FakeLanguageModelService::Request{OnDeviceTranscriptPolisher::instructions(),
                                               header + a + "\n\n" + a, 1}));
  EXPECT_EQ(model.requests[1].prompt, header + run('c', 1000));
  // A second session number proves that the second chunk did not reuse the first session.
  EXPECT_EQ(model.requests[1].session, 2);
  EXPECT_TRUE(model.requests[0].instructions.startsWith(
      "You clean up saved live transcript text. Preserve the original language"));
  EXPECT_TRUE(model.requests[0].instructions.endsWith("Return only the cleaned transcript text."));
}

TEST(OnDeviceTranscriptPolisher, LinesCutFromOneParagraphComeBackAsTwoParagraphs) {
  FakeLanguageModelService model;  // no replies: every answer is empty, the chunks stay
  OnDeviceTranscriptPolisher polisher(model);
  const QStringList fifty = linesOf(50, 99);
  const auto result = polish(polisher, fifty.join('\n'));
  ASSERT_TRUE(result);
  // The cut fell on a single line feed, but chunks are joined with a blank line, so one paragraph
  // returns as two even when no word is changed.
  EXPECT_EQ(*result, fifty.mid(0, 28).join('\n') + "\n\n" + fifty.mid(28).join('\n'));
  EXPECT_EQ(model.requests.size(), 2u);
}

TEST(OnDeviceTranscriptPolisher, AWhiteSpaceAnswerKeepsItsChunk) {
  FakeLanguageModelService model;
  model.replies = {"First fixed.", " \n\t "};
  OnDeviceTranscriptPolisher polisher(model);
  // This paragraph has 17 + 900 = 917 characters. With the 2000 before it and the separator that
  // is 2919, so it becomes the second chunk and meets the white reply.
  const QString second = "second as it was " + run('b', 900);
  const auto result = polish(polisher, run('a', 2000) + "\n\n" + second);
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, "First fixed.\n\n" + second);
}

TEST(OnDeviceTranscriptPolisher, AFailingChunkFailsTheWholeCall) {
  FakeLanguageModelService model;
  model.replies = {"one", "two", "three"};
  model.failAtRequest = 2;
  model.failure = "The model context window was exceeded.";
  OnDeviceTranscriptPolisher polisher(model);
  // Any two of these paragraphs exceed the limit together, so there are three chunks and the
  // failure hits the middle one. The first answer, already received, is not returned.
  const auto result =
      polish(polisher, run('a', 2000) + "\n\n" + run('b', 2000) + "\n\n" + run('c', 2000));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), (Error{Error::Kind::model, "The model context window was exceeded."}));
  EXPECT_EQ(model.requests.size(), 2u) << "no chunk is asked after the failure";
  // This is the third request the fake receives, past the one set to fail, so success shows that
  // the polisher keeps no error between calls.
  const auto described = QCoro::waitFor(polisher.polish(run('a', 10)));
  ASSERT_TRUE(described) << "the second call is independent of the first";
}

TEST(OnDeviceTranscriptPolisher, BlankTextGivesEmptyWithoutAskingEvenWithoutAModel) {
  FakeLanguageModelService model;
  // With the framework switched off a text that is not blank would fail, so success here proves
  // that the blank check comes first.
  model.frameworkAvailable = false;
  OnDeviceTranscriptPolisher polisher(model);
  const auto result = polish(polisher, " \n\n\t \n");
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, "");
  EXPECT_EQ(model.sessionsOpened, 0);
}

TEST(OnDeviceTranscriptPolisher, TellsAMissingFrameworkFromAnUnavailableModel) {
  // Stays in scope for the whole test because the messages compared below are the English ones.
  const test::UiLanguage english("en-US");
  FakeLanguageModelService model;
  model.frameworkAvailable = false;
  OnDeviceTranscriptPolisher polisher(model);
  const auto old = QCoro::waitFor(polisher.polish("teh text"));
  ASSERT_FALSE(old);
  EXPECT_EQ(old.error(), "Fix typos isn't available in this version.");

  // The framework check has to pass now, or the unavailability set next would not be looked at.
  model.frameworkAvailable = true;
  model.unavailability = platform::LanguageModelUnavailability{
      .reason = platform::LanguageModelUnavailability::Reason::other,
      .detail = "Apple Intelligence is not enabled"};
  const auto notReady = QCoro::waitFor(polisher.polish("teh text"));
  ASSERT_FALSE(notReady);
  EXPECT_EQ(notReady.error(), "Fix typos is unavailable: Apple Intelligence is not enabled");
  // Covers both calls above: each was refused before a session was opened.
  EXPECT_EQ(model.sessionsOpened, 0);
}

TEST(OnDeviceTranscriptPolisher, OnLinuxSaysTheSystemHasNoModelInEveryLanguage) {
  platform::SystemLanguageModelService linux;
  OnDeviceTranscriptPolisher polisher(linux);
  // The kind is checked once through the structured error, since it does not depend on the
  // language; the loop below compares only texts.
  const auto result = QCoro::waitFor(polisher.polishText("teh text"));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, Error::Kind::unavailable);
  const std::pair<const char*, const char*> expected[] = {
      {"en-US", "Fix typos is unavailable: this system has no on-device language model"},
      {"ko-KR", "오타 고치기를 쓸 수 없습니다: 이 시스템에는 기기 내 언어 모델이 없습니다"},
      {"ja-JP", "誤字の修正を使えません：このシステムにはオンデバイスの言語モデルがありません"},
      {"zh-CN", "修正错字暂时用不了：这台系统上没有本机大模型"},
      {"zh-TW", "修正錯字暫時用不了：這台系統上沒有本機大模型"},
  };
  for (const auto& [tag, text] : expected) {
    const test::UiLanguage language(tag);
    // Asked again for each language because the message is built during the call, not when the
    // polisher is constructed.
    const auto described = QCoro::waitFor(polisher.polish("teh text"));
    ASSERT_FALSE(described) << tag;
    EXPECT_EQ(described.error(), QString::fromUtf8(text)) << tag;
  }
}

}  // namespace
}  // namespace orvane
