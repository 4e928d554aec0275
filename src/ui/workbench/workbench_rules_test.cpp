/*
 * Checks the work window's rules as plain functions, mostly through tables of inputs and expected
 * results. No window or session is built: the step and the flags are passed directly. The hint
 * test also sets the interface language, since its result is a translated sentence. Several tables
 * include combinations that should make no difference, so that a rule which starts to depend on
 * the wrong flag fails here.
 */
#include "ui/workbench/workbench_rules.h"

#include <gtest/gtest.h>

#include "support/ui_language.h"

namespace orvane::workbench_rules {
namespace {

TEST(WorkbenchRulesTest, StepPages) {
  struct Case {
    WorkbenchStep step;
    bool active;
    bool briefing;
    StepPage page;
  };
  // Live turns on the active flag and review on the briefing flag. The second row sets both flags
  // on prepare to show that neither moves it.
  const QList<Case> cases{
      {WorkbenchStep::prepare, false, false, StepPage::prepare},
      {WorkbenchStep::prepare, true, true, StepPage::prepare},
      {WorkbenchStep::live, false, false, StepPage::prepare},
      {WorkbenchStep::live, true, false, StepPage::live},
      {WorkbenchStep::live, true, true, StepPage::live},
      {WorkbenchStep::review, false, false, StepPage::review},
      {WorkbenchStep::review, false, true, StepPage::briefingReview},
      {WorkbenchStep::companies, true, false, StepPage::companies},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stepPage(c.step, c.active, c.briefing), c.page)
        << toRaw(c.step).toStdString() << c.active << c.briefing;
  }
  // The arguments are running, starting, paused, so this call sets paused alone.
  EXPECT_TRUE(isSessionActive(false, false, true)) << "paused counts as active";
  EXPECT_TRUE(isSessionActive(false, true, false));
  EXPECT_FALSE(isSessionActive(false, false, false));
}

TEST(WorkbenchRulesTest, OnlyALiveSessionThatEndsWithoutFailureMovesToReview) {
  const std::optional<QString> none;
  const std::optional<QString> failure = QStringLiteral("No microphone.");
  // The one combination that moves; each check after it changes a single input and expects the
  // window to stay.
  EXPECT_TRUE(movesToReviewAtEnd(true, false, WorkbenchStep::live, none));
  EXPECT_FALSE(movesToReviewAtEnd(true, false, WorkbenchStep::live, failure));
  EXPECT_FALSE(movesToReviewAtEnd(true, true, WorkbenchStep::live, none)) << "still active";
  EXPECT_FALSE(movesToReviewAtEnd(false, false, WorkbenchStep::live, none)) << "no change";
  for (WorkbenchStep other :
       {WorkbenchStep::prepare, WorkbenchStep::review, WorkbenchStep::companies}) {
    EXPECT_FALSE(movesToReviewAtEnd(true, false, other, none)) << toRaw(other).toStdString();
  }
  EXPECT_FALSE(showsQuitRow(WorkbenchStep::live));
  EXPECT_TRUE(showsQuitRow(WorkbenchStep::companies));
}

TEST(WorkbenchRulesTest, TabSelectionAndReturnToLive) {
  // The order matters beyond this check, because the table below lists its expected selections by
  // tab position.
  EXPECT_EQ(tabSteps(), (QList<WorkbenchStep>{WorkbenchStep::prepare, WorkbenchStep::review,
                                              WorkbenchStep::companies}));
  struct Case {
    WorkbenchStep step;
    bool active;
    QList<bool> selected;  // prepare, review, companies
    bool returnToLive;
  };
  // The first two rows differ only in the active flag: an idle live step lights the prepare tab,
  // an active one lights none. Return-to-live is expected only in the review row, where a session
  // is active on another step.
  const QList<Case> cases{
      {WorkbenchStep::live, false, {true, false, false}, false},
      {WorkbenchStep::live, true, {false, false, false}, false},
      {WorkbenchStep::prepare, false, {true, false, false}, false},
      {WorkbenchStep::review, true, {false, true, false}, true},
      {WorkbenchStep::companies, false, {false, false, true}, false},
  };
  for (const Case& c : cases) {
    for (int index = 0; index < 3; ++index) {
      EXPECT_EQ(isTabSelected(tabSteps()[index], c.step, c.active), c.selected[index])
          << toRaw(c.step).toStdString() << c.active << index;
    }
    EXPECT_EQ(showsReturnToLive(c.active, c.step), c.returnToLive);
  }
}

TEST(WorkbenchRulesTest, DotColours) {
  // With both flags set paused wins over running, so the order of the tests inside liveDotColor is
  // fixed by this line.
  EXPECT_EQ(liveDotColor(true, true), DesignColor::paused);
  EXPECT_EQ(liveDotColor(false, true), DesignColor::paused);
  EXPECT_EQ(liveDotColor(true, false), DesignColor::success);
  EXPECT_EQ(liveDotColor(false, false), DesignColor::textTertiary) << "starting";
}

// The hint names the form the answers are shown in, read as showing them reads it.
TEST(WorkbenchRulesTest, TheHintNamesTheFormShownByItsShortTitle) {
  const test::UiLanguage english("en");
  // The last row of the table calls first() on this list, which must not be done on an empty one;
  // the assertion ends the test before that.
  ASSERT_FALSE(legacyAnswerDisplayModes().isEmpty());
  struct Case {
    std::optional<QString> stored;
    bool notched;
    const char* form;
  };
  // With nothing stored or an unknown name, the notch decides: Window without one, Notch with one.
  // A known name holds whatever the screen has, as "notch" on a screen without a notch shows. A
  // legacy name is not treated like an unknown one: it gives Window even with a notch.
  const QList<Case> cases{
      {std::nullopt, false, "Window"},
      {std::nullopt, true, "Notch"},
      {QStringLiteral("window"), true, "Window"},
      {QStringLiteral("notch"), false, "Notch"},
      {QStringLiteral("captionBar"), true, "Subtitle bar"},
      {QStringLiteral("bogus"), false, "Window"},
      {QStringLiteral("bogus"), true, "Notch"},
      {legacyAnswerDisplayModes().first(), true, "Window"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(liveHint(c.stored, c.notched),
              QStringLiteral("Answers show in the %1; you can close this panel.")
                  .arg(QLatin1String(c.form)))
        << c.stored.value_or(QStringLiteral("(nothing)")).toStdString() << c.notched;
  }
  // Switches the language midway to show that the whole sentence is translated, with the form's
  // name inside it.
  const test::UiLanguage japanese("ja");
  EXPECT_EQ(liveHint(QStringLiteral("window"), true),
            QString::fromUtf8("回答はウインドウに表示されます。このパネルは閉じて構いません。"));
}

TEST(WorkbenchRulesTest, ANameReportedTwiceKeepsTheLaterFrame) {
  // The repeated name is reported first and last with another between, so three reports leave two
  // entries and "a" holds the frame from the third.
  const QMap<QString, QRectF> merged = mergeFrames({{QStringLiteral("a"), QRectF(0, 0, 1, 1)},
                                                    {QStringLiteral("b"), QRectF(1, 1, 2, 2)},
                                                    {QStringLiteral("a"), QRectF(5, 5, 3, 3)}});
  EXPECT_EQ(merged.size(), 2);
  EXPECT_EQ(merged.value(QStringLiteral("a")), QRectF(5, 5, 3, 3));
  EXPECT_TRUE(mergeFrames({}).isEmpty());
}

TEST(WorkbenchRulesTest, ThePageStartsBelowTheNoticesFloatingOverIt) {
  struct Case {
    int covered;
    int pageTop;
    int room;
  };
  // The room is what the notice covers beyond the page's top: 142 - 45 = 97. At or above the top
  // it is 0 and never negative, as 30 against 45 shows.
  const QList<Case> cases{
      {0, 45, 0},     // nothing floats
      {30, 45, 0},    // a toast still above the page
      {45, 45, 0},    // ends where the page begins
      {142, 45, 97},  // a notice of two lines
      {142, 0, 142},  // no top bar above the page
  };
  for (const Case& c : cases) {
    EXPECT_EQ(noticeRoom(c.covered, c.pageTop), c.room) << c.covered << " over " << c.pageTop;
  }
}

}  // namespace
}  // namespace orvane::workbench_rules
