#include "model/answer_template.h"

#include <gtest/gtest.h>

#include <optional>

#include "foundation/user_defaults.h"
#include "model/text/traditional_chinese.h"
#include "support/qt_printing.h"
#include "support/ui_language.h"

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

TEST(AnswerTemplateTest, StoredValuesThatAreNoRawValueMeanGeneral) {
  struct Row {
    std::optional<const char*> stored;
    AnswerTemplate expected;
  };
  const Row rows[] = {{std::nullopt, AnswerTemplate::general},
                      {"", AnswerTemplate::general},
                      {"FIRST_HR", AnswerTemplate::general},
                      {"first_hr", AnswerTemplate::firstHR},
                      {"tech_star", AnswerTemplate::techStar}};
  for (const Row& row : rows) {
    auto defaults = UserDefaults::inMemory();
    if (row.stored) {
      defaults->set(QString::fromLatin1(kAnswerTemplateKey), QString::fromUtf8(*row.stored));
    }
    EXPECT_EQ(currentAnswerTemplate(*defaults), row.expected) << row.stored.value_or("(none)");
  }
  auto defaults = UserDefaults::inMemory();
  defaults->set(QString::fromLatin1(kAnswerTemplateKey), 3);
  EXPECT_EQ(currentAnswerTemplate(*defaults), AnswerTemplate::general);
  EXPECT_EQ(toRaw(AnswerTemplate::finalExec), QStringLiteral("final_exec"));
}

TEST(AnswerTemplateTest, TitlesAndGuidanceAreTheSameInEveryLanguage) {
  for (AnswerTemplate value : allAnswerTemplates()) {
    const test::UiLanguage chinese("zh-CN");
    const QString title = answerTemplateTitle(value);
    const QString guidance = answerTemplateGuidance(value);
    EXPECT_FALSE(title.isEmpty());
    // Time ranges use the wave dash U+301C, never the full-width tilde.
    EXPECT_FALSE(guidance.contains(QChar(0xFF5E))) << qPrintable(guidance);
    EXPECT_EQ(guidance.contains(QChar(0x301C)), value != AnswerTemplate::briefing)
        << qPrintable(guidance);
    for (const char* tag : {"en-US", "ko-KR", "ja-JP"}) {
      const test::UiLanguage language(tag);
      EXPECT_EQ(answerTemplateTitle(value), title) << tag;
      EXPECT_EQ(answerTemplateGuidance(value), guidance) << tag;
    }
  }
  const test::UiLanguage chinese("zh-CN");
  EXPECT_EQ(answerTemplateTitle(AnswerTemplate::general), QStringLiteral("通用（默认）"));
  EXPECT_EQ(answerTemplateTitle(AnswerTemplate::techStar), QStringLiteral("外资・IT 技术面"));
  EXPECT_EQ(answerTemplateGuidance(AnswerTemplate::casual),
            QStringLiteral("轻松聊。15〜30 秒，最后反问对方一句。"));
}

TEST(AnswerTemplateTest, TraditionalChineseConvertsTwoTitlesAndEveryGuidance) {
  const auto in = [](const char* tag, AnswerTemplate value, bool title) {
    const test::UiLanguage language(tag);
    return title ? answerTemplateTitle(value) : answerTemplateGuidance(value);
  };
  for (AnswerTemplate value : allAnswerTemplates()) {
    const QString title = in("zh-CN", value, true);
    const bool converted = value == AnswerTemplate::general || value == AnswerTemplate::firstHR;
    EXPECT_EQ(in("zh-TW", value, true), converted ? convertToTraditionalChinese(title) : title)
        << qPrintable(title);
    EXPECT_EQ(in("zh-TW", value, false), convertToTraditionalChinese(in("zh-CN", value, false)));
  }
  EXPECT_NE(in("zh-TW", AnswerTemplate::general, true), QStringLiteral("通用（默认）"));
  EXPECT_EQ(in("zh-TW", AnswerTemplate::techStar, true), QStringLiteral("外资・IT 技术面"));
  EXPECT_NE(in("zh-TW", AnswerTemplate::techStar, false),
            in("zh-CN", AnswerTemplate::techStar, false));
}

}  // namespace
}  // namespace orvane
