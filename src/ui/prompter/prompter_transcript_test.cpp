/*
 * Checks how caption lines become rows, how those rows are sized and how they move, from plain
 * number functions up to a shown widget. The first tests call static helpers or build a single
 * CaptionRow and need no session. Others feed lines through a session store, or take the built-in
 * sample, and read back row geometry, placements and flags. Time comes from a scheduler that the
 * tests advance by hand, so a hold or a row move can be looked at partway. Rows are fetched again
 * after setLines, since a changed line may get a new widget.
 */
#include "ui/prompter/prompter_transcript.h"

#include <gtest/gtest.h>

#include "model/text/ui_text_capture.h"
#include "model/text/ui_text_prompter.h"
#include "session/translation_session_store_test_fixture.h"
#include "support/fake_desktop_appearance.h"
#include "support/ui_language.h"
#include "ui/design/design_font.h"
#include "ui/prompter/prompter_sample.h"

namespace orvane {
namespace {

// Builds a final line whose raw and display texts agree. Each call draws a fresh id, so a test
// that wants to revise a line must keep the returned object and edit it; calling this again with
// the same words gives a different line.
CaptionLine spoken(const QString& source, const QString& translation,
                   Speaker speaker = Speaker::other) {
  CaptionLine made;
  made.id = QUuid::createUuid();
  made.sourceText = source;
  made.sourceDisplayText = source;
  made.translatedText = translation;
  made.translatedDisplayText = translation;
  made.isFinal = true;
  made.speaker = speaker;
  return made;
}

// Repeats a two-word phrase, so 60 gives 120 words, enough to wrap over many lines at the widths
// used here. Trimming drops the space after the last phrase.
QString longText(int words) {
  QString text;
  for (int i = 0; i < words; ++i) text += QStringLiteral("steady words ");
  return text.trimmed();
}

TEST(TranscriptMetricsTest, SizesFollowTheFontSize) {
  EXPECT_EQ(TranscriptMetrics::newestFloor(20), 29);
  EXPECT_DOUBLE_EQ(TranscriptMetrics::chipFontSize(20), 14);
  // The small sizes stop at a floor instead of shrinking in proportion: 14 at 20 would give 8.4 at
  // 12, but the chip stays at 10. The translation likewise gets 11 where proportion would give
  // 9.6.
  EXPECT_DOUBLE_EQ(TranscriptMetrics::chipFontSize(12), 10);
  EXPECT_DOUBLE_EQ(TranscriptMetrics::translationFontSize(20), 16);
  EXPECT_DOUBLE_EQ(TranscriptMetrics::translationFontSize(12), 11);
  // The indent is 2.6 times the chip's font size, not the caption's: 14 × 2.6 = 36.4 at size 20.
  // With the second argument false there is no indent at all.
  EXPECT_DOUBLE_EQ(TranscriptMetrics::translationIndent(20, true), 14 * 2.6);
  EXPECT_DOUBLE_EQ(TranscriptMetrics::translationIndent(20, false), 0);
  // The shortfall is a whole number: 300 - 212.4 = 87.6 becomes 88. Content taller than the limit,
  // as 340 against 300 below, gives 0 and not a negative number.
  EXPECT_EQ(TranscriptMetrics::shortfall(300, 212.4), 88);
  EXPECT_EQ(TranscriptMetrics::shortfall(300, 212.5), 88) << "halves round away from zero";
  EXPECT_EQ(TranscriptMetrics::shortfall(300, 340), 0);
}

TEST(TranscriptMetricsTest, TheUsersChipIsGreyTheOtherPartysBlue) {
  // The colours are looked up by the label string, so these exact stored words are the key.
  EXPECT_EQ(TranscriptMetrics::chipColours(QStringLiteral("我")),
            (TranscriptMetrics::ChipColours{NotchColor::textSecondary,
                                            ColorToken::fixed(0xFFFFFF, 0.10)}));
  EXPECT_EQ(TranscriptMetrics::chipColours(QStringLiteral("对方")),
            (TranscriptMetrics::ChipColours{ColorToken::fixed(0x8CC8F0),
                                            ColorToken::fixed(0x2F6FAD, 0.35)}));
}

TEST(TranscriptMetricsTest, ATranslationEqualToItsSourceIsHidden) {
  PrompterLine line{.text = QStringLiteral("OK"), .translation = QStringLiteral("OK")};
  EXPECT_FALSE(TranscriptMetrics::showsTranslation(line));
  line.translation = QStringLiteral("好");
  EXPECT_TRUE(TranscriptMetrics::showsTranslation(line));
  // An empty translation is hidden as well, so a line still without one takes no extra space.
  line.translation.clear();
  EXPECT_FALSE(TranscriptMetrics::showsTranslation(line));
}

// One whole caption line, measured without a window: it holds a real one-line row with its chip
// and translation, and grows with the font size.
TEST(CaptionRowTest, AWholeLineHoldsAOneLineRowAndGrowsWithTheFont) {
  struct Case {
    double fontSize;
  };
  double smallerSource = 0;
  double smallerBoth = 0;
  // The smaller font must come first: each round is compared with the sizes of the round before,
  // and the zeros make the first round pass for any positive height.
  for (const Case c : {Case{16}, Case{30}}) {
    const double source = CaptionRow::wholeLineHeight(c.fontSize, false);
    const double both = CaptionRow::wholeLineHeight(c.fontSize, true);
    EXPECT_GE(both - source, TranscriptMetrics::translationFontSize(c.fontSize)) << c.fontSize;
    const CaptionRow translated({.label = QStringLiteral("对方"),
                                 .text = QStringLiteral("Nice to meet you."),
                                 .translation = QStringLiteral("幸会。")},
                                c.fontSize, true);
    // At 2000 wide neither text wraps, so this is the height of one source line plus one
    // translation line.
    EXPECT_LE(translated.naturalHeight(2000), both) << c.fontSize;
    EXPECT_GT(translated.naturalHeight(2000), source) << "the translation needs its own line";
    const CaptionRow mine(
        {.label = QStringLiteral("我"), .text = QStringLiteral("はい、そうです。")}, c.fontSize,
        true);
    // The row is built with translations on but has none of its own, so it must still fit the
    // height meant for a source line alone.
    EXPECT_LE(mine.naturalHeight(2000), source) << c.fontSize;
    EXPECT_GT(mine.naturalHeight(120), both) << "a wrapped row is more than one line";
    EXPECT_GT(source, smallerSource) << c.fontSize;
    EXPECT_GT(both, smallerBoth) << c.fontSize;
    smallerSource = source;
    smallerBoth = both;
  }
}

// The chip shows the stored speaker label in the interface language, is as wide as what it
// shows, and keeps its colours by the stored label.
TEST(CaptionRowTest, TheChipShowsTheSpeakerInTheInterfaceLanguage) {
  struct Case {
    const char* language;
    const char* other;
    const char* me;
  };
  // The same font token as the chip's, so the expected width can be measured here: the advance of
  // the shown word plus 14.
  const QFont chipFont = FontToken{TranscriptMetrics::chipFontSize(20), QFont::DemiBold}.font();
  for (const Case& c :
       {Case{"en-US", "Them", "Me"}, Case{"ko-KR", "상대", "나"}, Case{"ja-JP", "相手", "自分"},
        Case{"zh-CN", "对方", "我"}, Case{"zh-TW", "對方", "我"}}) {
    SCOPED_TRACE(c.language);
    // Stays alive for the whole round, so the looked-up word and the row are both made under the
    // same language.
    const test::UiLanguage language(c.language);
    for (const auto& [speaker, shown] :
         {std::pair{Speaker::other, c.other}, std::pair{Speaker::me, c.me}}) {
      // The label is the stored word and does not vary with the language; only the text drawn from
      // it does.
      const QString label = *speakerLabel(speaker);
      EXPECT_EQ(UIText::prompterSpeakerChip(label), QString::fromUtf8(shown));
      const CaptionRow row({.label = label, .text = QStringLiteral("はい。")}, 20, false);
      EXPECT_DOUBLE_EQ(row.chipRect().width(),
                       QFontMetricsF(chipFont).horizontalAdvance(QString::fromUtf8(shown)) + 14);
      // Screen readers get the translated word too, set off by a space from what follows.
      EXPECT_TRUE(row.accessibleName().startsWith(QString::fromUtf8(shown) + u' '))
          << row.accessibleName().toStdString();
    }
  }
  EXPECT_EQ(UIText::prompterSpeakerChip(QStringLiteral("Dana")), QStringLiteral("Dana"))
      << "a name is no speaker word";
  // With the interface in English the stored label still picks the colours. If the shown word were
  // the key, "Me" would miss the entry for the user.
  const test::UiLanguage english("en-US");
  EXPECT_EQ(TranscriptMetrics::chipColours(*speakerLabel(Speaker::me)),
            TranscriptMetrics::chipColours(QStringLiteral("我")));
  EXPECT_NE(TranscriptMetrics::chipColours(*speakerLabel(Speaker::me)),
            TranscriptMetrics::chipColours(*speakerLabel(Speaker::other)));
}

TEST(SqueezedCaptionTest, WholeLinesFitAndTwoOrMoreFadeTheirTop) {
  struct Case {
    double height;
    int lines;
    double fade;
  };
  for (const Case c :
       {Case{90, 3, 24}, Case{89.5, 3, 24}, Case{89.4, 2, 24}, Case{59, 1, 0}, Case{10, 1, 0}}) {
    const int k = SqueezedCaption::visibleLines(c.height, 30);
    EXPECT_EQ(k, c.lines) << c.height;
    EXPECT_DOUBLE_EQ(SqueezedCaption::fadeHeight(k, 30), c.fade) << c.height;
  }
}

// Adds a shown transcript to the session fixture. The transcript is handed pointers to the
// scheduler and to the appearance, so the tests keep it in a local variable that is gone before
// the fixture's members are.
class PrompterTranscriptTest : public test::TranslationSessionStoreTest {
 protected:
  // Sizes the widget before showing it, so the first layout already runs at the size the test
  // asked for.
  std::unique_ptr<PrompterTranscript> make(PrompterTranscript::Options options,
                                           PrompterSource source, QSize size) {
    auto transcript = std::make_unique<PrompterTranscript>(
        source, std::move(options), PrompterEnvironment{}, scheduler, &appearance);
    transcript->resize(size);
    transcript->show();
    return transcript;
  }
  // Takes the store a test has already made, and makes one only if there is none. A test that
  // wants to feed lines therefore calls makeStore first and keeps the reference.
  PrompterSource live() {
    return PrompterSource::makeLive(store ? store.get() : &makeStore(), nullptr);
  }

  test::FakeDesktopAppearance appearance;
};

TEST_F(PrompterTranscriptTest, TheEmptyTextStandsTopLeftWithAMaxHeightElseBottomLeft) {
  auto limited = make({.lines = 3, .fontSize = 15, .maxHeight = 200}, live(), {400, 260});
  ASSERT_NE(limited->emptyText(), nullptr);
  EXPECT_EQ(limited->emptyText()->text(), UIText::prompterTranscriptEmpty());
  // The widget is 260 high, but the rows area stops at the limit of 200.
  EXPECT_EQ(limited->rowsArea()->height(), 200);
  EXPECT_EQ(limited->emptyText()->geometry().topLeft(), QPoint(0, 0));
  EXPECT_NE(limited->title(), nullptr);

  auto open = make({.lines = 3, .fontSize = 15, .showsTitle = false}, live(), {400, 260});
  ASSERT_NE(open->emptyText(), nullptr);
  EXPECT_EQ(open->title(), nullptr);
  EXPECT_EQ(open->rowsArea()->height(), 260) << "without limits the rows take the height";
  // QRect::bottom() is the last row of pixels inside, one less than the edge, hence the + 1.
  EXPECT_EQ(open->emptyText()->geometry().bottom() + 1, 260);
  EXPECT_EQ(open->emptyText()->geometry().left(), 0);
}

// The window form's transcript keeps its title and one whole caption line at any size: its
// minimum follows the font size and whether the session translates, and at that minimum, capped
// or not, the newest line shows whole inside the rows area.
TEST_F(PrompterTranscriptTest, KeepingAWholeLineTheMinimumHoldsTheTitleAndOneCaptionLine) {
  TranslationSessionStore& session = makeStore();
  // Set before the transcript exists, so it has to pick the lines up from the session when it is
  // built.
  session.setLines({spoken(QStringLiteral("Thank you."), QStringLiteral("谢谢。")),
                    spoken(QStringLiteral("Nice to meet you."), QStringLiteral("幸会。"))});
  int smaller = 0;
  for (const double fontSize : {16.0, 30.0}) {
    auto transcript = make({.fontSize = fontSize, .keepsWholeLine = true}, live(), {600, 400});
    ASSERT_NE(transcript->title(), nullptr);
    // The title's preferred height and the 5 points the minimum adds to it before the rows begin.
    const int header = transcript->title()->sizeHint().height() + 5;
    const double whole = CaptionRow::wholeLineHeight(fontSize, true);
    EXPECT_TRUE(transcript->showsTranslations());
    EXPECT_EQ(transcript->leastRowsHeight(), whole);
    const int minimum = transcript->minimumSizeHint().height();
    // Rounded up, since widget heights are whole numbers and rounding down would cut into the
    // caption line.
    EXPECT_EQ(minimum, header + int(std::ceil(whole))) << fontSize;
    EXPECT_GT(minimum, smaller) << "a larger font needs more";
    smaller = minimum;

    // A cap of 12 is lower than any caption line here, which shows that the whole line wins over
    // the cap.
    for (const std::optional<double> cap : {std::optional<double>(), std::optional<double>(12)}) {
      transcript->setCap(cap);
      transcript->resize(600, minimum);
      // Runs the pending layout now; without it the geometry read below could still be that of the
      // previous size.
      transcript->layout()->activate();
      CaptionRow* newest = transcript->newestRow();
      ASSERT_NE(newest, nullptr);
      const QRect area = transcript->rowsArea()->geometry();
      EXPECT_GE(area.height(), whole) << fontSize << " cap " << cap.value_or(-1);
      // The row's geometry is relative to the rows area, so it is compared with a rectangle of
      // that size at the origin, not with the area's own position.
      EXPECT_TRUE(QRect(QPoint(), area.size()).contains(newest->geometry()))
          << fontSize << " cap " << cap.value_or(-1);
      EXPECT_FALSE(newest->isSqueezed()) << "the line shows with its translation";
      EXPECT_GE(area.bottom(), transcript->title()->geometry().bottom());
    }

    // Without translations one source line is enough.
    session.setSelectedModel(IntelligenceModel::transcriptionOnly);
    EXPECT_FALSE(transcript->showsTranslations());
    EXPECT_EQ(transcript->minimumSizeHint().height(),
              header + int(std::ceil(CaptionRow::wholeLineHeight(fontSize, false))));
    // Put back both to see the minimum return to its earlier value and because the next font size
    // expects translations again.
    session.setSelectedModel(kDefaultIntelligenceModel);
    EXPECT_EQ(transcript->minimumSizeHint().height(), minimum);
  }
  auto other = make({.fontSize = 30}, live(), {600, 400});
  EXPECT_EQ(other->leastRowsHeight(), std::nullopt) << "other forms keep their own sizing";
  // By now this holds the minimum at size 30, the same font as here, so the difference comes from
  // keepsWholeLine alone.
  EXPECT_LT(other->minimumSizeHint().height(), smaller);
  advance(1);
}

// Before anything is heard the waiting text stands for the first line: however narrow the rows,
// the minimum holds it whole.
TEST_F(PrompterTranscriptTest, KeepingAWholeLineTheWaitingTextShowsWholeAtAnyWidth) {
  TranslationSessionStore& session = makeStore();
  // With no translation to show, the caption part of the minimum is a single source line.
  session.setSelectedModel(IntelligenceModel::transcriptionOnly);
  auto transcript = make({.fontSize = 22, .keepsWholeLine = true}, live(), {600, 400});
  ASSERT_NE(transcript->emptyText(), nullptr);
  const int header = transcript->title()->sizeHint().height() + 5;
  const int oneLine = int(std::ceil(CaptionRow::wholeLineHeight(22, false)));
  for (const int width : {600, 220, 120}) {
    // The height goes back to 400 for each width, so the minimum is asked for from a roomy widget
    // and not from one already squeezed to the last minimum.
    transcript->resize(width, 400);
    const int wrapped = transcript->emptyText()->heightForWidth(width);
    const int minimum = transcript->minimumSizeHint().height();
    // Whichever is taller decides: the caption line at widths where the waiting text is short, the
    // wrapped text once it needs more.
    EXPECT_EQ(minimum, header + std::max(oneLine, wrapped)) << width;
    transcript->resize(width, minimum);
    transcript->layout()->activate();
    EXPECT_TRUE(transcript->rowsArea()->rect().contains(transcript->emptyText()->geometry()))
        << width;
    // Makes sure the narrowest width really reaches the wrapped case; otherwise the check above
    // could pass on the caption line alone.
    if (width == 120) {
      EXPECT_GT(wrapped, oneLine) << "the narrow fixture wraps";
    }
  }
  advance(1);
}

TEST_F(PrompterTranscriptTest, TheSampleShowsItsLastRowsWithoutAnimation) {
  auto sample = make({.lines = 3, .fontSize = 18}, PrompterSource::sample(), {500, 400});
  EXPECT_EQ(sample->shownLines(), PrompterSample::lines());
  EXPECT_EQ(sample->emptyText(), nullptr);
  EXPECT_FALSE(sample->animates());
  // A limit below the sample's length drops lines from the front, so the latest ones stay: mid(1)
  // is the sample without its first line.
  auto two = make({.lines = 2, .fontSize = 18}, PrompterSource::sample(), {500, 400});
  EXPECT_EQ(two->shownLines(), PrompterSample::lines().mid(1));
  // Zero is a limit like any other and shows nothing.
  auto none = make({.lines = 0, .fontSize = 18}, PrompterSource::sample(), {500, 400});
  EXPECT_TRUE(none->shownLines().isEmpty());
}

TEST_F(PrompterTranscriptTest, LiveRowsFollowTheSessionWithChipsAndIndentedTranslations) {
  TranslationSessionStore& session = makeStore();
  // Made before the session has lines, so the rows below can only come from following its changes.
  auto transcript = make({.lines = 3, .fontSize = 20}, live(), {600, 400});
  EXPECT_TRUE(transcript->animates());
  session.setLines({spoken(QStringLiteral("Nice to meet you."), QStringLiteral("幸会。")),
                    spoken(QStringLiteral("OK"), QStringLiteral("OK"), Speaker::me)});
  ASSERT_EQ(transcript->rows().size(), 2);
  EXPECT_EQ(transcript->emptyText(), nullptr);
  CaptionRow* other = transcript->rows().at(0);
  CaptionRow* me = transcript->rows().at(1);
  EXPECT_EQ(other->line().label, QStringLiteral("对方"));
  EXPECT_EQ(me->line().label, QStringLiteral("我"));
  EXPECT_EQ(transcript->newestRow(), me);
  EXPECT_TRUE(me->squeezes());
  EXPECT_FALSE(other->squeezes());
  // A top of 0 stands for no translation, so any positive value means that one is laid out under
  // the source.
  EXPECT_GT(other->translationTop(), 0);
  EXPECT_EQ(me->translationTop(), 0) << "a translation equal to its source is not shown";
  // The source text begins to the right of the chip, not under it.
  EXPECT_GT(other->sourceLeft(), other->chipRect().width());
  // Rows stand at the bottom, the newest touching the bottom edge.
  EXPECT_EQ(me->geometry().bottom() + 1, transcript->rowsArea()->height());
  EXPECT_TRUE(other->accessibleName().contains(UIText::prompterTranslationPrefix()));
  // A second of scheduler time outlasts a row move, which takes about a third of one.
  advance(1);
}

TEST_F(PrompterTranscriptTest, RevisingTheNewestLineKeepsTheOlderRows) {
  TranslationSessionStore& session = makeStore();
  auto transcript = make({.lines = 3, .fontSize = 20}, live(), {600, 400});
  const CaptionLine older = spoken(QStringLiteral("Nice to meet you."), QStringLiteral("幸会。"));
  // Not const, because the loop edits this object; its id stays the same, which makes each edit a
  // revision and not a new line.
  CaptionLine newest = spoken(QStringLiteral("Let us"), QStringLiteral("我们"));
  session.setLines({older, newest});
  ASSERT_EQ(transcript->rows().size(), 2);
  CaptionRow* kept = transcript->rows().at(0);
  // Counted after the first two rows exist, so only builds caused by the later changes show up.
  const int built = transcript->olderRowBuilds();
  for (const char* text : {"Let us begin", "Let us begin with", "Let us begin with you"}) {
    // Both source fields change together, as spoken() sets them, so it does not matter which of
    // the two the row reads.
    newest.sourceDisplayText = newest.sourceText = QString::fromLatin1(text);
    session.setLines({older, newest});
  }
  ASSERT_EQ(transcript->rows().size(), 2);
  EXPECT_EQ(transcript->rows().at(0), kept) << "the older row is the same widget";
  EXPECT_EQ(transcript->olderRowBuilds(), built);
  EXPECT_EQ(transcript->newestRow()->line().text, QStringLiteral("Let us begin with you"));

  // A new line: the row that was newest no longer squeezes, so it is built again.
  session.setLines({older, newest, spoken(QStringLiteral("Sure."), QStringLiteral("好。"))});
  ASSERT_EQ(transcript->rows().size(), 3);
  EXPECT_EQ(transcript->rows().at(0), kept);
  EXPECT_FALSE(transcript->rows().at(1)->squeezes());
  // One more and not two: the row for the added line is the newest, and the count covers older
  // rows only.
  EXPECT_EQ(transcript->olderRowBuilds(), built + 1);
  advance(1);
}

TEST_F(PrompterTranscriptTest, ASqueezedNewestRowShowsItsLastLinesAndFadesTheirTop) {
  PrompterLine line{.id = QUuid::createUuid(),
                    .label = QStringLiteral("对方"),
                    .text = longText(60),
                    .translation = QStringLiteral("稳定的话。")};
  // The last argument marks the row as the newest, the one that may be given less than its natural
  // height.
  CaptionRow row(line, 20, true);
  row.resize(300, 400);
  const double natural = row.naturalHeight(300);
  // Guards the fixture: the text must be well over three lines, or the next size would not squeeze
  // it.
  ASSERT_GT(natural, 5 * row.oneLine());
  const double lineHeight = row.oneLine();
  // Rounded up so that three lines surely fit. Rounding down could lose nearly a whole point, more
  // than the half point that the line count forgives.
  row.resize(300, int(std::ceil(3 * lineHeight)));
  EXPECT_TRUE(row.isSqueezed());
  EXPECT_EQ(row.squeezedLineCount(), 3);
  EXPECT_DOUBLE_EQ(row.squeezedFade(), 0.8 * lineHeight);
  // Room for one and a half lines shows one whole line, and a single line has no fade.
  row.resize(300, int(std::floor(1.5 * lineHeight)));
  EXPECT_EQ(row.squeezedLineCount(), 1);
  EXPECT_EQ(row.squeezedFade(), 0);
  // At its natural height, rounded up, the row is whole again; squeezing follows the present size
  // and leaves nothing behind.
  row.resize(300, int(std::ceil(natural)));
  EXPECT_FALSE(row.isSqueezed());
  CaptionRow plain(line, 20, false);
  plain.resize(300, 40);
  EXPECT_FALSE(plain.isSqueezed()) << "only the newest row squeezes";
}

TEST_F(PrompterTranscriptTest, AHeldRowIsDroppedJustAfterItsHoldEnds) {
  TranslationSessionStore& session = makeStore();
  const CaptionLine held =
      spoken(QStringLiteral("Tell me about yourself."), QStringLiteral("请介绍一下你自己。"));
  // The placeholder marks a translation still under way, so this line gets no hold, while the one
  // above with its real translation does.
  CaptionLine growing = spoken(longText(40), UIText::translatingPlaceholder());
  session.setLines({held, growing});
  // Without a title the rows area has the full 200, the number the sums below start from.
  auto transcript = make({.lines = 2, .fontSize = 20, .showsTitle = false}, live(), {500, 200});
  ASSERT_EQ(transcript->rows().size(), 2);
  const std::optional<TimePoint> hold = transcript->shownLines().at(0).heldUntil;
  ASSERT_TRUE(hold.has_value());
  EXPECT_FALSE(transcript->shownLines().at(1).heldUntil.has_value()) << "pending: not held";
  // Room for the held row and the newest row's floor, not for the whole newest row.
  CaptionRow* older = transcript->rows().at(0);
  const double olderHeight = older->naturalHeight(500);
  const double floor = TranscriptMetrics::newestFloor(20);
  // The 10 is the space between the two rows. The newest must want more than is left, so that it
  // is squeezed, and the next check asks that its floor of 29 still fits, which allows the held
  // row up to 200 - 10 - 29 = 161.
  ASSERT_GT(transcript->rows().at(1)->naturalHeight(500), 200 - olderHeight - 10);
  ASSERT_LE(olderHeight + 10 + floor, 200);
  EXPECT_FALSE(transcript->tailLayout()->placements().at(0).hidden);
  // The held row and the squeezed newest one fill the area between them, so the held row starts at
  // the very top.
  EXPECT_EQ(older->geometry().top(), 0);
  EXPECT_TRUE(transcript->rows().at(1)->isSqueezed());

  // Measured on the scheduler's clock, in seconds, which is what advance() takes.
  const double wait = std::chrono::duration<double>(*hold - scheduler.now()).count();
  advance(wait);
  EXPECT_TRUE(transcript->shownLines().at(0).heldUntil.has_value()) << "not before the slack";
  // The hold is taken away slightly after its end; 0.06 seconds more is enough to pass that point.
  advance(0.06);
  ASSERT_EQ(transcript->shownLines().size(), 2);
  EXPECT_FALSE(transcript->shownLines().at(0).heldUntil.has_value());
  EXPECT_TRUE(transcript->tailLayout()->placements().at(0).hidden)
      << "without its hold the older row gives way";
  // The line stays in the list and its row stays alive; hiding only moves the widget to a fixed
  // position.
  EXPECT_EQ(transcript->rows().at(0)->geometry().top(), int(CaptionTailLayout::kHiddenY));
}

TEST_F(PrompterTranscriptTest, TheShortfallOfTheNotchIsReported) {
  // Declared before the transcript, whose callback holds a reference to it, so it is destroyed
  // after the transcript.
  std::vector<double> reports;
  auto transcript = make({.lines = 2,
                          .fontSize = 15,
                          .maxHeight = 120,
                          .onShortfall = [&](double shortfall) { reports.push_back(shortfall); }},
                         PrompterSource::sample(), {500, 300});
  ASSERT_FALSE(reports.empty());
  // Only the last report is compared, since it must agree with the height the rows area has now.
  EXPECT_EQ(reports.back(), TranscriptMetrics::shortfall(120, transcript->rowsArea()->height()));
}

TEST_F(PrompterTranscriptTest, RowChangesMoveOverAThirdOfASecondOrAtOnceUnderReduceMotion) {
  TranslationSessionStore& session = makeStore();
  const CaptionLine first = spoken(QStringLiteral("First."), QStringLiteral("第一。"));
  session.setLines({first});
  auto transcript = make({.lines = 3, .fontSize = 18, .showsTitle = false}, live(), {500, 300});
  const int settled = transcript->rows().at(0)->geometry().top();
  session.setLines({first, spoken(QStringLiteral("Second."), QStringLiteral("第二。"))});
  CaptionRow* moved = transcript->rows().at(0);
  // No time has passed since the change, so the row has not left its old place yet.
  EXPECT_EQ(moved->geometry().top(), settled) << "it starts where it stood";
  advance(0.1);
  const int midway = moved->geometry().top();
  // Rows stand at the bottom, so a new one pushes the older one up, to a smaller top.
  EXPECT_LT(midway, settled);
  // Together 0.4 seconds, past the end of the move.
  advance(0.3);
  const int target = moved->geometry().top();
  EXPECT_LT(target, midway);
  EXPECT_EQ(transcript->tailLayout()->progress(), 1);

  // Set before the next change, which then reaches its end without any advance of the clock.
  appearance.setReducesMotion(true);
  session.setLines({first, spoken(QStringLiteral("Second."), QStringLiteral("第二。")),
                    spoken(QStringLiteral("Third."), QStringLiteral("第三。"))});
  EXPECT_EQ(transcript->tailLayout()->progress(), 1) << "at once";
}

}  // namespace
}  // namespace orvane
