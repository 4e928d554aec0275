// The caption bar's question and answer card in the real application: with a session running,
// the bank's next-answer hot key puts the heard question and A社's prepared answer on the card,
// and the bar grows to the height the card needs.

#include <gtest/gtest.h>

#include "app/application.h"
#include "app/reply_assist_stores.h"
#include "e2e/prompter_bank_fixture.h"
#include "interview/reply/reply_assist_store.h"
#include "session/translation_session_store.h"
#include "ui/prompter/caption_bar_qa_card.h"
#include "ui/prompter/prompter_content_view.h"

namespace orvane::test {
namespace {

class PrompterCardUiTest : public PrompterBankUiTest {};

TEST_F(PrompterCardUiTest, TheBankHotKeyPutsTheQuestionAndAnswerOnTheCardAndTheBarGrows) {
  writeSettings(bankSettings(QStringLiteral("captionBar")));
  Application& application = launch();
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  click(start);
  TranslationSessionStore& session = application.session();
  ASSERT_TRUE(waitUntil([&] { return session.isRunning(); }, kSessionTimeout))
      << session.statusMessage().toStdString();
  // Show / Hide Prompts, when the start did not show them already.
  if (waitForWidget(QStringLiteral("orvane.prompter"), std::chrono::milliseconds(3000)) ==
      nullptr) {
    press(start->window(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
  }
  auto* content = waitForWidget<PrompterContentView>(QStringLiteral("orvane.prompter.content"));
  ASSERT_NE(content, nullptr);
  QWidget* bar = content->window();
  settle(std::chrono::milliseconds(800));
  const int before = windowHeight(bar);
  ASSERT_GT(before, 0);
  EXPECT_EQ(content->card(), nullptr) << "no question yet";

  // The bank loads on its pool; page until A社's first prepared answer is on the card.
  ReplyAssistStore& store = application.replyStores().store();
  ASSERT_TRUE(waitUntil(
      [&] {
        if (content->card() != nullptr &&
            content->cardAnswer()->content().text.contains(u8("地域のお店"))) {
          return true;
        }
        sendKeys(QStringLiteral("ctrl+alt+bracketright"));
        settle(std::chrono::milliseconds(300));
        return false;
      },
      std::chrono::milliseconds(90000)));
  ASSERT_TRUE(store.interviewHeard().has_value());
  ASSERT_NE(content->cardQuestionView(), nullptr);
  EXPECT_EQ(content->cardQuestionView()->line().text, store.interviewHeard()->trimmed());
  EXPECT_EQ(content->cardQuestionView()->accessibleName(), QStringLiteral("captionBarQuestion"));
  EXPECT_FALSE(content->cardAnswer()->content().text.contains(u8("十億円")))
      << "a to-confirm sentence is never said";
  EXPECT_EQ(content->transcript(), nullptr) << "the card takes the transcript's place";

  ASSERT_TRUE(content->lastBarNeed().has_value());
  const int need = int(*content->lastBarNeed());
  EXPECT_GT(need, before) << "the card needs more than the bar had";
  EXPECT_LE(windowHeight(bar), need + 1);
  // Grown toward the need, within the share of the screen a bar may take.
  EXPECT_TRUE(waitUntil([&] { return windowHeight(bar) > before + 20; }, kWindowTimeout))
      << "from " << before << " to " << windowHeight(bar) << ", needed " << need;
  settle(std::chrono::milliseconds(800));
  grab(bar, QStringLiteral("e2e-caption-bar-card"));
}

}  // namespace
}  // namespace orvane::test
