// The onboarding guide in the real application: raised on a home that has not finished it, walked
// through its three pages, and replayed from the settings.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QTest>

#include "app/application.h"
#include "e2e/app_ui_fixture.h"
#include "model/workbench_navigation.h"
#include "support/qt_printing.h"
#include "support/ui_language.h"
#include "ui/settings/onboarding_view.h"
#include "ui/windows/workbench_model.h"

namespace orvane::test {
namespace {

class OnboardingUiTest : public ApplicationUiTest {
 protected:
  static QString id(const char* control) {
    return QStringLiteral("orvane.onboarding.") + QString::fromLatin1(control);
  }
  // A returning user's settings without the finished guide.
  void writeUnfinishedSettings() {
    QJsonObject settings = returningUserSettings();
    settings.remove(QStringLiteral("orvane.onboarding.completed"));
    writeSettings(settings);
  }
  QJsonObject storedSettings() const {
    QFile file(settingsFile());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
  }
  QByteArray personaFile() const {
    QDirIterator files(dataHome(), {QStringLiteral("assist-profiles.json")}, QDir::Files,
                       QDirIterator::Subdirectories);
    if (!files.hasNext()) return {};
    QFile file(files.next());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  void type(const char* control, const QString& text) {
    auto* field = find<QPlainTextEdit>(id(control));
    ASSERT_NE(field, nullptr) << control;
    field->setFocus();
    QTest::keyClicks(field, text);
  }
};

TEST_F(OnboardingUiTest, AFreshHomeWalksTheGuideAndItsProfileReachesThePersonas) {
  // A microphone on the sound server, as on a laptop.
  ASSERT_TRUE(sound().pactl({QStringLiteral("load-module"), QStringLiteral("module-null-source"),
                             QStringLiteral("source_name=orvane_test_mic")}));
  writeUnfinishedSettings();
  Application& application = launch();

  // The first expansion raises the guide over the work window.
  auto* primary = waitForWidget<QAbstractButton>(id("primary"));
  ASSERT_NE(primary, nullptr);
  auto* guide = find<OnboardingView>(QStringLiteral("orvane.onboarding"));
  ASSERT_NE(guide, nullptr);
  QWidget* panel = guide->window();
  ASSERT_NE(waitForWidget(id("recognitionLanguagePicker")), nullptr);
  EXPECT_EQ(primary->text(), "Next");
  EXPECT_EQ(guide->progress().accessibleName(), "Step 1 of 3");
  settle();
  grab(panel, QStringLiteral("onboarding-languages"));

  click(primary);
  ASSERT_NE(waitForWidget(id("permissionsPage")), nullptr);
  // The sound server lists a microphone: its card turns granted by itself.
  EXPECT_TRUE(waitUntil([&] { return find(id("microphoneAllowed")) != nullptr; }, kWindowTimeout));
  EXPECT_EQ(find(id("microphoneButton")), nullptr);
  // So does the computer-audio card: the sound server records what the computer plays.
  EXPECT_TRUE(waitUntil([&] { return find(id("systemAudioAllowed")) != nullptr; }, kWindowTimeout));
  EXPECT_EQ(find(id("systemAudioButton")), nullptr);
  EXPECT_EQ(find(id("systemAudioNote")), nullptr) << "no check was asked for";
  settle();
  grab(panel, QStringLiteral("onboarding-permissions"));

  click(primary);
  ASSERT_NE(waitForWidget(id("profilePage")), nullptr);
  EXPECT_EQ(primary->text(), "Get started");
  auto* level = find<QComboBox>(id("japaneseLevel"));
  ASSERT_NE(level, nullptr);
  level->setCurrentIndex(2);
  emit level->activated(2);
  type("resumeText", QStringLiteral("Taro Yamada, software engineer in Osaka"));
  type("basics", QStringLiteral("Osaka University, economics"));
  type("strengths", QStringLiteral("bilingual"));
  type("intro", QStringLiteral("I like building things."));
  settle();
  grab(panel, QStringLiteral("onboarding-profile"));

  application.workbench().setStep(WorkbenchStep::companies);
  click(primary);
  ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("orvane.onboarding")) == nullptr; },
                        kWindowTimeout));
  EXPECT_EQ(application.workbench().step(), WorkbenchStep::prepare);
  EXPECT_FALSE(application.workbench().isOnboardingPresented());
  const QJsonObject stored = storedSettings();
  EXPECT_EQ(stored.value(QStringLiteral("orvane.onboarding.completed")), QJsonValue(true));
  EXPECT_EQ(stored.value(QStringLiteral("orvane.profile.japaneseLevel")), QJsonValue("N3"));
  EXPECT_TRUE(waitUntil([&] { return personaFile().contains("Osaka University, economics"); },
                        kWindowTimeout))
      << personaFile().toStdString();
  EXPECT_TRUE(personaFile().contains("My profile"));
}

TEST_F(OnboardingUiTest, TheSettingsReplayTheGuideInJapanese) {
  const UiLanguage japanese("ja-JP");
  writeSettings(returningUserSettings());
  launch();
  ASSERT_NE(waitForQuickStart(), nullptr);
  EXPECT_EQ(find(QStringLiteral("orvane.onboarding")), nullptr) << "finished before";

  auto* gear = waitForWidget<QAbstractButton>(QStringLiteral("orvane.workbench.settingsMenu"));
  ASSERT_NE(gear, nullptr);
  click(gear);
  ASSERT_TRUE(chooseMenuEntry(QStringLiteral("orvane.workbench.settingsMenu.menu"),
                              QString::fromUtf8("設定…")));
  auto* more = waitForWidget<QAbstractButton>(QStringLiteral("orvane.settings.more"));
  ASSERT_NE(more, nullptr);
  click(more);
  auto* replay =
      waitForWidget<QAbstractButton>(QStringLiteral("orvane.settings.replayGuideButton"));
  ASSERT_NE(replay, nullptr);
  click(replay);

  auto* primary = waitForWidget<QAbstractButton>(id("primary"));
  ASSERT_NE(primary, nullptr);
  EXPECT_EQ(find(QStringLiteral("orvane.settings")), nullptr) << "the settings window closed";
  EXPECT_EQ(primary->text(), QString::fromUtf8("次へ"));
  auto* guide = find<OnboardingView>(QStringLiteral("orvane.onboarding"));
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(guide->model().page(), 0) << "a replay starts from the first page";
  settle();
  grab(guide->window(), QStringLiteral("onboarding-replay-ja"));

  click(find(id("skip")));
  ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("orvane.onboarding")) == nullptr; },
                        kWindowTimeout));
}

}  // namespace
}  // namespace orvane::test
