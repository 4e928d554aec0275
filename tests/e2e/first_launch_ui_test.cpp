// A first launch in the real application: the languages it starts with, and what a start that
// cannot succeed offers.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>

#include "app/application.h"
#include "e2e/app_ui_fixture.h"
#include "e2e/heard_lines.h"
#include "model/text/ui_text_settings.h"
#include "model/workbench_navigation.h"
#include "session/translation_session_store.h"
#include "support/qt_printing.h"
#include "ui/notch/caption_line_view.h"

namespace orvane::test {
namespace {

class FirstLaunchUiTest : public ApplicationUiTest {
 protected:
  // Caption rows the board shows.
  int shownCaptionRows() const {
    QWidget* feed = find(QStringLiteral("orvane.captionFeed.scrollArea"));
    if (feed == nullptr) return 0;
    int rows = 0;
    for (QWidget* child : feed->findChildren<QWidget*>()) {
      if (dynamic_cast<CaptionLineView*>(child) != nullptr && child->isVisible()) ++rows;
    }
    return rows;
  }
};

// A new user on this machine (English pocketsphinx, Apertium English-Spanish) with no settings
// file at all: the shell opens by itself, Start Listening starts, speech becomes a caption.
TEST_F(FirstLaunchUiTest, AFreshHomeStartsCaptioningWithTheFirstClick) {
  ASSERT_FALSE(QFile::exists(settingsFile()));
  Application& application = launch();
  TranslationSessionStore& session = application.session();
  EXPECT_EQ(session.sourceLanguage().id, "en-US");
  EXPECT_EQ(session.targetLanguage().id, "es-ES") << "the first installed pair";
  EXPECT_FALSE(session.isTranscribeOnly());

  // The first launch opens the shell by itself, with the guide over the prepare page; its
  // "Skip for now" closes it.
  auto* skip = waitForWidget<QAbstractButton>(QStringLiteral("orvane.onboarding.skip"));
  ASSERT_NE(skip, nullptr);
  QWidget* panel = skip->window();
  grab(panel, QStringLiteral("app-first-launch"));
  click(skip);
  ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("orvane.onboarding")) == nullptr; },
                        kWindowTimeout));
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->text(), "Start interview");

  click(start);
  ASSERT_TRUE(waitUntil([&] { return session.isRunning() && isRecording(); }, kSessionTimeout))
      << session.statusMessage().toStdString() << " / "
      << session.captureStartFailureMessage().value_or(QString()).toStdString();
  EXPECT_EQ(find(QStringLiteral("orvane.failureCard")), nullptr);
  ASSERT_TRUE(waitUntilListening()) << app().session().statusMessage().toStdString();

  ASSERT_TRUE(speak(QStringLiteral("my name is john")));
  ASSERT_TRUE(waitUntil([&] { return !heardLines(session).isEmpty(); }, kCaptionTimeout))
      << session.lines().size() << " lines: "
      << (session.lines().isEmpty() ? std::string()
                                    : session.lines().last().sourceText.toStdString());
  ASSERT_NE(openCaptionsPage(), nullptr);
  ASSERT_TRUE(waitUntil([&] { return shownCaptionRows() > 0; }, kWindowTimeout));
  settle(std::chrono::milliseconds(1000));
  grab(panel, QStringLiteral("app-first-launch-captioning"));

  // The choice is stored: the next launch starts with the same pair.
  EXPECT_TRUE(QFile::exists(settingsFile()));
}

// A returning user's stored Japanese to Chinese pair stays as it is; no recogniser here hears
// Japanese, so the start fails, and the card offers the language settings in place of a retry
// that could never succeed.
TEST_F(FirstLaunchUiTest, AStoredPairThatCannotStartOffersTheLanguageSettings) {
  QJsonObject settings = returningUserSettings();
  settings.insert(QStringLiteral("sourceLanguageID"), QStringLiteral("ja-JP"));
  settings.insert(QStringLiteral("targetLanguageID"), QStringLiteral("zh-CN"));
  writeSettings(settings);
  Application& application = launch();
  TranslationSessionStore& session = application.session();
  EXPECT_EQ(session.sourceLanguage().id, "ja-JP");
  EXPECT_EQ(session.targetLanguage().id, "zh-CN");

  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  // The availability check answers first; a press before it asks to wait and retry.
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto found =
            session.modelAvailabilityByModelId().find(toRaw(session.selectedModel()));
        return found != session.modelAvailabilityByModelId().end() &&
               found->state != ModelAvailabilityState::checking;
      },
      kWindowTimeout));
  click(start);

  auto* recovery =
      waitForWidget<QAbstractButton>(QStringLiteral("orvane.failureCard.recoveryButton"));
  ASSERT_NE(recovery, nullptr);
  EXPECT_EQ(recovery->text(), "Choose languages…");
  EXPECT_FALSE(session.isRunning());
  QWidget* card = find(QStringLiteral("orvane.failureCard"));
  ASSERT_NE(card, nullptr);
  grab(card->window(), QStringLiteral("app-failure-choose-languages"));

  click(recovery);
  QWidget* settingsWindow = waitForWidget(QStringLiteral("orvane.settings"));
  ASSERT_NE(settingsWindow, nullptr);
  auto* languageRow = find<QAbstractButton>(QStringLiteral("orvane.settings.language"));
  ASSERT_NE(languageRow, nullptr);
  EXPECT_TRUE(languageRow->isChecked());
  EXPECT_EQ(languageRow->text(), UIText::settingsSectionTitle(SettingsSection::language));
  grab(settingsWindow->window(), QStringLiteral("app-settings-language"));

  // Nothing changed the stored pair.
  EXPECT_EQ(session.sourceLanguage().id, "ja-JP");
  EXPECT_EQ(session.targetLanguage().id, "zh-CN");
}

}  // namespace
}  // namespace orvane::test
