#include "ui/prompter/prompter_content.h"

#include <gtest/gtest.h>

#include "model/text/ui_text_prompter.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

CaptionLine line(const char* source, const char* translation, const char* shownSource = "") {
  CaptionLine made;
  made.id = QUuid::createUuid();
  made.sourceText = QString::fromUtf8(source);
  made.sourceDisplayText = QString::fromUtf8(shownSource);
  made.translatedText = QString::fromUtf8(translation);
  return made;
}

TEST(PrompterContentTest, TheNewestLinesSourceOverTranslationAndTheAnswer) {
  const QList<CaptionLine> lines = {line("一", "one"), line("二", "two", "二です"),
                                    line("三", "three")};
  struct Case {
    int count;
    QList<PrompterCaption> expected;
  };
  const std::vector<Case> cases = {
      {2,
       {{QStringLiteral("二です"), QStringLiteral("two")},
        {QStringLiteral("三"), QStringLiteral("three")}}},
      {0, {{QStringLiteral("三"), QStringLiteral("three")}}},
      {9,
       {{QStringLiteral("一"), QStringLiteral("one")},
        {QStringLiteral("二です"), QStringLiteral("two")},
        {QStringLiteral("三"), QStringLiteral("three")}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(livePrompterContent(lines, QStringLiteral("答え"), c.count).captions, c.expected)
        << c.count;
  }
  EXPECT_EQ(livePrompterContent(lines, QStringLiteral("答え"), 1).answer, QStringLiteral("答え"));
  EXPECT_EQ(livePrompterContent(lines, QStringLiteral("  "), 1).answer, std::nullopt);
  EXPECT_EQ(livePrompterContent({}, std::nullopt, 2), PrompterContent{});
}

TEST(PrompterContentTest, TheSampleHasTwoTranslatedLinesAndAnAnswer) {
  const test::UiLanguage korean("ko-KR");
  const PrompterContent sample = samplePrompterContent();
  ASSERT_EQ(sample.captions.size(), 2);
  EXPECT_EQ(sample.captions.at(1).translation, UIText::prompterSampleTranslation(1));
  EXPECT_TRUE(sample.answer.has_value());
  EXPECT_EQ(prompterContent(PrompterSource::sample(), 5), sample);
  // A live source whose session is gone shows the sample too.
  EXPECT_EQ(prompterContent(PrompterSource::makeLive(nullptr, nullptr), 5), sample);
}

TEST(PrompterContentTest, TheBarNeedAddsThePaddingsAndRoundsUp) {
  const PanelPaddings bar = prompterPanelPaddings(AnswerDisplayMode::captionBar);
  EXPECT_EQ(captionBarNeed(100.2, bar), std::ceil(100.2 + bar.top + bar.bottom));
  EXPECT_EQ(captionBarNeed(59, bar), 59 + bar.top + bar.bottom);
  EXPECT_TRUE(std::isnan(captionBarNeed(std::nan(""), bar)));
}

}  // namespace
}  // namespace orvane
