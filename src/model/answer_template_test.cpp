#include "model/answer_template.h"

#include <gtest/gtest.h>

#include "foundation/user_defaults.h"

namespace orvane {
namespace {

TEST(AnswerTemplateTest, RawValuesInOrderAndBack) {
  const QStringList raws = {"general", "first_hr", "final_exec", "casual", "briefing", "tech_star"};
  const QList<AnswerTemplate> all = allAnswerTemplates();
  ASSERT_EQ(all.size(), raws.size());
  for (qsizetype i = 0; i < all.size(); ++i) {
    EXPECT_EQ(toRaw(all[i]), raws[i]);
    EXPECT_EQ(answerTemplateFromRaw(raws[i]), all[i]);
  }
  EXPECT_EQ(all.first(), AnswerTemplate::general);
  EXPECT_EQ(all.last(), AnswerTemplate::techStar);
}

TEST(AnswerTemplateTest, OnlyExactSpellingsRead) {
  for (const char* raw : {"General", "first-hr", " casual", "techStar", ""}) {
    EXPECT_EQ(answerTemplateFromRaw(QString::fromLatin1(raw)), std::nullopt) << raw;
  }
}

TEST(AnswerTemplateTest, CurrentFallsBackToGeneral) {
  auto defaults = UserDefaults::inMemory();
  EXPECT_EQ(currentAnswerTemplate(*defaults), AnswerTemplate::general);
  defaults->set(QString::fromLatin1(kAnswerTemplateKey), QStringLiteral("final_exec"));
  EXPECT_EQ(currentAnswerTemplate(*defaults), AnswerTemplate::finalExec);
  defaults->set(QString::fromLatin1(kAnswerTemplateKey), QStringLiteral("FINAL_EXEC"));
  EXPECT_EQ(currentAnswerTemplate(*defaults), AnswerTemplate::general);
}

}  // namespace
}  // namespace orvane
