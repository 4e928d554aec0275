#include "ui/prompter/prompter_content.h"

#include <gtest/gtest.h>

#include "ui/prompter/prompter_sample.h"

namespace orvane {
namespace {

TEST(PrompterContentTest, TheAnswerShowsWhenItHoldsMoreThanBlanks) {
  EXPECT_EQ(livePrompterContent(QStringLiteral("答え")).answer, QStringLiteral("答え"));
  EXPECT_EQ(livePrompterContent(QStringLiteral("  ")).answer, std::nullopt);
  EXPECT_EQ(livePrompterContent(std::nullopt), PrompterContent{});
}

TEST(PrompterContentTest, TheSampleShowsTheSampleAnswer) {
  const QString answer = PrompterSample::shortAnswer();
  EXPECT_EQ(prompterContent(PrompterSource::sample(), answer).answer, answer);
  // A live source whose session is gone shows the sample too.
  EXPECT_EQ(prompterContent(PrompterSource::makeLive(nullptr, nullptr), answer).answer, answer);
}

TEST(PrompterContentTest, TheBarNeedAddsThePaddingsAndRoundsUp) {
  const PanelPaddings bar = prompterPanelPaddings(AnswerDisplayMode::captionBar);
  EXPECT_EQ(captionBarNeed(100.2, bar), std::ceil(100.2 + bar.top + bar.bottom));
  EXPECT_EQ(captionBarNeed(59, bar), 59 + bar.top + bar.bottom);
  EXPECT_TRUE(std::isnan(captionBarNeed(std::nan(""), bar)));
}

}  // namespace
}  // namespace orvane
