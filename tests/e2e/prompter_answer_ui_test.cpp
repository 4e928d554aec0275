// The prompter's answer module in the real application: the bank's hot keys page through the
// company's prepared answers on screen, and the regenerate key has the cloud rewrite the shown
// one.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>

#include "app/application.h"
#include "e2e/app_ui_fixture.h"

namespace orvane::test {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

class PrompterAnswerUiTest : public ApplicationUiTest {
 protected:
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
};

TEST_F(PrompterAnswerUiTest, TheBankHotKeyShowsThePreparedAnswerAndItsChips) {
  launchWithBank(QStringLiteral("window"));
  QWidget* answer = showPrompter();
  ASSERT_NE(answer, nullptr);
  ASSERT_TRUE(
      waitUntil([&] { return find(QStringLiteral("orvane.prompter.answerWaiting")) != nullptr; },
                kWindowTimeout))
      << "before any question the module waits";

  // The bank loads on its pool; page until its first entry is on screen.
  ASSERT_TRUE(waitUntil(
      [&] {
        if (labelText(QStringLiteral("orvane.prompter.bankAnswer")).isEmpty()) {
          sendKeys(QStringLiteral("ctrl+alt+bracketright"));
          settle(std::chrono::milliseconds(300));
        }
        return labelText(QStringLiteral("orvane.prompter.bankAnswer")).contains(u8("地域のお店"));
      },
      kWindowTimeout));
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
  cloud().script("POST", "/v1/device/session",
                 {ScriptedReply::json(200, R"({"token":"device-1","account":{}})")});
  launchWithBank(QStringLiteral("window"));
  QWidget* answer = showPrompter();
  ASSERT_NE(answer, nullptr);
  ASSERT_TRUE(waitUntil(
      [&] {
        if (labelText(QStringLiteral("orvane.prompter.bankAnswer")).isEmpty()) {
          sendKeys(QStringLiteral("ctrl+alt+bracketright"));
          settle(std::chrono::milliseconds(300));
        }
        return find(QStringLiteral("orvane.prompter.regenerateButton")) != nullptr;
      },
      kWindowTimeout))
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

}  // namespace
}  // namespace orvane::test
