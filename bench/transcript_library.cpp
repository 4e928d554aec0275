// The saved-transcript library and the data folder move.
//
// Opening: the library over 100, 1,000 and 10,000 saved transcripts (half of them pairs), laid
// out and painted once at 960 x 620; counters: the rows painted and the rows measured, which
// should stay near the rows that fit on screen. Selecting: a transcript of 10 KB, 1 MB and 5 MB
// read by the store (its files read whole), then shown in the open library (both editors
// filled). Typing: one keystroke at the end of a draft of those sizes; counters: the characters
// the document gained per key (1 when it is never reset) and whether the undo history survived.
// Moving the data folder of 100, 1,000 and 10,000 files to a new folder: the time the main
// thread spends in the request and the longest stall of a 1-ms main-thread tick while the copy
// runs on the pool (both should stay flat), besides the whole move's time.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <memory>

#include "foundation/background.h"
#include "foundation/user_defaults.h"
#include "platform/desktop/clipboard.h"
#include "store_on_fakes.h"
#include "support/fake_desktop_appearance.h"
#include "support/fake_file_chooser.h"
#include "support/recording_workspace.h"
#include "ui/settings/data_folder_model.h"
#include "ui/settings/transcript_library_view.h"

namespace {

using namespace orvane;

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) std::abort();
  file.write(bytes);
}

// A paragraph of the given size, in lines of 80 characters.
QByteArray textOfSize(qint64 bytes, char letter) {
  QByteArray line(79, letter);
  line.append('\n');
  QByteArray text;
  text.reserve(bytes);
  while (text.size() + line.size() <= bytes) text.append(line);
  text.append(QByteArray(bytes - text.size(), letter));
  return text;
}

// The store on the fakes over a transcripts folder of its own.
struct Library {
  QTemporaryDir root;
  QString folder = root.filePath(QStringLiteral("Transcripts"));
  bench::StoreOnFakes fakes;
  std::unique_ptr<TranslationSessionStore> store;
  test::FakeDesktopAppearance appearance;
  RecordingClipboard clipboard;

  Library() { QDir().mkpath(folder); }
  void open() {
    TranslationSessionStore::Dependencies dependencies = fakes.dependencies();
    dependencies.transcriptsDirectoryOverride = folder;
    store = std::make_unique<TranslationSessionStore>(std::move(dependencies));
  }
  std::unique_ptr<TranscriptLibraryView> view() {
    auto view = std::make_unique<TranscriptLibraryView>(
        TranscriptLibraryView::Dependencies{.session = *store,
                                            .scheduler = fakes.scheduler,
                                            .appearance = appearance,
                                            .clipboard = clipboard,
                                            .dismiss = [] {}});
    view->resize(960, 620);
    return view;
  }
};

// Counts what the list asks of its rows, and lets the library's own delegate answer.
class CountingDelegate final : public QStyledItemDelegate {
 public:
  explicit CountingDelegate(QAbstractItemDelegate* rows) : rows_(rows) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    ++painted;
    rows_->paint(painter, option, index);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    ++measured;
    return rows_->sizeHint(option, index);
  }
  mutable qint64 painted = 0;
  mutable qint64 measured = 0;

 private:
  QAbstractItemDelegate* rows_;
};

void BM_OpenLibrary(benchmark::State& state) {
  const int count = int(state.range(0));
  Library library;
  const QByteArray text = textOfSize(2000, 'w');
  for (int i = 0; i < count; i += 2) {
    const QString stem =
        library.folder + QStringLiteral("/2025-03-07_%1").arg(i, 5, 10, QChar('0'));
    writeFile(stem + QStringLiteral("_original.txt"),
              "Session " + QByteArray::number(i) + "\n" + text);
    writeFile(stem + QStringLiteral("_translation.txt"), text);
    writeFile(stem + QStringLiteral("-single.txt"),
              "Single " + QByteArray::number(i) + "\n" + text);
  }
  library.open();
  qint64 painted = 0;
  qint64 measured = 0;
  for (auto _ : state) {
    auto view = library.view();
    QListView& list = view->list();
    QAbstractItemDelegate* rows = list.itemDelegate();
    auto counting = std::make_unique<CountingDelegate>(rows);
    list.setItemDelegate(counting.get());
    view->show();
    // Until the first screen of rows is painted: the list lays its rows out a batch per event.
    QPixmap shown;
    for (int turn = 0; turn < 100 && counting->painted == 0; ++turn) {
      QApplication::processEvents();
      shown = view->grab();
    }
    benchmark::DoNotOptimize(shown.cacheKey());
    painted = counting->painted;
    measured = counting->measured;
    list.setItemDelegate(rows);
  }
  state.counters["transcripts"] = double(library.store->savedTranscripts().size());
  state.counters["rows_painted"] = double(painted);
  state.counters["rows_measured"] = double(measured);
}
BENCHMARK(BM_OpenLibrary)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Two pairs of the given size, so that each selection really changes the drafts.
struct SizedLibrary : Library {
  explicit SizedLibrary(qint64 bytes) {
    for (const char* stem : {"a", "b"}) {
      const char letter = stem[0];
      writeFile(folder + QLatin1Char('/') + QLatin1String(stem) + QStringLiteral("_original.txt"),
                textOfSize(bytes, letter));
      writeFile(
          folder + QLatin1Char('/') + QLatin1String(stem) + QStringLiteral("_translation.txt"),
          textOfSize(bytes, char(letter + 2)));
    }
    open();
  }
};

void BM_SelectRead(benchmark::State& state) {
  SizedLibrary library(state.range(0));
  int turn = 0;
  for (auto _ : state) {
    library.store->selectSavedTranscript(turn++ % 2 == 0 ? QStringLiteral("a.txt")
                                                         : QStringLiteral("b.txt"));
    benchmark::DoNotOptimize(library.store->savedDraftSourceText().size());
  }
  state.SetBytesProcessed(state.iterations() * 2 * state.range(0));
}
BENCHMARK(BM_SelectRead)->Arg(10 << 10)->Arg(1 << 20)->Arg(5 << 20)->Unit(benchmark::kMillisecond);

void BM_SelectShown(benchmark::State& state) {
  SizedLibrary library(state.range(0));
  auto view = library.view();
  view->show();
  QApplication::processEvents();
  int turn = 0;
  for (auto _ : state) {
    library.store->selectSavedTranscript(turn++ % 2 == 0 ? QStringLiteral("a.txt")
                                                         : QStringLiteral("b.txt"));
    QApplication::processEvents();
    benchmark::DoNotOptimize(view->sourceEditor().document()->characterCount());
  }
  state.SetBytesProcessed(state.iterations() * 2 * state.range(0));
}
BENCHMARK(BM_SelectShown)->Arg(10 << 10)->Arg(1 << 20)->Arg(5 << 20)->Unit(benchmark::kMillisecond);

void BM_Keystroke(benchmark::State& state) {
  SizedLibrary library(state.range(0));
  library.store->selectSavedTranscript(QStringLiteral("a.txt"));
  auto view = library.view();
  view->show();
  QApplication::processEvents();
  DraftTextEditor& editor = view->sourceEditor();
  editor.setFocus();
  editor.moveCursor(QTextCursor::End);
  const QTextDocument* document = editor.document();
  const int before = document->characterCount();
  for (auto _ : state) {
    QTest::keyClick(&editor, Qt::Key_A);
  }
  const double added = double(document->characterCount() - before);
  state.counters["chars_per_key"] = added / double(state.iterations());
  state.counters["same_document"] = document == editor.document() ? 1 : 0;
  state.counters["undo_kept"] = document->isUndoAvailable() ? 1 : 0;
  state.counters["store_follows"] =
      library.store->savedDraftSourceText().size() == document->characterCount() - 1 ? 1 : 0;
}
BENCHMARK(BM_Keystroke)->Arg(10 << 10)->Arg(1 << 20)->Arg(5 << 20)->Unit(benchmark::kMicrosecond);

// The data folder of `files` transcripts moved to a new folder each time.
void BM_DataFolderMove(benchmark::State& state) {
  const int files = int(state.range(0));
  QTemporaryDir root;
  const DataLayout::BaseFolders bases{root.filePath(QStringLiteral("support")),
                                      root.filePath(QStringLiteral("docs"))};
  const QString bundle = QString::fromLatin1(DataLayout::kReleaseBundleIdentifier);
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  const DataLayout start = DataLayout::current(*defaults, bundle, bases);
  const QString transcripts = start.supportRoot + QStringLiteral("/Transcripts");
  QDir().mkpath(transcripts);
  for (int i = 0; i < files; ++i) {
    writeFile(transcripts + QStringLiteral("/t%1.txt").arg(i), textOfSize(1024, 'm'));
  }
  test::FakeFileChooser chooser;
  test::RecordingWorkspace workspace;
  BackgroundPool pool(2);
  DataFolderModel model(DataFolderModel::Dependencies{.defaults = *defaults,
                                                      .chooser = chooser,
                                                      .workspace = workspace,
                                                      .pool = pool,
                                                      .relaunch = [] {},
                                                      .bundleIdentifier = bundle,
                                                      .bases = bases});
  double callMicroseconds = 0;
  double stallMilliseconds = 0;
  int target = 0;
  for (auto _ : state) {
    const QString folder = root.filePath(QStringLiteral("target-%1").arg(target++));
    QElapsedTimer timer;
    QElapsedTimer tick;
    qint64 longest = 0;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout,
                     [&] { longest = std::max(longest, tick.restart()); });
    timer.start();
    model.moveData(folder);
    callMicroseconds += double(timer.nsecsElapsed()) / 1000.0;
    tick.start();
    ticker.start();
    while (model.isWorking()) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
      longest = std::max(longest, tick.elapsed());
    }
    ticker.stop();
    stallMilliseconds = std::max(stallMilliseconds, double(longest));
    if (model.failed()) state.SkipWithError("the move failed");
  }
  state.counters["files"] = files;
  state.counters["main_call_us"] = callMicroseconds / double(state.iterations());
  state.counters["longest_stall_ms"] = stallMilliseconds;
}
BENCHMARK(BM_DataFolderMove)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
