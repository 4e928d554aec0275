/*
 * Runs the model on a manually advanced scheduler and checks what it shows, copies and marks at
 * given moments. Models come from makeModel, whose callback counts notifications in the fixture;
 * show passes one string as both the full and the displayed text, while setText is called directly
 * where the two forms or copyability matter. Deadlines are checked just before and right at the
 * moment they fall due. The last test reads the latency marks from captured standard output
 * instead of from the model.
 */
#include "ui/notch/turn_transcript_model.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

#include "foundation/latency_trace.h"
#include "model/text/ui_text_capture.h"
#include "support/manual_scheduler_fixture.h"
#include "support/stdout_capture.h"

namespace orvane {
namespace {

const QUuid kLine = QUuid::fromString(QStringLiteral("{0a1b2c3d-0000-4000-8000-00000000abcd}"));

class TurnTranscriptModelTest : public test::ManualSchedulerTest {
 protected:
  TurnTranscriptModel makeModel(
      TurnTranscriptModel::Column column = TurnTranscriptModel::Column::source) {
    // Returned as a temporary, so the model is built directly in the caller's variable and the
    // this its updater callback captures later stays valid.
    return TurnTranscriptModel(scheduler, kLine, column, [this] { ++changes; });
  }
  void show(TurnTranscriptModel& model, const QString& text) { model.setText(text, text); }
  int changes = 0;
};

// The rewrites arrive at 0, 0.1 and 0.2 s and the text changes at 0.28 s. That is only 0.08 s
// after R3, so a newer rewrite replaces the waiting text without restarting the wait.
TEST_F(TurnTranscriptModelTest, RewritesOnALiveColumnWaitAndTheNewestIsShown) {
  auto model = makeModel();
  model.setHoldsLiveRewrites(true);
  show(model, "I think we");
  show(model, "I sink");  // R1 at 0
  advance(0.1);
  show(model, "I think he");  // R2
  advance(0.1);
  show(model, "I thought");  // R3
  EXPECT_EQ(model.shownText(), "I think we");
  advance(0.079);
  EXPECT_EQ(model.shownText(), "I think we");
  advance(0.001);
  EXPECT_EQ(model.shownText(), "I thought");
  EXPECT_NEAR(elapsedSeconds(), 0.28, 1e-9);
}

// "Could" does not begin with the visible "Good" and has to wait, whereas "Good morning" extends
// it and shows at once. Advancing a full second goes well past the hold and proves that "Could"
// does not come back.
TEST_F(TurnTranscriptModelTest, GrowthDuringAHoldShowsAtOnceAndDropsTheRewrite) {
  auto model = makeModel();
  model.setHoldsLiveRewrites(true);
  show(model, "Good");
  show(model, "Could");  // held
  show(model, "Good morning");
  EXPECT_EQ(model.shownText(), "Good morning");
  advance(1);
  EXPECT_EQ(model.shownText(), "Good morning");
}

// Three ways past the hold: the flag is off, the visible text is the placeholder, which apply
// exempts, or the visible text is empty, which any text extends. Time is not advanced, so
// "Bonjour" has to appear within the call itself.
TEST_F(TurnTranscriptModelTest, ChangesShowAtOnceWhereNothingIsHeld) {
  const QString placeholder = UIText::translatingPlaceholder();
  struct Case {
    const char* name;
    bool live;
    QString first;
  };
  const std::vector<Case> cases = {
      {"not live", false, "Hello there"},
      {"placeholder on a live column", true, placeholder},
      {"empty on a live column", true, ""},
  };
  for (const auto& c : cases) {
    auto model = makeModel(TurnTranscriptModel::Column::translation);
    model.setHoldsLiveRewrites(c.live);
    show(model, c.first);
    show(model, "Bonjour");
    EXPECT_EQ(model.shownText(), "Bonjour") << c.name;
  }
}

TEST_F(TurnTranscriptModelTest, LosingTheLiveFlagShowsTheWaitingText) {
  auto model = makeModel();
  model.setHoldsLiveRewrites(true);
  show(model, "one two");
  show(model, "one too");
  EXPECT_EQ(model.shownText(), "one two");
  // No time passes here, so the waiting text appears because the flag change runs apply again, not
  // because the hold ran out.
  model.setHoldsLiveRewrites(false);
  EXPECT_EQ(model.shownText(), "one too");
}

TEST_F(TurnTranscriptModelTest, LongTextViewAbove4000Characters) {
  // The limit itself still counts as short; the scrollable view starts one character above it.
  EXPECT_FALSE(usesScrollableTranscriptText(QString(4000, 'a')));
  EXPECT_TRUE(usesScrollableTranscriptText(QString(4001, 'a')));
  // 4001 code units but 2001 characters: an accent on every second one.
  QString accented;
  for (int i = 0; i < 2000; ++i) {
    accented += QStringLiteral("e\u0301");
  }
  accented += 'x';
  EXPECT_EQ(transcriptCharacterCount(accented), 2001);
  // With 4001 code units the quick size check does not settle the answer, so this case depends on
  // the cluster count.
  EXPECT_FALSE(usesScrollableTranscriptText(accented));
}

TEST_F(TurnTranscriptModelTest, CopyTakesTheTrimmedFullTextAndConfirmsFor900Ms) {
  auto model = makeModel();
  // The two forms differ so that the clipboard shows which one was copied.
  model.setText("  the whole long text \n", "…long text");
  std::vector<QString> clipboard;
  ASSERT_TRUE(model.canCopy());
  ASSERT_TRUE(model.copy([&](const QString& text) { clipboard.push_back(text); }));
  EXPECT_EQ(clipboard, std::vector<QString>{"the whole long text"});
  EXPECT_TRUE(model.isCopyFeedbackVisible());
  advance(0.5);
  // This copy at 0.5 s moves the end of the confirmation from 0.9 s to 1.4 s; the check at 1.399 s
  // would fail if the first timer still counted.
  ASSERT_TRUE(model.copy([&](const QString& text) { clipboard.push_back(text); }));
  advance(0.899);
  EXPECT_TRUE(model.isCopyFeedbackVisible());  // counted from the second copy
  advance(0.001);
  EXPECT_FALSE(model.isCopyFeedbackVisible());
}

TEST_F(TurnTranscriptModelTest, BlanksAndThePlaceholderAreNotCopied) {
  // The padded placeholder differs from the plain one until it is trimmed, so it checks that the
  // comparison is made on the trimmed text.
  for (const QString& text :
       {QString(" \n\t "), UIText::translatingPlaceholder(),
        QStringLiteral("  ") + UIText::translatingPlaceholder() + QStringLiteral("\n")}) {
    auto model = makeModel(TurnTranscriptModel::Column::translation);
    show(model, text);
    bool put = false;
    EXPECT_FALSE(model.canCopy());
    EXPECT_FALSE(model.copy([&](const QString&) { put = true; }));
    EXPECT_FALSE(put);
    EXPECT_FALSE(model.isCopyFeedbackVisible());
  }
}

// A failure notice stands in the translation's place but is never copied as a translation; the
// translation that replaces it is.
TEST_F(TurnTranscriptModelTest, ANoticeIsShownButNotCopiedUntilATranslationReplacesIt) {
  auto model = makeModel(TurnTranscriptModel::Column::translation);
  const QString notice = QStringLiteral("Could not connect to the server.");
  model.setText(notice, notice, false);
  EXPECT_EQ(model.shownText(), notice);
  bool put = false;
  EXPECT_FALSE(model.canCopy());
  EXPECT_FALSE(model.copy([&](const QString&) { put = true; }));
  EXPECT_FALSE(put);
  // Both strings stay the same in the next call, so the count can rise only through the
  // notification for copyability.
  const int before = changes;
  model.setText(notice, notice, true);
  EXPECT_GT(changes, before) << "the copy control follows a change of copyability alone";
  model.setText(QStringLiteral("Buenos dias"), QStringLiteral("Buenos dias"), true);
  std::vector<QString> clipboard;
  EXPECT_TRUE(model.copy([&](const QString& text) { clipboard.push_back(text); }));
  EXPECT_EQ(clipboard, std::vector<QString>{"Buenos dias"});
}

TEST_F(TurnTranscriptModelTest, LatencyMarksPerShownChange) {
  // Tracing has to be on before the first text is set, since mark returns early while it is off.
  latency_trace::setEnabledForTesting(true);
  test::StdoutCapture capture;
  {
    auto source = makeModel();
    show(source, "Hello");         // first appearance
    show(source, "Hello world");   // growth
    show(source, "Hello world");   // unchanged: no mark
    show(source, "Yellow world");  // rewrite, not live: shown at once
    auto translation = makeModel(TurnTranscriptModel::Column::translation);
    show(translation, UIText::translatingPlaceholder());  // no mark
    show(translation, "Bonjour");                         // after the placeholder: not a rewrite
  }
  const QByteArray trace = capture.finish();
  // Switched off before the first assertion, because a failing ASSERT leaves the test at once and
  // tracing would stay on for later tests.
  latency_trace::setEnabledForTesting(false);
  const QList<QByteArray> lines = trace.trimmed().split('\n');
  // Four lines remain from six shown texts: the repeated "Hello world" and the placeholder leave
  // no mark. This is an ASSERT because the loop below indexes four lines.
  ASSERT_EQ(lines.size(), 4) << trace.toStdString();
  // The same id as kLine, in the form mark writes: upper case and without braces.
  const QByteArray id = "0A1B2C3D-0000-4000-8000-00000000ABCD";
  struct Expected {
    const char* stage;
    int characters;
    int rewrite;
  };
  // The third entry is a rewrite because "Yellow world" does not start with "Hello world";
  // "Bonjour" follows the placeholder and so counts as new text.
  const Expected expected[] = {{"board.source", 5, 0},
                               {"board.source", 11, 0},
                               {"board.source", 12, 1},
                               {"board.translation", 7, 0}};
  for (int i = 0; i < 4; ++i) {
    const QByteArray& line = lines[i];
    EXPECT_TRUE(line.contains(expected[i].stage)) << line.toStdString();
    EXPECT_TRUE(line.contains(id)) << line.toStdString();
    EXPECT_TRUE(line.contains("\"characters\":" + QByteArray::number(expected[i].characters)))
        << line.toStdString();
    EXPECT_TRUE(line.contains("\"rewrite\":" + QByteArray::number(expected[i].rewrite)))
        << line.toStdString();
  }
}

}  // namespace
}  // namespace orvane
