/*
 * Checks the path from a persona through profileSource to the finished profile block of an AI
 * request. Built-in presets are altered field by field, converted, and passed to
 * AIRequest::Profile::make with in-memory settings. The first part covers answer time, the second
 * the text fields and labels.
 */
#include "interview/persona/assist_profile_source.h"

#include <gtest/gtest.h>

#include "foundation/user_defaults.h"
#include "support/qt_printing.h"

namespace orvane {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

TEST(AssistProfileSourceTest, PersonaGivesTheRequestsProfileBlock) {
  const std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  struct Row {
    AnswerLength length;
    bool deepen;
    int seconds;
  };
  // Deepening raises a short answer from 20 to 45 seconds, the same as a standard one without it.
  const Row rows[] = {{AnswerLength::shortLength, false, 20},
                      {AnswerLength::shortLength, true, 45},
                      {AnswerLength::standard, false, 45},
                      {AnswerLength::detailed, false, 60}};
  for (const Row& row : rows) {
    AssistProfile persona = AssistProfile::jobInterviewPreset();
    persona.answerLength = row.length;
    const auto block = AIRequest::Profile::make(profileSource(persona), {}, row.deepen,
                                                JapaneseLevel::n3, *defaults);
    EXPECT_EQ(block.lengthSeconds, row.seconds);
  }

  AssistProfile persona = AssistProfile::businessPreset();
  persona.identity = u8("三年经验的工程师");
  persona.persona = u8("誠実");
  persona.strengths = {u8("粘り強さ")};
  persona.background = u8("背景");
  persona.stage = InterviewStage::final;
  persona.furiganaEnabled = true;
  persona.guardrails.append(u8("不要夸大日语水平"));
  // Company material is passed separately from the persona and is expected after the persona's own
  // background, with a blank line between them.
  const auto block = AIRequest::Profile::make(profileSource(persona), u8("公司资料"), false,
                                              JapaneseLevel::n3, *defaults);
  EXPECT_EQ(block.identity, persona.identity);
  EXPECT_EQ(block.persona, persona.persona);
  EXPECT_EQ(block.strengths, persona.strengths);
  EXPECT_EQ(block.background, u8("背景\n\n公司资料"));
  EXPECT_EQ(block.politeness, u8("敬語・謙譲語"));
  EXPECT_EQ(block.stage, u8("终面"));
  EXPECT_TRUE(block.furigana);
  // The level and guardrails are compared with the shared helpers' output, since make adjusts them
  // to the N3 level instead of copying them. The literal checks below pin the visible effect: the
  // general guardrail added above gives way to one naming N3.
  EXPECT_EQ(block.languageLevel, languageLevelText(persona.languageLevel, JapaneseLevel::n3));
  EXPECT_TRUE(block.languageLevel.contains(u"N3")) << block.languageLevel.toStdString();
  EXPECT_EQ(block.guardrails, adjustedGuardrails(persona.guardrails, JapaneseLevel::n3));
  EXPECT_TRUE(block.guardrails.contains(u8("不要说成比 N3 更高的日语水平")));
  EXPECT_FALSE(block.guardrails.contains(u8("不要夸大日语水平")));
}

}  // namespace
}  // namespace orvane
