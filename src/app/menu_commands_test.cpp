/*
 * Checks the menu builder and the command decisions, and how the menus reflect the stored display
 * form. The menu tests build the menus under a chosen language, find items with entry and compare
 * titles, shortcuts and flags. Where a language is chosen, its object has to exist before
 * buildMenus runs, because titles become fixed strings at that point. Tests that read the stored
 * form use in-memory defaults and fake screens, so real settings and displays play no part.
 */
#include "app/menu_commands.h"

#include <gtest/gtest.h>

#include "foundation/user_defaults.h"
#include "model/text/traditional_chinese.h"
#include "support/fake_screens.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

// Finds the first item with this command and form. Leaving form out matches only items that carry
// none, so a picker choice must be asked for by its form. The result refers into menus, which
// therefore has to stay alive while the reference is used.
const MenuEntry& entry(const QList<Menu>& menus, MenuCommand command,
                       std::optional<AnswerDisplayMode> form = std::nullopt) {
  for (const Menu& menu : menus) {
    for (const MenuEntry& e : menu.entries) {
      if (e.command == command && e.form == form) return e;
    }
  }
  // Static so that the returned reference stays valid. ADD_FAILURE records the failure without
  // stopping the test, so the caller goes on to compare against this default entry.
  static const MenuEntry none;
  ADD_FAILURE() << "no entry";
  return none;
}

TEST(MenuCommandsTest, TheCaptureItemsFollowTheSession) {
  const test::UiLanguage english("en-US");
  struct Case {
    CaptureFlags flags;
    const char* startStop;
    const char* pause;
    bool pauseEnabled;
    CaptureCommand startStopCommand;
    CaptureCommand pauseCommand;
  };
  // Starting alone gives a cancel title but a stop command, and leaves pause disabled. Pausing
  // changes only the pause item, since a paused capture still counts as running.
  const Case cases[] = {
      {{}, "Start", "Pause", false, CaptureCommand::start, CaptureCommand::nothing},
      {{.isStarting = true},
       "Cancel",
       "Pause",
       false,
       CaptureCommand::stop,
       CaptureCommand::nothing},
      {{.isRunning = true}, "Stop", "Pause", true, CaptureCommand::stop, CaptureCommand::pause},
      {{.isRunning = true, .isPaused = true},
       "Stop",
       "Resume",
       true,
       CaptureCommand::stop,
       CaptureCommand::resume},
  };
  for (const Case& c : cases) {
    const QList<Menu> menus = buildMenus(c.flags, AnswerDisplayMode::notch);
    EXPECT_EQ(entry(menus, MenuCommand::startOrStop).title, QString::fromLatin1(c.startStop));
    EXPECT_EQ(entry(menus, MenuCommand::pauseOrResume).title, QString::fromLatin1(c.pause));
    EXPECT_EQ(entry(menus, MenuCommand::pauseOrResume).enabled, c.pauseEnabled);
    EXPECT_TRUE(entry(menus, MenuCommand::startOrStop).enabled);
    // Title and command are worked out separately by buildMenus and startStopCommand, so checking
    // both for each row catches one being changed without the other.
    EXPECT_EQ(startStopCommand(c.flags), c.startStopCommand);
    EXPECT_EQ(pauseResumeCommand(c.flags), c.pauseCommand);
  }
}

TEST(MenuCommandsTest, MenusAndShortcutsReadCtrlAndCtrlShift) {
  const test::UiLanguage english("en-US");
  const QList<Menu> menus = buildMenus({}, AnswerDisplayMode::notch);
  // ASSERT rather than EXPECT, because the indexing below would run past the end of a shorter
  // list.
  ASSERT_EQ(menus.size(), 4);
  EXPECT_EQ(menus[1].title, QStringLiteral("Capture"));
  EXPECT_EQ(menus[2].title, QStringLiteral("Captions"));
  EXPECT_EQ(menus[3].title, QStringLiteral("Interview Prompter"));
  struct Case {
    MenuCommand command;
    const char* keys;
  };
  // The last two rows expect empty text, which is how an item without a shortcut reads.
  const Case cases[] = {{MenuCommand::openSettings, "Ctrl+,"},
                        {MenuCommand::toggleNotchPanel, "Ctrl+Shift+K"},
                        {MenuCommand::quit, "Ctrl+Q"},
                        {MenuCommand::startOrStop, "Ctrl+Return"},
                        {MenuCommand::pauseOrResume, "Ctrl+Shift+Space"},
                        {MenuCommand::toggleAnswers, "Ctrl+Shift+A"},
                        {MenuCommand::openMainWindow, ""},
                        {MenuCommand::openInterviewPage, ""}};
  for (const Case& c : cases) {
    // PortableText does not vary with platform or language, so the expected keys can be plain
    // literals.
    EXPECT_EQ(entry(menus, c.command).shortcut.toString(QKeySequence::PortableText),
              QString::fromLatin1(c.keys));
  }
}

TEST(MenuCommandsTest, TitlesFollowTheInterfaceLanguage) {
  struct Case {
    const char* tag;
    const char* captions;
    const char* prompter;
    const char* settings;
    const char* toggle;
  };
  // The toggle title embeds the name of the current form, here the window's, so each row checks
  // that form's translation too.
  const Case cases[] = {
      {"ko-KR", "자막", "면접 프롬프터", "설정…", "프롬프트 표시 / 숨기기 (별도 창)"},
      {"zh-CN", "字幕", "面接提词", "设置…", "显示 / 收起提词（独立窗口）"},
      {"ja-JP", "字幕", "面接プロンプター", "設定…", "プロンプトを表示 / 隠す（独立ウインドウ）"},
  };
  for (const Case& c : cases) {
    const test::UiLanguage language(c.tag);
    const QList<Menu> menus = buildMenus({}, AnswerDisplayMode::window);
    EXPECT_EQ(menus[2].title, QString::fromUtf8(c.captions)) << c.tag;
    EXPECT_EQ(menus[3].title, QString::fromUtf8(c.prompter)) << c.tag;
    EXPECT_EQ(entry(menus, MenuCommand::openSettings).title, QString::fromUtf8(c.settings))
        << c.tag;
    EXPECT_EQ(entry(menus, MenuCommand::toggleAnswers).title, QString::fromUtf8(c.toggle)) << c.tag;
  }
}

TEST(MenuCommandsTest, TraditionalChineseIsTheConvertedSimplifiedText) {
  QList<Menu> simplified;
  {
    const test::UiLanguage language("zh-CN");
    // isRunning selects the stop title and captionBar puts its own name into the toggle title, so
    // the conversion is checked on those as well. The zh-CN language object ends with this scope,
    // before the zh-TW one is made; the titles already built are kept.
    simplified = buildMenus({.isRunning = true}, AnswerDisplayMode::captionBar);
  }
  const test::UiLanguage language("zh-TW");
  const QList<Menu> traditional = buildMenus({.isRunning = true}, AnswerDisplayMode::captionBar);
  ASSERT_EQ(traditional.size(), simplified.size());
  for (qsizetype m = 0; m < simplified.size(); ++m) {
    EXPECT_EQ(traditional[m].title, convertToTraditionalChinese(simplified[m].title));
    for (qsizetype e = 0; e < simplified[m].entries.size(); ++e) {
      EXPECT_EQ(traditional[m].entries[e].title,
                convertToTraditionalChinese(simplified[m].entries[e].title));
    }
  }
}

TEST(MenuCommandsTest, ThePickerOffersTheThreeFormsWithTheCurrentOneChecked) {
  const test::UiLanguage chinese("zh-CN");
  const QList<Menu> menus = buildMenus({}, AnswerDisplayMode::window);
  QStringList titles;
  for (const AnswerDisplayMode form : allAnswerDisplayModes()) {
    const MenuEntry& choice = entry(menus, MenuCommand::chooseDisplayForm, form);
    titles.append(choice.title);
    EXPECT_EQ(choice.checked, form == AnswerDisplayMode::window);
  }
  // The order compared is that of allAnswerDisplayModes, since the lookup goes by form and not by
  // position in the menu.
  EXPECT_EQ(titles, (QStringList{QStringLiteral("顶部刘海"), QStringLiteral("独立窗口"),
                                 QStringLiteral("字幕条")}));
  EXPECT_EQ(displayFormPickerTitle(), QStringLiteral("显示形式"));
}

TEST(MenuCommandsTest, AStoredRetiredFormReadsAsTheWindowAndUnknownTextDependsOnTheNotch) {
  const test::UiLanguage chinese("zh-CN");
  auto defaults = UserDefaults::inMemory();
  const test::FakeScreens plain({test::FakeScreens::plain({0, 0, 1920, 1080})});
  const test::FakeScreens notched(
      {test::FakeScreens::notched({0, 0, 1728, 1117}, {0, 0, 1728, 1085}, 32, 200)});
  // This value reads as the window even with the notched screens, so here the stored text decides
  // and not the screen.
  defaults->set(QString::fromLatin1(kAnswerDisplayModeKey), QStringLiteral("dockLeft"));
  const AnswerDisplayMode form = storedAnswerDisplayMode(*defaults, notched);
  EXPECT_EQ(form, AnswerDisplayMode::window);
  const QList<Menu> menus = buildMenus({}, form);
  EXPECT_EQ(entry(menus, MenuCommand::toggleAnswers).title,
            QStringLiteral("显示 / 收起提词（独立窗口）"));
  EXPECT_TRUE(entry(menus, MenuCommand::chooseDisplayForm, AnswerDisplayMode::window).checked);

  // Text that names no form leaves the choice to the screens: the same stored value gives the
  // notch on the notched set and the window on the plain one.
  defaults->set(QString::fromLatin1(kAnswerDisplayModeKey), QStringLiteral("sideways"));
  EXPECT_EQ(storedAnswerDisplayMode(*defaults, notched), AnswerDisplayMode::notch);
  EXPECT_EQ(storedAnswerDisplayMode(*defaults, plain), AnswerDisplayMode::window);
}

// No Linux screen has a notch: with nothing stored the answers show in the window, and the menu
// names that form rather than the stored key's "notch" default. Nothing is written.
TEST(MenuCommandsTest, WithNothingStoredAndNoNotchTheMenuNamesTheWindowItShows) {
  auto defaults = UserDefaults::inMemory();
  // Two plain screens side by side: the second starts at x = 1920, where the first ends.
  const test::FakeScreens plain({test::FakeScreens::plain({0, 0, 1920, 1080}),
                                 test::FakeScreens::plain({1920, 0, 1280, 1024})});
  const AnswerDisplayMode form = storedAnswerDisplayMode(*defaults, plain);
  // ASSERT, because the titles and check marks below all presuppose the window form.
  ASSERT_EQ(form, AnswerDisplayMode::window);
  // Had the read stored the window, the notched lookup at the end would find that value instead of
  // following the screen.
  EXPECT_FALSE(defaults->contains(QString::fromLatin1(kAnswerDisplayModeKey)));
  struct Case {
    const char* tag;
    const char* toggle;
  };
  const Case cases[] = {
      {"en-US", "Show / Hide Prompts (Separate window)"},
      {"ko-KR", "프롬프트 표시 / 숨기기 (별도 창)"},
      {"ja-JP", "プロンプトを表示 / 隠す（独立ウインドウ）"},
      {"zh-CN", "显示 / 收起提词（独立窗口）"},
      {"zh-TW", "顯示 / 收起提詞（獨立視窗）"},
  };
  for (const Case& c : cases) {
    const test::UiLanguage language(c.tag);
    const QList<Menu> menus = buildMenus({}, form);
    EXPECT_EQ(entry(menus, MenuCommand::toggleAnswers).title, QString::fromUtf8(c.toggle)) << c.tag;
    for (const AnswerDisplayMode each : allAnswerDisplayModes()) {
      EXPECT_EQ(entry(menus, MenuCommand::chooseDisplayForm, each).checked,
                each == AnswerDisplayMode::window)
          << c.tag;
    }
  }
  // A screen with a notch makes the notch the form shown.
  const test::FakeScreens notched(
      {test::FakeScreens::notched({0, 0, 1728, 1117}, {0, 0, 1728, 1085}, 32, 200)});
  EXPECT_EQ(storedAnswerDisplayMode(*defaults, notched), AnswerDisplayMode::notch);
}

TEST(MenuCommandsTest, TheAnswerToggleHidesWhatIsShownAndOtherwiseShowsTheStoredForm) {
  struct Case {
    bool prompterPanel;
    bool prompterForm;
    bool notchVisible;
    AnswerToggleSteps steps;
  };
  // The rows (true, false, true) and (true, false, false) show that a panel without a form is
  // hidden with the notch answer but does not by itself turn the toggle into a hide.
  const Case cases[] = {
      {true, true, false, {.hidePrompter = true, .hideNotchAnswer = true}},
      {true, true, true, {.hidePrompter = true, .hideNotchAnswer = true}},
      {false, false, true, {.hideNotchAnswer = true}},
      {true, false, true, {.hidePrompter = true, .hideNotchAnswer = true}},
      {true, false, false, {.showStoredForm = true}},
      {false, false, false, {.showStoredForm = true}},
  };
  for (const Case& c : cases) {
    // Comparing whole structs also checks that the steps a row does not name stay false.
    EXPECT_EQ(answerToggleSteps(c.prompterPanel, c.prompterForm, c.notchVisible), c.steps)
        << c.prompterPanel << c.prompterForm << c.notchVisible;
  }
  // Ctrl+Shift+A while the notch answers show hides them; pressed again, shows the stored form.
  EXPECT_TRUE(answerToggleSteps(false, false, true).hideNotchAnswer);
  EXPECT_TRUE(answerToggleSteps(false, false, false).showStoredForm);
}

}  // namespace
}  // namespace orvane
