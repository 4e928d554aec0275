#pragma once

// The application with the "A社" interview bank in its data folder and the answer form stored:
// what the prompter's application tests share, with the desktop tools they drive it through.

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>

#include "e2e/app_ui_fixture.h"

namespace orvane::test {

class PrompterBankUiTest : public ApplicationUiTest {
 protected:
  static QString u8(const char* text) { return QString::fromUtf8(text); }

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

  // Settings of a returning user interviewing at A社 with answers in `form`.
  QJsonObject bankSettings(const QString& form) {
    writeBank();
    QJsonObject settings = returningUserSettings();
    settings.insert(QStringLiteral("orvane.answerDisplay.mode"), form);
    settings.insert(QStringLiteral("orvane.dataFolder"), dataFolder());
    settings.insert(QStringLiteral("orvane.interviewCompany"), u8("A社"));
    return settings;
  }

  void launchWithBank(const QString& form) {
    writeSettings(bankSettings(form));
    launch();
  }

  // A key chord as the desktop sends it to whatever holds the global hot key.
  static bool sendKeys(const QString& chord) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), chord});
    return tool.waitForFinished(10000) && tool.exitCode() == 0;
  }

  QString labelText(const QString& name) const {
    auto* label = find<QLabel>(name);
    return label != nullptr ? label->text() : QString();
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
};

}  // namespace orvane::test
