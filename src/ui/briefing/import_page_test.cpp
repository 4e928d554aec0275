/*
 * Checks how files are chosen, run, cancelled and saved as one briefing, first on the model alone
 * and then through the page's widgets and its modal host. Recordings exist only as lengths in a
 * fake media service, and a scripted recogniser answers for their chunks, while text files are
 * really written to the test's folder. A run only moves on while a test drives the scheduler and
 * the Qt event loop, so a test starts it, may step in through a hook or a signal, and then waits
 * for its end. A save is waited for separately, because its write comes back through the event
 * loop in real time.
 */
#include "ui/briefing/import_page.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <map>

#include "briefing/import_text_file.h"
#include "foundation/background.h"
#include "model/text/traditional_chinese.h"
#include "model/text/ui_text_briefing_import.h"
#include "speech/import/media_duration.h"
#include "support/event_pump.h"
#include "support/fake_file_chooser.h"
#include "support/fake_media.h"
#include "support/ui_language.h"
#include "ui/briefing/briefing_modal_host.h"
#include "ui/briefing/briefing_page_kit.h"
#include "ui/briefing/briefing_page_test_fixture.h"

namespace orvane {
namespace {

using test::u8;
using State = ImportItem::Status::State;

// What the page asked of the recogniser, one entry a call in call order. Tests read from it how a
// recording was split and that no chunk followed a cancel.
struct TranscribeCall {
  QString path;
  QString locale;
  AudioChunk chunk;
  bool wholeFile = false;
};

class ImportPageTest : public test::BriefingPageTest {
 protected:
  // The interface language, which is why the expected messages are Chinese. The spoken language is
  // a separate setting and starts at ja-JP here.
  ImportPageTest() : language_("zh-CN") {}

  ImportPageModel::Services services() {
    return {.chooser = &chooser_,
            .duration = [this](QString path) { return mediaDuration(media_, std::move(path)); },
            .transcribe =
                [this](QString path, QString locale, AudioChunk chunk, bool whole,
                       CancellationToken token) {
                  return transcribe(std::move(path), std::move(locale), chunk, whole,
                                    std::move(token));
                },
            .pool = &pool_,
            .recognisedLocales = {}};
  }

  // Each chunk answers when the scheduler runs: "<file> k" by default, or the script's text.
  QCoro::Task<std::expected<QString, AudioImportFailure>> transcribe(QString path, QString locale,
                                                                     AudioChunk chunk, bool whole,
                                                                     CancellationToken token) {
    // Recorded before anything is awaited, so a call counts even if it is cancelled later, and the
    // hook below can cancel the run while this very call is under way.
    calls_.push_back({path, locale, chunk, whole});
    if (onCall_) onCall_(calls_.back());
    // The chunk's number comes from its start: the one at 600 seconds of second.m4a answers
    // "second.m4a 2". A scripted text replaces this for each chunk of its file.
    QString text = QFileInfo(path).fileName() + u' ' + QString::number(int(chunk.start / 300));
    if (script_.contains(path)) text = script_.value(path);
    // Sleeps in the scheduler's virtual time, so the delay passes only when a test advances the
    // clock.
    if (chunkDelay_.count() > 0) co_await scheduler_.sleep(chunkDelay_);
    auto work = [text] { return text; };
    const QString answer = co_await runInBackground(pool_, work);
    // Without the flag the answer comes back as usual after a cancel, and the page has to notice
    // the cancel itself. With it the recogniser reports the cancel.
    if (token.isCancelled() && cancelInCall_)
      co_return std::unexpected(AudioImportFailure::cancelled());
    if (const auto failure = failures_.find(path); failure != failures_.end()) {
      co_return std::unexpected(failure->second);
    }
    co_return answer;
  }

  // A media file of `seconds`.
  QString media(const QString& name, double seconds) {
    const QString file = path(name);
    media_.durations.insert(file, seconds);
    return file;
  }
  // The file is closed on return, so its bytes are on disk before the page reads them. The check
  // is not a fatal one because gtest allows those only in functions that return void.
  QString text(const QString& name, const QByteArray& bytes) {
    const QString file = path(name);
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    return file;
  }

  // Without a valid date the model keeps the one it starts with.
  std::unique_ptr<ImportPageModel> model(const QDateTime& date = {}) {
    auto made = std::make_unique<ImportPageModel>(store_, services(), scheduler_);
    if (date.isValid()) made->setDate(date);
    return made;
  }
  // Goes through the chooser, as the button does. Callers look at the page right after this, so
  // the fake has to answer within the call.
  void choose(ImportPageModel& page, const QStringList& files) {
    chooser_.nextFiles = files;
    page.chooseFiles(nullptr);
  }
  // Runs the scheduler until the run ends.
  void finish(ImportPageModel& page) {
    // The bound turns a run that never ends into a failed check instead of a hanging test.
    for (int i = 0; i < 200 && page.isRunning(); ++i) {
      scheduler_.runPending();
      QApplication::processEvents();
    }
    ASSERT_FALSE(page.isRunning());
  }
  // Runs the pool's write until the save ends: the pool resumes the page through the event
  // loop, so the wait blocks on events (a busy machine may take a while) under a real-time cap.
  void finishSave(ImportPageModel& page) {
    test::pumpEventsUntil([&page] { return !page.isSaving(); }, std::chrono::minutes(1),
                          &scheduler_);
    ASSERT_FALSE(page.isSaving());
  }
  static QList<State> states(const ImportPageModel& page) {
    QList<State> found;
    for (const ImportItem& item : page.items()) found.append(item.status.state);
    return found;
  }

  test::UiLanguage language_;
  test::FakeFileChooser chooser_;
  test::FakeMediaService media_;
  std::vector<TranscribeCall> calls_;
  // Called inside each recogniser call, before its answer; tests cancel from here at an exact
  // chunk.
  std::function<void(const TranscribeCall&)> onCall_;
  // By full path: the text that each chunk of that file answers.
  QHash<QString, QString> script_;
  std::map<QString, AudioImportFailure> failures_;
  bool cancelInCall_ = false;
  // How long each chunk takes in virtual time; none: answered when the scheduler runs.
  std::chrono::milliseconds chunkDelay_{0};
  // A fixed round start, so expected times can be written as plain clock times.
  static inline const QDateTime kTen{QDate(2025, 3, 5), QTime(10, 0)};
};

// A choice of files clears what came from the old files (transcripts, company, candidates,
// message) and keeps what the user set for the briefing (position, language, date).
TEST_F(ImportPageTest, ACancelledChooserLeavesThePageAndAnotherChoiceEmptiesTheForm) {
  auto page = model(kTen);
  const QString note = text(u"acme.txt"_qs, u8("株式会社トヨタの会社説明会です。").toUtf8());
  choose(*page, {note});
  ASSERT_EQ(chooser_.filesRequests.size(), 1u);
  EXPECT_EQ(chooser_.filesRequests[0].message, u8("选择要导入的音频、视频或文字转写"));
  EXPECT_EQ(chooser_.filesRequests[0].mimeTypes, importAllowedContentTypes());
  page->setLanguage(u"en-US"_qs);
  page->setPosition(u8("営業"));
  page->startImport();
  finish(*page);
  ASSERT_EQ(page->transcripts().size(), 1);
  EXPECT_EQ(page->company(), u8("株式会社トヨタ"));

  // No value is a cancelled chooser, which must leave the results of the last run in place.
  chooser_.nextFiles = std::nullopt;
  page->chooseFiles(nullptr);
  EXPECT_EQ(page->transcripts().size(), 1) << "a cancel changes nothing";
  EXPECT_EQ(page->items().size(), 1);

  // Read after the run, to show that the second choice does not move it.
  const QDateTime date = page->date();
  // The PDF is never written, so its type has to be judged from the path alone, and it fails at
  // the choice, before a run.
  choose(*page, {note, path(u"slides.pdf"_qs)});
  EXPECT_TRUE(page->transcripts().isEmpty());
  EXPECT_TRUE(page->company().isEmpty());
  EXPECT_TRUE(page->candidates().isEmpty());
  EXPECT_EQ(page->message(), std::nullopt);
  EXPECT_FALSE(page->saved());
  EXPECT_EQ(page->position(), u8("営業"));
  EXPECT_EQ(page->language(), u"en-US"_qs);
  EXPECT_EQ(page->date(), date);
  ASSERT_EQ(page->items().size(), 2);
  EXPECT_EQ(page->items()[1].status, ImportItem::Status::failed(u8("不支持的类型")));
}

// Starting needs at least one waiting file. Unsupported ones have already failed when chosen, so
// two of them leave nothing to run, while a single recording beside one is enough.
TEST_F(ImportPageTest, OnlyUnsupportedFilesCannotStart) {
  auto page = model();
  choose(*page, {path(u"a.pdf"_qs), path(u"b.xlsx"_qs)});
  EXPECT_FALSE(page->canStart());
  choose(*page, {path(u"a.pdf"_qs), media(u"talk.m4a"_qs, 10)});
  EXPECT_TRUE(page->canStart());
}

// Chunks are 300 seconds long, but a very short rest is not cut off: 303 seconds stay one chunk,
// marked as the whole file, while 310 become 300 and 10. The texts of one file are joined by a
// line break.
TEST_F(ImportPageTest, ChunksOfARecording) {
  auto page = model(kTen);
  choose(*page, {media(u"short.m4a"_qs, 303), media(u"long.mp4"_qs, 310)});
  page->startImport();
  finish(*page);
  ASSERT_EQ(calls_.size(), 3u);
  EXPECT_EQ(calls_[0].chunk, (AudioChunk{0, 303}));
  EXPECT_TRUE(calls_[0].wholeFile);
  EXPECT_EQ(calls_[0].locale, u"ja-JP"_qs);
  EXPECT_EQ(calls_[1].chunk, (AudioChunk{0, 300}));
  EXPECT_EQ(calls_[2].chunk, (AudioChunk{300, 10}));
  EXPECT_FALSE(calls_[1].wholeFile);
  EXPECT_FALSE(calls_[2].wholeFile);
  ASSERT_EQ(page->transcripts().size(), 2);
  EXPECT_EQ(page->transcripts()[1].text, u"long.mp4 0\nlong.mp4 1"_qs);
  EXPECT_EQ(page->transcripts()[1].fileName, u"long.mp4"_qs);
  EXPECT_EQ(states(*page), (QList<State>{State::done, State::done}));
}

TEST_F(ImportPageTest, NothingRecognisedAndUnreadableTextFail) {
  auto page = model(kTen);
  const QString silent = media(u"silent.wav"_qs, 20);
  // An answer of white space only counts as nothing recognised.
  script_.insert(silent, u8(" \n "));
  // The bytes FF and FE never occur in UTF-8, so decoding must fail. That failure needs its own
  // message, different from the one for an empty text.
  const QString bad = text(u"bad.txt"_qs, QByteArray("ok \xff\xfe bytes"));
  const QString blank = text(u"blank.md"_qs, QByteArray(" \n\t "));
  const QString empty = text(u"empty.txt"_qs, QByteArray());
  const QString good = text(u"good.txt"_qs, u8("内容").toUtf8());
  choose(*page, {silent, bad, blank, empty, good});
  page->startImport();
  finish(*page);
  const auto& items = page->items();
  EXPECT_EQ(items[0].status, ImportItem::Status::failed(u8("没有识别到内容")));
  EXPECT_EQ(items[1].status.state, State::failed);
  EXPECT_FALSE(items[1].status.message.isEmpty());
  EXPECT_NE(items[1].status.message, u8("没有识别到内容"));
  EXPECT_EQ(items[2].status, ImportItem::Status::failed(u8("没有识别到内容")));
  EXPECT_EQ(items[3].status, ImportItem::Status::failed(u8("没有识别到内容")));
  EXPECT_EQ(items[4].status.state, State::done) << "the next file still runs";
  ASSERT_EQ(page->transcripts().size(), 1);
  // The good file is the fifth in the list, yet it starts at ten o'clock because the four before
  // it failed.
  EXPECT_EQ(page->transcripts()[0].startedAt, kTen) << "failed files take no time";

  // Nothing at all: the message, no form, and it reports a failure.
  choose(*page, {blank});
  page->startImport();
  finish(*page);
  EXPECT_TRUE(page->transcripts().isEmpty());
  EXPECT_EQ(page->message(), u8("没有可导入的内容。"));
  EXPECT_TRUE(page->messageIsError());
}

TEST_F(ImportPageTest, ABinaryFileIsNotTextAndABigOneIsRefusedBeforeItIsRead) {
  auto page = model(kTen);
  // The literal is split because a hex escape takes in every hex digit after it, and the E would
  // become part of the first byte. The length is given since the bytes are data, not a C string.
  QByteArray binary(
      "\x7F"
      "ELF\x02\x01\x01",
      7);
  // As 37 is odd, the steps reach all 256 byte values, zero included, before they repeat; 4096
  // steps go round 16 times.
  for (int i = 0; i < 4096; ++i) binary.append(char(i * 37 % 256));
  const QString program = text(u"program.txt"_qs, binary);
  // One byte over the limit, the smallest size that has to be refused.
  const QString big = text(u"big.txt"_qs, QByteArray(ImportTextFile::kMaxBytes + 1, 'a'));
  const QString good = text(u"good.txt"_qs, u8("株式会社トヨタ").toUtf8());
  choose(*page, {program, big, good});
  page->startImport();
  // Holds even for a run of text files only: startImport returns before the first of them is
  // finished.
  EXPECT_TRUE(page->isRunning()) << "the reading is not done on the caller's thread";
  finish(*page);
  EXPECT_EQ(page->items()[0].status, ImportItem::Status::failed(UIText::importNotText()));
  EXPECT_EQ(page->items()[1].status,
            ImportItem::Status::failed(UIText::importTextTooLarge(ImportTextFile::kMaxBytes)));
  EXPECT_EQ(page->items()[2].status.state, State::done);
  EXPECT_EQ(page->candidates(), QStringList{u8("株式会社トヨタ")});

  // Only failures: nothing to import, said as a failure.
  choose(*page, {program});
  page->startImport();
  finish(*page);
  EXPECT_EQ(page->message(), u8("没有可导入的内容。"));
  EXPECT_TRUE(page->messageIsError());
}

// Counts what a reader sees as one character. The emoji family is several joined code points and
// the accent is a separate combining mark, so counting UTF-16 units would give more.
TEST_F(ImportPageTest, TheSummaryCountsCharactersAsTheRecordCardDoes) {
  auto page = model(kTen);
  // Four characters in seven UTF-16 units: an emoji family, an accented e, two kanji.
  const QString family = QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9");
  // The line break at the end of the second file must be trimmed; left in, it would make the sum 9
  // instead of 8.
  choose(*page, {text(u"a.txt"_qs, (family + u8("e\xCC\x81説明")).toUtf8()),
                 text(u"b.txt"_qs, u8("会社\n").toUtf8())});
  page->startImport();
  finish(*page);
  // The card trims each transcript and joins them with a blank line: 4 + 2 + 2.
  EXPECT_EQ(page->summary(), UIText::importSummary(2, 8));
}

// Covers both ways to fail: the PDF is refused when chosen, the binary file only when the run
// reads it. Both rows and the line below them must show the error colour.
TEST_F(ImportPageTest, EveryFailureOfTheImportIsInTheErrorColour) {
  ImportPage page(
      store_, services(), scheduler_, [] {}, appearance_);
  // The length is passed because the content holds zero bytes, at which a plain C string would
  // end.
  page.model().setFiles(
      {text(u"program.txt"_qs, QByteArray("\xFF\xFE\0\0", 4)), path(u"slides.pdf"_qs)});
  page.startButton()->click();
  finish(page.model());
  QApplication::processEvents();
  const QList<QWidget*> rows = page.rows();
  ASSERT_EQ(rows.size(), 2);
  for (QWidget* row : rows) {
    auto* status = row->findChild<BriefingPageLabel*>(u"orvane.briefingImport.status"_qs);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->color(), DesignColor::danger) << status->text().toStdString();
  }
  // Success and failure have a label each, and only the fitting one is shown. The page itself is
  // never shown, so isVisible would be false for both; isHidden tells them apart.
  EXPECT_TRUE(page.messageLine()->isHidden());
  EXPECT_FALSE(page.errorLine()->isHidden());
  EXPECT_EQ(page.errorLine()->text(), UIText::importNothingToImport());
}

// Progress is the files finished plus the current file's share of chunks, over the number of
// files. The second file has four chunks, so after its first the value is (1 + 1/4) / 3, about
// 0.417. The end of the run sets it back to 0.
TEST_F(ImportPageTest, ProgressSharesOfFilesAndChunks) {
  auto page = model(kTen);
  choose(*page, {media(u"a.m4a"_qs, 100), media(u"b.m4a"_qs, 1200), media(u"c.m4a"_qs, 100)});
  QList<double> seen;
  // The signal also fires for changes other than progress, so a repeated value is skipped.
  QObject::connect(page.get(), &ImportPageModel::changed, page.get(), [&] {
    if (seen.isEmpty() || seen.last() != page->progress()) seen.append(page->progress());
  });
  page->startImport();
  finish(*page);
  const QList<double> expected{
      0, 1.0 / 3, (1 + 1.0 / 4) / 3, (1 + 2.0 / 4) / 3, (1 + 3.0 / 4) / 3, 2.0 / 3, 1, 0};
  ASSERT_EQ(seen.size(), expected.size());
  for (qsizetype i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-9) << i;
}

// Each transcript starts where the one before ended. A text has no length and takes
// kTextFileSeconds: after 45 minutes of talk the note fills 10:45 to 10:46 and the clip ends at
// 10:48. A blank note fails and takes no time, so the clip moves up to 10:45.
TEST_F(ImportPageTest, TranscriptsLieEndToEndFromTheDate) {
  const struct {
    QByteArray noteText;
    QList<QTime> starts;
    QList<QTime> ends;
  } cases[] = {
      {u8("メモ").toUtf8(),
       {QTime(10, 0), QTime(10, 45), QTime(10, 46)},
       {QTime(10, 45), QTime(10, 46), QTime(10, 48)}},
      {QByteArray("  "), {QTime(10, 0), QTime(10, 45)}, {QTime(10, 45), QTime(10, 47)}},
  };
  for (const auto& c : cases) {
    auto page = model(kTen);
    choose(*page, {media(u"talk.m4a"_qs, 45 * 60), text(u"note.txt"_qs, c.noteText),
                   media(u"clip.mov"_qs, 120)});
    page->startImport();
    finish(*page);
    ASSERT_EQ(page->transcripts().size(), c.starts.size());
    for (qsizetype i = 0; i < c.starts.size(); ++i) {
      EXPECT_EQ(page->transcripts()[i].startedAt, QDateTime(kTen.date(), c.starts[i])) << i;
      EXPECT_EQ(page->transcripts()[i].endedAt, QDateTime(kTen.date(), c.ends[i])) << i;
    }
  }
}

// The results of a cancelled run are dropped as a whole, so a file already done must wait again;
// if it stayed done, the next run would leave its text out.
TEST_F(ImportPageTest, ACancelInTheSecondOfThreeFilesPutsEveryFinishedFileBackToWaiting) {
  auto page = model(kTen);
  const QString first = media(u"first.m4a"_qs, 60);
  const QString second = media(u"second.m4a"_qs, 1200);
  const QString third = media(u"third.m4a"_qs, 60);
  choose(*page, {first, second, third});
  // The second recording has chunks at 0, 300, 600 and 900 seconds. Cancelling in the third gives
  // one call for the first file and three for this one, four in all.
  onCall_ = [&](const TranscribeCall& call) {
    if (call.path == second && call.chunk.start == 600) page->cancel();
  };
  page->startImport();
  finish(*page);
  EXPECT_EQ(states(*page), (QList<State>{State::waiting, State::waiting, State::waiting}));
  EXPECT_EQ(page->message(), u8("已取消。"));
  EXPECT_EQ(page->progress(), 0);
  EXPECT_TRUE(page->transcripts().isEmpty());
  EXPECT_EQ(calls_.size(), 4u) << "no chunk after the cancel";

  // Started again, every file runs and the results hold the first file's text too.
  onCall_ = nullptr;
  calls_.clear();
  // Started without a new choice of files, which works only because all three are waiting again.
  page->startImport();
  finish(*page);
  EXPECT_EQ(page->message(), std::nullopt);
  ASSERT_EQ(page->transcripts().size(), 3);
  EXPECT_EQ(page->transcripts()[0].text, u"first.m4a 0"_qs);
}

// Reading a text does not look at the cancel; the run checks for it at recordings. Whether a
// cancel takes effect therefore depends on what follows it in the list.
TEST_F(ImportPageTest, ACancelWhileATextIsReadTakesEffectAtTheNextRecording) {
  auto page = model(kTen);
  const QString note = text(u"note.txt"_qs, u8("メモ").toUtf8());
  const QString talk = media(u"talk.m4a"_qs, 60);
  choose(*page, {note, talk});
  page->startImport();
  page->cancel();
  finish(*page);
  EXPECT_TRUE(calls_.empty()) << "stopped at the check before the first chunk";
  EXPECT_EQ(states(*page), (QList<State>{State::waiting, State::waiting}));
  EXPECT_EQ(page->message(), u8("已取消。"));

  // With only texts after it, the run ends normally with its results.
  choose(*page, {talk, note});
  onCall_ = [&](const TranscribeCall&) { page->cancel(); };
  // With the flag set the recogniser itself reports the cancel, so the run ends as cancelled
  // although only a text file was left.
  cancelInCall_ = true;
  page->startImport();
  finish(*page);
  EXPECT_EQ(page->message(), u8("已取消。")) << "the recording itself saw the cancel";
  onCall_ = nullptr;
  cancelInCall_ = false;
  choose(*page, {talk, note});
  // Cancelled as the text file starts.
  const auto connection = QObject::connect(page.get(), &ImportPageModel::changed, page.get(), [&] {
    if (page->items().size() == 2 && page->items()[1].status.state == State::working) {
      page->cancel();
    }
  });
  page->startImport();
  finish(*page);
  QObject::disconnect(connection);
  // Both results are kept and no cancel is reported, since no recording came after the cancel to
  // act on it.
  EXPECT_EQ(page->transcripts().size(), 2);
  EXPECT_EQ(page->message(), std::nullopt);
}

TEST_F(ImportPageTest, TheFirstCandidateFillsOnlyAnExactlyEmptyCompany) {
  const QString note = text(u"note.txt"_qs, u8("株式会社トヨタの会社説明会").toUtf8());
  // A single space counts as typed and is left alone. The null string stands for the untouched
  // field, and isNull below picks the expected company by it.
  for (const QString& typed : {QString(), u" "_qs, u"ACME"_qs}) {
    auto page = model(kTen);
    choose(*page, {note});
    // Set after the choice of files, which would empty the field again.
    page->setCompany(typed);
    page->startImport();
    finish(*page);
    EXPECT_EQ(page->candidates(), QStringList{u8("株式会社トヨタ")});
    EXPECT_EQ(page->company(), typed.isNull() ? u8("株式会社トヨタ") : typed);
  }
}

TEST_F(ImportPageTest, TheLanguageStartsAtOneTheRecogniserHas) {
  struct Case {
    QStringList recognised;
    QString expected;
  };
  // The match is by language, not region: en_GB selects en-US, even with an underscore, and zh-TW
  // selects zh-CN. The order offered decides between several matches, and with no match or an
  // empty list the first offered, ja-JP, is taken.
  const Case cases[] = {
      {{u"en-US"_qs}, u"en-US"_qs},
      {{u"en_GB"_qs}, u"en-US"_qs},
      {{u"zh-TW"_qs, u"en-US"_qs}, u"zh-CN"_qs},
      {{u"ja-JP"_qs, u"en-US"_qs}, u"ja-JP"_qs},
      {{u"fr-FR"_qs}, u"ja-JP"_qs},
      {{}, u"ja-JP"_qs},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ImportPageModel::defaultLanguage(c.recognised), c.expected)
        << c.recognised.join(u',').toStdString();
  }
  // Built by hand instead of through model(), because the recogniser's locales are asked for when
  // the page model is made.
  ImportPageModel::Services withEnglish = services();
  withEnglish.recognisedLocales = [] { return QStringList{u"en-US"_qs}; };
  ImportPageModel page(store_, withEnglish, scheduler_);
  EXPECT_EQ(page.language(), u"en-US"_qs) << "this computer recognises only English";
}

// The preset fills the company before the run ends, so the field is not empty and the first
// candidate does not go in. A name typed later lasts only until the next choice of files, which
// brings the preset back.
TEST_F(ImportPageTest, AnImportOpenedFromACompanyIsThatCompanys) {
  const QString note = text(u"note.txt"_qs, u8("株式会社トヨタの会社説明会").toUtf8());
  auto page = model(kTen);
  page->presetCompany(u"ACME"_qs);
  EXPECT_EQ(page->company(), u"ACME"_qs);
  choose(*page, {note});
  EXPECT_EQ(page->company(), u"ACME"_qs) << "a choice of files keeps the company opened from";
  page->startImport();
  finish(*page);
  EXPECT_EQ(page->company(), u"ACME"_qs) << "the name heard in the talk does not replace it";
  page->setCompany(u"Other"_qs);
  choose(*page, {note});
  EXPECT_EQ(page->company(), u"ACME"_qs);
}

TEST_F(ImportPageTest, ACompanyOfSpacesCannotSaveAndASaveDisablesSavingUntilFilesAreChosen) {
  auto page = model(kTen);
  const QString note = text(u"note.txt"_qs, u8("本文").toUtf8());
  choose(*page, {note});
  page->startImport();
  finish(*page);
  // Holds a full-width space as well, which Japanese input produces; it must count as blank too.
  page->setCompany(u8(" \t　"));
  EXPECT_FALSE(page->canSave());
  page->setCompany(u8(" ACME "));
  EXPECT_TRUE(page->canSave());
  page->save();
  // The save only starts the write and returns, so a second press could come before it ends.
  EXPECT_TRUE(page->isSaving());
  EXPECT_FALSE(page->canSave()) << "one save at a time";
  finishSave(*page);
  EXPECT_TRUE(page->saved());
  EXPECT_EQ(page->message(), u8("已存成一场说明会。"));
  EXPECT_FALSE(page->messageIsError());
  // A briefing already saved cannot be saved twice; only a new choice of files clears the saved
  // state.
  EXPECT_FALSE(page->canSave());
  ASSERT_EQ(store_.records().size(), 1);
  EXPECT_EQ(store_.records()[0].segments[0].source, u"import:note.txt"_qs);
  choose(*page, {note});
  EXPECT_FALSE(page->saved());
}

TEST_F(ImportPageTest, AFailedRecordWriteIsReportedAndTheSameButtonWritesItAgain) {
  auto page = model(kTen);
  choose(*page, {text(u"note.txt"_qs, u8("本文").toUtf8())});
  page->startImport();
  finish(*page);
  page->setCompany(u"ACME"_qs);
  // A file where the records folder belongs.
  const QString records = path(u"Briefings/records"_qs);
  // Any existing folder has to go first, since a file cannot be created under the name of a
  // folder. With the file in its place the store cannot write its record there.
  QDir(records).removeRecursively();
  ASSERT_TRUE(QDir().mkpath(path(u"Briefings"_qs)));
  QFile blocker(records);
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  page->save();
  finishSave(*page);
  EXPECT_FALSE(page->saved());
  EXPECT_TRUE(page->messageIsError());
  EXPECT_EQ(page->message(), store_.saveError());
  // After a failed write the transcripts and the form are kept, so the same save can be tried
  // again without another import.
  EXPECT_TRUE(page->canSave());

  ASSERT_TRUE(QFile::remove(records));
  page->save();
  finishSave(*page);
  EXPECT_TRUE(page->saved());
  EXPECT_EQ(page->message(), u8("已存成一场说明会。"));
  // Exactly one: the failed attempt must not leave a record in the list.
  ASSERT_EQ(store_.records().size(), 1);
  EXPECT_TRUE(QFileInfo::exists(store_.recordUrl(store_.records()[0].id)));
}

TEST_F(ImportPageTest, ClosingOrHidingThePageCancelsItsRun) {
  auto page = std::make_unique<ImportPage>(
      store_, services(), scheduler_, [] {}, appearance_);
  // Shown first, because Qt sends a hide event only to a widget that was visible, and the cancel
  // hangs on that event.
  page->show();
  page->model().setFiles({media(u"talk.m4a"_qs, 1200)});
  page->startButton()->click();
  EXPECT_TRUE(page->model().isRunning());
  EXPECT_FALSE(page->cancelButton()->isHidden());
  EXPECT_TRUE(page->startButton()->isHidden());
  EXPECT_FALSE(page->chooseButton()->isEnabled());
  page->hide();
  // Hiding only asks the run to stop; it still has to be driven to its end before the message is
  // set.
  finish(page->model());
  EXPECT_EQ(page->model().message(), u8("已取消。"));
  // The recording would take four chunks. The hide may come before the first is asked for or while
  // it is under way, so none or one is right.
  EXPECT_LE(calls_.size(), 1u);
}

TEST_F(ImportPageTest, TheHostKeepsThePageWhenItsSaveChangesTheRecords) {
  QWidget area;
  area.resize(1000, 760);
  // Owned by the area through Qt's parent link, so it is destroyed with it at the end of the test,
  // before the fixture's members it refers to.
  auto* host = new BriefingModalHost({.ui = ui_,
                                      .store = store_,
                                      .workflow = workflow_,
                                      .scheduler = scheduler_,
                                      .appearance = appearance_,
                                      .importServices = services(),
                                      .bankFolder = nullptr},
                                     &area);
  host->setGeometry(area.rect());
  area.show();
  // The page is not built here: the host makes it when the UI state names the importer, and the
  // clock is moved on before the page is looked up.
  ui_.setModal(BriefingUI::Modal::importer());
  scheduler_.advance(std::chrono::milliseconds(300));
  auto* page = dynamic_cast<ImportPage*>(host->currentPage());
  ASSERT_NE(page, nullptr);
  chooser_.nextFiles = QStringList{text(u"note.txt"_qs, u8("株式会社トヨタの説明").toUtf8())};
  page->chooseButton()->click();
  page->startButton()->click();
  finish(page->model());
  EXPECT_EQ(page->companyField()->text(), u8("株式会社トヨタ"));
  page->saveButton()->click();
  EXPECT_FALSE(page->progressBar()->isHidden()) << "the bar says a save is under way";
  finishSave(page->model());
  // The save changes the store the host was given. If the host built a new page for that, the
  // success message and the disabled save button would be lost with the old one.
  EXPECT_EQ(host->currentPage(), page);
  EXPECT_EQ(page->messageLine()->text(), u8("已存成一场说明会。"));
  EXPECT_FALSE(page->saveButton()->isEnabled());
  EXPECT_EQ(store_.records().size(), 1);
}

// The grabs a reviewer looks at, over a stand-in of the work area.
TEST_F(ImportPageTest, Screenshots) {
  QWidget area;
  area.resize(1000, 760);
  area.setAutoFillBackground(true);
  auto* host = new BriefingModalHost({.ui = ui_,
                                      .store = store_,
                                      .workflow = workflow_,
                                      .scheduler = scheduler_,
                                      .appearance = appearance_,
                                      .importServices = services(),
                                      .bankFolder = nullptr},
                                     &area);
  host->setGeometry(area.rect());
  area.show();
  const QString note =
      text(u"説明会メモ.txt"_qs, u8("株式会社トヨタの会社説明会。事業内容について。").toUtf8());
  const QString talk = media(u"2025-03-05 会社説明会 録音.m4a"_qs, 1200);
  const QString clip = media(u"clip.mov"_qs, 120);
  // A blank answer makes the clip fail, so the result pictures show a failed recording beside
  // finished files and an unsupported one.
  script_.insert(clip, u8("  "));
  const QStringList files{talk, note, clip, path(u"slides.pdf"_qs)};
  const struct {
    const char* file;
    bool dark;
    const char* tag;
    int stage;  // 0 chosen, 1 running, 2 results
  } shots[] = {{"briefing-import-files.png", true, "zh-CN", 0},
               {"briefing-import-files-light.png", false, "en-US", 0},
               {"briefing-import-running.png", true, "zh-CN", 1},
               {"briefing-import-results.png", true, "zh-CN", 2},
               {"briefing-import-results-light.png", false, "ja-JP", 2}};
  for (const auto& shot : shots) {
    SCOPED_TRACE(shot.file);
    // Local to the loop body, so each picture has its own interface language; set before the page
    // is opened so that its texts are made in it.
    test::UiLanguage language(shot.tag);
    appearance_.setPrefersDark(shot.dark);
    QPalette backdrop = area.palette();
    backdrop.setColor(QPalette::Window, DesignColor::surface.resolve(
                                            shot.dark ? ColorScheme::dark : ColorScheme::light));
    area.setPalette(backdrop);
    ui_.setModal(BriefingUI::Modal::importer());
    scheduler_.advance(std::chrono::milliseconds(300));
    QApplication::processEvents();
    auto* page = dynamic_cast<ImportPage*>(host->currentPage());
    ASSERT_NE(page, nullptr);
    chooser_.nextFiles = files;
    page->chooseButton()->click();
    if (shot.stage == 1) {
      // The talk needs four chunks of a second each, so after 2.5 seconds the run is certain to be
      // still going when the picture is taken.
      chunkDelay_ = std::chrono::seconds(1);
      page->startButton()->click();
      scheduler_.advance(std::chrono::milliseconds(2500));
      QApplication::processEvents();
      EXPECT_TRUE(page->model().isRunning());
      // Set back so that the later pictures, which run to the end, get their answers without a
      // delay.
      chunkDelay_ = {};
    } else if (shot.stage == 2) {
      page->startButton()->click();
      finish(page->model());
      page->positionField()->setText(u8("ソフトウェアエンジニア"));
    }
    QApplication::processEvents();
    grab(area, QString::fromLatin1(shot.file));
    ui_.setModal(std::nullopt);
    // Closes the page fully before the next one opens; five seconds also outlast the one-second
    // sleep a chunk of the running picture may still be in.
    scheduler_.advance(std::chrono::seconds(5));
    scheduler_.runPending();
  }
}

}  // namespace
}  // namespace orvane
