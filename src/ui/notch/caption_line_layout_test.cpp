/*
 * Checks the chip and column descriptions of a caption line as plain values, without building a
 * widget. The cases set the fields the functions read and compare the returned specs, covering
 * speaker and label pairs, both pane settings and the translation states.
 */
#include "ui/notch/caption_line_layout.h"

#include <gtest/gtest.h>

#include "model/text/ui_text_capture.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

TEST(CaptionLineLayoutTest, SpeakerChipByTheFourRowTable) {
  // Expected texts such as "Them" are English literals, so the interface language is fixed before
  // the table is built.
  const test::UiLanguage english("en-US");
  struct Case {
    Speaker speaker;
    std::optional<QString> label;
    std::optional<SpeakerChipSpec> chip;
  };
  const Case cases[] = {
      {Speaker::unknown, "A",
       SpeakerChipSpec{UIText::speakerLabel("A"), "person.fill", DesignColor::accent}},
      {Speaker::other, "Dana", SpeakerChipSpec{"Dana", "person.wave.2.fill", DesignColor::accent}},
      {Speaker::me, "Me", SpeakerChipSpec{"Me", "mic.fill", DesignColor::success}},
      // The stored labels show in the interface language.
      {Speaker::other, speakerLabel(Speaker::other),
       SpeakerChipSpec{"Them", "person.wave.2.fill", DesignColor::accent}},
      {Speaker::me, speakerLabel(Speaker::me),
       SpeakerChipSpec{"Me", "mic.fill", DesignColor::success}},
      {Speaker::me, std::nullopt, std::nullopt},
      {Speaker::other, std::nullopt, std::nullopt},
  };
  // A case without a label expects no chip even when the speaker is known. The label is printed on
  // failure, with "-" for none, to tell the cases apart.
  for (const auto& c : cases) {
    CaptionLine line;
    line.speaker = c.speaker;
    line.speakerLabel = c.label;
    EXPECT_EQ(speakerChipFor(line), c.chip) << c.label.value_or("-").toStdString();
  }
}

// The same line is laid out twice. With the pane the source is the quiet 15-point line; without it
// the source takes the 22-point font, the primary colour and the spacing of 6 that the translation
// would have had.
TEST(CaptionLineLayoutTest, ColumnsWithAndWithoutTranslation) {
  CaptionLine line;
  line.sourceText = line.sourceDisplayText = QStringLiteral("Hola");
  line.translatedText = line.translatedDisplayText = QStringLiteral("Hello");
  const auto both = captionColumnsFor(line, true);
  // The size is asserted, not just expected, because the indexing below would run past the end of
  // a shorter vector.
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0].column, TurnTranscriptModel::Column::source);
  EXPECT_EQ(both[0].font.size, 15);
  EXPECT_EQ(both[0].color, DesignColor::textSecondary);
  EXPECT_EQ(both[0].lineSpacing, 4);
  EXPECT_EQ(both[1].column, TurnTranscriptModel::Column::translation);
  EXPECT_EQ(both[1].text, "Hello");
  EXPECT_EQ(both[1].font.size, 22);
  EXPECT_EQ(both[1].font.weight, QFont::Medium);
  const auto sourceOnly = captionColumnsFor(line, false);
  ASSERT_EQ(sourceOnly.size(), 1u);
  EXPECT_EQ(sourceOnly[0].text, "Hola");
  EXPECT_EQ(sourceOnly[0].font.size, 22);
  EXPECT_EQ(sourceOnly[0].color, DesignColor::textPrimary);
  EXPECT_EQ(sourceOnly[0].lineSpacing, 6);
}

// Only a real translation may be copied from the translation column.
TEST(CaptionLineLayoutTest, TheTranslationColumnIsCopyableOnlyForATranslation) {
  using State = CaptionLine::TranslationState;
  for (const auto& [state, copyable] :
       {std::pair{State::translated, true}, std::pair{State::pending, false},
        std::pair{State::notice, false}}) {
    CaptionLine line;
    line.sourceText = line.sourceDisplayText = QStringLiteral("Hola");
    // The text is the same in the three states, so a difference in copyable can come from the
    // state alone.
    line.translatedText = line.translatedDisplayText = QStringLiteral("Could not connect.");
    line.translationState = state;
    const auto columns = captionColumnsFor(line, true);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_TRUE(columns[0].copyable);
    EXPECT_EQ(columns[1].copyable, copyable);
    EXPECT_EQ(columns[1].text, line.translatedText) << "the notice is still shown";
  }
}

}  // namespace
}  // namespace orvane
