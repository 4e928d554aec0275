/*
 * Drives the transcript column with a hand-moved clock, a recording clipboard and a fake
 * appearance, so the timing of holds and copy feedback can be checked to the millisecond. The
 * fixture tests push texts into a shown widget and read the state of its child views. One plain
 * test feeds tables of numbers to the free layout decisions without a widget.
 */
#include "ui/notch/turn_transcript_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <optional>

#include "model/text/ui_text_capture.h"
#include "platform/desktop/clipboard.h"
#include "support/fake_desktop_appearance.h"
#include "support/manual_scheduler_fixture.h"
#include "support/ui_language.h"
#include "ui/design/streaming_transcript_text.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;

const QUuid kLine = QUuid::fromString(QStringLiteral("{0a1b2c3d-0000-4000-8000-00000000abcd}"));

class TurnTranscriptTextTest : public test::ManualSchedulerTest {
 protected:
  std::unique_ptr<TurnTranscriptText> make() {
    auto text = std::make_unique<TurnTranscriptText>(
        QStringLiteral("Original"), kLine, TurnTranscriptModel::Column::source,
        TurnTranscriptLook{DesignFont::sourceLine, DesignColor::textPrimary, 0}, scheduler,
        appearance, clipboard);
    // A real size and a shown window are needed: wrapping depends on the width, and isVisible is
    // false for children of a window that is not shown.
    text->resize(420, 260);
    text->show();
    return text;
  }
  // Uses one string as both the full and the display text, for tests where the difference does not
  // matter.
  void set(TurnTranscriptText& view, const QString& text) { view.setText(text, text); }

  // Expected strings such as "Copy Original" and "Copied" are English, so the language is set for
  // each test.
  test::UiLanguage english{"en-US"};
  test::FakeDesktopAppearance appearance{true};
  RecordingClipboard clipboard;
};

// A long text of `count` characters made of words, so it wraps.
QString words(int count) {
  QString text;
  while (text.size() < count) text += QStringLiteral("word ");
  // The loop may overshoot: 4001 needs 801 words, or 4005 characters, and is cut back to the exact
  // count.
  text.truncate(count);
  // The last character becomes an x because a count such as 4000 would end in a space, which
  // trimming could remove. The count must be at least 1, or there is no last character.
  text.back() = QLatin1Char('x');
  return text;
}

TEST_F(TurnTranscriptTextTest, LiveRewritesWaitForTheHoldAndTheNewestShows) {
  auto view = make();
  set(*view, "We are here");
  view->setHoldsLiveRewrites(true);
  // These arrive at 0, 100 and 200 ms, all within the hold. If each rewrite started the hold anew,
  // it would end at 480 ms and the check at 300 ms would fail.
  const QString rewrites[] = {"Where are", "Wear a hair", "We were there"};
  for (const QString& rewrite : rewrites) {
    set(*view, rewrite);
    EXPECT_EQ(view->shortText()->text(), "We are here");
    scheduler.advance(100ms);
  }
  // 0.3 s after the first: the hold ended at 0.28 s with the last rewrite.
  EXPECT_EQ(view->shortText()->text(), "We were there");
  // Growth is shown at once, and a column losing its live flag shows its text at once.
  set(*view, "We were there today");
  // The new text begins with the shown one, which makes it growth and not a rewrite.
  EXPECT_EQ(view->shortText()->text(), "We were there today");
  set(*view, "Totally different");
  view->setHoldsLiveRewrites(false);
  EXPECT_EQ(view->shortText()->text(), "Totally different");
}

TEST_F(TurnTranscriptTextTest, ThePlaceholderIsReplacedAtOnceOnALiveColumn) {
  auto view = make();
  // The hold is on before the first text, so the placeholder itself is what the next text
  // replaces; the clock is never advanced.
  view->setHoldsLiveRewrites(true);
  set(*view, UIText::translatingPlaceholder());
  set(*view, "Bonjour");
  EXPECT_EQ(view->shortText()->text(), "Bonjour");
}

TEST_F(TurnTranscriptTextTest, MoreThan4000CharactersGoToTheScrollableView) {
  auto view = make();
  set(*view, words(4000));
  // Exactly 4000 characters still use the short view, and the long one has not even been created.
  EXPECT_TRUE(view->shortText()->isVisible());
  EXPECT_EQ(view->longText(), nullptr);
  set(*view, words(4001));
  ASSERT_NE(view->longText(), nullptr);
  EXPECT_FALSE(view->shortText()->isVisible());
  EXPECT_TRUE(view->longText()->isVisible());
  EXPECT_GE(view->longText()->height(), 90);
  EXPECT_LE(view->longText()->height(), 180);
  EXPECT_TRUE(view->longText()->isReadOnly());
}

TEST_F(TurnTranscriptTextTest, TheLongViewFollowsGrowthOnlyNearItsEnd) {
  auto view = make();
  QString text = words(4200);
  set(*view, text);
  ScrollableTranscriptText& longText = *view->longText();
  QScrollBar& bar = *longText.verticalScrollBar();
  // Without something to scroll, value and maximum would both be 0 and the following checks would
  // prove nothing.
  ASSERT_GT(bar.maximum(), 0);
  EXPECT_EQ(bar.value(), bar.maximum());
  EXPECT_EQ(longText.report(), (ScrollableTranscriptReport{true, false}));
  EXPECT_FALSE(longText.showsFades());

  // The bar stands at its maximum before this growth, so the view has to follow to the new one.
  text += words(400);
  set(*view, text);
  EXPECT_EQ(bar.value(), bar.maximum());
  EXPECT_FALSE(longText.report().isReadingBack);

  // The reader scrolls back: growth no longer moves the view, and the edges fade.
  bar.setValue(0);
  // The report changes through the scroll bar's signal alone, with no new text.
  EXPECT_EQ(longText.report(), (ScrollableTranscriptReport{true, true}));
  EXPECT_TRUE(longText.showsFades());
  text += words(400);
  set(*view, text);
  EXPECT_EQ(bar.value(), 0);
  EXPECT_TRUE(longText.report().isReadingBack);

  // Returning to the end clears the reading state and removes the fades without a new text.
  bar.setValue(bar.maximum());
  EXPECT_FALSE(longText.report().isReadingBack);
  EXPECT_FALSE(longText.showsFades());
}

TEST_F(TurnTranscriptTextTest, TheLongViewLaysOutOnlyForARealChange) {
  auto view = make();
  set(*view, words(4100));
  ScrollableTranscriptText& longText = *view->longText();
  // Later counts are compared with this one, since creating and showing the view may already have
  // cost more than one layout.
  const int layouts = longText.layoutCount();
  set(*view, words(4100));
  EXPECT_EQ(longText.layoutCount(), layouts);
  // Calls the view directly, past the model. One more character costs one layout, and the colour
  // passed with it adds none.
  longText.setTranscript(words(4101), DesignFont::sourceLine, Qt::white);
  EXPECT_EQ(longText.layoutCount(), layouts + 1);
}

TEST(ScrollableTranscriptDecisionsTest, NearEndLayoutAndHeight) {
  struct NearEnd {
    double document, viewport, visibleBottom;
    bool expected;
  };
  // The rows are a text that fits, one with 23 left, one with exactly 24 left, which is no longer
  // near, and one seen from its start.
  for (const NearEnd& row : {NearEnd{100, 120, 100, true}, NearEnd{500, 120, 477, true},
                             NearEnd{500, 120, 476, false}, NearEnd{500, 120, 120, false}}) {
    EXPECT_EQ(scrollable_transcript::isNearEnd(row.document, row.viewport, row.visibleBottom),
              row.expected)
        << row.document << " " << row.visibleBottom;
  }
  struct Layout {
    std::optional<double> last;
    double width;
    bool textChanged, weightChanged, expected;
  };
  // The 0.5 steps are exact in binary, so 300.5 and 299.5 test the limit itself. The last two rows
  // keep the width and change one flag each.
  for (const Layout& row :
       {Layout{std::nullopt, 300, false, false, true}, Layout{300, 300.5, false, false, false},
        Layout{300, 299.5, false, false, false}, Layout{300, 300.6, false, false, true},
        Layout{300, 300, true, false, true}, Layout{300, 300, false, true, true}}) {
    EXPECT_EQ(
        scrollable_transcript::needsLayout(row.last, row.width, row.textChanged, row.weightChanged),
        row.expected)
        << row.width;
  }
  EXPECT_EQ(scrollable_transcript::viewHeight(20), 90);
  EXPECT_EQ(scrollable_transcript::viewHeight(120), 120);
  EXPECT_EQ(scrollable_transcript::viewHeight(900), 180);
}

TEST_F(TurnTranscriptTextTest, CopyPutsTheTrimmedFullTextAndShowsACheckMarkFor900Ms) {
  auto view = make();
  // The full and the display text differ, so the clipboard check shows that the copy takes the
  // full one, without its outer blanks.
  view->setText(QStringLiteral("  Hello there \n"), QStringLiteral("…there"));
  TranscriptCopyButton& button = *view->copyButton();
  EXPECT_TRUE(button.isEnabled());
  EXPECT_FALSE(button.isShown());  // invisible until hovered or focused, but in the layout
  EXPECT_EQ(button.accessibleName(), "Copy Original");
  // The pointer and the focus are elsewhere, so the button can only become visible through the
  // copy feedback.
  button.click();
  EXPECT_EQ(clipboard.texts, QStringList{"Hello there"});
  EXPECT_EQ(button.symbolName(), "checkmark");
  EXPECT_TRUE(button.isShown());
  EXPECT_EQ(button.toolTip(), "Copied");
  // The mark still stands at 899 ms and is gone at 900 ms.
  scheduler.advance(899ms);
  EXPECT_EQ(button.symbolName(), "checkmark");
  scheduler.advance(1ms);
  EXPECT_EQ(button.symbolName(), "doc.on.doc");
  EXPECT_FALSE(button.isShown());
  EXPECT_EQ(button.toolTip(), "Copy Original");
}

TEST_F(TurnTranscriptTextTest, BlanksAndThePlaceholderCannotBeCopied) {
  auto view = make();
  for (const QString& text : {QStringLiteral(" \n\t"), UIText::translatingPlaceholder()}) {
    set(*view, text);
    EXPECT_FALSE(view->copyButton()->isEnabled());
    // Clicking a disabled button does nothing, so the clipboard must stay empty after both texts.
    view->copyButton()->click();
  }
  EXPECT_TRUE(clipboard.texts.isEmpty());
}

TEST_F(TurnTranscriptTextTest, KeyboardFocusShowsTheCopyControl) {
  auto view = make();
  set(*view, "Hello");
  // A widget gets keyboard focus only in the active window; without this the assertion below would
  // fail.
  QApplication::setActiveWindow(view.get());
  view->copyButton()->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(view->copyButton()->hasFocus());
  EXPECT_TRUE(view->copyButton()->isShown());
  // The loss of focus reaches the column through its event filter, which hides the control again.
  view->copyButton()->clearFocus();
  EXPECT_FALSE(view->copyButton()->isShown());
}

}  // namespace
}  // namespace orvane
