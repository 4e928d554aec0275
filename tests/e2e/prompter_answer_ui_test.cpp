// The prompter's answer module in the real application: the bank's hot keys page through the
// prepared answers on screen, the regenerate key has the cloud rewrite the shown one (this
// computer's device secret in a keyring on a private session bus), and the notch answer window
// grows with the answer.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>

#include "app/application.h"
#include "e2e/prompter_bank_fixture.h"
#include "support/private_secret_service.h"

namespace orvane::test {
namespace {

class PrompterAnswerUiTest : public PrompterBankUiTest {
 protected:
  void TearDown() override {
    PrompterBankUiTest::TearDown();
    secrets_.reset();
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }

  // The cloud signs this computer in with a device secret kept in the desktop keyring.
  void startSecretService() {
    auto secrets = PrivateSecretService::start(path(QStringLiteral("bus")), home(),
                                               path(QStringLiteral("run")));
    // Installed by scripts/install-deps: a bus or keyring that does not start is a failure.
    if (!secrets) FAIL() << "no Secret Service: " << secrets.error().toStdString();
    secrets_ = std::move(*secrets);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", secrets_->address().toUtf8().constData(), 1);
  }

  QWidget* showPrompter() {
    auto* start = waitForQuickStart();
    if (start == nullptr) return nullptr;
    press(start->window(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    return waitForWidget(QStringLiteral("orvane.prompter.answer"));
  }

  // Pages with the bank's next-answer hot key, past the sample master bank the data folder gets,
  // until the company's first prepared answer shows.
  bool pageToCompanyAnswer() {
    return waitUntil(
        [&] {
          if (labelText(QStringLiteral("orvane.prompter.bankAnswer")).contains(u8("地域のお店"))) {
            return true;
          }
          sendKeys(QStringLiteral("ctrl+alt+bracketright"));
          settle(std::chrono::milliseconds(300));
          return false;
        },
        std::chrono::milliseconds(90000));
  }

  std::unique_ptr<PrivateSecretService> secrets_;
};

TEST_F(PrompterAnswerUiTest, TheBankHotKeyShowsThePreparedAnswerAndItsChips) {
  launchWithBank(QStringLiteral("window"));
  QWidget* answer = showPrompter();
  ASSERT_NE(answer, nullptr);
  ASSERT_TRUE(
      waitUntil([&] { return find(QStringLiteral("orvane.prompter.answerWaiting")) != nullptr; },
                kWindowTimeout))
      << "before any question the module waits";

  // The bank loads on its pool; page until the company's first entry is on screen.
  ASSERT_TRUE(pageToCompanyAnswer())
      << "shown: " << labelText(QStringLiteral("orvane.prompter.bankAnswer")).toStdString();
  const QString bank = labelText(QStringLiteral("orvane.prompter.bankAnswer"));
  EXPECT_FALSE(bank.contains(u8("十億円"))) << "a to-confirm sentence is never said";
  EXPECT_NE(find(QStringLiteral("orvane.prompter.answerChips")), nullptr);
  EXPECT_TRUE(labelText(QStringLiteral("orvane.prompter.answerCautions")).contains(u8("移転予定")));
  settle(std::chrono::milliseconds(800));
  grab(answer->window(), QStringLiteral("e2e-prompter-bank-answer"));
}

QByteArray delta(const QString& text) {
  return "data: " +
         QJsonDocument(QJsonObject{{QStringLiteral("delta"), text}})
             .toJson(QJsonDocument::Compact) +
         "\n\n";
}

// Ctrl+Alt+Return asks the cloud to rewrite the prepared answer for the question on screen; the
// streamed rewrite takes its place.
TEST_F(PrompterAnswerUiTest, TheRegenerateHotKeyShowsTheCloudRewrite) {
  ASSERT_NO_FATAL_FAILURE(startSecretService());
  cloud().script("POST", "/v1/device/session",
                 {ScriptedReply::json(200, R"({"token":"device-1","account":{}})")});
  launchWithBank(QStringLiteral("window"));
  QWidget* answer = showPrompter();
  ASSERT_NE(answer, nullptr);
  ASSERT_TRUE(pageToCompanyAnswer());
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.prompter.regenerateButton")), nullptr)
      << "a prepared answer with nothing rewritten yet can be regenerated";

  const QString rewritten = u8("御社の物流で、地域のお店を支える仕事がしたいと考えました。");
  cloud().clearRequests();
  cloud().script("POST", "/v1/ai/stream",
                 {ScriptedReply::eventStream({delta(rewritten.left(10)), delta(rewritten.mid(10)),
                                              delta(u8("\n中文：想用贵公司的物流支撑地方小店")),
                                              "data: {\"done\":true}\n\n"})});
  ASSERT_TRUE(sendKeys(QStringLiteral("ctrl+alt+Return")));
  ASSERT_TRUE(waitUntil(
      [&] {
        auto* block = find(QStringLiteral("orvane.prompter.rewriteAnswer"));
        return block != nullptr && labelText(QStringLiteral("orvane.prompter.answerText"))
                                       .contains(u8("地域のお店を支える"));
      },
      kWindowTimeout));
  const auto requests = cloud().requests("/v1/ai/stream");
  ASSERT_EQ(requests.size(), 1u) << "one rewrite request";
  EXPECT_TRUE(QString::fromUtf8(requests[0].body).contains(u8("志望動機")));
  EXPECT_EQ(find(QStringLiteral("orvane.prompter.bankAnswer")), nullptr)
      << "the rewrite takes the prepared text's place";
  settle(std::chrono::milliseconds(800));
  grab(answer->window(), QStringLiteral("e2e-prompter-rewrite"));
}

// In the notch form the answer window fits the answer: a prepared answer with its chips and
// cautions makes it taller than the waiting line did.
TEST_F(PrompterAnswerUiTest, TheNotchAnswerWindowGrowsWithTheAnswer) {
  launchWithBank(QStringLiteral("notch"));
  QWidget* answer = showPrompter();
  ASSERT_NE(answer, nullptr);
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.prompter.answerWaiting")), nullptr);
  // Fitted to the waiting line: the screen shows the window's height, and it stands still.
  int waiting = -1;
  QElapsedTimer still;
  still.start();
  ASSERT_TRUE(waitUntil(
      [&] {
        if (const int now = windowHeight(answer->window()); now != waiting) {
          waiting = now;
          still.restart();
        }
        return waiting > 0 && waiting == answer->window()->height() && still.elapsed() >= 500;
      },
      kWindowTimeout))
      << "the waiting window is " << waiting << " high on the screen, "
      << answer->window()->height() << " in Qt";

  ASSERT_TRUE(pageToCompanyAnswer());
  EXPECT_TRUE(
      waitUntil([&] { return windowHeight(answer->window()) > waiting + 20; }, kWindowTimeout))
      << "from " << waiting << " to " << windowHeight(answer->window());
  settle(std::chrono::milliseconds(800));
  grab(answer->window(), QStringLiteral("e2e-prompter-notch-answer"));
}

}  // namespace
}  // namespace orvane::test
