/*
 * Checks the path shortening, the two-line path label and the data folder view. The view tests run
 * a real model on a temporary folder, in-memory defaults and fakes that record requests. Work
 * queued by moveData() waits until scheduler.runPending(), so a test can look at the view during a
 * move and after it. The views are not shown, which is why the checks ask isHidden() or
 * isVisibleTo() and not isVisible().
 */
#include "ui/settings/data_folder_settings_view.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QToolButton>

#include "foundation/background.h"
#include "foundation/user_defaults.h"
#include "model/text/ui_text_data_folder.h"
#include "support/fake_desktop_appearance.h"
#include "support/fake_file_chooser.h"
#include "support/manual_scheduler_fixture.h"
#include "support/qt_printing.h"
#include "support/recording_workspace.h"
#include "support/ui_language.h"
#include "ui/design/design_color.h"
#include "ui/design/workbench_capsule_button.h"
#include "ui/settings/data_folder_model.h"
#include "ui/settings/path_label.h"

namespace orvane {
namespace {

TEST(DataFolderDisplayPathTest, OnlyTheHomeItselfOrAPathUnderItIsAbbreviated) {
  const QString home = QStringLiteral("/home/al");
  // "/home/al/" becomes "~/" and not "~": it differs from the home itself, so it takes the prefix
  // branch, which keeps everything after the home's 8 characters.
  const struct {
    const char* path;
    const char* shown;
  } cases[] = {
      {"/home/al/x", "~/x"}, {"/home/al", "~"},          {"/home/alice/x", "/home/alice/x"},
      {"/home/al/", "~/"},   {"/srv/data", "/srv/data"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dataFolderDisplayPath(QString::fromUtf8(c.path), home), QString::fromUtf8(c.shown))
        << c.path;
  }
  // The home's trailing slash has to be trimmed first; otherwise the prefix would be "/home/al//"
  // and match nothing.
  EXPECT_EQ(dataFolderDisplayPath(QStringLiteral("/home/al/x"), QStringLiteral("/home/al/")),
            QStringLiteral("~/x"));
}

// Paths are cut in the middle into at most two lines, keeping their start and their file name.
TEST(PathLabelTest, LongPathsKeepTheirEndsInTwoLines) {
  const QFont font = WorkbenchMonoLabel::monospacedFont(FontToken{12, QFont::Normal});
  const QFontMetrics metrics(font);
  // The width is 20 characters of a monospaced font, so breaks can be counted in characters
  // whatever font is installed. "/home/alice/document" is exactly 20 long, which pushes "s/x" to
  // the second line.
  const int width = metrics.horizontalAdvance(QString(20, QLatin1Char('x')));
  const QString name = QStringLiteral("/notch-rescue-phrases.json");
  const struct {
    QString path;
    QStringList lines;
  } cases[] = {
      {QStringLiteral("/home/al"), {QStringLiteral("/home/al")}},
      {QStringLiteral("/home/alice/documents/x"),
       {QStringLiteral("/home/alice/document"), QStringLiteral("s/x")}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(middleElidedLines(c.path, metrics, width, 2).split('\n'), c.lines)
        << c.path.toStdString();
  }
  // 48 characters of folder and 26 of file name make 74, far more than two lines of 20 can hold,
  // so the middle has to go.
  const QString longPath =
      QStringLiteral("/home/alice/.local/share/orvane/some/deep/folder") + name;
  const QStringList lines = middleElidedLines(longPath, metrics, width, 2).split('\n');
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("/home/alice"))) << lines[0].toStdString();
  // The ellipsis may fall on either line, so the lines are joined before searching for it.
  EXPECT_TRUE(lines.join(QString()).contains(QChar(0x2026)));
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral("phrases.json"))) << lines[1].toStdString();
  for (const QString& line : lines)
    EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();

  PathLabel label;
  label.setFont(font);
  label.setPath(longPath);
  EXPECT_EQ(label.text(), longPath) << "shown whole until it has a width";
  // Qt holds back the resize event of a hidden widget until it is shown, so show() is needed
  // before the text is read.
  label.resize(width, 40);
  label.show();
  EXPECT_EQ(label.text().split('\n'), lines);
  // The cut changes only the displayed text; path() still gives the full path.
  EXPECT_EQ(label.path(), longPath);
  EXPECT_EQ(label.minimumSizeHint().width(), 0) << "never widens its layout";
}

// The order of the members matters, because C++ initialises them as declared. root must exist
// before bases reads it, and the objects handed to model must exist before it and outlive it.
class DataFolderSettingsViewTest : public test::ManualSchedulerTest {
 protected:
  DataFolderSettingsViewTest()
      : bases{root.filePath(QStringLiteral("support")), root.filePath(QStringLiteral("docs"))},
        model({.defaults = *defaults,
               .chooser = chooser,
               .workspace = workspace,
               .pool = pool,
               .relaunch = [this] { ++relaunches; },
               .bundleIdentifier = QString::fromLatin1(DataLayout::kReleaseBundleIdentifier),
               .bases = bases,
               .clipboard = nullptr}) {}

  test::UiLanguage english{"en-US"};
  QTemporaryDir root;
  DataLayout::BaseFolders bases;
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  test::FakeFileChooser chooser;
  test::RecordingWorkspace workspace;
  BackgroundPool pool{scheduler};
  int relaunches = 0;
  DataFolderModel model;
  test::FakeDesktopAppearance appearance;
};

TEST_F(DataFolderSettingsViewTest, LockedShowsTheNoticeAndKeepsOnlyTheRevealButtonsLive) {
  DataFolderSettingsView view(model, appearance, true, root.path());
  ASSERT_NE(view.lockNotice(), nullptr);
  EXPECT_FALSE(view.lockNotice()->isHidden());
  EXPECT_FALSE(view.changeButton().isEnabled());
  EXPECT_FALSE(view.resetButton().isEnabled());
  EXPECT_TRUE(view.revealButton().isEnabled());
  for (const DataLayout::Item& item : DataLayout::items()) {
    ASSERT_NE(view.itemRevealButton(item.id()), nullptr);
    EXPECT_TRUE(view.itemRevealButton(item.id())->isEnabled());
  }
  // The details are still collapsed here, but click() only needs the button to be enabled, not
  // visible.
  view.itemRevealButton(DataLayout::items().first().id())->click();
  EXPECT_EQ(workspace.revealedFiles.size(), 1);
  // click() on a disabled button does nothing, so no request reaches the chooser.
  view.changeButton().click();
  EXPECT_TRUE(chooser.requests.empty());

  view.setLocked(false);
  EXPECT_TRUE(view.lockNotice()->isHidden());
  EXPECT_TRUE(view.changeButton().isEnabled());
  EXPECT_FALSE(view.resetButton().isEnabled()) << "the default location has nothing to restore";
}

TEST_F(DataFolderSettingsViewTest, TheItemRowsShowHomePathsShortAndTheLocationInFull) {
  DataFolderSettingsView view(model, appearance, false, root.path());
  EXPECT_EQ(view.pathLabel().path(), model.layout().supportRoot);
  EXPECT_EQ(view.kindLabel().text(), UIText::dataFolderDefaultLocation());
  const DataLayout::Item& first = DataLayout::items().first();
  // The temporary folder is passed as the home and the base folders lie inside it, so the expected
  // text is "~" plus whatever follows the home's length.
  EXPECT_EQ(view.itemPathText(first.id()),
            "~" + first.path(model.layout()).mid(root.path().size()));
  EXPECT_TRUE(view.detailsContent().isHidden()) << "collapsed on a new page";
  view.detailsToggle().click();
  EXPECT_FALSE(view.detailsContent().isHidden());
}

TEST_F(DataFolderSettingsViewTest, AMoveAfterASuccessKeepsTheRestartAndAFailureHidesIt) {
  DataFolderSettingsView view(model, appearance, false, root.path());
  // The hidden flag is on the row around the label, not on the label itself. isVisibleTo() takes
  // the parents up to the view into account, which the label's own isHidden() would not.
  EXPECT_FALSE(view.messageLabel().isVisibleTo(&view));
  // The checks up to runPending() see the move still running; those after it see the outcome.
  model.moveData(root.filePath(QStringLiteral("custom")));
  EXPECT_FALSE(view.progress().isHidden());
  EXPECT_FALSE(view.changeButton().isEnabled());
  scheduler.runPending();
  EXPECT_TRUE(view.progress().isHidden());
  EXPECT_FALSE(view.restartButton().isHidden());
  EXPECT_EQ(view.kindLabel().text(), UIText::dataFolderCustomLocation());
  EXPECT_TRUE(view.resetButton().isEnabled());

  // A second move: copying, and the restart stays offered.
  model.moveData(root.filePath(QStringLiteral("second")));
  EXPECT_EQ(view.messageLabel().text(), UIText::dataFolderCopying());
  EXPECT_FALSE(view.restartButton().isHidden());
  scheduler.runPending();

  // A failure: red text, no restart.
  model.moveData(model.layout().supportRoot);
  scheduler.runPending();
  EXPECT_EQ(view.messageLabel().text(), UIText::dataFolderSameLocation());
  EXPECT_TRUE(view.restartButton().isHidden());
  EXPECT_EQ(view.messageLabel().palette().color(QPalette::WindowText),
            DesignColor::danger.resolve(colorSchemeOf(appearance)));

  // A move that succeeds clears the failure, so the restart button comes back, and its click
  // reaches the fixture's counter through the relaunch callback.
  model.moveData(std::nullopt);
  scheduler.runPending();
  EXPECT_FALSE(view.restartButton().isHidden());
  view.restartButton().click();
  EXPECT_EQ(relaunches, 1);
}

// A page made while a move runs shows it; its buttons cannot start another.
TEST_F(DataFolderSettingsViewTest, ASecondPageShowsTheRunningMove) {
  DataFolderSettingsView first(model, appearance, false, root.path());
  model.moveData(root.filePath(QStringLiteral("custom")));
  // This view is created after the move has begun and its start was signalled, so only the
  // render() in its constructor can bring it up to date.
  DataFolderSettingsView second(model, appearance, false, root.path());
  EXPECT_FALSE(second.progress().isHidden());
  EXPECT_EQ(second.messageLabel().text(), UIText::dataFolderCopying());
  EXPECT_FALSE(second.changeButton().isEnabled());
  second.changeButton().click();
  EXPECT_TRUE(chooser.requests.empty());
  // Both views listen to the one model, so the end of the move reaches the second page as well.
  scheduler.runPending();
  EXPECT_FALSE(second.restartButton().isHidden());
}

}  // namespace
}  // namespace orvane
