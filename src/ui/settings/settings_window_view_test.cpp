/*
 * Drives the view through a real workbench model over in-memory defaults, by writing sections,
 * clicking buttons and sending keys, then checks the model and the widgets. Simple labels and line
 * edits stand for the pages, and where a page's lifetime matters its factory counts calls, so an
 * unchanged count means the page was kept. The last test writes images and compares them with
 * nothing.
 */
#include "ui/settings/settings_window_view.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "foundation/user_defaults.h"
#include "model/text/ui_text_capture.h"
#include "model/text/ui_text_settings.h"
#include "model/text/ui_text_shell.h"
#include "support/fake_desktop_appearance.h"
#include "support/manual_scheduler_fixture.h"
#include "support/ui_language.h"
#include "ui/settings/settings_view.h"
#include "ui/windows/workbench_model.h"

#ifndef ORVANE_SCREENSHOT_DIR
// Used when the build defines no folder; being relative, it resolves against the working
// directory.
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane {
namespace {

// Members are built in order, so defaults exists before workbench takes it and is destroyed after
// it. Views are made inside the test bodies and go first, which keeps the model alive longer than
// they are.
class SettingsWindowViewTest : public test::ManualSchedulerTest {
 protected:
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  WorkbenchModel workbench{*defaults, scheduler};
};

TEST_F(SettingsWindowViewTest, SixRowsWhateverTheSection) {
  const QList<SettingsSection> six{SettingsSection::language, SettingsSection::voice,
                                   SettingsSection::profile,  SettingsSection::notch,
                                   SettingsSection::account,  SettingsSection::more};
  EXPECT_EQ(SettingsWindowView::listedSections(), six);
  SettingsWindowView view(workbench, {});
  // Goes through all sections, so it also proves that the ones outside the six have no button.
  for (SettingsSection section : allSettingsSections()) {
    EXPECT_EQ(view.rowButton(section) != nullptr, six.contains(section));
  }
  EXPECT_EQ(view.rowButton(SettingsSection::voice)->objectName(),
            QStringLiteral("orvane.settings.voice"));
}

TEST_F(SettingsWindowViewTest, RetiredSectionsFoldAndEditorsKeepTheirParentRow) {
  // The literal title "Display." below holds only in English.
  const test::UiLanguage english("en-US");
  int layouts = 0;
  int personas = 0;
  SettingsWindowView::PageFactories pages;
  pages[SettingsSection::layout] = [&layouts](QWidget* parent) -> QWidget* {
    ++layouts;
    return new QLabel(QStringLiteral("layout editor"), parent);
  };
  pages[SettingsSection::persona] = [&personas](QWidget* parent) -> QWidget* {
    ++personas;
    return new QLabel(QStringLiteral("persona editor"), parent);
  };
  // Set before the view exists, so the fold to notch comes from the constructor; the recognition
  // step further down covers the fold in the signal handler.
  workbench.setSettingsSection(SettingsSection::captionStyle);
  SettingsWindowView view(workbench, {}, std::move(pages));
  view.resize(1040, 700);
  view.show();
  EXPECT_EQ(workbench.settingsSection(), SettingsSection::notch) << "folded when shown";
  EXPECT_EQ(view.shownSection(), SettingsSection::notch);
  EXPECT_EQ(view.highlightedRow(), SettingsSection::notch);
  EXPECT_TRUE(view.rowButton(SettingsSection::notch)->isChecked());
  EXPECT_EQ(view.shownTitle(), QStringLiteral("Display."));

  workbench.setSettingsSection(SettingsSection::recognition);
  EXPECT_EQ(workbench.settingsSection(), SettingsSection::language) << "folded on a change";
  EXPECT_EQ(view.highlightedRow(), SettingsSection::language);

  workbench.setSettingsSection(SettingsSection::layout);
  ASSERT_NE(view.shownPage(), nullptr);
  EXPECT_EQ(qobject_cast<QLabel*>(view.shownPage())->text(), QStringLiteral("layout editor"));
  EXPECT_TRUE(view.rowButton(SettingsSection::notch)->isChecked());
  EXPECT_EQ(view.shownTitle(), UIText::settingsSectionTitle(SettingsSection::layout) + ".");
  // The notch row is already checked while the layout editor shows, so this click first unchecks
  // it and the view has to leave the editor all the same.
  view.rowButton(SettingsSection::notch)->click();
  EXPECT_EQ(workbench.settingsSection(), SettingsSection::notch);
  // Neither a notch factory nor a settings view was given, so the layout page is removed and
  // nothing takes its place.
  EXPECT_EQ(view.shownPage(), nullptr) << "no display page handed in";

  workbench.setSettingsSection(SettingsSection::persona);
  ASSERT_NE(view.shownPage(), nullptr);
  EXPECT_EQ(qobject_cast<QLabel*>(view.shownPage())->text(), QStringLiteral("persona editor"));
  EXPECT_EQ(view.highlightedRow(), SettingsSection::profile);
  EXPECT_TRUE(view.rowButton(SettingsSection::profile)->isChecked());
  EXPECT_EQ(view.shownPage()->contentsMargins().left(), 32);
  EXPECT_EQ(view.shownPage()->contentsMargins().right(), 32);
  // Whether or not the model signals for an unchanged value, the factory must not run again.
  workbench.setSettingsSection(SettingsSection::persona);
  EXPECT_EQ(personas, 1) << "the same section keeps its page";
  // The section more has no page here, so the persona page is dropped and the return makes a
  // second one. The layout section was visited once, hence its count of 1.
  workbench.setSettingsSection(SettingsSection::more);
  workbench.setSettingsSection(SettingsSection::persona);
  EXPECT_EQ(personas, 2) << "leaving the page dropped it";
  EXPECT_EQ(layouts, 1);
}

TEST_F(SettingsWindowViewTest, TheSettingsViewLivesWhileNoEditorShows) {
  int made = 0;
  SettingsWindowView::PageFactories pages;
  pages[SettingsSection::persona] = [](QWidget* parent) -> QWidget* { return new QLabel(parent); };
  SettingsWindowView::Options options;
  options.settingsView = [&made](QWidget* parent) -> QWidget* {
    ++made;
    return new QLabel(QStringLiteral("settings view"), parent);
  };
  // Chosen before construction, so the constructor's own showSection call makes the first settings
  // view.
  workbench.setSettingsSection(SettingsSection::voice);
  SettingsWindowView view(workbench, {}, std::move(pages), std::move(options));
  EXPECT_EQ(made, 1);
  workbench.setSettingsSection(SettingsSection::more);
  workbench.setSettingsSection(SettingsSection::account);
  EXPECT_EQ(made, 1) << "one view across its sections";
  // The persona page replaces the settings view without making one, so the count stays at 1; only
  // the step back to more raises it to 2.
  workbench.setSettingsSection(SettingsSection::persona);
  EXPECT_EQ(made, 1);
  workbench.setSettingsSection(SettingsSection::more);
  EXPECT_EQ(made, 2) << "made anew after the editor";
}

TEST_F(SettingsWindowViewTest, EscapeInAnEditorGoesBackToItsRowAndOtherwisePassesOn) {
  SettingsWindowView::PageFactories pages;
  for (SettingsSection editor : {SettingsSection::layout, SettingsSection::persona}) {
    pages[editor] = [](QWidget* parent) -> QWidget* {
      auto* field = new QLineEdit(parent);
      field->setObjectName(QStringLiteral("field"));
      return field;
    };
  }
  SettingsWindowView::Options options;
  options.settingsView = [](QWidget* parent) -> QWidget* { return new QLabel(parent); };
  // Owns the view as its child and receives the keys the view does not accept.
  QWidget window;
  auto* view = new SettingsWindowView(workbench, {}, std::move(pages), std::move(options), &window);
  int passedOn = 0;
  // Watches the parent window, so it counts just the presses that got past the view. Returning
  // false lets each event continue as usual.
  class Count : public QObject {
   public:
    explicit Count(int& count) : count_(count) {}
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::KeyPress) ++count_;
      return false;
    }
    int& count_;
  } count(passedOn);
  window.installEventFilter(&count);

  // In the two editors Escape moves to the parent row and stops at the view, so 0 presses pass on.
  // Voice shows the settings view, so the section stays and 1 press reaches the window.
  const struct {
    SettingsSection opened;
    SettingsSection after;
    int passedOn;
  } cases[] = {{SettingsSection::layout, SettingsSection::notch, 0},
               {SettingsSection::persona, SettingsSection::profile, 0},
               {SettingsSection::voice, SettingsSection::voice, 1}};
  for (const auto& c : cases) {
    workbench.setSettingsSection(c.opened);
    passedOn = 0;
    // Typed in the editor's own field: the key comes up from within.
    QWidget* field = view->shownPage();
    // The page is fetched anew in each pass because changing between editor and settings view
    // replaces it.
    ASSERT_NE(field, nullptr);
    // Sends a press and a release; the filter counts only the press, which is why the last case
    // expects 1 and not 2.
    QTest::keyClick(field, Qt::Key_Escape);
    // The section's number is printed on failure to tell which case it was.
    EXPECT_EQ(workbench.settingsSection(), c.after) << int(c.opened);
    EXPECT_EQ(passedOn, c.passedOn) << int(c.opened);
    EXPECT_FALSE(view->showsEditor());
  }
}

TEST_F(SettingsWindowViewTest, TheFootShowsTheVersionAndQuits) {
  const test::UiLanguage english("en-US");
  int quits = 0;
  SettingsWindowView::Options options;
  options.requestQuit = [&quits] { ++quits; };
  SettingsWindowView view(workbench, {}, {}, std::move(options));
  // No version or build was set in the options, so the label must match the text for two missing
  // values.
  EXPECT_EQ(view.versionLabel().text(), UIText::versionLabel(std::nullopt, std::nullopt));
  EXPECT_TRUE(view.versionLabel().text().contains(QStringLiteral("Development build")));
  EXPECT_EQ(view.versionLabel().objectName(), QStringLiteral("orvane.settings.appVersion"));
  auto* quit = view.findChild<QAbstractButton*>(QStringLiteral("orvane.settings.quitButton"));
  ASSERT_NE(quit, nullptr);
  quit->click();
  EXPECT_EQ(quits, 1);
}

TEST_F(SettingsWindowViewTest, TheLibraryButtonPresentsTheLibraryOverItsWindow) {
  // Declared ahead of the views, which keep a pointer to it, so that it outlives them.
  test::FakeDesktopAppearance appearance;
  {
    // An appearance without a showLibrary action must not create the button; the second half
    // supplies both.
    SettingsWindowView::Options options;
    options.appearance = &appearance;
    SettingsWindowView view(workbench, {}, {}, std::move(options));
    EXPECT_EQ(view.findChild<QAbstractButton*>(QStringLiteral("orvane.settings.libraryButton")),
              nullptr)
        << "nothing to present";
  }
  QList<QWidget*> windows;
  SettingsWindowView::Options options;
  options.appearance = &appearance;
  options.showLibrary = [&windows](QWidget* window) { windows.append(window); };
  QWidget host;
  auto* view = new SettingsWindowView(workbench, {}, {}, std::move(options), &host);
  auto* library =
      view->findChild<QAbstractButton*>(QStringLiteral("orvane.settings.libraryButton"));
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(library->toolTip(), UIText::manageSavedTranscripts());
  library->click();
  // The view is a child of host, so window() yields host and not the view itself, and one click
  // presents the library once.
  EXPECT_EQ(windows, QList<QWidget*>{&host});
}

TEST_F(SettingsWindowViewTest, Screenshots) {
  const struct {
    const char* language;
    const char* file;
  } grabs[] = {{"en-US", "settings-window-en.png"}, {"ja-JP", "settings-window-ja.png"}};
  for (const auto& grab : grabs) {
    // Set before the view is built, because the row labels take their text in the constructor.
    const test::UiLanguage language(grab.language);
    // Repeated in each pass, so both images start from the same section whatever the previous view
    // wrote to the model.
    workbench.setSettingsSection(SettingsSection::general);
    SettingsWindowView view(workbench, {});
    view.resize(1040, 700);
    view.show();
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it is filled before the view is drawn over it.
    image.fill(Qt::white);
    view.render(&image);
    const QString folder = QString::fromUtf8(ORVANE_SCREENSHOT_DIR);
    // mkpath also succeeds when the folder is already there, so repeated runs pass. A failure ends
    // the test, whereas a failed save below still lets the other language run.
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(image.save(folder + "/" + grab.file)) << grab.file;
  }
}

}  // namespace
}  // namespace orvane
