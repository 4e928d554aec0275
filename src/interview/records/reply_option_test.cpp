/*
 * Runs sample replies through the free-text parser and compares the parts it cuts out. The table
 * covers label position, letter case, both colon forms and missing parts. A second test checks ids
 * and the delivery through a callback.
 */
#include "interview/records/reply_option.h"

#include <gtest/gtest.h>

#include "support/qt_printing.h"

namespace orvane {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

struct ReplyCase {
  const char* reply;
  const char* ja;
  const char* zh;
  // No value means that full must be unset, which differs from an empty translation.
  std::optional<const char*> full;
};

TEST(ParseModelOutput, Table) {
  // The third and sixth replies have no label at the start of a later line and so reach the plain
  // search for "中文". The last one has both labels but no text after either, giving an empty zh and
  // an unset full.
  const ReplyCase cases[] = {
      {"はい、大丈夫です。\n中文：可以，没问题。\nFull: Yes, that's fine.", "はい、大丈夫です。",
       "可以，没问题。", "Yes, that's fine."},
      {"はい、大丈夫です。", "はい、大丈夫です。", "", std::nullopt},
      {"中文：只有中文\n第二行", "", "只有中文", std::nullopt},
      {"**はい**。\ngist: 是的。\n多余", "はい。", "是的。", std::nullopt},
      {"回答です。\n  Summary ： 要点\nTRANSLATION: **Answer.**\n", "回答です。", "要点",
       "Answer."},
      {"本文。中文:行内\n下一行", "本文。", "行内", std::nullopt},
      {"本文\r\n中文：甲\r\n", "本文", "甲", std::nullopt},
      {"本文\n中文：\n全文：", "本文", "", std::nullopt},
  };
  for (const ReplyCase& c : cases) {
    const ReplyOption option = ReplyOption::parseModelOutput(u8(c.reply), AssistProvider::deepSeek);
    EXPECT_EQ(option.ja, u8(c.ja)) << c.reply;
    EXPECT_EQ(option.zh, u8(c.zh)) << c.reply;
    EXPECT_EQ(option.full, c.full ? std::optional<QString>(u8(*c.full)) : std::nullopt) << c.reply;
    EXPECT_EQ(option.provider, AssistProvider::deepSeek);
    EXPECT_EQ(option.why, std::nullopt);
  }
}

TEST(ParseModelOutput, EveryOptionHasItsOwnIdAndDeliveryHandsItOver) {
  const ReplyOption first = ReplyOption::parseModelOutput(u8("a"));
  const ReplyOption second = ReplyOption::parseModelOutput(u8("a"));
  // Equality of options includes the id, so two parses of the same reply never compare equal as
  // whole objects; the tests compare fields.
  EXPECT_NE(first.id, second.id);
  EXPECT_EQ(first.provider, std::nullopt);
  std::optional<ReplyOption> delivered;
  deliverParsedReplyOption(u8("はい\n中文：是"), AssistProvider::orvaneCloud,
                           [&](ReplyOption option) { delivered = std::move(option); });
  ASSERT_TRUE(delivered.has_value());
  EXPECT_EQ(delivered->ja, u8("はい"));
  EXPECT_EQ(delivered->zh, u8("是"));
  EXPECT_EQ(delivered->provider, AssistProvider::orvaneCloud);
}

}  // namespace
}  // namespace orvane
