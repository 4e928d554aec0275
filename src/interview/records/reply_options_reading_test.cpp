/*
 * Checks how a model's reply text becomes reply options, first from a finished reply and then from
 * one that is still arriving. A finished reply either yields the whole list or an error holding
 * the raw text, while a partial one yields whatever can be shown so far, possibly nothing. The
 * streaming test ties the two together by cutting one reply at each position and comparing the
 * pieces with the finished parse. The last test covers the step that stamps a provider on partial
 * options and hands them to a sink.
 */
#include "interview/records/reply_options_reading.h"

#include <gtest/gtest.h>

#include "support/qt_printing.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// The comparable part of an option. Ids differ between options of the same reply, so expected
// values leave them out.
struct Shown {
  QString ja;
  QString zh;
  std::optional<QString> why;
  bool operator==(const Shown&) const = default;
};

QList<Shown> shown(const QList<ReplyOption>& options) {
  QList<Shown> out;
  for (const ReplyOption& option : options) out.append({option.ja, option.zh, option.why});
  return out;
}

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages; "-" marks an
// absent reason, which an empty string would not show.
void PrintTo(const Shown& s, std::ostream* os) {
  *os << "{" << s.ja.toStdString() << " | " << s.zh.toStdString() << " | "
      << (s.why ? s.why->toStdString() : "-") << "}";
}

TEST(ParseReplyOptions, ReadsTheArrayBetweenTheFirstOpenAndTheLastCloseBracket) {
  const auto options =
      parseReplyOptions(u8("以下です。\n[{\"ja\": \"A\", \"zh\": \"甲\"}]\n以上。"));
  ASSERT_TRUE(options.has_value());
  EXPECT_EQ(shown(*options), (QList<Shown>{{u8("A"), u8("甲"), std::nullopt}}));
  EXPECT_FALSE(options->first().provider.has_value());
  EXPECT_FALSE(options->first().full.has_value());

  // A null "why" counts as absent, and the unknown key "extra" does not spoil its option.
  const auto three = parseReplyOptions(
      u8("[{\"ja\":\"一\",\"zh\":\"1\",\"why\":\"理由\"},{\"ja\":\"二\",\"zh\":\"2\",\"why\":null},"
         "{\"ja\":\"三\",\"zh\":\"3\",\"extra\":1}]"));
  ASSERT_TRUE(three.has_value());
  EXPECT_EQ(shown(*three), (QList<Shown>{{u8("一"), u8("1"), u8("理由")},
                                         {u8("二"), u8("2"), std::nullopt},
                                         {u8("三"), u8("3"), std::nullopt}}));
  EXPECT_NE((*three)[0].id, (*three)[1].id);
}

TEST(ParseReplyOptions, UnreadableRepliesCarryTheWholeText) {
  // In the first reply the span starts at the bracket of [注意], so the text up to the last bracket
  // is not valid JSON even though a good array follows. An empty array is refused too, and one bad
  // field fails the whole reply.
  for (const char* reply : {"[注意] 以下 [{\"ja\":\"A\",\"zh\":\"甲\"}]", "[]", "no array", "] [",
                            "[{\"ja\":\"A\"}]", "[{\"ja\":\"A\",\"zh\":2}]", "[\"A\"]",
                            "[{\"ja\":\"A\",\"zh\":\"甲\",\"why\":3}]", "[{\"ja\":\"A\","}) {
    const auto result = parseReplyOptions(u8(reply));
    ASSERT_FALSE(result.has_value()) << reply;
    EXPECT_EQ(result.error().kind(), LegacyAssistResponse::CLIError::Kind::unreadable);
    EXPECT_EQ(result.error().raw(), u8(reply));
  }
}

TEST(CLIError, DescriptionShowsTheFirst200Characters) {
  // 500 characters in two blocks, so a cut at any place other than 200 would change the expected
  // text.
  const QString reply = QString(200, QChar(u'あ')) + QString(300, QChar(u'い'));
  {
    const test::UiLanguage chinese("zh-CN");
    EXPECT_EQ(LegacyAssistResponse::CLIError::unreadable(reply).localizedDescription(),
              u8("无法解析模型响应：") + QString(200, QChar(u'あ')));
  }
  const std::pair<const char*, const char*> languages[] = {
      {"zh-TW", "無法解析模型響應：x"},
      {"en-US", "Could not read the model's reply: x"},
      {"ja-JP", "モデルの応答を読み取れませんでした：x"},
      {"ko-KR", "모델 응답을 읽을 수 없습니다: x"},
  };
  for (const auto& [tag, description] : languages) {
    const test::UiLanguage language(tag);
    EXPECT_EQ(LegacyAssistResponse::CLIError::unreadable(u8("x")).localizedDescription(),
              u8(description))
        << tag;
  }
}

TEST(ParsePartialReplyOptions, Table) {
  const std::pair<const char*, QList<Shown>> cases[] = {
      {"[{\"ja\": \"おはよう", {{u8("おはよう"), QString(), std::nullopt}}},
      {"[{\"ja\":\"A\",\"zh\":\"甲\"},{\"ja\":\"B",
       {{u8("A"), u8("甲"), std::nullopt}, {u8("B"), QString(), std::nullopt}}},
      {"[{\"zh\":\"甲只有中文", {}},
      {"{\"ja\":\"前\"} 文 [", {}},
      {"前置き {\"ja\":\"x\"}", {}},
      {"[{\"ja\":\"a}b{\",\"zh\":\"c\\\"}\"}", {{u8("a}b{"), u8("c\"}"), std::nullopt}}},
      {"[{\"ja\":\"改\\n行\\t\\\"引\\\\\\u3042",
       {{u8("改\n行\t\"引\\u3042"), QString(), std::nullopt}}},
      {"[{\"ja\" :\n \"x\\", {{u8("x"), QString(), std::nullopt}}},
      {"[{\"ja\":\t\"x", {}},
      {"[{\"ja\": \"", {}},
      {"[{\"ja\":\"A\"},{\"ja\":\"B\",\"zh\":\"乙\"}", {{u8("B"), u8("乙"), std::nullopt}}},
      {"[{\"ja\":\"A\",\"zh\":\"甲\"}", {{u8("A"), u8("甲"), std::nullopt}}},
  };
  for (const auto& [text, options] : cases) {
    EXPECT_EQ(shown(parsePartialReplyOptions(u8(text))), options) << text;
  }
}

TEST(ParsePartialReplyOptions, StreamingACharacterAtATimeGrowsAPrefixOfTheFinalList) {
  // Braces, brackets, escaped quotes and a newline escape sit inside the values, so some cuts fall
  // in the middle of an escape or beside a misleading bracket.
  const QString reply =
      u8("はい、三つ提案します。\n```json\n[\n  {\"ja\": \"はい、{喜んで}。\", \"zh\": "
         "\"好的\\\"乐意\\\"\", "
         "\"why\": \"礼貌\"},\n  {\"ja\": \"少し考えさせてください。\", \"zh\": \"让我想想\"},\n  "
         "{\"ja\": \"改\\n行\", \"zh\": \"换}行\", \"why\": \"[注]\"}\n]\n```");
  const auto final = parseReplyOptions(reply);
  ASSERT_TRUE(final.has_value());
  ASSERT_EQ(final->size(), 3);
  const QList<Shown> finalShown = shown(*final);
  qsizetype completeBefore = 0;
  for (qsizetype end = 0; end <= reply.size(); ++end) {
    const QList<ReplyOption> options = parsePartialReplyOptions(reply.left(end));
    QList<Shown> complete = shown(options);
    // The last option may be the unfinished one: a non-empty "ja" and no "zh" yet.
    if (!complete.isEmpty() && complete.size() > completeBefore && complete.last().zh.isEmpty() &&
        !finalShown.value(complete.size() - 1).zh.isEmpty()) {
      // After takeLast the list's size equals the removed option's index, which is how its
      // counterpart in the final list is found.
      const Shown partial = complete.takeLast();
      EXPECT_TRUE(finalShown[complete.size()].ja.startsWith(partial.ja)) << end;
    }
    ASSERT_LE(complete.size(), finalShown.size()) << end;
    // Holds the closed options to full equality, "why" included. An unfinished option therefore
    // may not show its "zh" before its object closes.
    EXPECT_EQ(complete, finalShown.mid(0, complete.size())) << end;
    EXPECT_GE(complete.size(), completeBefore) << end;
    completeBefore = complete.size();
  }
  EXPECT_EQ(completeBefore, 3);
}

TEST(ForwardPartialReplyOptions, StampsTheProviderAndSkipsEmptyResultsAndMissingSinks) {
  QList<QList<ReplyOption>> deliveries;
  const ReplyPartialSink sink = [&](QList<ReplyOption> options) {
    deliveries.append(std::move(options));
  };
  forwardPartialReplyOptions(u8("[{\"ja\":\"A\",\"zh\":\"甲\"},{\"ja\":\"B"),
                             AssistProvider::deepSeek, sink);
  // No "ja" has begun here, so the list is empty and the sink is not called; the next call has
  // options but no sink. That leaves one delivery out of three calls.
  forwardPartialReplyOptions(u8("[{\"zh\":\"甲"), AssistProvider::deepSeek, sink);
  forwardPartialReplyOptions(u8("[{\"ja\":\"A\",\"zh\":\"甲\"}"), AssistProvider::orvaneCloud,
                             std::nullopt);
  ASSERT_EQ(deliveries.size(), 1);
  ASSERT_EQ(deliveries[0].size(), 2);
  for (const ReplyOption& option : deliveries[0]) {
    EXPECT_EQ(option.provider, AssistProvider::deepSeek);
  }
  EXPECT_EQ(deliveries[0][1].ja, u8("B"));
}

}  // namespace
}  // namespace orvane
