#include "ui/prompter/prompter_content_view.h"

#include <gtest/gtest.h>

#include <QScrollArea>
#include <cmath>

#include "foundation/notification_center.h"
#include "session/translation_session_store_test_fixture.h"
#include "ui/prompter/prompter_fit_scroll.h"
#include "ui/windows/prompter_model.h"
#include "ui/windows/scripted_reply_assistant_test_fixture.h"

namespace orvane {
namespace {

QString longAnswer(int sentences) {
  QString text;
  for (int i = 0; i < sentences; ++i) {
    text += QStringLiteral("I led the logistics team that cut shipping time by a third. ");
  }
  return text;
}

class PrompterContentFitTest : public test::TranslationSessionStoreTest {
 protected:
  std::unique_ptr<PrompterContentView> makeView(AnswerDisplayMode mode) {
    auto& session = store ? *store : makeStore();
    PrompterEnvironment environment;
    environment.fitSink = [this](std::optional<PrompterFitReport> fit) { reports.push_back(fit); };
    return std::make_unique<PrompterContentView>(mode, PrompterLayout::defaults(mode),
                                                 PrompterSource::makeLive(&session, &assistant),
                                                 std::move(environment), scheduler, nullptr);
  }
  void answer(const QString& text) {
    assistant.shown = text;
    emit assistant.answerChanged();
  }

  test::ScriptedReplyAssistant assistant;
  std::vector<std::optional<PrompterFitReport>> reports;
};

TEST_F(PrompterContentFitTest, TheNotchAnswerScrollReportsItsHeightsWithTheTranscriptShortfall) {
  assistant.shown = QStringLiteral("Thank you, I am glad to be here.");
  auto view = makeView(AnswerDisplayMode::notch);
  view->resize(560, 300);
  view->show();
  PrompterFitScroll* scroll = view->fitScroll();
  ASSERT_NE(scroll, nullptr);
  // The answer area takes the height the page leaves: the notch window counts the rest of the
  // page as chrome, so a hugged viewport would keep it from ever shrinking.
  EXPECT_FALSE(scroll->options().hugsContent);
  ASSERT_FALSE(reports.empty());
  ASSERT_TRUE(reports.back().has_value());
  const PrompterFitReport shortFit = *reports.back();
  EXPECT_EQ(shortFit.natural, scroll->natural() + view->captionShortfall());
  EXPECT_GT(shortFit.natural, 0);
  EXPECT_EQ(shortFit.viewport, scroll->height());
  EXPECT_GT(shortFit.viewport, scroll->natural()) << "a short answer leaves room below it";
  EXPECT_EQ(scroll->content()->y(), 0) << "the short answer sits at the top";

  // More than the page holds: the natural height goes past the visible one.
  answer(longAnswer(12));
  QCoreApplication::sendPostedEvents();
  ASSERT_TRUE(reports.back().has_value());
  EXPECT_GT(reports.back()->natural, reports.back()->viewport);

  view.reset();
  ASSERT_FALSE(reports.empty());
  EXPECT_FALSE(reports.back().has_value()) << "a view that goes withdraws its report";
}

TEST_F(PrompterContentFitTest, TheOtherFormsNeverReportFits) {
  for (const AnswerDisplayMode mode : {AnswerDisplayMode::window, AnswerDisplayMode::captionBar}) {
    auto view = makeView(mode);
    view->resize(560, 300);
    view->show();
    answer(longAnswer(3));
    EXPECT_EQ(view->fitScroll() != nullptr, mode == AnswerDisplayMode::window);
    view.reset();
    EXPECT_TRUE(reports.empty()) << toRaw(mode).toStdString();
  }
}

TEST_F(PrompterContentFitTest, TheCaptionBarNeedCountsLinesAddedWhileShown) {
  std::vector<double> needs;
  assistant.shown = QStringLiteral("Thank you.");
  PrompterContentView view(AnswerDisplayMode::captionBar,
                           PrompterLayout::defaults(AnswerDisplayMode::captionBar),
                           PrompterSource::makeLive(&makeStore(), &assistant), scheduler,
                           [&](double need) { needs.push_back(need); });
  view.resize(560, 90);
  view.show();
  ASSERT_FALSE(needs.empty());
  const double before = needs.back();
  answer(longAnswer(4));
  EXPECT_GT(needs.back(), before + 40);
  EXPECT_EQ(needs.back(), std::ceil(view.neededHeight(560)));
}

}  // namespace
}  // namespace orvane
