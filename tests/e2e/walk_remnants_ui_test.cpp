// What a new user's walk met in an English interface: the guide's persona tags and the tag
// field's example, the Display sample's translation line and speaker chips, and the tray's
// popover after a start from it.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScrollArea>
#include <QSystemTrayIcon>
#include <QWindow>

#include "app/application.h"
#include "e2e/app_ui_fixture.h"
#include "e2e/desktop_tools.h"
#include "interview/persona/assist_profile_store.h"
#include "interview/persona/profile_draft.h"
#include "session/translation_session_store.h"
#include "support/qt_printing.h"
#include "ui/interview/assist_profile_editor_view.h"
#include "ui/prompter/prompter_transcript.h"
#include "ui/windows/menu_bar_panel_controller.h"

namespace orvane::test {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

class WalkRemnantsUiTest : public DesktopUiTest {
 protected:
  void TearDown() override {
    DesktopUiTest::TearDown();
    if (tray_) {
      tray_->kill();
      tray_->waitForFinished(5000);
    }
  }

  // trayer as the display's tray, as a desktop panel hosts the item; before launch().
  bool startTray() {
    tray_ = std::make_unique<QProcess>();
    tray_->start(
        QStringLiteral("trayer"),
        {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
         QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
         QStringLiteral("--height"), QStringLiteral("24"), QStringLiteral("--SetDockType"),
         QStringLiteral("true"), QStringLiteral("--transparent"), QStringLiteral("false")});
    if (!tray_->waitForStarted(5000)) return false;
    return waitUntil(
        [&] {
          return tray_->state() == QProcess::Running && QSystemTrayIcon::isSystemTrayAvailable();
        },
        kWindowTimeout);
  }

 private:
  std::unique_ptr<QProcess> tray_;
};

// The guide makes the user's persona from the job interview built-in; its tags and the field's
// example read in English, and Save keeps the tags the file holds.
TEST_F(WalkRemnantsUiTest, TheGuidesPersonaShowsItsTagsInTheInterfaceLanguage) {
  writeSettings(returningUserSettings());
  launch();
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  press(start, Qt::Key_Comma, Qt::ControlModifier);
  QWidget* settingsWindow = waitForWidget(QStringLiteral("orvane.settings"));
  ASSERT_NE(settingsWindow, nullptr);
  auto* profileRow = find<QAbstractButton>(QStringLiteral("orvane.settings.profile"));
  ASSERT_NE(profileRow, nullptr);
  click(profileRow);
  auto* details = waitForWidget(QStringLiteral("orvane.profile.detailsLink"));
  ASSERT_NE(details, nullptr);
  click(details);
  auto* editor = waitForWidget<AssistProfileEditorView>(QStringLiteral("orvane.personaEditor"));
  ASSERT_NE(editor, nullptr);

  AssistProfileStore& store = editor->state().store();
  ProfileDraft draft;
  draft.basics = u8("Name: Mei");
  store.applyProfileDraft(draft);
  const std::optional<AssistProfile> made = store.customSelectedProfile();
  ASSERT_TRUE(made.has_value()) << "the guide's persona is selected";
  EXPECT_EQ(made->tags, (QStringList{u8("総合職"), u8("日语")})) << "stored as seeded";

  auto* tags = find<QLineEdit>(QStringLiteral("orvane.personaEditor.tagsField"));
  ASSERT_NE(tags, nullptr);
  EXPECT_TRUE(
      waitUntil([&] { return tags->text() == u8("General track, Japanese"); }, kWindowTimeout))
      << tags->text().toStdString();
  EXPECT_FALSE(waitUntil([&] { return find(QStringLiteral("orvane.personaEditor.unsaved")); },
                         std::chrono::milliseconds(500)))
      << "showing the tags is no change";
  settle();
  grab(settingsWindow->window(), QStringLiteral("e2e-walk-guide-persona-tags-en"));

  tags->clear();
  EXPECT_EQ(tags->placeholderText(), u8("Sales, IT & DX, Japanese"));
  settle();
  grab(settingsWindow->window(), QStringLiteral("e2e-walk-persona-tags-placeholder-en"));
}

// English into Spanish: the Display section's sample keeps its Japanese caption and translates
// it into Spanish, as a session would.
class WalkDisplaySampleUiTest : public WalkRemnantsUiTest,
                                public ::testing::WithParamInterface<const char*> {};

TEST_P(WalkDisplaySampleUiTest, TranslatesIntoTheTargetLanguage) {
  const QString form = QString::fromLatin1(GetParam());
  QJsonObject settings = returningUserSettings();
  settings.insert(QStringLiteral("orvane.answerDisplay.mode"), form);
  writeSettings(settings);
  Application& application = launch();
  ASSERT_EQ(application.session().targetLanguage().id, u8("es-ES"));
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  press(start, Qt::Key_Comma, Qt::ControlModifier);
  QWidget* settingsWindow = waitForWidget(QStringLiteral("orvane.settings"));
  ASSERT_NE(settingsWindow, nullptr);
  auto* display = waitForWidget<QAbstractButton>(QStringLiteral("orvane.settings.notch"));
  ASSERT_NE(display, nullptr);
  click(display);
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.display.settings")), nullptr);

  const auto sampleLines = [&] {
    QList<PrompterLine> lines;
    // The Display sample is drawn from a hidden panel, the editor's preview from a scene.
    for (QWidget* widget : QApplication::allWidgets()) {
      if (auto* transcript = dynamic_cast<PrompterTranscript*>(widget)) {
        lines += transcript->shownLines();
      }
    }
    return lines;
  };
  const QString spanish =
      u8("Una vez en la empresa, ¿qué tipo de trabajo le gustaría asumir en "
         "concreto?");
  // A form that shows captions shows the second row translated; one that shows the question
  // card shows the question's translation.
  const QString question = u8("Háblenos de sus puntos fuertes.");
  const auto showsSpanish = [&] {
    for (const PrompterLine& line : sampleLines()) {
      if (line.text == u8("入社後、具体的にどんな仕事に挑戦したいですか？") &&
          line.translation == spanish) {
        return true;
      }
    }
    for (QWidget* widget : QApplication::allWidgets()) {
      auto* label = qobject_cast<QLabel*>(widget);
      if (label != nullptr && label->text() == question) return true;
    }
    return false;
  };
  // The sample's speaker chips read in English; their lines keep the stored labels.
  const auto chipsNotInEnglish = [&] {
    QStringList names;
    for (QWidget* widget : QApplication::allWidgets()) {
      auto* row = dynamic_cast<CaptionRow*>(widget);
      if (row == nullptr || !row->line().label || row->line().continues) continue;
      const QString& name = row->accessibleName();
      if (!name.startsWith(u8("Them ")) && !name.startsWith(u8("Me "))) names << name;
    }
    return names;
  };
  // The notch form's section has no background sample; the layout editor's preview below shows
  // every form.
  if (QWidget* sample = find(QStringLiteral("orvane.display.opacitySample"))) {
    EXPECT_TRUE(waitUntil(showsSpanish, kWindowTimeout)) << "no Spanish line in the sample";
    EXPECT_EQ(chipsNotInEnglish(), QStringList()) << "in the sample";
    for (const PrompterLine& line : sampleLines()) {
      EXPECT_FALSE(line.translation.contains(u8("你"))) << line.translation.toStdString();
    }
    for (QWidget* up = sample->parentWidget(); up != nullptr; up = up->parentWidget()) {
      if (auto* scroll = qobject_cast<QScrollArea*>(up)) scroll->ensureWidgetVisible(sample);
    }
    settle();
    grab(sample, QStringLiteral("e2e-walk-display-sample-es-") + form);
  }

  auto* edit = waitForWidget<QAbstractButton>(QStringLiteral("orvane.display.editLayout"));
  ASSERT_NE(edit, nullptr);
  click(edit);
  QWidget* editor = waitForWidget(QStringLiteral("orvane.layout"));
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(waitUntil(showsSpanish, kWindowTimeout)) << "no Spanish line in the layout editor";
  EXPECT_EQ(chipsNotInEnglish(), QStringList()) << "in the layout editor";
  settle();
  grab(editor->window(), QStringLiteral("e2e-walk-layout-sample-es-") + form);
}

INSTANTIATE_TEST_SUITE_P(Forms, WalkDisplaySampleUiTest,
                         ::testing::Values("window", "captionBar", "notch"));

// A start from the popover, then the tray's right click: the popover shows, on top, with the
// keyboard, at the first click.
TEST_F(WalkRemnantsUiTest, TheFirstRightClickAfterAStartFromThePopoverShowsIt) {
  QJsonObject settings = returningUserSettings(false);
  settings.insert(QStringLiteral("orvane.answerDisplay.mode"), QStringLiteral("captionBar"));
  writeSettings(settings);
  // Installed by scripts/install-deps: a tray that does not come up is a failure.
  ASSERT_TRUE(startTray()) << "trayer is not installed or did not start";
  Application& application = launch();
  MenuBarPanelController& tray = application.tray();
  ASSERT_TRUE(
      waitUntil([&] { return tray.statusItem() && tray.statusItem()->geometry(); }, kWindowTimeout))
      << "no tray item";
  settle(std::chrono::milliseconds(1500));
  tray.handleClick({.button = platform::StatusItemButton::right});
  auto* main = waitForWidget<QAbstractButton>(QStringLiteral("orvane.tray.mainButton"));
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(waitUntil([&] { return tray.popover()->isActiveWindow(); }, kWindowTimeout));
  click(main);
  ASSERT_TRUE(waitUntilRunning(application));
  // What the start puts on screen has come and taken what it takes.
  ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("orvane.prompter")) != nullptr; },
                        kWindowTimeout));
  settle(std::chrono::milliseconds(1500));
  // The start hands over to the session's own windows, as the popover's other actions do: a
  // popover left open under them would take the next right click to close it.
  EXPECT_TRUE(waitUntil([&] { return !tray.isPopoverShown(); }, kWindowTimeout))
      << "the start left the popover open";
  grabScreen(QStringLiteral("e2e-walk-tray-after-start-screen"));

  tray.handleClick({.button = platform::StatusItemButton::right});
  EXPECT_TRUE(waitUntil(
      [&] {
        return tray.isPopoverShown() && tray.popover()->isActiveWindow() &&
               QGuiApplication::focusWindow() == tray.popover()->windowHandle();
      },
      kWindowTimeout))
      << "the first right click after the start left the popover "
      << (tray.isPopoverShown() ? "shown" : "closed");
  // And it stays, as the user reads it.
  EXPECT_FALSE(waitUntil([&] { return !tray.isPopoverShown(); }, std::chrono::seconds(2)))
      << "the popover closed by itself";
  grab(tray.popover(), QStringLiteral("e2e-walk-tray-popover-after-start"));
  grabScreen(QStringLiteral("e2e-walk-tray-popover-after-start-screen"));
  tray.handleClick({.button = platform::StatusItemButton::right});
  EXPECT_TRUE(waitUntil([&] { return !tray.isPopoverShown(); }, kWindowTimeout))
      << "a second right click closes it";
}

}  // namespace
}  // namespace orvane::test
