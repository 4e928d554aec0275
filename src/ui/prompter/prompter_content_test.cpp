/*
 * Pins the decision functions of the prompter's content with literal inputs and worked numbers; no
 * widget or application object is created. The tests go from the answer text and its presence
 * through heights and shown modules to the card's lines, the caption bar's need and the sample
 * translations. Several cases sit right at a rounding or comparison edge, so a changed ceil, floor
 * or `>` shows up here.
 */
#include "ui/prompter/prompter_content.h"

#include <gtest/gtest.h>

#include "model/text/ui_text_prompter_content.h"
#include "ui/prompter/prompter_sample.h"
#include "ui/prompter/prompter_text.h"

namespace orvane {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// Each call makes a new id, so the tests pass in and expect the same row object rather than
// building an equal-looking one twice.
PrompterLine row(const char* text, const char* translation,
                 std::optional<TimePoint> heldUntil = std::nullopt) {
  return {.id = QUuid::createUuid(),
          .label = u8("对方"),
          .text = u8(text),
          .translation = u8(translation),
          .heldUntil = heldUntil};
}

// Only the presence of a hold time matters to the code under test, which never compares it with a
// clock; the five seconds are arbitrary.
const TimePoint kHeld = TimePoint{} + std::chrono::seconds(5);

TEST(PrompterContentTest, TheAnswerTextIsTheFirstThatIsNotBlank) {
  EXPECT_EQ(prompterAnswerText(u8("  書き直し "), u8("準備稿"), u8("案")), u8("書き直し"));
  // A text of blanks and a line break is skipped just like a missing one, and so is the null
  // string in the next case.
  EXPECT_EQ(prompterAnswerText(u8(" \n"), u8("準備稿"), u8("案")), u8("準備稿"));
  EXPECT_EQ(prompterAnswerText(std::nullopt, QString(), u8("案")), u8("案"));
  EXPECT_EQ(prompterAnswerText(std::nullopt, std::nullopt, std::nullopt), QString());
}

TEST(PrompterContentTest, AnAnswerIsThereWithSpokenTextOrWhileALiveBriefingRuns) {
  EXPECT_TRUE(prompterHasAnswer(true, true, QString())) << "the briefing note stands in for it";
  EXPECT_FALSE(prompterHasAnswer(false, true, QString())) << "the sample has no briefing";
  // Live with the briefing off falls back to the text, and this one is blank.
  EXPECT_FALSE(prompterHasAnswer(true, false, u8(" \n ")));
  // The words around the reading remain once it is stripped, so this is an answer.
  EXPECT_TRUE(prompterHasAnswer(true, false, u8("御社(おんしゃ)です")));
  EXPECT_TRUE(prompterCaptionAnswerShows(true, QString()));
  // A lone reading separator leaves nothing to speak, although the string isn't empty.
  EXPECT_FALSE(prompterCaptionAnswerShows(false, u8("／")));
}

TEST(PrompterContentTest, TheWindowsAnswerKeepsItsLeastHeightUnderLongCaptions) {
  using Mode = AnswerDisplayMode;
  // Three lines of a 22-point answer: ceil(31.9) × 3.
  EXPECT_EQ(prompterAnswerLeast(Mode::window, 60, 22), 60) << "a short answer keeps it all";
  // The content is shorter than the three lines' 96 but has a fraction, which is rounded up.
  EXPECT_EQ(prompterAnswerLeast(Mode::window, 95.5, 22), 96);
  EXPECT_EQ(prompterAnswerLeast(Mode::window, 400, 22), 96) << "a long one keeps three lines";
  // At size 30 a line is ceil(43.5) = 44, and three make 132.
  EXPECT_EQ(prompterAnswerLeast(Mode::window, 400, 30), 132);
  EXPECT_EQ(prompterAnswerLeast(Mode::window, 0, 22), std::nullopt) << "not measured yet";
  EXPECT_EQ(prompterAnswerLeast(Mode::notch, 400, 22), std::nullopt);
  EXPECT_EQ(prompterAnswerLeast(Mode::captionBar, 400, 22), std::nullopt);
}

TEST(PrompterContentTest, TheTranscriptCapPerForm) {
  using Mode = AnswerDisplayMode;
  EXPECT_EQ(prompterTranscriptCap(Mode::window, true, 501, 22), 200) << "200.4 rounds to 200";
  // The argument differs by a quarter point from the case before: 0.4 * 501.25 = 200.5, and
  // std::round takes halves away from zero.
  EXPECT_EQ(prompterTranscriptCap(Mode::window, true, 501.25, 22), 201) << "200.5 rounds up";
  EXPECT_EQ(prompterTranscriptCap(Mode::window, false, 501, 22), std::nullopt) << "no answer";
  EXPECT_EQ(prompterTranscriptCap(Mode::window, true, std::nullopt, 22), std::nullopt);
  EXPECT_EQ(prompterTranscriptCap(Mode::notch, true, 501, 22), std::nullopt);
  EXPECT_EQ(prompterTranscriptCap(Mode::captionBar, true, std::nullopt, 22), 32 * 2 + 2);
  // The same call without the note gives 66, so only the last argument lifts the cap.
  EXPECT_EQ(prompterTranscriptCap(Mode::captionBar, true, std::nullopt, 22, true), std::nullopt)
      << "the briefing's note leaves the captions the height";
  // The note matters only in the caption bar; the window keeps its 40 %.
  EXPECT_EQ(prompterTranscriptCap(Mode::window, true, 501, 22, true), 200);
  // 0.7 * 15 is 10.5, below the floor of 13, while size 30 gives 21 and stays above it.
  EXPECT_EQ(notchTranscriptFontSize(15), 13);
  EXPECT_DOUBLE_EQ(notchTranscriptFontSize(30), 21);
}

TEST(PrompterContentTest, TheCaptionBarDropsTheTranscriptForTheCardAndTheAnswerWithoutOne) {
  using Module = PrompterModule;
  const PrompterLayout bar = PrompterLayout::defaults(AnswerDisplayMode::captionBar);
  // Only the card and answer flags vary below; the form and its default layout, with both modules
  // on, stay fixed.
  const auto shown = [&](bool card, bool answer) {
    return prompterShownModules(AnswerDisplayMode::captionBar, bar, card, answer);
  };
  EXPECT_EQ(shown(false, true), (QList<Module>{Module::transcript, Module::answer}));
  EXPECT_EQ(shown(true, true), (QList<Module>{Module::answer}));
  EXPECT_EQ(shown(false, false), (QList<Module>{Module::transcript}));
  // Works on a copy, since `shown` holds `bar` by reference.
  PrompterLayout answerOnly = bar;
  answerOnly.setModule(Module::transcript, false);
  EXPECT_TRUE(
      prompterShownModules(AnswerDisplayMode::captionBar, answerOnly, false, false).isEmpty())
      << "only the answer on and no answer: the empty-layout text";
  PrompterLayout window = PrompterLayout::defaults(AnswerDisplayMode::window);
  // The flags passed here would remove both modules in the caption bar, which proves that the
  // window ignores them.
  EXPECT_EQ(prompterShownModules(AnswerDisplayMode::window, window, true, false),
            window.visibleModules(AnswerDisplayMode::window))
      << "the other forms show what the layout turns on";
}

TEST(PrompterContentTest, TheCardQuestionNeedsTheBarBothModulesAnAnswerAndAQuestion) {
  const AnswerDisplayMode bar = AnswerDisplayMode::captionBar;
  const PrompterLayout layout = PrompterLayout::defaults(bar);
  // Blanks and a line break surround both texts to check that each is trimmed.
  const std::optional<PrompterLine> line =
      prompterCardQuestion(bar, layout, true, u8("  志望動機は？\n"), u8(" 你的动机？ "));
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(line->id, PrompterText::questionLineId());
  EXPECT_EQ(line->label, UIText::prompterCardQuestionChip());
  EXPECT_EQ(line->text, u8("志望動機は？"));
  EXPECT_EQ(line->translation, u8("你的动机？"));
  EXPECT_FALSE(line->continues);
  EXPECT_FALSE(line->heldUntil.has_value());

  // Each call from here breaks one condition and keeps the others met, so a failure points to the
  // condition that was lost.
  EXPECT_FALSE(prompterCardQuestion(AnswerDisplayMode::window,
                                    PrompterLayout::defaults(AnswerDisplayMode::window), true,
                                    u8("志望動機は？"), QString()));
  EXPECT_FALSE(prompterCardQuestion(bar, layout, false, u8("志望動機は？"), QString()));
  // A translation alone can't make a card line when the question is blank.
  EXPECT_FALSE(prompterCardQuestion(bar, layout, true, u8(" \n"), u8("译文")));
  PrompterLayout noTranscript = layout;
  noTranscript.setModule(PrompterModule::transcript, false);
  EXPECT_FALSE(prompterCardQuestion(bar, noTranscript, true, u8("志望動機は？"), QString()));
}

TEST(PrompterContentTest, TheLiveLineRules) {
  const QString question = u8("志望動機を教えてください");
  const PrompterLine newest = row("では次に", "那么接下来");
  // This text stands for a translation still on its way and doesn't count as a real one, so it
  // sends the search to older lines.
  const PrompterLine pending = row("では次に", "Translating...");
  const PrompterLine heldOlder = row("ありがとうございます", "谢谢", kHeld);
  const PrompterLine freeOlder = row("ありがとうございます", "谢谢");

  // A readable newest translation: the newest caption line, unsplit and unheld.
  EXPECT_EQ(prompterCardLiveLine({heldOlder, newest}, newest, question), newest);
  // Still translating: the older line while it is held and translated.
  EXPECT_EQ(prompterCardLiveLine({heldOlder, pending}, newest, question), heldOlder);
  // Not held any more: the newest caption line.
  EXPECT_EQ(prompterCardLiveLine({freeOlder, pending}, newest, question), newest);
  // Held but still translating itself: the newest.
  const PrompterLine pendingOlder = row("ありがとうございます", "Translating...", kHeld);
  // A hold is not enough: the older line must have a real translation as well.
  EXPECT_EQ(prompterCardLiveLine({pendingOlder, pending}, newest, question), newest);
  // The older line repeats the question: passed over.
  const PrompterLine askedOlder = row("志望動機を教えてください", "请说说动机", kHeld);
  // The older line is held and translated, so the repeat check alone rules it out.
  EXPECT_EQ(prompterCardLiveLine({askedOlder, pending}, newest, question), newest);
  // Nothing built: the newest caption line.
  EXPECT_EQ(prompterCardLiveLine({}, newest, question), newest);
  // With neither built lines nor a newest one there is no candidate at all.
  EXPECT_EQ(prompterCardLiveLine({}, std::nullopt, question), std::nullopt);
}

TEST(PrompterContentTest, ALiveLineRepeatingTheQuestionOrEmptyIsNone) {
  const QString question = u8("志望動機を教えてください");
  EXPECT_EQ(prompterCardLiveLine({}, row("志望動機を教えてください。", "动机"), question),
            std::nullopt)
      << "the line holds the question";
  // The repeat check works in both directions, so a fragment of the question is dropped as well as
  // a line that adds to it.
  EXPECT_EQ(prompterCardLiveLine({}, row("志望動機", "动机"), question), std::nullopt)
      << "the question holds the line";
  // A translation doesn't rescue a line whose own text is empty.
  EXPECT_EQ(prompterCardLiveLine({}, row("", "只有译文"), question), std::nullopt);
}

TEST(PrompterContentTest, TheQuestionCapIsFortyPerCentOfTheBarFloored) {
  EXPECT_EQ(prompterCardQuestionCap(0), std::nullopt);
  // 0.4 * 219 = 87.6, which is floored to 87 where rounding would give 88.
  EXPECT_EQ(prompterCardQuestionCap(219), 87);
  EXPECT_FALSE(prompterCardQuestionScrolls(87.5, 87.0)) << "within half a point it fits";
  // The limit is 87 + 0.5, and the comparison is strict: 87.5 still fits and 87.6 scrolls.
  EXPECT_TRUE(prompterCardQuestionScrolls(87.6, 87.0));
  EXPECT_FALSE(prompterCardQuestionScrolls(500, std::nullopt));
}

TEST(PrompterContentTest, TheBarNeedCountsNaturalHeightsInPlaceOfTheAreas) {
  // No caption area: nothing.
  EXPECT_EQ(prompterCaptionBarNeed({.answerArea = 50, .answerContent = 80}, 120, std::nullopt),
            std::nullopt);
  // The card: the question's natural height, the rest, the answer's natural height, paddings.
  const CaptionBarFrames card{
      .area = 40, .newest = 40, .newestNatural = 60.2, .answerArea = 50, .answerContent = 80};
  // The rest is 120 - 40 - 50 = 30, so the sum is 211.2 and the need 212. The natural 60.2 is used
  // although the laid-out row is only 40 high.
  EXPECT_EQ(prompterCaptionBarNeed(card, 120, std::nullopt), std::ceil(60.2 + 30 + 80 + 34 + 7));
  // Without the answer's frames the rest keeps the answer's area.
  EXPECT_EQ(prompterCaptionBarNeed({.area = 40, .newest = 40}, 120, std::nullopt),
            40 + 80 + 34 + 7);
  // The transcript's newest row is kept to the cap.
  EXPECT_EQ(prompterCaptionBarNeed({.area = 100, .newestNatural = 90}, 100, 66), 66 + 34 + 7);
  // No newest row: only the rest.
  EXPECT_EQ(prompterCaptionBarNeed({.area = 30}, 100, std::nullopt), 70 + 34 + 7);
}

// All four combinations of the two flags are covered, so a change in the order of the checks can't
// pass unseen.
TEST(PrompterContentTest, TheNeedGoesToTheSinkNowhereUnderAFitSinkElseToTheWindow) {
  EXPECT_EQ(prompterBarNeedRoute(true, true), BarNeedRoute::sink);
  EXPECT_EQ(prompterBarNeedRoute(true, false), BarNeedRoute::sink);
  EXPECT_EQ(prompterBarNeedRoute(false, true), BarNeedRoute::nowhere);
  EXPECT_EQ(prompterBarNeedRoute(false, false), BarNeedRoute::windowController);
}

TEST(PrompterContentTest, TheSampleAnswersHaveTheirFixedTranslations) {
  ASSERT_TRUE(prompterSampleAnswerTranslation(PrompterSample::shortAnswer()).has_value());
  ASSERT_TRUE(prompterSampleAnswerTranslation(PrompterSample::longAnswer()).has_value());
  // Guards against both samples returning the same translation, which the checks for a value would
  // not notice.
  EXPECT_NE(prompterSampleAnswerTranslation(PrompterSample::shortAnswer()),
            prompterSampleAnswerTranslation(PrompterSample::longAnswer()));
  EXPECT_EQ(prompterSampleAnswerTranslation(u8("別の答え")), std::nullopt);
}

}  // namespace
}  // namespace orvane
