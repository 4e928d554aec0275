/*
 * Tests the review view's history drawer and its page picker on a manual scheduler and temporary
 * folders. Work handed to the pool comes back only when a test calls runPending(), which lets a
 * test look at the drawer before and after a scan. The fixture's callbacks record what the view
 * asks for instead of opening anything, and the tests compare those records with the paths they
 * wrote.
 */
#include "ui/workbench/review_view.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "foundation/user_defaults.h"
#include "support/fake_desktop_appearance.h"
#include "support/manual_scheduler_fixture.h"
#include "support/ui_language.h"
#include "ui/windows/workbench_model.h"
#include "ui/workbench/console_widgets.h"

namespace orvane {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

class ReviewViewTest : public test::ManualSchedulerTest {
 protected:
  // Creates an empty file, with its folders, under the temporary root. The tests thus rest on
  // folder and file names alone, not on report contents. A failed ASSERT here returns from this
  // helper but doesn't stop the calling test.
  void write(const QString& relative) {
    const QString file = dir.path() + QLatin1Char('/') + relative;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  }

  // The callbacks capture the fixture and the options point at its members, so the view must be
  // gone before the fixture is. The view is shown because isVisible() is false for children of a
  // window that isn't.
  std::unique_ptr<ReviewView> make(std::optional<QString> root) {
    auto view = std::make_unique<ReviewView>(ReviewView::Options{
        .workbench = workbench,
        .appearance = appearance,
        .showLibrary = [this] { ++libraryOpened; },
        .historyRoot = std::move(root),
        .files = {.open = [this](const QString& path) { opened << path; },
                  .reveal = [this](const QString& path) { revealed << path; }},
        .pool = &pool,
    });
    view->resize(900, 640);
    view->show();
    return view;
  }

  test::UiLanguage english{"en-US"};
  QTemporaryDir dir;
  // Declared before the workbench, which is built from it: members are built in this order and
  // destroyed in reverse.
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  WorkbenchModel workbench{*defaults, scheduler};
  test::FakeDesktopAppearance appearance;
  BackgroundPool pool{scheduler};
  int libraryOpened = 0;
  QStringList opened;
  QStringList revealed;
};

TEST_F(ReviewViewTest, TheDrawerScansOffTheMainThreadAndOpensReports) {
  write(u8("A/2024-05-01 14-30 面试复盘.md"));
  write(u8("B/2024-05-02 09-00 面试复盘.md"));
  auto view = make(dir.path());
  ReviewHistoryDrawer& drawer = view->drawer();
  EXPECT_TRUE(drawer.loaded().isEmpty()) << "the scan has not come back yet";
  scheduler.runPending();
  ASSERT_EQ(drawer.loaded().size(), 2);
  EXPECT_TRUE(drawer.findChild<QWidget*>(u8("orvane.review.historyList"))->isHidden());

  auto* toggle = drawer.findChild<QAbstractButton*>(u8("orvane.review.reviewHistoryToggle"));
  QTest::mouseClick(toggle, Qt::LeftButton);
  EXPECT_TRUE(drawer.isExpanded());
  scheduler.runPending();
  const QList<QWidget*> rows = drawer.rows();
  ASSERT_EQ(rows.size(), 2);
  // The newest report comes first, so row 0 is the one of 2024-05-02 in folder B, although A was
  // written first.
  static_cast<QAbstractButton*>(rows[0])->click();
  EXPECT_EQ(opened, QStringList{dir.path() + u8("/B/2024-05-02 09-00 面试复盘.md")});

  drawer.findChild<QAbstractButton*>(u8("orvane.review.allTranscripts"))->click();
  EXPECT_EQ(libraryOpened, 1);
}

TEST_F(ReviewViewTest, ALaterScanWinsAndANewRootScansAgain) {
  write(u8("A/2024-05-01 14-30 面试复盘.md"));
  QTemporaryDir other;
  ASSERT_TRUE(QDir().mkpath(other.path() + u8("/C")));
  QFile report(other.path() + u8("/C/2024-06-01 10-00 面试复盘.md"));
  ASSERT_TRUE(report.open(QIODevice::WriteOnly));
  report.close();

  auto view = make(dir.path());
  // The root changes before any result has been delivered, so the scan of the first folder is
  // still outstanding. Were its result kept, the single entry would carry company A instead of C,
  // the name of the folder holding the report.
  view->drawer().setRoot(other.path());
  scheduler.runPending();
  ASSERT_EQ(view->drawer().loaded().size(), 1);
  EXPECT_EQ(view->drawer().loaded()[0].company, u8("C"));
}

TEST_F(ReviewViewTest, NoRootOrAnEmptyOneShowsTheEmptyText) {
  auto view = make(std::nullopt);
  scheduler.runPending();
  // isVisible() needs every ancestor to be shown, so the drawer is expanded before the label is
  // checked.
  view->drawer().setExpanded(true);
  EXPECT_TRUE(view->drawer().loaded().isEmpty());
  auto* empty = view->drawer().findChild<QLabel*>(u8("orvane.review.historyEmpty"));
  EXPECT_TRUE(empty->isVisible());
  EXPECT_EQ(empty->text(), u8("No saved reviews yet."));
}

TEST_F(ReviewViewTest, ThePickerShowsOnlyForAStructuredDebriefAndSetsThePage) {
  EXPECT_TRUE(ReviewView::showsPagePicker(true, false));
  EXPECT_FALSE(ReviewView::showsPagePicker(true, true)) << "a fallback debrief";
  EXPECT_FALSE(ReviewView::showsPagePicker(false, false));

  // Set before the view is made, so that the picker's labels are built in this language and not
  // the fixture's English.
  const test::UiLanguage chinese{"zh-Hans"};
  auto view = make(std::nullopt);
  EXPECT_FALSE(view->pagePicker()->isVisible()) << "no debrief yet";
  QAbstractButton* drafts = view->pagePicker()->segment(1);
  EXPECT_EQ(drafts->text(), u8("新题草稿"));
  drafts->click();
  EXPECT_EQ(workbench.debriefPage(), DebriefPage::missingDrafts);
  EXPECT_TRUE(view->pagePicker()->segment(1)->isChecked());
}

}  // namespace
}  // namespace orvane
