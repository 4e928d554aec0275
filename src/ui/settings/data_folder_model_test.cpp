/*
 * Runs the model against real files under a temporary root, with a fake chooser and a recording
 * workspace in place of the desktop. A move is only queued when moveData returns: checks before
 * scheduler.runPending() see the running state, and those after it see the copied files, the
 * stored key and the final message. Expected texts depend on the interface language, so the
 * fixture sets English and some tests set another on top.
 */
#include "ui/settings/data_folder_model.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>

#include "foundation/background.h"
#include "foundation/user_defaults.h"
#include "model/text/ui_text_data_folder.h"
#include "platform/desktop/clipboard.h"
#include "support/fake_file_chooser.h"
#include "support/manual_scheduler_fixture.h"
#include "support/qt_printing.h"
#include "support/recording_workspace.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

const QString kKey = QString::fromLatin1(DataLayout::kDataFolderKey);

// A model over private folders in the roles of Application Support and Documents; the copy runs
// on the scheduler, so a test decides when it ends.
class DataFolderModelTest : public test::ManualSchedulerTest {
 protected:
  DataFolderModelTest()
      : bases{root.filePath(QStringLiteral("support")), root.filePath(QStringLiteral("docs"))} {}

  // Built on first use, so a test can write files and settings beforehand; later calls return the
  // same model.
  DataFolderModel& model() {
    if (!model_) {
      model_ = std::make_unique<DataFolderModel>(DataFolderModel::Dependencies{
          .defaults = *defaults,
          .chooser = chooser,
          .workspace = workspace,
          .pool = pool,
          .relaunch = [this] { ++relaunches; },
          .bundleIdentifier = QString::fromLatin1(DataLayout::kReleaseBundleIdentifier),
          .bases = bases,
          .clipboard = nullptr,
      });
    }
    return *model_;
  }
  // Computed from the settings at each call and independent of the model. A copy taken before a
  // move therefore still describes the old location afterwards.
  DataLayout current() const {
    return DataLayout::current(*defaults, QString::fromLatin1(DataLayout::kReleaseBundleIdentifier),
                               bases);
  }
  QString folder(const QString& name) const { return root.filePath(name); }
  // A failed ASSERT leaves only this helper: the test is marked as failed, but its body runs on.
  static void write(const QString& path, const QByteArray& bytes = "data") {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // A file that cannot be opened reads as empty bytes, so a check proves that a file exists only
  // when it expects some content.
  static QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  test::UiLanguage english{"en-US"};
  // Declared before bases, whose paths the constructor builds from it.
  QTemporaryDir root;
  DataLayout::BaseFolders bases;
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  test::FakeFileChooser chooser;
  test::RecordingWorkspace workspace;
  BackgroundPool pool{scheduler};
  int relaunches = 0;
  // Declared last and so destroyed first, while the settings, chooser, workspace and pool it
  // refers to still exist.
  std::unique_ptr<DataFolderModel> model_;
};

TEST_F(DataFolderModelTest, AMoveCopiesEveryItemAndTheRecordsThenStoresTheFolder) {
  const DataLayout from = current();
  // Two files under the support root and one under the records root make the "3 files" of the
  // message below.
  write(from.supportRoot + "/assist-profiles.json", "{}");
  write(from.supportRoot + "/Transcripts/a.txt", "transcript");
  write(from.recordsRoot + "/meeting.md", "record");
  const QString target = folder("chosen");
  DataFolderModel& m = model();
  EXPECT_FALSE(m.isCustom());

  m.moveData(target);
  EXPECT_TRUE(m.isWorking());
  EXPECT_EQ(m.message(), UIText::dataFolderCopying());
  EXPECT_FALSE(defaults->contains(kKey)) << "not before the copy succeeded";
  scheduler.runPending();

  EXPECT_FALSE(m.isWorking());
  EXPECT_FALSE(m.failed());
  EXPECT_TRUE(m.needsRestart());
  EXPECT_TRUE(m.isCustom());
  EXPECT_EQ(defaults->stringValue(kKey), target);
  EXPECT_EQ(m.layout().supportRoot, target);
  EXPECT_EQ(read(target + "/assist-profiles.json"), "{}");
  EXPECT_EQ(read(target + "/Transcripts/a.txt"), "transcript");
  // In a chosen folder the records root is a subfolder of the support root, so the record lands
  // here.
  EXPECT_EQ(read(target + QString::fromUtf8("/面试记录/meeting.md")), "record");
  EXPECT_EQ(m.message(),
            "Switched. Copied 3 files. Nothing at the old location was deleted. "
            "Takes effect after Orvane is reopened.");
  EXPECT_EQ(read(from.supportRoot + "/assist-profiles.json"), "{}") << "the source stays";

  // Back to the default: the key goes, the kept files are counted.
  m.moveData(std::nullopt);
  scheduler.runPending();
  EXPECT_FALSE(m.failed());
  EXPECT_FALSE(defaults->contains(kKey));
  EXPECT_FALSE(m.isCustom());
  EXPECT_EQ(m.layout(), from);
  EXPECT_TRUE(m.message()->contains("3 files already at the new location"))
      << m.message()->toStdString();
}

TEST_F(DataFolderModelTest, TheSameOrANestedFolderFailsWithItsOwnText) {
  const DataLayout from = current();
  write(from.supportRoot + "/job-context.md");
  DataFolderModel& m = model();
  // The source itself, a folder inside it, and a folder that contains it; the last two share one
  // text. All run on one model, so each round also shows that a failed move does not block the
  // next.
  const struct {
    QString folder;
    QString text;
  } cases[] = {
      {from.supportRoot, UIText::dataFolderSameLocation()},
      {from.supportRoot + "/inside", UIText::dataFolderNested()},
      {bases.applicationSupport, UIText::dataFolderNested()},
  };
  for (const auto& c : cases) {
    m.moveData(c.folder);
    scheduler.runPending();
    EXPECT_TRUE(m.failed()) << c.folder.toStdString();
    EXPECT_EQ(m.message(), c.text) << c.folder.toStdString();
    EXPECT_FALSE(m.needsRestart());
    EXPECT_FALSE(defaults->contains(kKey));
  }
}

TEST_F(DataFolderModelTest, AFailedCopyIsRolledBackAndLeavesTheSettingAlone) {
  const DataLayout from = current();
  write(from.supportRoot + "/assist-profiles.json", "{}");
  write(from.supportRoot + "/Transcripts/a.txt");
  const QString target = folder("blocked");
  // A plain file holds the name that the copy needs for a directory, so Transcripts/a.txt cannot
  // be written.
  write(target + "/Transcripts", "a file where a folder must go");
  DataFolderModel& m = model();
  m.moveData(target);
  scheduler.runPending();
  EXPECT_TRUE(m.failed());
  // With an empty argument the text gives just its fixed opening, so the test does not depend on
  // the reason that follows it.
  EXPECT_TRUE(m.message()->startsWith(UIText::dataFolderCopyFailed(QString())))
      << m.message()->toStdString();
  EXPECT_FALSE(defaults->contains(kKey));
  EXPECT_FALSE(QFileInfo::exists(target + "/assist-profiles.json")) << "rolled back";
  EXPECT_EQ(read(target + "/Transcripts"), "a file where a folder must go");
  EXPECT_FALSE(m.isCustom());
}

TEST_F(DataFolderModelTest, NoDataGivesTheSwitchedPieceWithoutTheKeptClause) {
  EXPECT_EQ(DataFolderModel::successMessage(1, 1),
            "Switched. Copied 1 file; 1 file already at the new location was left as it was. "
            "Nothing at the old location was deleted. Takes effect after Orvane is reopened.");
  // No source file is written, and the move still succeeds: 0 files copied, and a kept count of 0
  // leaves out the middle piece.
  DataFolderModel& m = model();
  m.moveData(folder("empty"));
  scheduler.runPending();
  EXPECT_EQ(m.message(),
            "Switched. Copied 0 files. Nothing at the old location was deleted. "
            "Takes effect after Orvane is reopened.");
}

// 12 files copied and 3 kept: three pieces, each converted on its own for Traditional Chinese.
TEST_F(DataFolderModelTest, TheSuccessTextIsThreePiecesConvertedOneByOne) {
  const DataLayout from = current();
  for (int i = 0; i < 15; ++i)
    write(from.supportRoot + QStringLiteral("/Transcripts/%1.txt").arg(i));
  const QString target = folder("merge");
  // Names 0 to 2 are already in the target with other content, so 15 - 3 = 12 files are copied and
  // 3 are kept.
  for (int i = 0; i < 3; ++i) write(target + QStringLiteral("/Transcripts/%1.txt").arg(i), "kept");
  // Must last through runPending, because the success text is put together in the move's
  // completion and not when the move starts.
  const test::UiLanguage traditional("zh-TW");
  DataFolderModel& m = model();
  m.moveData(target);
  scheduler.runPending();
  // Each piece as the table converts it with its placeholder, then filled in.
  const QString expected = QString::fromUtf8(
      "已切換。複製了 12 個檔案"
      "，3 個新位置裡已有的檔案保持原樣"
      "；舊位置的檔案沒有刪除。重新開啟 Orvane 後生效。");
  EXPECT_EQ(m.message(), expected);
  // The source files hold "data", so reading "kept" shows that the existing file was not
  // overwritten.
  EXPECT_EQ(read(target + "/Transcripts/0.txt"), "kept");
  {
    const test::UiLanguage simplified("zh-CN");
    EXPECT_EQ(DataFolderModel::successMessage(12, 3),
              QString::fromUtf8("已切换。复制了 12 个文件，3 个新位置里已有的文件保持原样；旧位置的"
                                "文件没有删除。重新打开 Orvane 后生效。"));
  }
}

TEST_F(DataFolderModelTest, ASecondMoveWhileOneRunsIsDropped) {
  write(current().supportRoot + "/job-context.md");
  DataFolderModel& m = model();
  m.moveData(folder("first"));
  // The first move has set isWorking in its own call, though its copy is still waiting in the
  // scheduler, so this call and the chooser are both turned away.
  m.moveData(folder("second"));
  m.chooseFolder(nullptr);
  EXPECT_TRUE(chooser.requests.empty()) << "no chooser while a move runs";
  scheduler.runPending();
  EXPECT_EQ(defaults->stringValue(kKey), folder("first"));
  EXPECT_FALSE(QFileInfo::exists(folder("second")));
}

TEST_F(DataFolderModelTest, TheChooserAsksForAFolderAndACancelDoesNothing) {
  const test::UiLanguage simplified("zh-CN");
  DataFolderModel& m = model();
  // No nextFolder is set, so the fake answers as a cancel: the request is recorded, but no move
  // starts and no message appears.
  m.chooseFolder(nullptr);
  ASSERT_EQ(chooser.requests.size(), 1u);
  EXPECT_EQ(chooser.requests[0].confirmTitle, QString::fromUtf8("选择"));
  EXPECT_EQ(chooser.requests[0].message,
            QString::fromUtf8("选一个文件夹存放 Orvane 的数据；现有数据会复制过去。"));
  EXPECT_TRUE(chooser.requests[0].allowsNewFolders);
  EXPECT_FALSE(m.isWorking());
  EXPECT_EQ(m.message(), std::nullopt);

  chooser.nextFolder = folder("picked");
  m.chooseFolder(nullptr);
  // The fake answers within chooseFolder itself, so the move is already under way here with its
  // copy still queued.
  EXPECT_TRUE(m.isWorking());
  scheduler.runPending();
  EXPECT_EQ(defaults->stringValue(kKey), folder("picked"));
}

TEST_F(DataFolderModelTest, RevealShowsTheItemOrTheFolderThatWouldHoldItAndRelaunchAsksOnce) {
  const DataLayout from = current();
  write(from.supportRoot + "/assist-profiles.json");
  DataFolderModel& m = model();
  const QList<DataLayout::Item>& items = DataLayout::items();
  // The path must be one of DataLayout::items(): the result of find_if is dereferenced without a
  // check for the end.
  const auto item = [&](const QString& relativePath) {
    return *std::find_if(items.cbegin(), items.cend(),
                         [&](const DataLayout::Item& i) { return i.relativePath == relativePath; });
  };
  m.reveal(item(QStringLiteral("assist-profiles.json")));
  // This file was never written, so the folder that would hold it, the support root, is revealed
  // instead.
  m.reveal(item(QStringLiteral("job-context.md")));
  EXPECT_EQ(workspace.revealedFiles,
            (QStringList{from.supportRoot + "/assist-profiles.json", from.supportRoot}));
  EXPECT_FALSE(QFileInfo::exists(from.supportRoot + "/job-context.md")) << "nothing is created";

  // With the whole folder gone, revealDataFolder has to create it again before the workspace is
  // asked to open it.
  QDir(from.supportRoot).removeRecursively();
  m.revealDataFolder();
  EXPECT_TRUE(QFileInfo(from.supportRoot).isDir());
  EXPECT_EQ(workspace.openedFolders, QStringList{from.supportRoot});

  EXPECT_EQ(m.message(), std::nullopt) << "shown: nothing to say";

  m.relaunch();
  EXPECT_EQ(relaunches, 1);
}

TEST_F(DataFolderModelTest, AFolderNoFileManagerShowsIsNamedAndItsPathCopied) {
  const test::UiLanguage english("en-US");
  RecordingClipboard clipboard;
  // Built here and not through model(), which passes no clipboard; without one the message would
  // appear with no path to copy.
  model_ = std::make_unique<DataFolderModel>(DataFolderModel::Dependencies{
      .defaults = *defaults,
      .chooser = chooser,
      .workspace = workspace,
      .pool = pool,
      .relaunch = [] {},
      .bundleIdentifier = QString::fromLatin1(DataLayout::kReleaseBundleIdentifier),
      .bases = bases,
      .clipboard = &clipboard,
  });
  // Makes openFolder report failure, which sends revealDataFolder to the message that names the
  // path.
  workspace.opensFolders = false;
  model_->revealDataFolder();
  // Hides the fixture's root: from here on the name means the data folder's path, which the
  // message, copyablePath and the clipboard must all carry.
  const QString root = current().supportRoot;
  ASSERT_TRUE(model_->message().has_value()) << "the button says why nothing opened";
  EXPECT_EQ(*model_->message(),
            QStringLiteral("No file manager opened the folder. It is here: ") + root);
  EXPECT_EQ(model_->copyablePath(), root);
  model_->copyPath();
  EXPECT_EQ(clipboard.texts, QStringList{root});
}

TEST_F(DataFolderModelTest, RefreshFollowsTheStoredSetting) {
  DataFolderModel& m = model();
  // Written behind the model's back: it does not watch the settings, so isCustom keeps its old
  // value until refresh reads the key.
  defaults->set(kKey, folder("elsewhere"));
  EXPECT_FALSE(m.isCustom());
  m.refresh();
  EXPECT_TRUE(m.isCustom());
  EXPECT_EQ(m.layout().supportRoot, folder("elsewhere"));
  EXPECT_EQ(m.layout().recordsRoot, folder("elsewhere") + QString::fromUtf8("/面试记录"));
}

}  // namespace
}  // namespace orvane
