/*
 * Checks the card's metric functions as plain arithmetic and then its widgets through their
 * accessors, without showing a window. Expected sizes are worked out from base sizes such as 10,
 * where the floors apply, and 22, where the factors do. The widget tests build a view, read its
 * labels, and in places push new content into the same view to see that the earlier state is gone.
 */
#include "ui/prompter/caption_bar_qa_card.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "model/text/ui_text_prompter.h"
#include "model/text/ui_text_prompter_content.h"
#include "ui/design/ruby_answer_view.h"

namespace orvane {
namespace {

namespace metrics = CaptionBarQAMetrics;
using CaptionBarQACard::Answer;
using CaptionBarQACard::LiveLine;
using CaptionBarQACard::Question;

// The literals are UTF-8 bytes, so Japanese and Chinese samples go through an explicit decode.
QString u8(const char* text) { return QString::fromUtf8(text); }

TEST(CaptionBarQAMetricsTest, SmallBasesKeepTheirFloors) {
  // f = 10: question 13, chip 10, live line 12, translations 11.
  EXPECT_EQ(metrics::questionFontSize(10), 13);
  // 0.6 × 10 = 6 lies under the floor of 10. The question likewise gets 8 before its floor of 13
  // applies.
  EXPECT_EQ(metrics::chipFontSize(10), 10);
  EXPECT_EQ(metrics::liveLineFontSize(10), 12);
  // Chained as the widget does it: the question's 13 gives 0.82 × 13 = 10.66, which rounds to 11,
  // so here rounding and floor agree.
  EXPECT_EQ(metrics::questionTranslationFontSize(metrics::questionFontSize(10)), 11);
  EXPECT_EQ(metrics::answerTranslationFontSize(10), 11);
  // 0.86 × 12 = 10.32 rounds to 10, and the floor lifts it to 11.
  EXPECT_EQ(metrics::liveTranslationFontSize(metrics::liveLineFontSize(10)), 11);
  // f = 22: 0.82 × 22 = 18.04 → 18, its translation 0.82 × 18 = 14.76 → 15.
  EXPECT_EQ(metrics::questionFontSize(22), 18);
  EXPECT_EQ(metrics::questionTranslationFontSize(18), 15);
  EXPECT_DOUBLE_EQ(metrics::chipFontSize(22), 0.6 * 22) << "the chip's size is not rounded";
  // Halves round away from zero: 0.8 × 17.5 = 14, 0.78 × 25 = 19.5 → 20.
  EXPECT_EQ(metrics::liveLineFontSize(25), 20);
  EXPECT_EQ(metrics::answerTranslationFontSize(18.125), 15) << "14.5 rounds up";
}

TEST(CaptionBarQAMetricsTest, RubyMovesTheAnswerChip054FontSizesLower) {
  EXPECT_DOUBLE_EQ(metrics::answerChipTopPadding(22, false), (22 - 13.2) * 0.35);
  // Taking the difference isolates the share that readings add, 11.88 at this size, from the 3.08
  // both cases have in common.
  EXPECT_DOUBLE_EQ(
      metrics::answerChipTopPadding(22, true) - metrics::answerChipTopPadding(22, false),
      0.54 * 22);
  // At f = 10 the chip is as large as the answer text, so nothing is left to offset.
  EXPECT_DOUBLE_EQ(metrics::answerChipTopPadding(10, false), 0) << "never negative";
}

TEST(CaptionBarQAMetricsTest, QuestionPairs) {
  // Equal text and translation skip the alignment, yet the pair comes back with both halves;
  // leaving out the repeated row is up to the Question widget.
  const PrompterLine same{.text = u8("OK"), .translation = u8("OK")};
  EXPECT_EQ(metrics::questionPairs(same), (QList<CaptionSegment>{{u8("OK"), u8("OK")}}));

  // Each side has one full stop and then an open tail, so both split into two sentences and can be
  // paired in order.
  const PrompterLine two{.text = u8("ありがとうございます。志望動機を教えてください"),
                         .translation = u8("谢谢。请说说你的动机")};
  const QList<CaptionSegment> pairs = metrics::questionPairs(two);
  ASSERT_EQ(pairs.size(), 2) << "the unterminated tail counts as a sentence";
  EXPECT_EQ(pairs[0].source, u8("ありがとうございます。"));
  EXPECT_EQ(pairs[1].translation, u8("请说说你的动机"));

  // Three sentences against one translation do not pair: the line as it is.
  const PrompterLine unpaired{.text = u8("一つ。二つ。三つ。"), .translation = u8("一二三")};
  EXPECT_EQ(metrics::questionPairs(unpaired),
            (QList<CaptionSegment>{{unpaired.text, unpaired.translation}}));
}

TEST(CaptionBarQAMetricsTest, TheAnswerTranslationShowsOnlyWhenItAddsSomething) {
  EXPECT_TRUE(metrics::answerShowsTranslation(u8("译文"), u8("答え"), true, false));
  EXPECT_FALSE(metrics::answerShowsTranslation(u8("译文"), u8("答え"), false, false))
      << "gists off";
  EXPECT_TRUE(metrics::answerShowsTranslation(u8("译文"), u8("答え"), false, true))
      << "a full translation shows anyway";
  EXPECT_FALSE(
      metrics::answerShowsTranslation(u8("御社です"), u8("御社(おんしゃ)です"), true, false))
      << "equal to the answer without its readings";
  // Both switches are on, which shows that an empty translation overrules them.
  EXPECT_FALSE(metrics::answerShowsTranslation(QString(), u8("答え"), true, true));
}

TEST(CaptionBarQACardTest, TheQuestionChipIsTheLabelOrTheQuestionMark) {
  // A line's own label takes the place of the default chip text, which the next case checks.
  Question labelled(PrompterLine{.label = u8("对方"), .text = u8("質問")}, 22);
  EXPECT_EQ(labelled.chip()->text(), u8("对方"));
  Question plain(PrompterLine{.text = u8("質問")}, 22);
  EXPECT_EQ(plain.chip()->text(), UIText::prompterCardQuestionChip());
  EXPECT_EQ(plain.accessibleName(), QStringLiteral("captionBarQuestion"));

  // A translation equal to the text: one block without a translation row.
  Question same(PrompterLine{.text = u8("OK"), .translation = u8("OK")}, 22);
  // The pair still counts as one block; only its second label is null.
  ASSERT_EQ(same.pairLabels().size(), 1);
  EXPECT_EQ(same.pairLabels()[0].second, nullptr);

  Question two(PrompterLine{.text = u8("ありがとうございます。志望動機を教えてください"),
                            .translation = u8("谢谢。请说说你的动机")},
               22);
  ASSERT_EQ(two.pairLabels().size(), 2);
  ASSERT_NE(two.pairLabels()[1].second, nullptr);
  EXPECT_EQ(two.pairLabels()[1].second->accessibleName(),
            UIText::prompterCardQuestionTranslation(u8("请说说你的动机")));
  // At f = 22 the question is 18, and the font carries that as a pixel size, not a point size.
  EXPECT_EQ(two.pairLabels()[0].first->font().pixelSize(), 18);
}

TEST(CaptionBarQACardTest, AnEmptyAnswerThinksAndReadingsDrawTheRubyView) {
  // The default content is not streaming and has no translation, so the empty text alone brings up
  // the waiting text.
  Answer empty({.text = QString(), .fontSize = 22});
  EXPECT_EQ(empty.accessibleName(), QStringLiteral("captionBarAnswer"));
  ASSERT_NE(empty.answerText()->label(), nullptr);
  EXPECT_TRUE(empty.answerText()->showsThinking());
  EXPECT_EQ(empty.answerText()->label()->text(), UIText::prompterThinking());
  EXPECT_EQ(empty.answerText()->label()->palette().color(QPalette::WindowText),
            QColor(0x81, 0x97, 0xAB))
      << "in the secondary colour";

  Answer ruby({.text = u8("御社(おんしゃ)で働きたいです"),
               .translation = u8("想在贵公司工作"),
               .fontSize = 22});
  EXPECT_NE(ruby.answerText()->ruby(), nullptr);
  // The plain label must be gone, not merely hidden, once the ruby view has taken over.
  EXPECT_EQ(ruby.answerText()->label(), nullptr);
  EXPECT_DOUBLE_EQ(ruby.chipTop(), metrics::answerChipTopPadding(22, true));
  ASSERT_NE(ruby.translation(), nullptr);
  EXPECT_EQ(ruby.translation()->accessibleName(),
            UIText::prompterCardAnswerTranslation(u8("想在贵公司工作")));

  // Gists off: the translation goes unless it is a full translation.
  ruby.setContent({.text = ruby.content().text,
                   .translation = u8("想在贵公司工作"),
                   .fontSize = 22,
                   .showsGist = false});
  // setContent replaces the content as a whole, so a field left out returns to its default; that
  // is why the text and size are repeated in each call.
  EXPECT_EQ(ruby.translation(), nullptr);
  ruby.setContent({.text = ruby.content().text,
                   .translation = u8("想在贵公司工作"),
                   .isFullTranslation = true,
                   .fontSize = 22,
                   .showsGist = false});
  EXPECT_NE(ruby.translation(), nullptr);

  Answer noChip({.text = u8("はい"), .showsChip = false, .fontSize = 22});
  // The answer is never shown, so plain isVisible() would be false regardless; asking relative to
  // the answer tests the chip box's own hidden state.
  EXPECT_FALSE(noChip.chip()->isVisibleTo(&noChip));
}

TEST(CaptionBarQACardTest, ALongLiveLineShowsItsEndBehindALeadingEllipsis) {
  QString text;
  // Thirty numbered words are far wider than the row, so the cut must happen, and the distinct
  // last word reveals which end survived.
  for (int i = 0; i < 30; ++i) text += QStringLiteral("word%1 ").arg(i);
  text += QStringLiteral("newest");
  LiveLine line(PrompterLine{.text = text, .translation = u8("最新的话")}, 22);
  line.resize(240, line.sizeHint().height());
  EXPECT_EQ(line.accessibleName(), QStringLiteral("captionBarLiveLine"));
  EXPECT_TRUE(line.shownText().startsWith(QChar(0x2026))) << line.shownText().toStdString();
  EXPECT_TRUE(line.shownText().endsWith(QStringLiteral("newest")));
  EXPECT_EQ(line.shownTranslation(), u8("最新的话"));

  // The same widget showed a translation a moment ago, so this also covers hiding a row that was
  // visible.
  line.setLine(PrompterLine{.text = u8("同じ"), .translation = u8("同じ")});
  EXPECT_EQ(line.shownTranslation(), QString()) << "a translation equal to the text is hidden";
}

}  // namespace
}  // namespace orvane
