// The caption bar's question and answer card in the real application: with a session running,
// the bank's next-answer hot key puts the heard question and A社's prepared answer on the card,
// and the bar grows to the height the card needs.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>

#include "app/application.h"
#include "app/reply_assist_stores.h"
#include "e2e/prompter_bank_fixture.h"
#include "interview/bank/interview_bank.h"
#include "interview/reply/reply_assist_store.h"
#include "session/translation_session_store.h"
#include "ui/prompter/caption_bar_qa_card.h"
#include "ui/prompter/prompter_content_view.h"
#include "ui/windows/workbench_model.h"

namespace orvane::test {
namespace {

class PrompterCardUiTest : public PrompterBankUiTest {
 protected:
  // The caption bar's content as shown now; the panel builds it again when its layout changes.
  static PrompterContentView* barContent() {
    for (QWidget* widget : QApplication::allWidgets()) {
      auto* content = qobject_cast<PrompterContentView*>(widget);
      if (content != nullptr && content->mode() == AnswerDisplayMode::captionBar &&
          content->isVisible()) {
        return content;
      }
    }
    return nullptr;
  }
};

TEST_F(PrompterCardUiTest, TheBankHotKeyPutsTheQuestionAndAnswerOnTheCardAndTheBarGrows) {
  writeSettings(bankSettings(QStringLiteral("captionBar")));
  Application& application = launch();
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  // A社 chosen on the prepare page, as the user picks the company to interview with.
  application.workbench().setStudioCompany(u8("A社"));
  click(start);
  TranslationSessionStore& session = application.session();
  ASSERT_TRUE(waitUntil([&] { return session.isRunning(); }, kSessionTimeout))
      << session.statusMessage().toStdString();
  // Show / Hide Prompts, when the start did not show them already.
  if (waitForWidget(QStringLiteral("orvane.prompter"), std::chrono::milliseconds(3000)) ==
      nullptr) {
    press(start->window(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
  }
  PrompterContentView* content = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (content = barContent()) != nullptr; }, kWindowTimeout));
  QWidget* bar = content->window();
  // The bar has come to its own height: the screen shows it, and it stands still.
  int shown = -1;
  QElapsedTimer still;
  still.start();
  ASSERT_TRUE(waitUntil(
      [&] {
        if (const int now = windowHeight(bar); now != shown) {
          shown = now;
          still.restart();
        }
        return shown > 0 && shown == bar->height() && still.elapsed() >= 500;
      },
      kWindowTimeout))
      << "the bar is " << shown << " high on the screen, " << bar->height() << " in Qt";
  // The user makes the bar one line high; the card must grow it again.
  const int asked = std::max(90, bar->minimumHeight());
  bar->resize(bar->width(), 90);
  ASSERT_TRUE(waitUntil([&] { return bar->height() == asked && windowHeight(bar) == asked; },
                        kWindowTimeout))
      << "the bar is " << windowHeight(bar) << " high, not " << asked;
  const int before = windowHeight(bar);
  ASSERT_GT(before, 0);
  EXPECT_EQ(content->card(), nullptr) << "no question yet";

  // The bank loads on its pool; page until A社's prepared answer is on the card.
  ReplyAssistStore& store = application.replyStores().store();
  // Paged toward A社's entry from the nearer end of the bank, once the bank holds it.
  qsizetype index = -1;
  ASSERT_TRUE(waitUntil(
      [&] {
        const QList<InterviewEntry> entries = store.interviewBank().entries();
        for (qsizetype i = 0; i < entries.size(); ++i) {
          if (entries[i].source == u8("A社")) index = i;
          if (index >= 0) break;
        }
        return index >= 0;
      },
      kWindowTimeout));
  const bool forward = index < store.interviewBank().entries().size() / 2;
  const QString key =
      forward ? QStringLiteral("ctrl+alt+bracketright") : QStringLiteral("ctrl+alt+bracketleft");
  ASSERT_TRUE(waitUntil(
      [&] {
        content = barContent();
        if (content == nullptr) return false;
        if (content->card() != nullptr && store.interviewHit() &&
            store.interviewHit()->entry.source == u8("A社")) {
          return true;
        }
        sendKeys(key);
        settle(std::chrono::milliseconds(300));
        return false;
      },
      std::chrono::milliseconds(90000)))
      << "card: " << (content != nullptr && content->card() != nullptr)
      << ", answer: " << (content != nullptr ? content->answerText().toStdString() : "-")
      << ", heard: " << store.interviewHeard().value_or(QString()).toStdString() << ", hit: "
      << (store.interviewHit() ? store.interviewHit()->entry.question.toStdString() : "-");
  ASSERT_TRUE(store.interviewHeard().has_value());
  ASSERT_NE(content->cardQuestionView(), nullptr);
  EXPECT_EQ(content->cardQuestionView()->line().text, store.interviewHeard()->trimmed());
  EXPECT_EQ(content->cardQuestionView()->accessibleName(), QStringLiteral("captionBarQuestion"));
  EXPECT_EQ(content->cardAnswer()->content().text, content->answerText());
  EXPECT_FALSE(content->answerText().isEmpty());
  EXPECT_FALSE(content->cardAnswer()->content().text.contains(u8("十億円")))
      << "a to-confirm sentence is never said";
  EXPECT_EQ(content->transcript(), nullptr) << "the card takes the transcript's place";

  ASSERT_TRUE(content->lastBarNeed().has_value());
  const int need = int(*content->lastBarNeed());
  EXPECT_GT(need, before) << "the card needs more than the bar had";
  EXPECT_LE(windowHeight(bar), need + 1);
  // Grown to the need (well within the share of the screen a bar may take).
  EXPECT_TRUE(waitUntil([&] { return windowHeight(bar) >= need - 1; }, kWindowTimeout))
      << "from " << before << " to " << windowHeight(bar) << ", needed " << need;
  settle(std::chrono::milliseconds(800));
  grab(bar, QStringLiteral("e2e-caption-bar-card"));
}

}  // namespace
}  // namespace orvane::test
