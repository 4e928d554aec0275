// The prompter's answer module in the real application: the bank's hot keys page through the
// prepared answers on screen, the regenerate key has the cloud rewrite the shown one (this
// computer's device secret in a keyring on a private session bus), and the notch answer window
// grows with the answer.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>

#include "app/application.h"
#include "e2e/app_ui_fixture.h"
#include "support/private_secret_service.h"

namespace orvane::test {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

class PrompterAnswerUiTest : public ApplicationUiTest {
 protected:
  void TearDown() override {
    ApplicationUiTest::TearDown();
    secrets_.reset();
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }

  // The cloud signs this computer in with a device secret kept in the desktop keyring.
  void startSecretService() {
    auto secrets = PrivateSecretService::start(path(QStringLiteral("bus")), home(),
                                               path(QStringLiteral("run")));
    if (!secrets) GTEST_SKIP() << secrets.error().toStdString();
    secrets_ = std::move(*secrets);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", secrets_->address().toUtf8().constData(), 1);
  }

  static constexpr const char* kBank =
      "# A社 题库\n\n## 面试常见问题 + 参考回答\n\n"
      "**Q1. 志望動機を教えてください**\n"
      "> A社の物流の仕組みで、地域のお店を支えたいと考えたからです。\n"
      "> 売上は十億円と聞いています（※要確認）。\n"
      "答题要点：事業への共感、アルバイトの経験\n"
      "- 本社：【要確認：移転予定】\n\n"
      "**Q2. あなたの強みは何ですか**\n> 粘り強さです。\n\n";

  QString dataFolder() const { return home() + QStringLiteral("/OrvaneData"); }

  void writeBank() {
    const QString folder = dataFolder() + u8("/InterviewBank/题库");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(folder + u8("/A社.md"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kBank);
  }

  void launchWithBank(const QString& form) {
    writeBank();
    QJsonObject settings = returningUserSettings();
    settings.insert(QStringLiteral("orvane.answerDisplay.mode"), form);
    settings.insert(QStringLiteral("orvane.dataFolder"), dataFolder());
    settings.insert(QStringLiteral("orvane.interviewCompany"), u8("A社"));
    writeSettings(settings);
    launch();
  }

  // A key chord as the desktop sends it to whatever holds the global hot key.
  static bool sendKeys(const QString& chord) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), chord});
    return tool.waitForFinished(10000) && tool.exitCode() == 0;
  }

  QWidget* showPrompter() {
    auto* start = waitForQuickStart();
    if (start == nullptr) return nullptr;
    press(start->window(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    return waitForWidget(QStringLiteral("orvane.prompter.answer"));
  }

  QString labelText(const QString& name) const {
    auto* label = find<QLabel>(name);
    return label != nullptr ? label->text() : QString();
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

  // The height of a window as the X server has it.
  static int windowHeight(const QWidget* window) {
    QProcess tool;
    tool.start(QStringLiteral("xwininfo"),
               {QStringLiteral("-id"), QString::number(window->winId())});
    if (!tool.waitForFinished(10000)) return -1;
    for (const QString& line : QString::fromUtf8(tool.readAllStandardOutput()).split(u'\n')) {
      const QString trimmed = line.trimmed();
      if (trimmed.startsWith(QStringLiteral("Height:"))) return trimmed.mid(7).trimmed().toInt();
    }
    return -1;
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
  startSecretService();
  if (IsSkipped()) return;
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
  settle(std::chrono::milliseconds(800));
  const int waiting = windowHeight(answer->window());
  ASSERT_GT(waiting, 0);

  ASSERT_TRUE(pageToCompanyAnswer());
  EXPECT_TRUE(
      waitUntil([&] { return windowHeight(answer->window()) > waiting + 20; }, kWindowTimeout))
      << "from " << waiting << " to " << windowHeight(answer->window());
  settle(std::chrono::milliseconds(800));
  grab(answer->window(), QStringLiteral("e2e-prompter-notch-answer"));
}

}  // namespace
}  // namespace orvane::test
