/*
 * Checks the raw strings, the fallback to general and the texts of the answer templates in several
 * interface languages. Tests of the setting start from empty in-memory settings. Tests of the
 * texts hold a UiLanguage while a text is fetched, since the title and guidance functions look up
 * the language at the time of the call.
 */
#include "model/answer_template.h"

#include <gtest/gtest.h>

#include <QSet>
#include <string_view>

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
  // Stops on a different count, so the loop cannot index past the shorter list.
  ASSERT_EQ(all.size(), raws.size());
  for (qsizetype i = 0; i < all.size(); ++i) {
    EXPECT_EQ(toRaw(all[i]), raws[i]);
    EXPECT_EQ(answerTemplateFromRaw(raws[i]), all[i]);
  }
  EXPECT_EQ(all.first(), AnswerTemplate::general);
  EXPECT_EQ(all.last(), AnswerTemplate::techStar);
}

// Near misses: wrong case, a hyphen for the underscore, a leading space, and the enumerator's name
// in place of its raw value.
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
  // Replaces a valid choice with an unknown one: the result must go back to general, not stay at
  // finalExec.
  defaults->set(QString::fromLatin1(kAnswerTemplateKey), QStringLiteral("FINAL_EXEC"));
  EXPECT_EQ(currentAnswerTemplate(*defaults), AnswerTemplate::general);
}

TEST(AnswerTemplateTest, StoredValuesThatAreNoRawValueMeanGeneral) {
  struct Row {
    // No value means the key is not set at all, a different path from a stored string that matches
    // nothing.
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
  // A number under the key must end at general as well.
  auto defaults = UserDefaults::inMemory();
  defaults->set(QString::fromLatin1(kAnswerTemplateKey), 3);
  EXPECT_EQ(currentAnswerTemplate(*defaults), AnswerTemplate::general);
  EXPECT_EQ(toRaw(AnswerTemplate::finalExec), QStringLiteral("final_exec"));
}

TEST(AnswerTemplateTest, TitlesAndGuidanceFollowTheInterfaceLanguage) {
  for (AnswerTemplate value : allAnswerTemplates()) {
    // The casual template gives three titles over the four languages: English, Korean and カジュアル面談,
    // which Japanese and Chinese share. Guidance has no such overlap, so each language must add a
    // new text.
    QSet<QString> titles;
    QSet<QString> guidances;
    for (const char* tag : {"en-US", "ko-KR", "ja-JP", "zh-CN"}) {
      // Lives for one pass of the loop, so both texts are fetched in this language.
      const test::UiLanguage language(tag);
      const QString title = answerTemplateTitle(value);
      const QString guidance = answerTemplateGuidance(value);
      EXPECT_FALSE(title.isEmpty()) << tag;
      titles.insert(title);
      EXPECT_TRUE(!guidances.contains(guidance)) << tag << ": " << qPrintable(guidance);
      guidances.insert(guidance);
      // Time ranges use the wave dash U+301C, never the full-width tilde.
      EXPECT_FALSE(guidance.contains(QChar(0xFF5E))) << qPrintable(guidance);
      // English writes its ranges with an en dash and is left out. In the other languages each
      // guidance has a range, such as 30〜45, except briefing, which names no time.
      if (std::string_view(tag) != "en-US") {
        EXPECT_EQ(guidance.contains(QChar(0x301C)), value != AnswerTemplate::briefing)
            << qPrintable(guidance);
      }
    }
    // Japanese and the Chinese menu share the titles written in Japanese.
    EXPECT_GE(titles.size(), 3) << qPrintable(toRaw(value));
  }
  // Takes a callable, not a finished string: an argument is evaluated before the body runs, so a
  // string would have been fetched before the language was set.
  const auto in = [](const char* tag, auto text) {
    const test::UiLanguage language(tag);
    return text();
  };
  // Wraps the call for the helper above instead of making it. The inner lambda copies the value,
  // as it is used after this one has returned.
  const auto title = [](AnswerTemplate value) {
    return [=] { return answerTemplateTitle(value); };
  };
  EXPECT_EQ(in("en-US", title(AnswerTemplate::general)), QStringLiteral("General (default)"));
  EXPECT_EQ(in("ko-KR", title(AnswerTemplate::firstHR)), QString::fromUtf8("1차 면접(인사)"));
  EXPECT_EQ(in("ja-JP", title(AnswerTemplate::finalExec)), QString::fromUtf8("二次・最終面接"));
  EXPECT_EQ(in("ja-JP", title(AnswerTemplate::general)), QString::fromUtf8("汎用（標準）"));
  EXPECT_EQ(in("zh-CN", title(AnswerTemplate::general)), QStringLiteral("通用（默认）"));
  EXPECT_EQ(in("zh-CN", title(AnswerTemplate::finalExec)), QStringLiteral("二次・最终面接"));
  EXPECT_EQ(in("zh-CN", title(AnswerTemplate::techStar)), QStringLiteral("外资・IT 技术面"));
  EXPECT_EQ(in("zh-CN", [] { return answerTemplateGuidance(AnswerTemplate::casual); }),
            QStringLiteral("轻松聊。15〜30 秒，最后反问对方一句。"));
  EXPECT_EQ(in("en-US", [] { return answerTemplateGuidance(AnswerTemplate::casual); }),
            QStringLiteral("A relaxed talk. 15–30 seconds, ending with a question back to them."));
}

// Compares zh-TW with the converted zh-CN text, so no Traditional wording has to be repeated here.
TEST(AnswerTemplateTest, TraditionalChineseConvertsTwoTitlesAndEveryGuidance) {
  const auto in = [](const char* tag, AnswerTemplate value, bool title) {
    const test::UiLanguage language(tag);
    return title ? answerTemplateTitle(value) : answerTemplateGuidance(value);
  };
  for (AnswerTemplate value : allAnswerTemplates()) {
    const QString title = in("zh-CN", value, true);
    // The two titles that pass through chineseOnly(); the other four must come out the same in
    // both scripts.
    const bool converted = value == AnswerTemplate::general || value == AnswerTemplate::firstHR;
    EXPECT_EQ(in("zh-TW", value, true), converted ? convertToTraditionalChinese(title) : title)
        << qPrintable(title);
    EXPECT_EQ(in("zh-TW", value, false), convertToTraditionalChinese(in("zh-CN", value, false)));
  }
  // Needed beside the loop: if the conversion gave back its input unchanged, the loop would still
  // pass, but this check would not.
  EXPECT_NE(in("zh-TW", AnswerTemplate::general, true), QStringLiteral("通用（默认）"));
  EXPECT_EQ(in("zh-TW", AnswerTemplate::techStar, true), QStringLiteral("外资・IT 技术面"));
  // The same template whose title stays as it is must still have its guidance converted.
  EXPECT_NE(in("zh-TW", AnswerTemplate::techStar, false),
            in("zh-CN", AnswerTemplate::techStar, false));
}

}  // namespace
}  // namespace orvane
