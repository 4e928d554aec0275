/*
 * Runs whole reply bodies through the stream reader and compares the deltas and the outcome with
 * what is expected. readBody() plays the part of the caller: it feeds pieces until an outcome
 * comes and otherwise ends the body. A table covers the format of lines and frames, with each body
 * cut in three ways. Separate tests cover the line limit at its exact edge and the decoding of a
 * single frame.
 */
#include "translation/cloud_translation_stream_reader.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace orvane {
namespace {

using Outcome = CloudTranslationStreamReader::Outcome;

// What one body came to: the deltas in order and the outcome (none while reading goes on).
struct Reading {
  QStringList deltas;
  std::optional<Outcome> outcome;
};

// Feeds the body in pieces of `pieceSize` bytes (all at once when 0), then ends it.
Reading readBody(const QByteArray& body, qsizetype pieceSize = 0) {
  Reading reading;
  // The callback holds a reference to `reading`, which works because the reader does not outlive
  // this function.
  CloudTranslationStreamReader reader([&](const QString& delta) { reading.deltas.append(delta); });
  // The lower bound of 1 keeps the step from being zero for an empty body.
  const qsizetype step = pieceSize > 0 ? pieceSize : std::max<qsizetype>(body.size(), 1);
  for (qsizetype at = 0; at < body.size() && !reading.outcome; at += step) {
    // The last piece may be shorter: a body of 10 bytes in pieces of 7 is fed as 7 and then 3. The
    // loop condition stops the feeding after an outcome, as feed() requires.
    reading.outcome =
        reader.feed(QByteArrayView(body).sliced(at, std::min(step, body.size() - at)));
  }
  // An outcome that feed() gave must stand, so the end of the body counts only when there is none
  // yet.
  if (!reading.outcome) reading.outcome = CloudTranslationStreamReader::endOfBody();
  return reading;
}

// Shared by several causes, since the reader reports an error frame, a closing frame without text,
// a line over the limit and a missing closing frame in the same way.
const Outcome kSkipped = std::unexpected(CloudTranslationError::skipped);

Outcome translated(const QString& text, std::optional<TranslationUsage> usage = std::nullopt) {
  return CloudTranslationResult{text, usage};
}

// One body with the deltas and the outcome it must give. The name becomes part of the test's name,
// so it has to be unique in the table and made of characters that GoogleTest accepts there.
struct ReaderCase {
  const char* name;
  QByteArray body;
  QStringList deltas;
  Outcome outcome;
};

class StreamReaderTable : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(StreamReaderTable, ReadsTheBodyAsTheServiceSendsIt) {
  const ReaderCase& c = GetParam();
  // Whole, byte by byte and in uneven pieces: where the pieces break must not matter.
  for (qsizetype pieceSize : {qsizetype(0), qsizetype(1), qsizetype(7)}) {
    const Reading reading = readBody(c.body, pieceSize);
    // The deltas must match in number and order as well, so a delta passed on twice or joined with
    // another at a break would fail.
    EXPECT_EQ(reading.deltas, c.deltas) << "pieces of " << pieceSize;
    EXPECT_EQ(reading.outcome, c.outcome) << "pieces of " << pieceSize;
  }
}

// An ignored closing frame shows up as a skip: when "cached" is missing from the usage, the frame
// is dropped, the body ends without another one, and endOfBody() supplies the outcome. The cases
// with a bad frame in the middle put a good closing frame after it, which proves that the reading
// went on.
INSTANTIATE_TEST_SUITE_P(
    Frames, StreamReaderTable,
    ::testing::Values(
        ReaderCase{"DataWithAndWithoutASpace",
                   "data: {\"delta\":\"a\"}\ndata:{\"delta\":\"b\"}\n"
                   "data:   {\"done\":true,\"text\":\"AB\"}\n",
                   {"a", "b"},
                   translated("AB")},
        ReaderCase{"CrLfLineEnds",
                   "data: {\"delta\":\"a\"}\r\ndata: {\"done\":true,\"text\":\"A\"}\r\n",
                   {"a"},
                   translated("A")},
        ReaderCase{"OtherFieldsCommentsAndBlankLinesAreIgnored",
                   ": keep-alive\nevent: delta\nid: 4\n\n\r\nDATA: {\"delta\":\"x\"}\n"
                   "data: {\"delta\":\"a\"}\n\ndata: {\"done\":true,\"text\":\"A\"}\n",
                   {"a"},
                   translated("A")},
        ReaderCase{"AWrongTypedKeyIgnoresTheWholeFrame",
                   "data: {\"delta\":\"lost\",\"done\":\"yes\",\"text\":\"X\"}\n"
                   "data: {\"delta\":7}\ndata: {\"delta\":\"a\",\"usage\":{\"input\":1}}\n"
                   "data: {\"done\":true,\"text\":\"A\"}\n",
                   {},
                   translated("A")},
        ReaderCase{"NullReadsAsAbsent",
                   "data: {\"delta\":null,\"error\":null,\"usage\":null,\"done\":true,"
                   "\"text\":\"A\"}\n",
                   {},
                   translated("A")},
        ReaderCase{"LinesThatAreNotFramesAreIgnored",
                   "data: [1,2]\ndata: not json\ndata: {\"delta\":\"a\"\ndata:\n"
                   "data: {\"done\":true,\"text\":\"A\"}\n",
                   {},
                   translated("A")},
        ReaderCase{"ErrorOrTextWithoutDoneGoOn",
                   "data: {\"delta\":\"a\",\"error\":\"x\"}\ndata: {\"text\":\"early\"}\n"
                   "data: {\"done\":false,\"text\":\"no\"}\ndata: {\"done\":true,\"text\":\"A\"}\n",
                   {"a"},
                   translated("A")},
        ReaderCase{"AnEmptyDeltaIsNotPassedOn",
                   "data: {\"delta\":\"\"}\ndata: {\"done\":true,\"text\":\"A\"}\n",
                   {},
                   translated("A")},
        ReaderCase{"TheClosingFrameDeltaComesFirst",
                   "data: {\"done\":true,\"delta\":\"z\",\"text\":\"Z\"}\n",
                   {"z"},
                   translated("Z")},
        ReaderCase{"TheResultIsTheClosingTextNotTheDeltas",
                   "data: {\"delta\":\"Hel\"}\ndata: {\"delta\":\"lo\"}\n"
                   "data: {\"done\":true,\"text\":\" Hi there \"}\n",
                   {"Hel", "lo"},
                   translated(" Hi there ")},
        ReaderCase{"UsageIsCarried",
                   "data: {\"done\":true,\"text\":\"A\",\"usage\":{\"input\":12,\"output\":7,"
                   "\"cached\":0}}\n",
                   {},
                   translated("A", TranslationUsage{12, 7, 0})},
        ReaderCase{"UsageWithoutCachedIgnoresTheClosingFrame",
                   "data: {\"done\":true,\"text\":\"A\",\"usage\":{\"input\":12,\"output\":7}}\n",
                   {},
                   kSkipped},
        ReaderCase{"AnErrorCodeIsSkipped",
                   "data: {\"delta\":\"a\"}\ndata: {\"delta\":\"b\"}\n"
                   "data: {\"done\":true,\"error\":\"translate_timeout\",\"text\":\"AB\"}\n",
                   {"a", "b"},
                   kSkipped},
        ReaderCase{
            "AnEmptyOrMissingTextIsSkipped", "data: {\"done\":true,\"text\":\"\"}\n", {}, kSkipped},
        ReaderCase{"NoTextAtAllIsSkipped", "data: {\"done\":true}\n", {}, kSkipped},
        ReaderCase{"EndOfBodyWithoutDoneIsSkipped", "data: {\"delta\":\"a\"}\n", {"a"}, kSkipped},
        ReaderCase{"AnUnterminatedLastLineIsNotRead",
                   "data: {\"delta\":\"a\"}\ndata: {\"done\":true,\"text\":\"A\"}",
                   {"a"},
                   kSkipped},
        ReaderCase{"NothingAfterTheClosingFrameIsRead",
                   "data: {\"done\":true,\"text\":\"A\"}\ndata: {\"delta\":\"late\"}\n",
                   {},
                   translated("A")}),
    [](const auto& test) { return std::string(test.param.name); });

// A frame line padded with spaces inside the JSON to `lineBytes` bytes (without the line feed).
QByteArray frameLineOf(qsizetype lineBytes) {
  // The head is 29 bytes and the tail 1, so a line of 65536 bytes gets 65506 spaces. Lengths below
  // 30 would make the padding negative.
  const QByteArray head = "data: {\"done\":true,\"text\":\"A\"";
  const QByteArray tail = "}";
  // JSON allows white space before the closing brace, so the line stays a valid frame at any
  // length and only the limit can make it fail.
  return head + QByteArray(lineBytes - head.size() - tail.size(), ' ') + tail;
}

TEST(StreamReaderLimit, ALineMayHold65536Bytes) {
  const QByteArray line = frameLineOf(65536);
  ASSERT_EQ(line.size(), 65536);
  EXPECT_EQ(readBody(line + "\n").outcome, translated("A"));
  // Sixteen pieces of 4096 bytes fill the buffer to exactly 65536. The seventeenth holds just the
  // line feed, which adds nothing to the length.
  EXPECT_EQ(readBody(line + "\n", 4096).outcome, translated("A"));
}

// The line would be a valid frame if it were read, so the skip must come from its length.
TEST(StreamReaderLimit, ALineOf65537BytesIsSkipped) {
  const QByteArray line = frameLineOf(65537);
  EXPECT_EQ(readBody(line + "\n").outcome, kSkipped);
  // Here the seventeenth piece brings the closing brace as well as the line feed, and that one
  // byte takes the buffered line over the limit.
  EXPECT_EQ(readBody(line + "\n", 4096).outcome, kSkipped);
  // Without a line feed the reading stops as soon as the line is too long, not at the end.
  CloudTranslationStreamReader reader({});
  // A line that is exactly full and still open gives no outcome yet, because the next byte could
  // be its line feed.
  EXPECT_FALSE(reader.feed(QByteArray(65536, 'x')).has_value());
  EXPECT_EQ(reader.feed("x"), kSkipped);
}

TEST(StreamReaderLimit, TheLimitIsPerLine) {
  // Many long lines in a row are fine as long as each one fits.
  QByteArray body;
  // Each line has 2 + 65530 = 65532 bytes, 4 below the limit, but two of them together would
  // exceed it.
  for (int i = 0; i < 4; ++i) body += ": " + QByteArray(65530, 'c') + "\n";
  body += "data: {\"done\":true,\"text\":\"A\"}\n";
  // Pieces of 10000 bytes break inside the long lines, so this passes only if the buffer is
  // emptied after each line.
  EXPECT_EQ(readBody(body, 10000).outcome, translated("A"));
}

// Calls the decoder directly, without the "data:" field. The unknown key "extra" and the spaces
// around the object must do no harm.
TEST(StreamReaderFrame, DecodesEveryKnownKey) {
  const auto frame = CloudTranslationStreamReader::decodeFrame(
      R"( {"delta":"d","done":true,"text":"t","error":"e","usage":{"input":1,"output":2,"cached":3},"extra":[1]} )");
  // Fatal, because the checks below dereference the frame.
  ASSERT_TRUE(frame.has_value());
  EXPECT_EQ(frame->delta, "d");
  EXPECT_EQ(frame->done, true);
  EXPECT_EQ(frame->text, "t");
  EXPECT_EQ(frame->error, "e");
  EXPECT_EQ(frame->usage, (TranslationUsage{1, 2, 3}));
  // The number 1 is not taken for true; the wrong type rejects the frame.
  EXPECT_EQ(CloudTranslationStreamReader::decodeFrame(R"({"done":1})"), std::nullopt);
  // A count that is not whole fails the usage and, through it, the whole frame.
  EXPECT_EQ(
      CloudTranslationStreamReader::decodeFrame(R"({"usage":{"input":1.5,"output":2,"cached":3}})"),
      std::nullopt);
  // Bytes that cannot be parsed give nullopt, like any other text that is not JSON.
  EXPECT_EQ(CloudTranslationStreamReader::decodeFrame("\xff\xfe"), std::nullopt);
}

}  // namespace
}  // namespace orvane
