/*
 * Runs the file functions on real files in a test folder and checks two things: the error that
 * comes back (kind, errno, path) and what is left on disk. Failures are provoked by real
 * obstacles, such as a named pipe, a loop of links, a file where a folder should be, or a limit on
 * file size. After writes, several tests list the folder, so a left-over temporary file shows up
 * as an extra name. The umask belongs to the whole process, so tests whose expected modes depend
 * on it set it for their own scope.
 */
#include "foundation/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace orvane::files {
namespace {

using Kind = FileError::Kind;
using test::FileSizeLimit;

// The mask removes the file type bits, so the result compares directly with values such as 0600.
// It keeps the setuid, setgid and sticky bits, so an unexpected one fails the comparison too. stat
// follows links: for a link this is the mode of the target.
mode_t modeOf(const QString& path) {
  struct stat st {};
  EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << qPrintable(path);
  return st.st_mode & 07777;
}

// Sets the process umask for one test.
class ScopedUmask {
 public:
  // umask() cannot be read without being set, so one call both installs the new mask and yields
  // the old one to restore.
  explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
  // Runs also when an ASSERT leaves the test early, so the mask does not leak into the next test.
  ~ScopedUmask() { ::umask(previous_); }

 private:
  mode_t previous_;
};

class FilesTest : public test::TempDirTest {
 protected:
  // Everything in the test folder (hidden names too), to spot left-over temporary files.
  QStringList allNames(const QString& relative = {}) const {
    // QDir::System is needed to see pipes and links whose end cannot be reached, such as the loop
    // of two links below. The names come back sorted, so the expected lists in the tests are in
    // alphabetical order.
    return QDir(path(relative))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  }
};

// --- reading ---

TEST_F(FilesTest, ReadAllReturnsTheBytes) {
  // The explicit length keeps the bytes after the NUL. 0xff cannot occur in UTF-8, so the
  // comparison also shows that readAll does not decode.
  const QByteArray bytes("a\0b\xff", 4);
  writeFile("f.bin", bytes);
  EXPECT_EQ(readAll(path("f.bin")), bytes);
  // An empty file is a successful read of no bytes, not an error.
  writeFile("empty", {});
  EXPECT_EQ(readAll(path("empty")), QByteArray());
}

TEST_F(FilesTest, ReadDistinguishesMissingFromUnreadable) {
  auto missing = readAll(path("nope.json"));
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error().kind, Kind::missing);
  EXPECT_EQ(missing.error().sysErrno, ENOENT);
  EXPECT_EQ(missing.error().path, path("nope.json"));

  // A file standing where a folder of the path should be: the target cannot exist.
  writeFile("plain", "x");
  // The system reports ENOTDIR here, not ENOENT. A reader treats both as missing, while
  // writeAtomic and createExclusive report notADirectory for the same obstacle.
  EXPECT_EQ(readAll(path("plain/child")).error().kind, Kind::missing);

  QDir().mkpath(path("folder"));
  auto folder = readAll(path("folder"));
  ASSERT_FALSE(folder.has_value());
  EXPECT_EQ(folder.error().kind, Kind::unreadable);
  EXPECT_EQ(folder.error().sysErrno, EISDIR);
  // readText passes the kind of a failed read on, rather than reporting a decoding problem.
  EXPECT_EQ(readText(path("folder")).error().kind, Kind::unreadable);
}

// The limit is inclusive: with a limit of 10, a file of 10 bytes is read and one of 11 bytes is
// tooLarge. A folder is not a regular file either, but it keeps the kind unreadable that readAll
// gives it.
TEST_F(FilesTest, AReadOfAtMostSoManyBytesTakesOnlyARegularFileThatFits) {
  writeFile("at.txt", QByteArray(10, 'a'));
  writeFile("over.txt", QByteArray(11, 'a'));
  ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.txt")).constData(), 0600), 0);
  QDir().mkpath(path("folder.txt"));
  EXPECT_EQ(readRegularFileAtMost(path("at.txt"), 10), QByteArray(10, 'a'));
  // A pipe without a writer and an endless device would never end a read: refused at once.
  const struct {
    QString file;
    Kind kind;
  } refused[] = {{path("over.txt"), Kind::tooLarge},
                 {path("pipe.txt"), Kind::notRegular},
                 {"/dev/zero", Kind::notRegular},
                 {path("folder.txt"), Kind::unreadable},
                 {path("gone.txt"), Kind::missing}};
  for (const auto& c : refused) {
    const auto read = readRegularFileAtMost(c.file, 10);
    ASSERT_FALSE(read) << c.file.toStdString();
    EXPECT_EQ(read.error().kind, c.kind) << c.file.toStdString();
    // The message has to start with the path as the caller passed it, whatever the kind of
    // refusal.
    EXPECT_TRUE(read.error().message().startsWith(c.file + ": ")) << c.file.toStdString();
  }
}

TEST_F(FilesTest, ARegularTextReadRefusesWhatTheBoundedReadRefusesAndDecodesTheRest) {
  // The literal is split because a hex escape takes every hex digit that follows: joined, "\xbf"
  // would swallow the letters of "caf". The file has 3 + 5 = 8 bytes, so it fits the limit of 10
  // with its mark.
  writeFile("bom.txt",
            "\xef\xbb\xbf"
            "caf\xc3\xa9");
  writeFile("latin1.txt", "caf\xe9");
  writeFile("over.txt", QByteArray(11, 'a'));
  ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.md")).constData(), 0600), 0);
  EXPECT_EQ(readRegularTextAtMost(path("bom.txt"), 10), QString::fromUtf8("caf\xc3\xa9"));
  // At 4 bytes this file passes the size check, so the refusal comes from the decoding step.
  EXPECT_EQ(readRegularTextAtMost(path("latin1.txt"), 10).error().kind, Kind::invalidUtf8);
  EXPECT_EQ(readRegularTextAtMost(path("over.txt"), 10).error().kind, Kind::tooLarge);
  EXPECT_EQ(readRegularTextAtMost(path("pipe.md"), 10).error().kind, Kind::notRegular);
  EXPECT_EQ(readRegularTextAtMost(path("gone.md"), 10).error().kind, Kind::missing);
}

TEST_F(FilesTest, ErrorMessageNamesPathAndReason) {
  const auto error = readAll(path("nope")).error();
  // The expected reason is built with strerror instead of being spelled out, so the check does not
  // depend on the system's wording or language.
  EXPECT_EQ(error.message(), path("nope") + ": " + QString::fromLocal8Bit(std::strerror(ENOENT)));
  // With no errno and no detail, the reason in the message can only come from the kind.
  const FileError utf8{.kind = Kind::invalidUtf8, .sysErrno = 0, .path = "/x", .detail = {}};
  EXPECT_EQ(utf8.message(), "/x: not valid UTF-8");
}

TEST_F(FilesTest, ReadTextDecodesUtf8AndDropsTheByteOrderMark) {
  writeFile("plain.txt", "caf\xc3\xa9 \xe6\x97\xa5");
  EXPECT_EQ(readText(path("plain.txt")), QString::fromUtf8("caf\xc3\xa9 \xe6\x97\xa5"));
  writeFile("bom.txt", "\xef\xbb\xbfhello");
  EXPECT_EQ(readText(path("bom.txt")), "hello");
  // Only one mark is dropped: a second one is content.
  writeFile("bom2.txt", "\xef\xbb\xbf\xef\xbb\xbfx");
  // The file holds two marks and an "x". After the first mark is dropped, the second decodes to
  // U+FEFF, so the text has two UTF-16 units.
  EXPECT_EQ(readText(path("bom2.txt")), QString(QChar(0xFEFF)) + u'x');
}

TEST_F(FilesTest, ReadTextRejectsInvalidUtf8) {
  // 0xe9 announces a three-byte sequence, but the file ends there, so this is a truncated
  // sequence.
  writeFile("latin1.txt", "caf\xe9");
  auto result = readText(path("latin1.txt"));
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind, Kind::invalidUtf8);
  EXPECT_EQ(result.error().path, path("latin1.txt"));
  EXPECT_EQ(readText(path("missing.txt")).error().kind, Kind::missing);
}

// One row of the validation table. The name becomes part of the test's name, so it must be unique
// and made of letters, digits or underscores. The bytes are a QByteArray because a row may contain
// a NUL, which a plain C string would end at.
struct Utf8Case {
  const char* name;
  QByteArray bytes;
  bool valid;
};

// Needs no test folder, since isValidUtf8 works on bytes in memory.
class Utf8Validation : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Validation, MatchesTheStandard) {
  EXPECT_EQ(isValidUtf8(GetParam().bytes), GetParam().valid);
}

// The rows sit on the edges of the valid ranges. "\xef\xbf\xbf" is U+FFFF and "\xf4\x8f\xbf\xbf"
// is U+10FFFF, the last code point. Among the refused ones, "\xe0\x9f\xbf" would give U+07FF,
// which fits in two bytes, "\xf0\x8f\xbf\xbf" would give U+FFFF, which fits in three,
// "\xed\xa0\x80" would give the surrogate U+D800, and "\xf4\x90\x80\x80" would give U+110000.
INSTANTIATE_TEST_SUITE_P(Table, Utf8Validation,
                         ::testing::Values(Utf8Case{"empty", "", true},
                                           Utf8Case{"ascii", "abc", true},
                                           Utf8Case{"nul", QByteArray("a\0b", 3), true},
                                           Utf8Case{"twoByte", "\xc3\xa9", true},
                                           Utf8Case{"threeByte", "\xe6\x97\xa5", true},
                                           Utf8Case{"lastBmp", "\xef\xbf\xbf", true},
                                           Utf8Case{"lastScalar", "\xf4\x8f\xbf\xbf", true},
                                           Utf8Case{"emoji", "\xf0\x9f\x98\x80", true},
                                           Utf8Case{"loneContinuation", "\x80", false},
                                           Utf8Case{"overlongNul", "\xc0\x80", false},
                                           Utf8Case{"overlongC1", "\xc1\xbf", false},
                                           Utf8Case{"overlongThree", "\xe0\x9f\xbf", false},
                                           Utf8Case{"overlongFour", "\xf0\x8f\xbf\xbf", false},
                                           Utf8Case{"surrogate", "\xed\xa0\x80", false},
                                           Utf8Case{"aboveMax", "\xf4\x90\x80\x80", false},
                                           Utf8Case{"f5Lead", "\xf5\x80\x80\x80", false},
                                           Utf8Case{"truncatedAtEnd", "ab\xe6\x97", false},
                                           Utf8Case{"badSecondTrail", "\xe6\x41\xa5", false},
                                           Utf8Case{"badThirdTrail", "\xf0\x9f\x98\x41", false}),
                         [](const auto& test) { return std::string(test.param.name); });

// --- atomic writing ---

TEST_F(FilesTest, WriteAtomicCreatesAndReplaces) {
  ASSERT_TRUE(writeAtomic(path("a.json"), "first").has_value());
  EXPECT_EQ(readFile("a.json"), "first");
  ASSERT_TRUE(writeAtomic(path("a.json"), "second, longer").has_value());
  EXPECT_EQ(readFile("a.json"), "second, longer");
  // Writing no bytes is a valid replacement: the file stays and becomes empty, with nothing of the
  // longer content left behind.
  ASSERT_TRUE(writeAtomic(path("a.json"), "").has_value());
  EXPECT_EQ(readFile("a.json"), "");
  EXPECT_EQ(allNames(), QStringList{"a.json"});
}

TEST_F(FilesTest, WriteAtomicAppliesTheModeExactly) {
  // With 077 a requested 0644 would shrink to 0600 if the mode were only passed to the creating
  // call. The check of "shared" would then fail, while that of "secret" would pass either way.
  ScopedUmask umask(077);
  ASSERT_TRUE(writeAtomic(path("secret"), "s", 0600).has_value());
  EXPECT_EQ(modeOf(path("secret")), 0600u);
  // An explicit mode is not reduced by the umask.
  ASSERT_TRUE(writeAtomic(path("shared"), "s", 0644).has_value());
  EXPECT_EQ(modeOf(path("shared")), 0644u);
  // Replacing with an explicit mode changes it.
  ASSERT_TRUE(writeAtomic(path("shared"), "t", 0600).has_value());
  EXPECT_EQ(modeOf(path("shared")), 0600u);
}

// Under 022 a new file gets 0666 & ~022 = 0644. The replaced file was 0600 and stays so: an export
// over a private file does not open it to others.
TEST_F(FilesTest, WriteAtomicInTheUsersModeKeepsTheReplacedFilesMode) {
  ScopedUmask umask(022);
  ASSERT_TRUE(writeAtomic(path("secret"), "s", 0600).has_value());
  ASSERT_TRUE(writeAtomic(path("secret"), "again", kUserMode).has_value());
  EXPECT_EQ(modeOf(path("secret")), 0600u);
  ASSERT_TRUE(writeAtomic(path("fresh"), "n", kUserMode).has_value());
  EXPECT_EQ(modeOf(path("fresh")), 0644u);
}

TEST_F(FilesTest, WhatTheApplicationKeepsIsPrivateUnderTheUsualUmask) {
  // Under 022, files and folders would ordinarily come out as 0644 and 0755, so the 0600 and 0700
  // expected below can only come from the default arguments.
  ScopedUmask umask(022);
  ASSERT_TRUE(writeAtomic(path("transcript.md"), "t").has_value());
  EXPECT_EQ(modeOf(path("transcript.md")), 0600u);
  ASSERT_TRUE(createExclusive(path("bank.md"), "b").has_value());
  EXPECT_EQ(modeOf(path("bank.md")), 0600u);
  ASSERT_TRUE(makeDirectories(path("Orvane/Meetings")).has_value());
  // The upper folder is checked as well, since each level that the call creates has to be private,
  // not just the last one.
  EXPECT_EQ(modeOf(path("Orvane")), 0700u);
  EXPECT_EQ(modeOf(path("Orvane/Meetings")), 0700u);
  // A file written open before is closed by its next save.
  writeFile("old.md", "o");
  ::chmod(QFile::encodeName(path("old.md")).constData(), 0644);
  ASSERT_TRUE(writeAtomic(path("old.md"), "n").has_value());
  EXPECT_EQ(modeOf(path("old.md")), 0600u);
}

TEST_F(FilesTest, AnOpenFolderOfOursIsClosedToOthers) {
  ScopedUmask umask(022);
  QDir().mkpath(path("Orvane/Transcripts"));
  ::chmod(QFile::encodeName(path("Orvane")).constData(), 0755);
  ASSERT_TRUE(closeFolderToOthers(path("Orvane")).has_value());
  EXPECT_EQ(modeOf(path("Orvane")), 0700u);
  // A missing folder is not made.
  ASSERT_TRUE(closeFolderToOthers(path("New/Orvane")).has_value());
  // Looks at the upper level, which would exist even if only part of the path had been made.
  EXPECT_FALSE(QFileInfo::exists(path("New")));
  writeFile("file", "x");
  EXPECT_EQ(closeFolderToOthers(path("file")).error().kind, Kind::notADirectory);
}

// --- symbolic links ---

void link(const QString& target, const QString& at) {
  // ASSERT_EQ returns from this helper only, and needs it to be void; the calling test goes on
  // after a failure. The target is stored as given, so a relative one is resolved from the folder
  // of the link.
  ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()), 0)
      << std::strerror(errno);
}

// Uses lstat, which looks at the link itself; stat would follow it and report the target. False
// when nothing is at the path.
bool isLink(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

TEST_F(FilesTest, WriteAtomicReplacesTheTargetOfALinkAndKeepsTheLink) {
  // A dotfiles set-up: the settings file is a link into another folder, relative or absolute.
  writeFile("dotfiles/orvane/defaults.json", "{}");
  QDir().mkpath(path("config"));
  struct Case {
    const char* name;
    QString target;
  };
  // The relative target only works when resolved from config/, where "../dotfiles" leads to the
  // sibling folder. Resolved from the working directory it would name another place.
  const Case cases[] = {{"relative", QStringLiteral("../dotfiles/orvane/defaults.json")},
                        {"absolute", path("dotfiles/orvane/defaults.json")}};
  for (const Case& c : cases) {
    const QString at = path(QStringLiteral("config/") + QLatin1String(c.name));
    link(c.target, at);
    // The content carries the name of the case, so the second round cannot pass on what the first
    // one wrote.
    const QByteArray content = QByteArray("{\"via\":\"") + c.name + "\"}";
    ASSERT_TRUE(writeAtomic(at, content).has_value()) << c.name;
    // Renaming the temporary file over this path itself would have put a regular file in place of
    // the link.
    EXPECT_TRUE(isLink(at)) << c.name;
    EXPECT_EQ(readFile("dotfiles/orvane/defaults.json"), content) << c.name;
    EXPECT_EQ(modeOf(path("dotfiles/orvane/defaults.json")), 0600u) << c.name;
  }
  // The temporary file was made beside the target, never beside the link.
  EXPECT_EQ(allNames("config"), (QStringList{"absolute", "relative"}));
  EXPECT_EQ(allNames("dotfiles/orvane"), QStringList{"defaults.json"});
}

TEST_F(FilesTest, WriteAtomicFollowsAChainOfLinksAndCreatesAMissingEnd) {
  QDir().mkpath(path("store"));
  // The chain is first -> second -> store/bank.md. The folder store exists but the file does not,
  // so the write has to create it at the end of the chain.
  link(QStringLiteral("second"), path("first"));
  link(QStringLiteral("store/bank.md"), path("second"));
  ASSERT_TRUE(writeAtomic(path("first"), "bank").has_value());
  EXPECT_TRUE(isLink(path("first")));
  EXPECT_TRUE(isLink(path("second")));
  EXPECT_EQ(readFile("store/bank.md"), "bank");
  EXPECT_EQ(resolveLinks(path("first")).value(), path("store/bank.md"));
  // With nothing at the path there is no link to follow, so the path comes back unchanged.
  EXPECT_EQ(resolveLinks(path("plain")).value(), path("plain"));
}

TEST_F(FilesTest, WriteAtomicThroughALoopOfLinksFailsAndChangesNothing) {
  link(QStringLiteral("b"), path("a"));
  link(QStringLiteral("a"), path("b"));
  auto result = writeAtomic(path("a"), "x");
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().sysErrno, ELOOP);
  // The error names the path the caller asked for, not the link at which the search gave up.
  EXPECT_EQ(result.error().path, path("a"));
  EXPECT_TRUE(isLink(path("a")));
  EXPECT_EQ(allNames(), (QStringList{"a", "b"}));
}

TEST_F(FilesTest, WriteAtomicFailsWhereAFileStandsForTheFolder) {
  writeFile("blocker", "keep me");
  auto result = writeAtomic(path("blocker/settings.json"), "data");
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind, Kind::notADirectory);
  // The full target is reported here, not the file in the way; makeDirectories, in contrast, names
  // the file that stopped it.
  EXPECT_EQ(result.error().path, path("blocker/settings.json"));
  EXPECT_EQ(readFile("blocker"), "keep me");
  EXPECT_EQ(allNames(), QStringList{"blocker"});
}

// writeAtomic does not create folders. A caller that cannot count on the folder has to run
// makeDirectories first.
TEST_F(FilesTest, WriteAtomicIntoMissingFolderIsMissing) {
  auto result = writeAtomic(path("no/such/file"), "x");
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind, Kind::missing);
}

TEST_F(FilesTest, FailedRenameLeavesTargetAndNoTemporaryFile) {
  // The temporary file is written in full, but a non-empty folder cannot be renamed over.
  writeFile("target/inside.txt", "old");
  auto result = writeAtomic(path("target"), "new");
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind, Kind::writeFailed);
  EXPECT_NE(result.error().sysErrno, 0);
  EXPECT_EQ(readFile("target/inside.txt"), "old");
  EXPECT_EQ(allNames(), QStringList{"target"});
}

TEST_F(FilesTest, WriteCutShortLeavesTheOldContent) {
  writeFile("doc.json", "{\"old\":true}");
  const QByteArray replacement(4096, 'n');
  // Declared outside the block so that the result outlives the size limit, which is meant to cover
  // the write alone and not the checks that follow.
  std::expected<void, FileError> result;
  {
    FileSizeLimit limit(100);
    result = writeAtomic(path("doc.json"), replacement, 0600);
  }
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind, Kind::writeFailed);
  // EFBIG is what POSIX gives for a write beyond the file size limit, so this shows that the write
  // itself failed, and not the creation or the rename.
  EXPECT_EQ(result.error().sysErrno, EFBIG);
  EXPECT_EQ(readFile("doc.json"), "{\"old\":true}");
  EXPECT_EQ(allNames(), QStringList{"doc.json"});
}

TEST_F(FilesTest, WriteAtomicToleratesLongFileNames) {
  // Common file systems allow 255 bytes in a name, which leaves 5 here. A temporary name made by
  // adding a longer suffix to the target's name would fail with ENAMETOOLONG.
  const QString name(250, u'n');
  ASSERT_TRUE(writeAtomic(path(name), "x").has_value());
  EXPECT_EQ(readFile(name), "x");
}

// --- exclusive creation ---

TEST_F(FilesTest, CreateExclusiveRefusesAnExistingFile) {
  ASSERT_TRUE(createExclusive(path("once"), "first", 0600).has_value());
  EXPECT_EQ(modeOf(path("once")), 0600u);
  auto second = createExclusive(path("once"), "second");
  ASSERT_FALSE(second.has_value());
  EXPECT_EQ(second.error().kind, Kind::alreadyExists);
  EXPECT_EQ(second.error().sysErrno, EEXIST);
  EXPECT_EQ(readFile("once"), "first");

  // A folder counts as something that is there, so the kind is the same as for a file.
  QDir().mkpath(path("dir"));
  EXPECT_EQ(createExclusive(path("dir"), "x").error().kind, Kind::alreadyExists);
}

TEST_F(FilesTest, CreateExclusiveRemovesAPartlyWrittenFile) {
  std::expected<void, FileError> result;
  {
    FileSizeLimit limit(10);
    result = createExclusive(path("partial"), QByteArray(1000, 'p'));
  }
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind, Kind::writeFailed);
  EXPECT_FALSE(QFileInfo::exists(path("partial")));
  // Nothing is left to block the next attempt.
  EXPECT_TRUE(createExclusive(path("partial"), "ok").has_value());
}

TEST_F(FilesTest, CreateExclusiveBehindAFileIsNotADirectory) {
  writeFile("blocker", "x");
  EXPECT_EQ(createExclusive(path("blocker/f"), "y").error().kind, Kind::notADirectory);
}

// --- folders ---

TEST_F(FilesTest, MakeDirectoriesCreatesEveryLevelWithTheMode) {
  ScopedUmask umask(022);
  QDir().mkpath(path("existing"));
  ::chmod(QFile::encodeName(path("existing")).constData(), 0755);

  // Three levels are missing below a folder that exists with 0755. The new ones get 0700 and the
  // old one keeps its mode.
  ASSERT_TRUE(makeDirectories(path("existing/a/b/c"), 0700).has_value());
  EXPECT_TRUE(QFileInfo(path("existing/a/b/c")).isDir());
  EXPECT_EQ(modeOf(path("existing/a")), 0700u);
  EXPECT_EQ(modeOf(path("existing/a/b/c")), 0700u);
  EXPECT_EQ(modeOf(path("existing")), 0755u);  // not created here, not changed

  // Running again is fine, also with a trailing slash and doubled separators.
  EXPECT_TRUE(makeDirectories(path("existing//a/b/c/"), 0700).has_value());
  ASSERT_TRUE(makeDirectories(path("plain/d"), kUserMode).has_value());
  // 0777 & ~022 = 0755.
  EXPECT_EQ(modeOf(path("plain/d")), 0755u);
}

TEST_F(FilesTest, MakeDirectoriesReportsAFileInTheWay) {
  writeFile("a/file", "x");
  // The file is once the last part of the path and once in the middle. Both times the error names
  // a/file, where creation stopped, and not the longer path that was asked for.
  for (const char* target : {"a/file", "a/file/deeper/still"}) {
    auto result = makeDirectories(path(target));
    ASSERT_FALSE(result.has_value()) << target;
    EXPECT_EQ(result.error().kind, Kind::notADirectory) << target;
    EXPECT_EQ(result.error().path, path("a/file"));
  }
  EXPECT_EQ(readFile("a/file"), "x");
}

TEST_F(FilesTest, ListDirectorySortsAndDescribesEntries) {
  writeFile("b.txt", "12345");
  writeFile(".hidden", "h");
  writeFile("a/inner", "");
  QFile file(path("b.txt"));
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  // The 123 milliseconds matter: a modification time cut to whole seconds would not equal this
  // stamp.
  const QDateTime stamp = QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC);
  ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
  file.close();

  auto visible = listDirectory(path(), true);
  ASSERT_TRUE(visible.has_value());
  // An ASSERT, because the lines below index into the vector and must not run on a shorter one.
  ASSERT_EQ(visible->size(), 2u);
  EXPECT_EQ((*visible)[0].name, "a");
  EXPECT_TRUE((*visible)[0].isDirectory);
  EXPECT_EQ((*visible)[0].path, path("a"));
  const DirEntry& b = (*visible)[1];
  EXPECT_EQ(b.name, "b.txt");
  EXPECT_FALSE(b.isDirectory);
  EXPECT_EQ(b.size, 5);
  EXPECT_EQ(b.modified, stamp);
  // Checked separately because comparing two QDateTime values compares the moment and not the time
  // zone, so a local time would pass the line above.
  EXPECT_EQ(b.modified.timeSpec(), Qt::UTC);

  auto all = listDirectory(path(), false);
  ASSERT_TRUE(all.has_value());
  ASSERT_EQ(all->size(), 3u);
  // "." comes before the letters in the sort order, so the hidden file is first once it is
  // included.
  EXPECT_EQ((*all)[0].name, ".hidden");
}

TEST_F(FilesTest, ListDirectoryErrors) {
  EXPECT_EQ(listDirectory(path("missing"), true).error().kind, Kind::missing);
  writeFile("file", "x");
  EXPECT_EQ(listDirectory(path("file"), true).error().kind, Kind::notADirectory);
  QDir().mkpath(path("empty"));
  // An empty folder is a success with no entries, not an error.
  EXPECT_TRUE(listDirectory(path("empty"), true)->empty());
}

TEST_F(FilesTest, SetAsideUnreadableKeepsEveryCopy) {
  // The name is built from local time, so a local `when` gives the same digits in whatever time
  // zone the test runs.
  const QDateTime when(QDate(2026, 3, 7), QTime(14, 5, 9), Qt::LocalTime);
  // Nothing to set aside is a success with an empty path, so callers can tell it from a failed
  // rename.
  EXPECT_EQ(setAsideUnreadable(path("store.json"), when).value(), QString());

  writeFile("store.json", "first");
  EXPECT_EQ(setAsideUnreadable(path("store.json"), when).value(),
            path("store.json.unreadable-20260307-140509"));
  writeFile("store.json", "second");
  // The same `when` leads to the same name, which is taken by now. The second copy gets "-2"
  // instead of overwriting the first.
  EXPECT_EQ(setAsideUnreadable(path("store.json"), when).value(),
            path("store.json.unreadable-20260307-140509-2"));
  EXPECT_FALSE(QFileInfo::exists(path("store.json")));
  EXPECT_EQ(readFile("store.json.unreadable-20260307-140509"), "first");
  EXPECT_EQ(readFile("store.json.unreadable-20260307-140509-2"), "second");
}

}  // namespace
}  // namespace orvane::files
