// The onboarding guide in the real application: raised on a home that has not finished it, walked
// through its three pages, and replayed from the settings.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include "app/application.h"
#include "e2e/app_ui_fixture.h"
#include "model/workbench_navigation.h"
#include "support/qt_printing.h"
#include "support/ui_language.h"
#include "ui/design/design_color.h"
#include "ui/settings/onboarding_view.h"
#include "ui/windows/workbench_model.h"

namespace orvane::test {
namespace {

// Drives the three-page guide through its own buttons and fields, then checks what reached the
// disk: the settings file and the profile file below the data home. Two tests start from settings
// without the finished mark, so the guide comes up by itself; the third starts with the mark and
// opens the guide from the settings window. The reading helpers go to the file at every call and
// give an empty value when there is nothing to read, so a test can poll them while the application
// is still writing.
class OnboardingUiTest : public ApplicationUiTest {
 protected:
  // Prefixes the short name, so id("primary") is "orvane.onboarding.primary". The guide itself has
  // no such suffix and is looked up by its full name.
  static QString id(const char* control) {
    return QStringLiteral("orvane.onboarding.") + QString::fromLatin1(control);
  }
  // A returning user's settings without the finished guide.
  void writeUnfinishedSettings() {
    QJsonObject settings = returningUserSettings();
    // The key is taken out, not set to false: a home without it counts as one that has not
    // finished the guide. This has to be written before launch().
    settings.remove(QStringLiteral("orvane.onboarding.completed"));
    writeSettings(settings);
  }
  // A missing or malformed file gives an empty object. Its values are undefined and equal neither
  // `true` nor a string, so the comparisons on them fail instead of passing by accident.
  QJsonObject storedSettings() const {
    QFile file(settingsFile());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
  }
  // Searches the data home at any depth and takes the first match. With no file, or one that
  // cannot be opened, the result is empty, contains() is false and a poll goes on.
  QByteArray personaFile() const {
    QDirIterator files(dataHome(), {QStringLiteral("assist-profiles.json")}, QDir::Files,
                       QDirIterator::Subdirectories);
    if (!files.hasNext()) return {};
    QFile file(files.next());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Sends key events, so the field's change signals fire as for a user and text already in the
  // field stays. A missing field is reported, but the assertion returns from this helper only; the
  // calling test runs on.
  void type(const char* control, const QString& text) {
    auto* field = find<QPlainTextEdit>(id(control));
    ASSERT_NE(field, nullptr) << control;
    field->setFocus();
    QTest::keyClicks(field, text);
  }
};

// The home is not empty: it holds a returning user's settings less the finished mark. The
// microphone is loaded before launch, so the permissions page finds it already there.
TEST_F(OnboardingUiTest, AFreshHomeWalksTheGuideAndItsProfileReachesThePersonas) {
  // A microphone on the sound server, as on a laptop.
  ASSERT_TRUE(sound().pactl({QStringLiteral("load-module"), QStringLiteral("module-null-source"),
                             QStringLiteral("source_name=orvane_test_mic")}));
  writeUnfinishedSettings();
  Application& application = launch();

  // The first expansion raises the guide over the work window.
  auto* primary = waitForWidget<QAbstractButton>(id("primary"));
  // One button serves all three pages, so the pointer is fetched once and kept. Only its text
  // changes, from "Next" to "Get started" on the last page.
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
  // The allowed mark and the button that asks for access exclude each other. This comes after the
  // wait, since the button may stand there until the card turns.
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
  // setCurrentIndex() does not send activated(), which QComboBox keeps for a choice made by the
  // user, so the test sends it. Index 2, the third entry, must end up in the settings as "N3".
  emit level->activated(2);
  type("resumeText", QStringLiteral("Taro Yamada, software engineer in Osaka"));
  type("basics", QStringLiteral("Osaka University, economics"));
  type("strengths", QStringLiteral("bilingual"));
  type("intro", QStringLiteral("I like building things."));
  settle();
  grab(panel, QStringLiteral("onboarding-profile"));

  // Moves the window off the prepare step while the guide is still open. Without this, the check
  // for prepare below could pass although finishing the guide had changed nothing.
  application.workbench().setStep(WorkbenchStep::companies);
  click(primary);
  ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("orvane.onboarding")) == nullptr; },
                        kWindowTimeout));
  EXPECT_EQ(application.workbench().step(), WorkbenchStep::prepare);
  EXPECT_FALSE(application.workbench().isOnboardingPresented());
  // Read once, without polling: both keys have to be on disk by the time the guide is gone. The
  // profile file is polled instead, so it may follow a little later.
  const QJsonObject stored = storedSettings();
  EXPECT_EQ(stored.value(QStringLiteral("orvane.onboarding.completed")), QJsonValue(true));
  EXPECT_EQ(stored.value(QStringLiteral("orvane.profile.japaneseLevel")), QJsonValue("N3"));
  EXPECT_TRUE(waitUntil([&] { return personaFile().contains("Osaka University, economics"); },
                        kWindowTimeout))
      << personaFile().toStdString();
  EXPECT_TRUE(personaFile().contains("My profile"));
}

// The guide's drop-downs open dark inside the dark panel, and its last page shows every
// placeholder whole; Basics and Strengths typed in the guide are no résumé on the profile page.
TEST_F(OnboardingUiTest, TheGuidesPickersAndPlaceholdersFitTheDarkPanel) {
  writeUnfinishedSettings();
  launch();
  auto* primary = waitForWidget<QAbstractButton>(id("primary"));
  ASSERT_NE(primary, nullptr);
  auto* picker = waitForWidget<QComboBox>(id("recognitionLanguagePicker"));
  ASSERT_NE(picker, nullptr);
  QWidget* panel = picker->window();
  // The expected colour is resolved for the dark scheme explicitly, so the check does not depend
  // on the scheme the desktop has.
  const QColor darkSurface = DesignColor::surface.resolve(ColorScheme::dark);
  EXPECT_EQ(picker->palette().color(QPalette::Button), darkSurface);
  click(picker);
  // The list opens in a top-level window of its own, so its visibility is polled there and not on
  // the guide's panel.
  QWidget* popup = picker->view()->window();
  ASSERT_TRUE(waitUntil([&] { return popup->isVisible(); }, kWindowTimeout));
  // What the list draws with: its own palette, under the window's.
  const QPalette list = picker->view()->palette();
  // Lightness runs from 0 to 255. Limits are used here instead of exact colours, so the palette
  // can be tuned: a base of at most 79 and text of at least 161 still leave 82 between them.
  EXPECT_LT(list.color(QPalette::Base).lightness(), 80) << "the list opens dark";
  EXPECT_GT(list.color(QPalette::Text).lightness(), 160);
  settle();
  // The whole screen is grabbed because the list is a separate window, which a grab of the panel
  // would leave out.
  grabScreen(QStringLiteral("e2e-onboarding-language-popup"));
  // Escape closes the list without choosing, so the recognition language stays as it was. The list
  // has to be gone before the guide's button is clicked.
  press(popup, Qt::Key_Escape);
  ASSERT_TRUE(waitUntil([&] { return !popup->isVisible(); }, kWindowTimeout));

  click(primary);
  ASSERT_NE(waitForWidget(id("permissionsPage")), nullptr);
  click(primary);
  ASSERT_NE(waitForWidget(id("profilePage")), nullptr);
  settle();
  for (const char* control : {"basics", "strengths", "weaknesses", "interests", "intro"}) {
    auto* field = find<QPlainTextEdit>(id(control));
    ASSERT_NE(field, nullptr) << control;
    // The text wraps within the viewport less the document margin on both sides. With Qt's default
    // margin of 4, a viewport 300 wide leaves 292.
    const int width = field->viewport()->width() - int(field->document()->documentMargin() * 2);
    // A height of 10000 is far more than a placeholder needs, so only the width limits the layout
    // and the result is the height of the wrapped text.
    const QRect needed = field->fontMetrics().boundingRect(
        QRect(0, 0, width, 10000), Qt::TextWordWrap, field->placeholderText());
    // One margin is added for the space above the text: 40 pixels of text with a margin of 4 need
    // a viewport of at least 44.
    EXPECT_GE(field->viewport()->height(),
              needed.height() + int(field->document()->documentMargin()))
        << control << ": its placeholder is cut";
  }
  grab(panel, QStringLiteral("e2e-onboarding-profile-placeholders"));

  type("basics", QStringLiteral("Osaka University, economics"));
  type("strengths", QStringLiteral("bilingual"));
  click(primary);
  ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("orvane.onboarding")) == nullptr; },
                        kWindowTimeout));
  // The profile must be stored before the settings open; only then does a missing résumé label say
  // something about these two fields.
  ASSERT_TRUE(
      waitUntil([&] { return personaFile().contains("Osaka University"); }, kWindowTimeout));
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  press(start, Qt::Key_Comma, Qt::ControlModifier);
  auto* profile = waitForWidget<QAbstractButton>(QStringLiteral("orvane.settings.profile"));
  ASSERT_NE(profile, nullptr);
  click(profile);
  settle();
  bool claimsResume = false;
  // Goes through the visible labels of every top-level window and matches by the start of the
  // text, so the label may sit anywhere and may have more text after it.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    for (QLabel* label : top->findChildren<QLabel*>()) {
      if (label->isVisible() && label->text().startsWith(QStringLiteral("Résumé added"))) {
        claimsResume = true;
      }
    }
  }
  EXPECT_FALSE(claimsResume) << "only Basics and Strengths were typed";
  QWidget* settings = waitForWidget(QStringLiteral("orvane.settings"));
  ASSERT_NE(settings, nullptr);
  grab(settings->window(), QStringLiteral("e2e-profile-without-resume"));
}

TEST_F(OnboardingUiTest, TheSettingsReplayTheGuideInJapanese) {
  // Has to be in place before launch() and last to the end, since the menu entry and the button
  // are matched by their Japanese text.
  const UiLanguage japanese("ja-JP");
  writeSettings(returningUserSettings());
  launch();
  ASSERT_NE(waitForQuickStart(), nullptr);
  // The quick start button was awaited first, so the work window is up and a guide raised at start
  // would be found here.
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
  // The guide's button was awaited above, so by now the replay has begun and the settings window
  // must have given way to it.
  EXPECT_EQ(find(QStringLiteral("orvane.settings")), nullptr) << "the settings window closed";
  EXPECT_EQ(primary->text(), QString::fromUtf8("次へ"));
  auto* guide = find<OnboardingView>(QStringLiteral("orvane.onboarding"));
  ASSERT_NE(guide, nullptr);
  // Pages count from 0, so this is the page announced as "Step 1 of 3".
  EXPECT_EQ(guide->model().page(), 0) << "a replay starts from the first page";
  settle();
  grab(guide->window(), QStringLiteral("onboarding-replay-ja"));

  // Skipping is the other way out of the guide: it must close from the first page, with nothing
  // filled in.
  click(find(id("skip")));
  ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("orvane.onboarding")) == nullptr; },
                        kWindowTimeout));
}

}  // namespace
}  // namespace orvane::test
