/*
 * Checks the caption board as a shown widget on a store built by the test fixtures. The usual path
 * is to put a board on a store, then change the store or click a button, and read back labels, row
 * keys, scroll values or trace output. No test calls the board's own refresh or the feed's sync,
 * so each passing check also shows that the board followed the store by itself. The first fixture
 * class covers the empty stage and starting, the second the feed of rows. BoardOnStore holds what
 * a board needs, except where one viewport state has to survive two boards.
 */
#include "ui/notch/caption_board_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>

#include "foundation/latency_trace.h"
#include "model/text/ui_text_capture.h"
#include "platform/desktop/clipboard.h"
#include "session/translation_session_store_caption_fixture.h"
#include "session/translation_session_store_lifecycle_test_fixture.h"
#include "support/fake_desktop_appearance.h"
#include "support/stdout_capture.h"
#include "ui/design/streaming_transcript_text.h"
#include "ui/notch/audio_level_waveform.h"
#include "ui/notch/caption_line_view.h"
#include "ui/notch/turn_transcript_text.h"

namespace orvane::test {
namespace {

using namespace Qt::StringLiterals;

// Gives the raw and the display texts the same value, so a test can compare either. Each call
// makes a fresh id, which is what the feed keys its rows by; two lines with equal texts are still
// two rows.
CaptionLine textLine(const QString& source, const QString& translation, bool isFinal = true) {
  CaptionLine line;
  line.id = QUuid::createUuid();
  line.sourceText = line.sourceDisplayText = source;
  line.translatedText = line.translatedDisplayText = translation;
  line.isFinal = isFinal;
  return line;
}

QList<CaptionLine> numberedLines(int count) {
  QList<CaptionLine> lines;
  for (int i = 0; i < count; ++i) {
    lines.append(textLine(u"Line %1"_s.arg(i), u"Zeile %1"_s.arg(i)));
  }
  return lines;
}

// The board on the store of a test, shown so that its layout and scrolling run.
struct BoardOnStore {
  // The services leave startSession empty, so the start button works on the store alone.
  BoardOnStore(TranslationSessionStore& store, Scheduler& scheduler)
      : board(store, viewportState, {scheduler, appearance, clipboard}) {
    board.resize(720, 520);
    // QWidget::isVisible() is true only when the ancestors are shown too, so without this every
    // visibility check on a child would read false.
    board.show();
  }

  std::vector<QUuid> rowIds() const {
    std::vector<QUuid> ids;
    for (const CaptionLineView* row : board.feed()->rows()) ids.push_back(row->key().id);
    return ids;
  }
  std::vector<bool> liveFlags() const {
    std::vector<bool> flags;
    for (const CaptionLineView* row : board.feed()->rows()) flags.push_back(row->key().isLive);
    return flags;
  }

  // The board keeps references to these objects. Members are built in the order of declaration and
  // destroyed in reverse, so the board must stay last. The appearance starts dark.
  FakeDesktopAppearance appearance{true};
  RecordingClipboard clipboard;
  CaptionFeedViewportState viewportState;
  CaptionBoardView board;
};

class CaptionBoardStartTest : public TranslationSessionStoreLifecycleTest {};

// A ready store with no lines and no start under way: the still meter stands where a start would
// show progress, and the hint doubles as the button's accessible description.
TEST_F(CaptionBoardStartTest, EmptyStateBeforeAnythingRunsOrWasHeard) {
  TranslationSessionStore& s = makeReadyStore();
  BoardOnStore view(s, scheduler);
  ASSERT_TRUE(view.board.showsEmptyState());
  StageEmptyStateView& empty = *view.board.emptyState();
  EXPECT_TRUE(empty.isVisible());
  EXPECT_FALSE(view.board.feed()->isVisible());
  EXPECT_EQ(empty.titleLabel()->text(), "Ready to start listening");
  EXPECT_EQ(empty.startButton()->text(), "Start Listening");
  EXPECT_EQ(empty.startButton()->symbolName(), "play.fill");
  EXPECT_EQ(empty.hintLabel()->text(), UIText::captionsEmptyHint());
  EXPECT_EQ(empty.startButton()->accessibleDescription(), UIText::captionsEmptyHint());
  EXPECT_TRUE(empty.waveform()->isVisible());
  EXPECT_FALSE(empty.progress()->isVisible());
  EXPECT_EQ(empty.waveform()->look().barCount, 13);
  EXPECT_FALSE(empty.permissionCard()->isVisible());
  EXPECT_EQ(empty.subtitleLabel()->text(), s.languagePairTitle() + u" · "_s + s.modeSummaryText());
}

TEST_F(CaptionBoardStartTest, ColoursFollowTheDesktopAppearance) {
  TranslationSessionStore& s = makeReadyStore();
  // One line is enough to bring up the feed, so the empty state is hidden in this test. Its labels
  // must take the new colours all the same, because it can come back later.
  s.setLines({textLine(u"Hola"_s, u"Hello"_s)});
  BoardOnStore view(s, scheduler);
  StageEmptyStateView& empty = *view.board.emptyState();
  const auto colour = [](const QWidget& widget) {
    return widget.palette().color(QPalette::WindowText);
  };
  EXPECT_EQ(colour(*empty.titleLabel()), DesignColor::textPrimary.resolve(ColorScheme::dark));
  // Only the appearance changes here; the palettes and the waveform tint have to follow from its
  // notification.
  view.appearance.setPrefersDark(false);
  EXPECT_EQ(colour(*empty.titleLabel()), DesignColor::textPrimary.resolve(ColorScheme::light));
  EXPECT_EQ(colour(*empty.hintLabel()), DesignColor::textSecondary.resolve(ColorScheme::light));
  EXPECT_EQ(colour(*view.board.feed()->placeholder()),
            DesignColor::textSecondary.resolve(ColorScheme::light));
  EXPECT_EQ(empty.waveform()->look().tint, DesignColor::success.resolve(ColorScheme::light));
}

TEST_F(CaptionBoardStartTest, StartingShowsProgressAndItsButtonCancelsTheStart) {
  // Keeps the transcriber's start from completing, which holds the store between starting and
  // running long enough to look at that stage.
  holdTranscriberStarts = true;
  TranslationSessionStore& s = makeReadyStore();
  BoardOnStore view(s, scheduler);
  StageEmptyStateView& empty = *view.board.emptyState();
  empty.startButton()->click();
  settle();
  ASSERT_TRUE(s.isStarting());
  ASSERT_FALSE(s.isRunning());
  // The text speaks of a permission on purpose: it shows below that the card stays hidden during a
  // start even with such a status.
  s.setStatusMessage(u"Waiting for the microphone permission"_s);
  EXPECT_TRUE(view.board.showsEmptyState());
  EXPECT_TRUE(empty.progress()->isVisible());
  EXPECT_FALSE(empty.waveform()->isVisible());
  EXPECT_EQ(empty.titleLabel()->text(), "Preparing to listen");
  EXPECT_EQ(empty.startButton()->text(), "Cancel");
  EXPECT_EQ(empty.startButton()->symbolName(), "xmark");
  EXPECT_EQ(empty.startButton()->kind(), PillButtonKind::stop);
  EXPECT_EQ(empty.hintLabel()->text(), s.statusMessage());
  EXPECT_EQ(empty.startButton()->accessibleDescription(), s.statusMessage());
  EXPECT_FALSE(empty.permissionCard()->isVisible()) << "hidden while starting";

  // The same button now cancels. The held starts are released only afterwards, so their completion
  // reaches a start already cancelled and must not turn the session on.
  empty.startButton()->click();
  for (const auto& made : transcribers) made->starts.release();
  settle();
  EXPECT_FALSE(s.isStarting());
  EXPECT_FALSE(s.isRunning());
  EXPECT_EQ(empty.startButton()->text(), "Start Listening");
}

// The card appears by the status message: "Ready" keeps it hidden, a denied permission shows it
// with that message as its text.
TEST_F(CaptionBoardStartTest, ThePermissionCardOpensThePageOfTheCaptureInUse) {
  struct Row {
    AudioInputSource source;
    RecordingWorkspace::SettingsPane pane;
  };
  TranslationSessionStore& s = makeReadyStore();
  BoardOnStore view(s, scheduler);
  CaptionPermissionCard& card = *view.board.emptyState()->permissionCard();
  s.setStatusMessage(u"Ready"_s);
  EXPECT_FALSE(card.isVisible());
  s.setStatusMessage(u"Screen capture Permission was denied."_s);
  ASSERT_TRUE(card.isVisible());
  EXPECT_EQ(card.statusLabel()->text(), s.statusMessage());
  for (const Row& row :
       {Row{AudioInputSource::systemAudio, RecordingWorkspace::SettingsPane::captureAccess},
        Row{AudioInputSource::microphone, RecordingWorkspace::SettingsPane::microphone}}) {
    s.setAudioInputSource(row.source);
    // Cleared before each click, so the comparison sees the panes of this click alone and would
    // also catch a page opened twice.
    workspace.requestedPanes.clear();
    card.actionButton()->click();
    EXPECT_EQ(workspace.requestedPanes, std::vector{row.pane});
  }
}

class CaptionBoardFeedTest : public CaptionRoadTest {};

TEST_F(CaptionBoardFeedTest, RunningWithoutLinesShowsOnlyThePlaceholder) {
  TranslationSessionStore& s = makeRunningStore();
  BoardOnStore view(s, scheduler);
  EXPECT_FALSE(view.board.showsEmptyState());
  CaptionTranscriptFeed& feed = *view.board.feed();
  EXPECT_TRUE(feed.isVisible());
  EXPECT_TRUE(feed.placeholder()->isVisible());
  EXPECT_EQ(feed.placeholder()->text(), "Captions will appear here.");
  EXPECT_GE(feed.placeholder()->height(), 96);
  // At the bottom of the viewport: the stack is pinned there.
  const QPoint bottom = feed.placeholder()->mapTo(&feed, QPoint(0, feed.placeholder()->height()));
  // The placeholder's lower edge is mapped into the feed's coordinates and should lie 24 above the
  // feed's bottom, give or take 2.
  EXPECT_NEAR(bottom.y(), feed.height() - 24, 2);
  EXPECT_TRUE(feed.rows().empty());
  EXPECT_FALSE(feed.jumpButton()->isVisible());
}

// The store is not running here; having lines is enough for the feed to show.
TEST_F(CaptionBoardFeedTest, TwentyLinesGiveTheLastTwelveRowsAndTranscriptionOnlyHasOneColumn) {
  TranslationSessionStore& s = makeStore();
  s.setLines(numberedLines(20));
  BoardOnStore view(s, scheduler);
  std::vector<QUuid> expected;
  // With 20 lines and room for 12 rows the first one shown is index 20 - 12 = 8, and the last is
  // 19.
  for (qsizetype i = 8; i < 20; ++i) expected.push_back(s.lines()[i].id);
  EXPECT_EQ(view.rowIds(), expected);
  EXPECT_FALSE(view.board.feed()->placeholder()->isVisible());
  for (const CaptionLineView* row : view.board.feed()->rows()) {
    EXPECT_EQ(row->columns().size(), 2u);
  }
  // The rows already on screen must change from two columns to one, with the same twelve lines.
  s.setSelectedModel(IntelligenceModel::transcriptionOnly);
  ASSERT_EQ(view.board.feed()->rows().size(), 12u);
  for (const CaptionLineView* row : view.board.feed()->rows()) {
    EXPECT_EQ(row->columns().size(), 1u);
    EXPECT_FALSE(row->key().showsTranslationPane);
  }
  // Lines cleared while nothing runs: back to the empty state.
  s.setLines({});
  EXPECT_TRUE(view.board.showsEmptyState());
}

TEST_F(CaptionBoardFeedTest, OnlyTheUnfinishedLastLineOfARunningSessionIsLive) {
  TranslationSessionStore& s = makeRunningStore();
  BoardOnStore view(s, scheduler);
  recognize(u"Good morning everyone."_s, metadata("apple:en-US:0", 1, true));
  recognize(u"Let's"_s, metadata("apple:en-US:2", 1, false));
  ASSERT_EQ(view.board.feed()->rows().size(), 2u);
  EXPECT_EQ(view.liveFlags(), (std::vector<bool>{false, true}));
  // The same utterance id with a higher revision updates the second row instead of adding a third,
  // and being final ends its live state.
  recognize(u"Let's begin."_s, metadata("apple:en-US:2", 2, true));
  EXPECT_EQ(view.liveFlags(), (std::vector<bool>{false, false}));
  recognize(u"So"_s, metadata("apple:en-US:4", 1, false));
  EXPECT_EQ(view.liveFlags(), (std::vector<bool>{false, false, true}));
  // The last line was never finished, so here it is the end of the session that takes away its
  // live flag.
  s.setIsRunning(false);
  EXPECT_EQ(view.liveFlags(), (std::vector<bool>{false, false, false}));
}

// Fourteen finished lines and one unfinished make fifteen, so the feed is already full and the
// live line is its last row.
TEST_F(CaptionBoardFeedTest, ARevisionOfTheLiveLineRebuildsThatRowOnly) {
  TranslationSessionStore& s = makeRunningStore();
  for (int i = 0; i < 14; ++i) {
    recognize(
        u"Sentence number %1."_s.arg(i),
        metadata(QByteArray("apple:en-US:").append(QByteArray::number(i)).constData(), 1, true));
  }
  recognize(u"And"_s, metadata("apple:en-US:20", 1, false));
  BoardOnStore view(s, scheduler);
  // A copy, because rebuildsById() returns a reference to the map that the feed goes on counting
  // in.
  const std::map<QUuid, int> before = view.board.feed()->rebuildsById();
  const QUuid live = s.displayedLines().last().id;
  ASSERT_EQ(view.board.feed()->rows().size(), 12u);
  const QString texts[] = {u"And then"_s, u"And then we"_s, u"And then we left"_s};
  for (int i = 0; i < 3; ++i) {
    recognize(texts[i], metadata("apple:en-US:20", 2 + i, false));
  }
  std::map<QUuid, int> after = view.board.feed()->rebuildsById();
  // Three revisions, numbered 2, 3 and 4, give three rebuilds. With the live id removed from both
  // maps the rest must be equal, so no other row was rebuilt and no new id came in.
  EXPECT_EQ(after[live], before.at(live) + 3);
  after.erase(live);
  std::map<QUuid, int> others = before;
  others.erase(live);
  EXPECT_EQ(after, others);
  // The same view, now showing the newest text.
  const auto* source = view.board.feed()->rows().back()->columns().front()->shortText();
  EXPECT_EQ(source->text(), u"And then we left"_s);
}

TEST_F(CaptionBoardFeedTest, ScrolledBackTheJumpButtonShowsAndBringsTheReaderBack) {
  TranslationSessionStore& s = makeStore();
  s.setLines(numberedLines(12));
  BoardOnStore view(s, scheduler);
  CaptionTranscriptFeed& feed = *view.board.feed();
  QScrollBar& bar = *feed.scrollArea()->verticalScrollBar();
  // Makes sure that the lines overflow the viewport; otherwise there would be nothing to scroll
  // back through.
  ASSERT_GT(bar.maximum(), 100);
  EXPECT_EQ(bar.value(), bar.maximum());
  EXPECT_FALSE(feed.jumpButton()->isVisible());
  // A drag up, released well above the bottom.
  emit bar.sliderPressed();
  // The value is set between the slider's press and release signals, which stand in for a real
  // drag without mouse events.
  bar.setValue(bar.maximum() - 200);
  emit bar.sliderReleased();
  EXPECT_FALSE(view.viewportState.followState.isFollowingLatest);
  ASSERT_TRUE(view.viewportState.readingAnchor.has_value());
  ASSERT_TRUE(feed.jumpButton()->isVisible());
  const QRect button = feed.jumpButton()->geometry();
  // QRect::right() is the last pixel inside the rectangle, hence the extra 1: in a feed 600 wide,
  // a button ending at pixel 583 leaves 600 - 583 - 1 = 16.
  EXPECT_EQ(feed.width() - button.right() - 1, 16);
  EXPECT_EQ(feed.height() - button.bottom() - 1, 16);
  // A new line does not move the reader.
  const int reading = bar.value();
  auto lines = s.lines();
  lines.append(textLine(u"Newest"_s, u"Neueste"_s));
  s.setLines(lines);
  EXPECT_EQ(bar.value(), reading);
  // The jump must undo both halves of the reading state, the follow flag and the anchor, as well
  // as move the bar.
  feed.jumpButton()->click();
  EXPECT_TRUE(view.viewportState.followState.isFollowingLatest);
  EXPECT_FALSE(view.viewportState.readingAnchor.has_value());
  EXPECT_EQ(bar.value(), bar.maximum());
  EXPECT_FALSE(feed.jumpButton()->isVisible());
}

// The viewport state lives outside the board, so it carries the reader's place from the destroyed
// board to the next one.
TEST_F(CaptionBoardFeedTest, ARebuiltFeedReturnsToTheSameLineAtTheSameOffset) {
  TranslationSessionStore& s = makeStore();
  s.setLines(numberedLines(12));
  FakeDesktopAppearance appearance(true);
  RecordingClipboard clipboard;
  CaptionFeedViewportState state;
  const auto makeBoard = [&] {
    auto board = std::make_unique<CaptionBoardView>(
        s, state, CaptionBoardServices{scheduler, appearance, clipboard});
    board->resize(720, 520);
    board->show();
    return board;
  };
  auto board = makeBoard();
  QScrollBar* bar = board->feed()->scrollArea()->verticalScrollBar();
  emit bar->sliderPressed();
  bar->setValue(bar->maximum() / 3);
  emit bar->sliderReleased();
  ASSERT_TRUE(state.readingAnchor.has_value());
  // Copied, since the second board works on the same state and could replace the anchor before the
  // comparison.
  const CaptionFeedReadingAnchor anchor = *state.readingAnchor;
  // Measures from the top of the visible area, so the result is where the reader sees the row,
  // whatever the bar's value is.
  const auto rowTop = [](CaptionBoardView& view, const QUuid& id) {
    for (CaptionLineView* row : view.feed()->rows()) {
      if (row->key().id == id)
        return row->mapTo(view.feed()->scrollArea()->viewport(), QPoint()).y();
    }
    // A lambda that returns a value cannot use the fatal ASSERT macros, so the failure is recorded
    // and 0 returned.
    ADD_FAILURE() << "no row";
    return 0;
  };
  const int before = rowTop(*board, anchor.lineId);
  // Destroyed before the next is made, so two boards never share the state at once. The bar
  // pointer dies with this board and must not be used below.
  board.reset();
  board = makeBoard();
  // Runs the work the new board has put on the scheduler before its position is measured.
  scheduler.runPending();
  EXPECT_FALSE(state.followState.isFollowingLatest);
  EXPECT_NEAR(rowTop(*board, anchor.lineId), before, 1);
  EXPECT_TRUE(board->feed()->jumpButton()->isVisible());
}

TEST_F(CaptionBoardFeedTest, BoardColumnsMarkTheirTextsOnTheTrace) {
  TranslationSessionStore& s = makeStore();
  latency_trace::setEnabledForTesting(true);
  StdoutCapture capture;
  {
    auto line = textLine(u"Hello"_s, u"Bonjour"_s);
    // The translation is only the placeholder, which must leave no mark: the first layout gives
    // three marks, not four.
    auto pending = textLine(u"Next"_s, UIText::translatingPlaceholder(), false);
    s.setLines({line, pending});
    BoardOnStore view(s, scheduler);
    // The new text does not begin with the old one, so its mark is expected as a rewrite. The
    // unchanged translation adds no mark.
    line.sourceText = line.sourceDisplayText = u"Yellow"_s;
    // The fields are changed directly on the local copy, so the revision has to be raised by hand
    // as well.
    ++line.revision;
    s.setLines({line, pending});
  }
  const QByteArray trace = capture.finish();
  // Switched off before the first ASSERT, which leaves the test on failure and would otherwise
  // leave tracing on for later tests.
  latency_trace::setEnabledForTesting(false);
  // Trimming removes the final newline, which would otherwise give an empty fifth piece. The size
  // check then guards the indexing below.
  const QList<QByteArray> lines = trace.trimmed().split('\n');
  ASSERT_EQ(lines.size(), 4) << trace.toStdString();
  struct Expected {
    const char* stage;
    int rewrite;
  };
  const Expected expected[] = {{"\"board.source\"", 0},
                               {"\"board.translation\"", 0},
                               {"\"board.source\"", 0},
                               {"\"board.source\"", 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(lines[i].contains(expected[i].stage)) << lines[i].toStdString();
    EXPECT_TRUE(lines[i].contains("\"rewrite\":" + QByteArray::number(expected[i].rewrite)))
        << lines[i].toStdString();
  }
  // The trace writes the line id in upper case and without braces, and the rewrite must carry the
  // id of the changed first line.
  EXPECT_TRUE(
      lines[3].contains(s.lines()[0].id.toString(QUuid::WithoutBraces).toUpper().toLatin1()));
}

}  // namespace
}  // namespace orvane::test
