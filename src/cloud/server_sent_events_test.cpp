/*
 * Checks the line reader and the event parser together, then the parser alone. A table pairs
 * stream bodies with the updates and the ending they must produce; feed() plays a body in pieces
 * of a given size and records what came out. The same table runs for several piece sizes, which
 * shows that the cuts between network reads don't matter. The last two tests call consume() and
 * Payload::decode() directly.
 */
#include "cloud/server_sent_events.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "cloud/server_sent_event_reader.h"

namespace orvane {
namespace {

using Kind = CloudError::Kind;

constexpr qsizetype kCap = ServerSentEventReader::kMaxLineBytes;

// How a fed body ended.
struct Ending {
  std::optional<QString> answer;      // the closing event was accepted
  std::optional<Kind> cloudError;     // the client's own error
  std::optional<QString> streamCode;  // for Kind::stream
  bool decodingError = false;         // the payload did not decode
  bool endOfBody = false;             // the body ran out first
};

// The updates are kept in the order received, and each is the whole answer so far: deltas "a" and
// "b" give "a", "ab".
struct FedBody {
  QStringList updates;
  Ending ending;
};

// Feeds `body` in pieces of `pieceSize` bytes (all at once when 0), then ends the body.
FedBody feed(const QByteArray& body, qsizetype pieceSize) {
  FedBody run;
  ServerSentEventReader reader([&](const QString& text) { run.updates.append(text); });
  // The lower bound of 1 keeps the step positive for an empty body.
  const qsizetype step = pieceSize > 0 ? pieceSize : std::max<qsizetype>(body.size(), 1);
  for (qsizetype at = 0; at < body.size(); at += step) {
    // The last piece may be shorter: 10 bytes in pieces of 7 are fed as 7 and 3.
    auto outcome = reader.feed(QByteArrayView(body).sliced(at, std::min(step, body.size() - at)));
    if (!outcome) {
      const CloudFailure& failure = outcome.error();
      // A payload that doesn't decode leaves cloudError unset, which is why the decoding cases in
      // the table name no error kind.
      if (const CloudError* error = failure.cloudError()) {
        run.ending.cloudError = error->kind();
        if (error->is(Kind::stream)) run.ending.streamCode = error->code();
      }
      run.ending.decodingError = failure.decodingError() != nullptr;
      return run;
    }
    // Stops at the answer as the reader requires nothing more; later pieces are never fed.
    if (*outcome) {
      run.ending.answer = **outcome;
      return run;
    }
  }
  // Reached only when no piece ended the run, so the error comes from endOfBody() and not from
  // feed().
  run.ending.endOfBody = true;
  const CloudFailure failure = reader.endOfBody();
  if (const CloudError* error = failure.cloudError()) run.ending.cloudError = error->kind();
  return run;
}

// The first LF ends the data line; the second forms the empty line that dispatches the event.
QByteArray event(const QByteArray& json) { return "data: " + json + "\n\n"; }
// The text is pasted into the JSON as it stands, so callers must escape it themselves: "\\n" in
// C++ arrives as a JSON escape and decodes to a line feed.
QByteArray delta(const QByteArray& text) { return event(R"({"delta":")" + text + R"("})"); }
const QByteArray kDone = event(R"({"done":true})");

// An unset answer or error is an expectation too: the run must not produce one.
struct Case {
  const char* name;
  QByteArray body;
  QStringList updates;
  std::optional<QString> answer;
  std::optional<Kind> error;
  bool decodingError = false;
  std::optional<QString> streamCode = std::nullopt;
};

std::vector<Case> cases() {
  QByteArray crlf = delta("a") + delta("b") + kDone;
  // The dispatching empty lines become CR LF as well, so dropping the CR must leave them empty.
  crlf.replace("\n", "\r\n");
  QByteArray cr = delta("a") + delta("b") + kDone;
  // With no LF left, the whole body is a single unfinished line.
  cr.replace("\n", "\r");

  // The limit cases count the leading colon. The limit is 256 * 1024 = 262144 bytes: a colon and
  // kCap - 1 fillers make exactly 262144 and pass, while a colon and kCap fillers make 262145 and
  // fail. With a CR, 1 + 262143 + 1 is again 262145, so that line fails although its text alone
  // would fit. The fillers sit in comment lines, so accepted ones add nothing to the answer.
  return {
      {"LineFeeds", delta("a") + delta("b") + kDone, {"a", "ab"}, "ab", {}},
      {"CarriageReturnLineFeeds", crlf, {"a", "ab"}, "ab", {}},
      // Only LF ends a line: a lone CR stays in it, so the body never gets past its first line.
      {"LoneCarriageReturnsEndNothing", cr, {}, {}, Kind::incompleteStream},
      {"CommentsAndOtherFields",
       ": keep-alive\nevent: answer\nid: 7\nretry: 10\n\n" + delta("a") + ":\n\n" + kDone,
       {"a"},
       "a",
       {}},
      {"DataSplitOverLinesIsJoinedWithLineFeed",
       "data: {\"delta\":\ndata: \"x\"}\n\n" + kDone,
       {"x"},
       "x",
       {}},
      {"NoSpaceAfterColonReadsTheSame", "data:{\"delta\":\"a\"}\n\n" + kDone, {"a"}, "a", {}},
      {"TwoSpacesKeepOne", "data:  {\"delta\":\" a\"}\n\n" + kDone, {" a"}, " a", {}},
      {"ColonInsideValueKept", delta("a:b") + kDone, {"a:b"}, "a:b", {}},
      {"DataLineWithoutColonIsEmptyData", "data\n\n" + delta("a") + kDone, {"a"}, "a", {}},
      {"TwoBareDataLinesJoinToALineFeed", "data\ndata\n\n" + kDone, {}, {}, {}, true},
      {"BareWordIsNotAnEndMarker", "data: [DONE]\n\n", {}, {}, {}, true},
      {"DeltaOfWrongType", event(R"({"delta":5})"), {}, {}, {}, true},
      {"NullDeltaIsAbsent", event(R"({"delta":null})") + delta("a") + kDone, {"a"}, "a", {}},
      {"EmptyDeltaAddsNothing", event(R"({"delta":""})") + delta("a") + kDone, {"a"}, "a", {}},
      {"DeltaOfClosingEventIsNotAdded",
       delta("a") + event(R"({"delta":"z","done":true})"),
       {"a"},
       "a",
       {}},
      {"DoneWithErrorFailsAfterText",
       delta("a") + event(R"({"done":true,"error":"rate_limited"})"),
       {"a"},
       {},
       Kind::stream,
       false,
       QStringLiteral("rate_limited")},
      {"ErrorWithoutDoneIsIgnored", event(R"({"delta":"a","error":"x"})") + kDone, {"a"}, "a", {}},
      {"BlankAnswerIsIncomplete",
       delta(" ") + delta("\\n") + kDone,
       {" ", " \n"},
       {},
       Kind::incompleteStream},
      {"BodyEndsWithoutClosingEvent",
       delta("a") + delta("b"),
       {"a", "ab"},
       {},
       Kind::incompleteStream},
      // The closing event's blank line never comes: the event is never dispatched.
      {"MissingBlankLineAfterClosingEvent",
       delta("a") + "data: {\"done\":true}\n",
       {"a"},
       {},
       Kind::incompleteStream},
      // A last line without LF is never parsed.
      {"MissingFinalLineFeed",
       delta("a") + "data: {\"delta\":\"b\"}\n\ndata: {\"done\":true}",
       {"a", "ab"},
       {},
       Kind::incompleteStream},
      {"NothingIsReadAfterTheClosingEvent",
       delta("a") + kDone + delta("z") + "\xff\xff",
       {"a"},
       "a",
       {}},
      {"InvalidUtf8IsReplaced",
       delta("a\xff"
             "b") +
           kDone,
       {u"a\uFFFDb"_qs},
       u"a\uFFFDb"_qs,
       {}},
      {"LineAtTheLimit",
       ":" + QByteArray(kCap - 1, 'x') + "\n" + delta("a") + kDone,
       {"a"},
       "a",
       {}},
      {"LineOneOverTheLimit",
       ":" + QByteArray(kCap, 'x') + "\n" + delta("a") + kDone,
       {},
       {},
       Kind::invalidResponse},
      {"LineOneUnderTheLimit",
       ":" + QByteArray(kCap - 2, 'x') + "\n" + delta("a") + kDone,
       {"a"},
       "a",
       {}},
      // The CR before LF counts while the line is assembled.
      {"CarriageReturnCountsTowardsTheLimit",
       ":" + QByteArray(kCap - 1, 'x') + "\r\n" + delta("a") + kDone,
       {},
       {},
       Kind::invalidResponse},
      {"UnterminatedLineOverTheLimit",
       ":" + QByteArray(kCap + 10, 'x'),
       {},
       {},
       Kind::invalidResponse},
  };
}

// The parameter is the piece size handed to feed(), 0 meaning the whole body at once.
class EventStreamTableTest : public ::testing::TestWithParam<qsizetype> {};

TEST_P(EventStreamTableTest, Cases) {
  for (const Case& c : cases()) {
    // Names the table row in a failure message, as all rows share one test.
    SCOPED_TRACE(c.name);
    // Byte by byte is slow for the long lines; they are checked whole and in large pieces.
    if (GetParam() == 1 && c.body.size() > 4096) continue;
    // Updates come per event and not per piece, so one set of expectations serves all sizes.
    const FedBody run = feed(c.body, GetParam());
    EXPECT_EQ(run.updates, c.updates);
    EXPECT_EQ(run.ending.answer, c.answer);
    EXPECT_EQ(run.ending.cloudError, c.error);
    EXPECT_EQ(run.ending.decodingError, c.decodingError);
    // Compared only where a row gives a code.
    if (c.streamCode) {
      EXPECT_EQ(run.ending.streamCode, c.streamCode);
    }
  }
}

// Whole bodies, one byte at a time, and pieces that cut lines and UTF-8 sequences anywhere.
INSTANTIATE_TEST_SUITE_P(Pieces, EventStreamTableTest, ::testing::Values(0, 1, 7, 4093));

// The text a consumed line gave; "failed" when it failed.
QString given(const std::expected<std::optional<QString>, CloudFailure>& outcome) {
  // Both words are plain strings, so a test's answer text must not be "failed" or "nothing".
  if (!outcome) return QStringLiteral("failed");
  return outcome->value_or(QStringLiteral("nothing"));
}

TEST(EventStreamTest, ConsumeGivesTheWholeTextOnlyWhenAnEventAddedText) {
  ServerSentEvents stream;
  // A data line is only collected; the empty line after it makes the text grow.
  EXPECT_EQ(given(stream.consume(u"data: {\"delta\":\"He\"}")), "nothing");
  EXPECT_EQ(given(stream.consume(u"")), "He");
  EXPECT_EQ(given(stream.consume(u"data: {\"delta\":\"llo\"}")), "nothing");
  EXPECT_EQ(given(stream.consume(u"")), "Hello");
  EXPECT_EQ(given(stream.consume(u"")), "nothing") << "a blank line alone";
  // Text alone is not enough: "Hello" is there, but no closing event has been accepted.
  EXPECT_FALSE(stream.finish().has_value()) << "not completed";
  EXPECT_EQ(given(stream.consume(u"data: {\"done\":true}")), "nothing");
  // The closing event adds no text, so its success shows in completed() and not in the returned
  // value.
  EXPECT_EQ(given(stream.consume(u"")), "nothing");
  EXPECT_TRUE(stream.completed());
  EXPECT_EQ(stream.finish().value_or(QString()), "Hello");
}

TEST(EventStreamTest, PayloadIgnoresUnknownKeysAndRejectsNonObjects) {
  auto payload = ServerSentEvents::Payload::decode(R"({"delta":"a","usage":{"n":1},"done":false})");
  ASSERT_TRUE(payload.has_value());
  EXPECT_EQ(payload->delta, std::optional<QString>(u"a"_qs));
  // An explicit false stays distinct from an absent key.
  EXPECT_EQ(payload->done, std::optional<bool>(false));
  EXPECT_FALSE(payload->error.has_value());
  // Valid JSON, but an array at the top level.
  EXPECT_FALSE(ServerSentEvents::Payload::decode("[1]").has_value());
  EXPECT_FALSE(ServerSentEvents::Payload::decode(R"({"done":"yes"})").has_value());
  EXPECT_FALSE(ServerSentEvents::Payload::decode(R"({"error":3})").has_value());
}

}  // namespace
}  // namespace orvane
