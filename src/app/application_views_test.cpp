/*
 * Drives the application's view factories with real Qt widgets while the desktop, the hot keys and
 * the assistant are faked. In the notch tests an answer travels from the scripted assistant into
 * the view, whose content reports its fit to the prompter model; the controller resizes the panel
 * from that, and the tests read the resulting heights and frame counts. Those steps run through
 * the manually advanced scheduler, so a test has to settle before it measures. The settings tests
 * switch sections on the shared workbench model and look up the resulting page by type, checking
 * that it works on the same stores the test holds. The remaining tests cover the trace sink and
 * the menu's key list.
 */
#include "app/application_views.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>
#include <cmath>

#include "cloud/account_store.h"
#include "foundation/notification_center.h"
#include "foundation/user_defaults.h"
#include "interview/persona/assist_profile_store.h"
#include "interview/reply/interview_trace.h"
#include "model/answer_display_mode.h"
#include "model/caption_line.h"
#include "session/translation_session_store_test_fixture.h"
#include "support/fake_desktop_appearance.h"
#include "support/fake_desktop_panel.h"
#include "support/fake_global_hot_keys.h"
#include "support/fake_screens.h"
#include "ui/account/account_view.h"
#include "ui/design/toggle_switch.h"
#include "ui/interview/assist_profile_editor_view.h"
#include "ui/prompter/layout_editor_view.h"
#include "ui/prompter/prompter_content_view.h"
#include "ui/prompter/prompter_screen_preview.h"
#include "ui/prompter/prompter_transcript.h"
#include "ui/windows/notch_answer_state.h"
#include "ui/windows/notch_answer_window_controller.h"
#include "ui/windows/prompter_model.h"
#include "ui/windows/prompter_shortcuts.h"
#include "ui/windows/qt_settings_window.h"
#include "ui/windows/scripted_reply_assistant_test_fixture.h"
#include "ui/windows/workbench_model.h"

#ifndef ORVANE_SCREENSHOT_DIR
// A fallback for builds that define no directory; being relative, it resolves against the working
// directory. It must stay a string literal, because the file name is built by literal
// concatenation.
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane {
namespace {

using platform::Rect;

// A panel whose frame sizes the widget it hosts, as the desktop's does.
class HostingPanel final : public platform::DesktopPanel {
 public:
  // The host is shown at once because a child widget only becomes visible inside a visible parent.
  // The 1 x 1 size is a placeholder until the first setFrame.
  HostingPanel() {
    host.resize(1, 1);
    host.show();
  }
  quintptr windowId() const override { return 1; }
  Rect frame() const override { return frame_; }
  void setFrame(const Rect& frame) override {
    frame_ = frame;
    // Counts every call, even one that repeats the current frame, so an unchanged count proves
    // that no refit touched the panel.
    ++frames;
    // Widgets take whole pixels while `frame_` keeps the fraction: a height of 574.8 makes the
    // host 575 high, yet frame() still returns 574.8.
    host.resize(int(std::round(frame.width)), int(std::round(frame.height)));
    // A frame may arrive before the view is made or after it was released, so the view is optional
    // here.
    if (view) view->setGeometry(host.rect());
  }
  void orderFront() override { visible_ = true; }
  void activate() override { visible_ = true; }
  void deactivate() override {}
  // Only the flag changes. The host widget stays shown, so isVisible() tells the panel's state and
  // not the widget's.
  void orderOut() override { visible_ = false; }
  bool isVisible() const override { return visible_; }
  void setAllowsFocus(bool) override {}
  bool allowsFocus() const override { return false; }
  void setOpacity(double) override {}
  void setClickThrough(bool) override {}

  QWidget host;
  // Also a child of `host`, so it must be declared after it: members are destroyed in reverse
  // order, and the view then leaves its parent before the host deletes its remaining children. The
  // other way round it would be deleted twice.
  std::unique_ptr<QWidget> view;
  int frames = 0;

 private:
  Rect frame_;
  bool visible_ = false;
};

// Builds the same text for the same count, which lets a test send an identical answer twice; zero
// gives an empty string.
QString answerOf(int sentences) {
  QString text;
  for (int i = 0; i < sentences; ++i) {
    text += QStringLiteral("I led the logistics team that cut shipping time by a third. ");
  }
  return text;
}

// The notch answer window with its real view and content, on a plain 1512 × 982 screen whose
// visible frame is 958 high: the answer may grow to 60 % of that.
class NotchAnswerFitTest : public test::TranslationSessionStoreTest {
 protected:
  void SetUp() override {
    // Stored before the controller is built, so that it finds the expanded state whenever it reads
    // the default.
    standard->set(QString::fromLatin1(kNotchAnswerExpandedKey), true);
    model.setSession(&makeStore());
    controller =
        std::make_unique<NotchAnswerWindowController>(NotchAnswerWindowController::Dependencies{
            .scheduler = scheduler,
            .notifications = center,
            .defaults = *standard,
            .screens = screens,
            .model = model,
            .shortcuts = shortcuts,
            .makePanel =
                [this] {
                  // The controller receives the ownership and the fixture keeps a plain pointer
                  // for inspection. makeView and releaseView go through that pointer, so the panel
                  // has to be made before either runs.
                  auto made = std::make_unique<HostingPanel>();
                  panel = made.get();
                  return made;
                },
            .makeView =
                [this](platform::DesktopPanel&, NotchAnswerWindowController& owner) {
                  // The toggle and close callbacks hold the controller by reference, so the view
                  // must not outlive it; releaseView is where the view is destroyed.
                  panel->view = std::make_unique<NotchAnswerView>(
                      NotchAnswerView::Dependencies{
                          .state = owner.state(),
                          .assist = &assistant,
                          .model = model,
                          .scheduler = scheduler,
                          .appearance = appearance,
                          .toggle = [&owner] { owner.toggleExpanded(); },
                          .close = [&owner] { owner.hide(); },
                          .makeContent =
                              application_views::notchAnswerContent(scheduler, model, appearance),
                      },
                      &panel->host);
                  // The view missed any frame set before it existed, so it takes over the host's
                  // present size here. It also needs its own show(), since a child added to a
                  // visible parent starts hidden.
                  panel->view->setGeometry(panel->host.rect());
                  panel->view->show();
                },
            .releaseView = [this](platform::DesktopPanel&) { panel->view.reset(); },
        });
  }
  void TearDown() override {
    // The controller refers to the scheduler, the defaults and the fixture's fakes, so it goes
    // before the base fixture takes its own state down.
    controller.reset();
    test::TranslationSessionStoreTest::TearDown();
  }

  void answer(const QString& text) {
    // The text is in place before the signal, because slots connected directly run inside the emit
    // and would otherwise read the previous answer.
    assistant.shown = text;
    emit assistant.answerChanged();
    settle();
  }
  // Lets the coalesced refits and the content's reports run until nothing changes.
  void settle() {
    // Advances in 20 small steps, 6.0 in total, rather than one jump, so that work posted by one
    // step can run in a later one: a report leads to a refit, which can lead to a new report.
    for (int i = 0; i < 20; ++i) advance(0.3);
  }
  double answerHeight() const { return controller->state().expandedSize().height; }
  PrompterFitReport fit() const {
    const auto report = model.fitReport(AnswerDisplayMode::notch);
    // An ASSERT cannot be used in a function that returns a value, so a missing report is recorded
    // as a failure and an empty one is returned instead of reading an empty optional.
    EXPECT_TRUE(report.has_value());
    return report.value_or(PrompterFitReport{});
  }
  // The stretch of the answer area that does not scroll: the content's top and bottom padding,
  // and the transcript above the answer with the gap under it.
  static constexpr double kChrome = 6 + 14;
  double chrome() const {
    const auto* content = panel->host.findChild<PrompterContentView*>();
    const PrompterTranscript* transcript = content ? content->transcript() : nullptr;
    // With a transcript 40 high this gives 20 + 40 + 12 = 72; without one the gap falls away too
    // and 20 remains.
    return kChrome + (transcript ? transcript->height() + 12 : 0);
  }
  // 60 % of the visible 958, not of the full 982: 574.8.
  static constexpr double kCap = 958 * 0.6;

  NotificationCenter center;
  test::FakeScreens screens{{test::FakeScreens::plain({0, 0, 1512, 982}, Rect{0, 0, 1512, 958})}};
  PrompterModel model{*standard, center};
  test::FakeGlobalHotKeys hotKeys;
  PrompterShortcuts shortcuts{hotKeys, scheduler, model};
  test::FakeDesktopAppearance appearance{true, true};
  test::ScriptedReplyAssistant assistant;
  // Not owned, and null until the controller first asks for a panel.
  HostingPanel* panel = nullptr;
  // Declared last so that it is destroyed before the model, shortcuts and screens it refers to,
  // even if TearDown did not reset it.
  std::unique_ptr<NotchAnswerWindowController> controller;
};

TEST_F(NotchAnswerFitTest, ALongerAnswerGrowsThePanelUpToItsCap) {
  assistant.shown = QStringLiteral("Thank you for having me.");
  controller->show(&assistant);
  settle();
  ASSERT_NE(panel, nullptr);
  // A short answer under the transcript: at least the floor of 96, as high as both need, and the
  // whole answer shows.
  const double shortHeight = answerHeight();
  EXPECT_GE(shortHeight, 96);
  // The page height is the answer's natural height plus the chrome, but at least 96: with a chrome
  // of 72, an answer of 20 gives 96 and one of 60 gives 132. The tolerance of 3 absorbs rounding
  // to whole pixels.
  EXPECT_NEAR(shortHeight, std::max(fit().natural + chrome(), 96.0), 3);
  EXPECT_LE(fit().natural, fit().viewport);

  answer(answerOf(3));
  const double grown = answerHeight();
  EXPECT_GT(grown, shortHeight);
  EXPECT_LT(grown, kCap);
  EXPECT_NEAR(grown, fit().natural + chrome(), 3) << "the page is as high as the answer needs";
  EXPECT_NEAR(fit().viewport, fit().natural, 3);

  // Far more than 60 % of the screen holds: as wide as allowed and capped in height.
  answer(answerOf(40));
  // Compared without a tolerance, unlike the fitted heights: at the cap the height comes from the
  // screen and not from measured content.
  EXPECT_DOUBLE_EQ(answerHeight(), kCap);
  EXPECT_EQ(controller->state().expandedSize().width, 1000 + 24);
  EXPECT_GT(fit().natural, fit().viewport) << "the rest scrolls";
  const int frames = panel->frames;
  settle();
  EXPECT_EQ(panel->frames, frames) << "the capped page stays put";

  // A shorter answer shrinks the page again.
  answer(answerOf(3));
  EXPECT_LT(answerHeight(), kCap);
}

TEST_F(NotchAnswerFitTest, StableContentReachesAFixedPoint) {
  assistant.shown = answerOf(4);
  controller->show(&assistant);
  settle();
  // Taken after settling, as the fixed point that everything below is compared with.
  const auto target = controller->targetSize();
  ASSERT_TRUE(target.has_value());
  const int frames = panel->frames;
  const PrompterFitReport report = fit();
  settle();
  EXPECT_EQ(controller->targetSize(), target);
  EXPECT_EQ(panel->frames, frames) << "no refit moves the panel once the content fits";
  EXPECT_EQ(fit(), report);

  // The same answer again changes nothing either.
  answer(answerOf(4));
  // The signal fires although the text is equal, so this covers the refit path and not just an
  // idle scheduler.
  EXPECT_EQ(controller->targetSize(), target);
  EXPECT_EQ(panel->frames, frames);
}

TEST_F(NotchAnswerFitTest, CollapsingWithdrawsTheReportAndHidingForgetsTheFit) {
  assistant.shown = answerOf(3);
  controller->show(&assistant);
  settle();
  EXPECT_TRUE(model.fitReport(AnswerDisplayMode::notch).has_value());
  controller->setExpanded(false);
  settle();
  EXPECT_FALSE(model.fitReport(AnswerDisplayMode::notch).has_value());
  controller->setExpanded(true);
  settle();
  EXPECT_TRUE(model.fitReport(AnswerDisplayMode::notch).has_value());
  controller->hide();
  // There is no settle between hide() and these checks: the report and the target size have to be
  // gone by the time hide() returns.
  EXPECT_FALSE(model.fitReport(AnswerDisplayMode::notch).has_value());
  EXPECT_EQ(controller->targetSize(), std::nullopt);
}

// The layout editor writes through the one model: a module switched on there shows at once in the
// notch answer window on screen, and the panel refits to it.
TEST_F(NotchAnswerFitTest, AModuleSwitchedOnInTheLayoutEditorRestylesTheShownWindow) {
  // The editor opens on the stored form. Without this it could edit another form's layout, and the
  // notch window on screen would not change.
  persistAnswerDisplayMode(AnswerDisplayMode::notch, *standard);
  assistant.shown = answerOf(2);
  controller->show(&assistant);
  settle();
  // Searches the panel again on each call, so no pointer is held across a restyle that may replace
  // the content widget.
  const auto contentOnScreen = [this] {
    return panel ? panel->host.findChild<PrompterContentView*>() : nullptr;
  };
  ASSERT_NE(contentOnScreen(), nullptr);
  EXPECT_EQ(contentOnScreen()->pager(), nullptr);
  LayoutEditorView editor(LayoutEditorView::Dependencies{
      .model = model, .scheduler = scheduler, .appearance = appearance, .screens = &screens});
  ASSERT_EQ(editor.mode(), AnswerDisplayMode::notch);
  ToggleSwitch* pager = editor.moduleSwitch(PrompterModule::bankPager);
  ASSERT_NE(pager, nullptr);
  // A click toggles, so this switches the pager on only because it starts off, as the null pager
  // above shows.
  pager->click();
  settle();
  ASSERT_NE(contentOnScreen(), nullptr);
  EXPECT_NE(contentOnScreen()->pager(), nullptr);
  EXPECT_TRUE(model.layout(AnswerDisplayMode::notch).isEnabled(PrompterModule::bankPager));
  EXPECT_FALSE(editor.preview().notchContent() == contentOnScreen()) << "the preview is its own";
}

TEST_F(NotchAnswerFitTest, GrabsTheFittedPage) {
  CaptionLine heard;
  heard.id = QUuid::createUuid();
  heard.isFinal = true;
  heard.sourceText = QString::fromUtf8("前職ではどのようなお仕事をされていましたか。");
  heard.translatedText = QStringLiteral("What kind of work did you do at your previous job?");
  // The line is stored before the window is shown, so the first fit already has a transcript above
  // the answer to account for.
  store->setLines({heard});
  assistant.shown = QString::fromUtf8(
      "前職では物流システムの開発を五年間担当し、チームリーダーとして出荷にかかる時間を"
      "三割短縮しました。現場の声を聞きながら改善を重ねることを大切にしてきました。");
  controller->show(&assistant);
  settle();
  EXPECT_NEAR(answerHeight(), fit().natural + chrome(), 3);
  // Fills the host with a plain colour, so that translucent parts of the view are grabbed over a
  // known background.
  panel->host.setAutoFillBackground(true);
  QPalette palette = panel->host.palette();
  palette.setColor(QPalette::Window, QColor(0x5B, 0x6F, 0x86));
  panel->host.setPalette(palette);
  QApplication::processEvents();
  // Saving does not create missing directories, so the folder has to exist first.
  QDir().mkpath(QStringLiteral(ORVANE_SCREENSHOT_DIR));
  const QString file = QStringLiteral(ORVANE_SCREENSHOT_DIR "/notch-answer-fitted.png");
  EXPECT_TRUE(panel->host.grab().toImage().save(file)) << file.toStdString();
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

TEST(InterviewTraceSinkTest, WritesTheContentsTraceLinesOnlyWhenTheTraceIsOn) {
  const auto sink = application_views::interviewTraceSink();
  int built = 0;
  // The counter shows whether the sink called the builder at all, which the output alone could not
  // tell.
  const std::function<QString()> message = [&built] {
    ++built;
    return QStringLiteral("interview autostart: session started");
  };

  // Set explicitly, so the result does not depend on the state the process started in.
  interview_trace::setEnabledForTesting(false);
  sink(message);
  EXPECT_EQ(built, 0) << "off, the message is never built";

  interview_trace::setEnabledForTesting(true);
  testing::internal::CaptureStdout();
  sink(message);
  const std::string written = testing::internal::GetCapturedStdout();
  // The switch is shared by the whole process, so it is turned off again before the checks and
  // later tests start without tracing.
  interview_trace::setEnabledForTesting(false);
  EXPECT_EQ(built, 1);
  EXPECT_NE(written.find("ORVANE_INTERVIEW "), std::string::npos) << written;
  EXPECT_NE(written.find("interview autostart: session started"), std::string::npos) << written;
}

// The stores the settings window's pages show, each made once as the composition root makes them.
struct SettingsPages {
  // Declared first and therefore destroyed last: the directory is removed after the profile store
  // that keeps its file there.
  QTemporaryDir folder;
  ManualScheduler scheduler;
  // The account page, workbench and prompter models share this one in-memory set, so nothing is
  // read from or written to the user's real settings.
  const std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  AccountStore accounts{AccountStore::Services{
      .scheduler = &scheduler,
      .makeClient = []() -> std::expected<CloudClient, CloudError> {
        // No client can ever be made, so the account store stays without a connection and the
        // tests need no network.
        return std::unexpected(CloudError::invalidEndpoint());
      },
      .sessions = nullptr,
      .fetchAccount = {},
      .now = {},
      .uiBench = [] { return false; },
      .notifications = nullptr,
  }};
  AssistProfileStore profiles{folder.filePath(QStringLiteral("assist-profiles.json")), scheduler};
  test::FakeDesktopAppearance appearance;
  WorkbenchModel workbench{*defaults, scheduler};

  NotificationCenter center;
  PrompterModel prompter{*defaults, center};

  // The window refers to the stores of this struct, so a caller must destroy it first. The tests
  // do so by declaring `pages` before `window`.
  std::unique_ptr<SettingsWindow> makeWindow() {
    SettingsViewContext context;
    context.workbench = &workbench;
    // Naming just the prompter leaves the other services at their absent defaults; the prompter is
    // what makes the layout section show the editor.
    return application_views::settingsWindow(*defaults, accounts, scheduler, profiles, appearance,
                                             {.prompter = &prompter})(context);
  }
};

// The layout section shows the layout editor over the one prompter model.
TEST(SettingsWindowViewsTest, TheLayoutSectionShowsTheLayoutEditor) {
  SettingsPages pages;
  const std::unique_ptr<SettingsWindow> window = pages.makeWindow();
  // The cast is unchecked and relies on the factory making a QtSettingsWindow; another window type
  // would need a change here.
  QWidget& content = static_cast<QtSettingsWindow&>(*window).widget();
  EXPECT_EQ(content.findChild<LayoutEditorView*>(), nullptr);
  // The page is looked up straight after this call with no scheduler step between, so the section
  // has to be built while the model reports the change.
  pages.workbench.setSettingsSection(SettingsSection::layout);
  auto* editor = content.findChild<LayoutEditorView*>();
  ASSERT_NE(editor, nullptr);
  editor->moduleSwitch(PrompterModule::rescue)->click();
  // Read back from the model rather than the switch, which proves that the click reached the
  // shared layout. The module has to start off for one click to enable it.
  EXPECT_TRUE(pages.prompter.layout(editor->mode()).isEnabled(PrompterModule::rescue));
}

// The settings window's account section shows the account page over the one store, made when
// the section is shown.
TEST(SettingsWindowViewsTest, TheAccountSectionShowsTheAccountPageOverTheOneStore) {
  SettingsPages pages;
  const std::unique_ptr<SettingsWindow> window = pages.makeWindow();
  QWidget& content = static_cast<QtSettingsWindow&>(*window).widget();
  EXPECT_EQ(content.findChild<AccountView*>(), nullptr);

  pages.workbench.setSettingsSection(SettingsSection::account);
  const auto* page = content.findChild<AccountView*>();
  ASSERT_NE(page, nullptr);
  EXPECT_NE(content.findChild<QWidget*>(QStringLiteral("settings.account")), nullptr);
  // The window is never shown, so isVisible() would be false for every child. isVisibleTo() asks
  // whether the card would show if the page did.
  EXPECT_TRUE(page->connectionCard().isVisibleTo(page)) << "no account yet";
}

// The settings window's persona section shows the persona editor over the one store, made when
// the section is shown.
TEST(SettingsWindowViewsTest, ThePersonaSectionShowsTheEditorOverTheOneStore) {
  SettingsPages pages;
  const std::unique_ptr<SettingsWindow> window = pages.makeWindow();
  QWidget& content = static_cast<QtSettingsWindow&>(*window).widget();
  EXPECT_EQ(content.findChild<AssistProfileEditorView*>(), nullptr);

  pages.workbench.setSettingsSection(SettingsSection::persona);
  const auto* editor = content.findChild<AssistProfileEditorView*>();
  ASSERT_NE(editor, nullptr);
  // Compares addresses, so an editor working on a copy with equal contents would fail.
  EXPECT_EQ(&editor->state().store(), &pages.profiles);
  EXPECT_EQ(editor->objectName(), QStringLiteral("orvane.personaEditor"));
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// The settings page lists the keys the menu binds, in the menu's order, and no other.
TEST(MenuShortcutEntriesTest, TheSettingsListShowsTheMenusKeys) {
  const QList<ShortcutEntry> entries = application_views::menuShortcutEntries();
  QStringList keys;
  for (const ShortcutEntry& entry : entries) {
    EXPECT_FALSE(entry.title.isEmpty()) << entry.keys.toStdString();
    keys << entry.keys;
  }
  // List equality covers order and count together: a missing, additional or moved shortcut fails,
  // so a change to the menu's keys has to be repeated here.
  EXPECT_EQ(keys, (QStringList{"Ctrl+Return", "Ctrl+Shift+Space", "Ctrl+Shift+A", "Ctrl+,"}));
}

}  // namespace
}  // namespace orvane
