/*
 * Exercises the settings store on real files in a temporary directory and on stores without a
 * file. Many tests change one store and then open a second on the same path, so that what they
 * check comes from the disk and not from memory. Tables drive the type rules, the unreadable files
 * and the lenient conversions. Failures are provoked by putting a file, folder or pipe where it
 * does not belong, or by limiting the file size. Signals are checked for their number and for
 * coming after the write.
 */
#include "foundation/user_defaults.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocale>
#include <QSignalSpy>
#include <atomic>
#include <limits>
#include <thread>
#include <vector>

#include "support/file_size_limit.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace orvane {
namespace {

// Follows links, as stat does, and keeps the permission bits together with setuid, setgid and
// sticky. A failed stat is recorded as a test failure, and the zeroed struct then yields 0.
mode_t modeOf(const QString& path) {
  struct stat st {};
  EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << qPrintable(path);
  return st.st_mode & 07777;
}

// The fixture creates neither of the two folders above file(), so a first save also has to make
// them.
class UserDefaultsTest : public test::TempDirTest {
 protected:
  QString file() const { return path("config/Orvane/defaults.json"); }
  // Gives an independent store on the same path, so a second one sees what the first has written
  // and nothing it merely holds in memory.
  std::unique_ptr<UserDefaults> open() const { return UserDefaults::openFile(file()); }
  QStringList folderNames() const {
    // Hidden and system entries are listed too, so that a temporary file left by a save would show
    // up.
    return QDir(path("config/Orvane"))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  }
};

// --- type rules ---

struct TypeCase {
  const char* name;
  // An empty text means that the key is not in the file at all, unlike "null", which stores a null
  // under it.
  const char* storedJson;  // the value under "k" in the file
  // Expected state of readBool, readInteger, readDouble, readString, readData, readArray,
  // readDictionary: P present, W wrong type, A absent.
  const char* states;
};

// WithParamInterface adds the table row to TempDirTest; TestWithParam would bring in a second
// ::testing::Test base.
class UserDefaultsTypes : public test::TempDirTest,
                          public ::testing::WithParamInterface<TypeCase> {};

ValueState stateFor(char code) {
  switch (code) {
    case 'P':
      return ValueState::present;
    case 'W':
      return ValueState::wrongType;
    // Any letter other than P and W is taken as absent, so a mistyped row expects absence.
    default:
      return ValueState::absent;
  }
}

TEST_P(UserDefaultsTypes, ReadsOnlyTheMatchingType) {
  const TypeCase& c = GetParam();
  const bool absent = std::string_view(c.storedJson).empty();
  // The value is put into the file as text, for instance {"k": 1.5}, so that it passes through the
  // real parser and not through a setter.
  writeFile("defaults.json",
            absent ? QByteArray("{}") : QByteArray("{\"k\": ") + c.storedJson + "}");
  auto defaults = UserDefaults::openFile(path("defaults.json"));
  ASSERT_FALSE(defaults->loadError().has_value()) << qPrintable(*defaults->loadError());
  const QString key = QStringLiteral("k");
  // One index runs through this array, the letters in TypeCase::states and the names in readers,
  // so all three must keep the same order.
  const ValueState actual[] = {
      defaults->readBool(key).state,       defaults->readInteger(key).state,
      defaults->readDouble(key).state,     defaults->readString(key).state,
      defaults->readData(key).state,       defaults->readArray(key).state,
      defaults->readDictionary(key).state,
  };
  const char* readers[] = {"bool", "integer", "double", "string", "data", "array", "dictionary"};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(actual[i], stateFor(c.states[i])) << readers[i];
  }
  // The convenience readers agree with the states.
  EXPECT_EQ(defaults->boolValue(key).has_value(), c.states[0] == 'P');
  EXPECT_EQ(defaults->integerValue(key).has_value(), c.states[1] == 'P');
  EXPECT_EQ(defaults->dataValue(key).has_value(), c.states[4] == 'P');
  EXPECT_EQ(defaults->dictionaryValue(key).has_value(), c.states[6] == 'P');
}

// The row "one" expects WPPWWWW: the number 1 reads as an integer and as a double, but not as a
// bool. 1e300 is whole but too large for qint64, so it is a double alone. A null is wrongType for
// all seven readers, because the key exists. Bad Base64 or a second key turns the tagged form back
// into a dictionary.
INSTANTIATE_TEST_SUITE_P(
    Table, UserDefaultsTypes,
    ::testing::Values(
        TypeCase{"bool", "true", "PWWWWWW"}, TypeCase{"boolAsText", "\"true\"", "WWWPWWW"},
        TypeCase{"yesAsText", "\"YES\"", "WWWPWWW"}, TypeCase{"one", "1", "WPPWWWW"},
        TypeCase{"wholeDouble", "2.0", "WPPWWWW"}, TypeCase{"fraction", "1.5", "WWPWWWW"},
        TypeCase{"beyondInteger", "1e300", "WWPWWWW"}, TypeCase{"null", "null", "WWWWWWW"},
        TypeCase{"data", "{\"$data\": \"AAH/\"}", "WWWWPWW"},
        TypeCase{"badBase64IsADictionary", "{\"$data\": \"!!\"}", "WWWWWWP"},
        TypeCase{"tagWithMoreKeys", "{\"$data\": \"AA==\", \"x\": 1}", "WWWWWWP"},
        TypeCase{"array", "[1]", "WWWWWPW"}, TypeCase{"dictionary", "{\"a\": 1}", "WWWWWWP"},
        TypeCase{"absent", "", "AAAAAAA"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(UserDefaultsTest, TaggedDataIsNotADictionary) {
  auto defaults = UserDefaults::inMemory();
  // The length is given because the first byte is zero, where a plain C string would end.
  defaults->set("blob", QByteArray("\x00\x01\xff", 3));
  EXPECT_EQ(defaults->readDictionary("blob").state, ValueState::wrongType);
  EXPECT_EQ(defaults->dataValue("blob"), QByteArray("\x00\x01\xff", 3));
  // Three bytes are 24 bits and fill four Base64 characters exactly, so there is no padding.
  EXPECT_EQ(defaults->rawValue("blob"), QJsonValue(QJsonObject{{"$data", "AAH/"}}));
}

TEST_F(UserDefaultsTest, BoolWrittenAsTextOrNumberIsWrongType) {
  auto defaults = UserDefaults::inMemory();
  // Also shows that a literal reaches the text overload; had it converted to bool, the next checks
  // would fail.
  defaults->set("flag", "true");
  defaults->set("number", 1);
  EXPECT_EQ(defaults->readBool("flag").state, ValueState::wrongType);
  EXPECT_EQ(defaults->boolValue("flag"), std::nullopt);
  EXPECT_EQ(defaults->stringValue("flag"), "true");
  EXPECT_EQ(defaults->readBool("number").state, ValueState::wrongType);
  EXPECT_EQ(defaults->readBool("other").state, ValueState::absent);
  // A set may change the type of a key; the old text leaves no trace.
  defaults->set("flag", true);
  const Read<bool> read = defaults->readBool("flag");
  EXPECT_EQ(read.state, ValueState::present);
  EXPECT_EQ(read.value, true);
}

// --- persistence ---

TEST_F(UserDefaultsTest, ValuesSurviveAReopen) {
  // Holds a zero byte and a byte that is not valid UTF-8, neither of which would survive being
  // stored as plain text.
  const QByteArray blob("\x00\xff/+=", 5);
  const QJsonArray list{1, "two", QJsonObject{{"x", false}}};
  const QJsonObject dict{{"nested", QJsonArray{1.5}}, {"url", "https://a/b"}};
  {
    auto defaults = open();
    EXPECT_FALSE(QFileInfo::exists(file()));  // nothing written before the first change
    defaults->set("b", true);
    // This is 2^53 + 1, the first whole number a double cannot hold. Passing through a double
    // anywhere on the way would bring it back as one less.
    defaults->set("i", qint64(9007199254740993LL));
    defaults->set("small", 7);
    defaults->set("d", 0.1);
    // Non-ASCII characters, a slash and quotes check that escaping on the way out matches parsing
    // on the way in.
    defaults->set("s", QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac / \"q\""));
    defaults->set("blob", blob);
    defaults->set("list", list);
    defaults->set("dict", dict);
    defaults->set("gone", "x");
    defaults->remove("gone");
    // The store writes during each call and not in its destructor, so the result is already known
    // before the scope ends.
    EXPECT_FALSE(defaults->lastWriteError().has_value());
  }
  auto reopened = open();
  ASSERT_FALSE(reopened->loadError().has_value());
  EXPECT_EQ(reopened->boolValue("b"), true);
  EXPECT_EQ(reopened->integerValue("i"), 9007199254740993LL);
  EXPECT_EQ(reopened->integerValue("small"), 7);
  EXPECT_EQ(reopened->doubleValue("d"), 0.1);
  EXPECT_EQ(reopened->stringValue("s"), QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac / \"q\""));
  EXPECT_EQ(reopened->dataValue("blob"), blob);
  EXPECT_EQ(reopened->arrayValue("list"), list);
  EXPECT_EQ(reopened->dictionaryValue("dict"), dict);
  EXPECT_FALSE(reopened->contains("gone"));
  EXPECT_EQ(reopened->keys(), (QStringList{"b", "blob", "d", "dict", "i", "list", "s", "small"}));

  // The settings are for their owner alone; these are the modes persist asks for.
  EXPECT_EQ(modeOf(file()), 0600u);
  EXPECT_EQ(modeOf(path("config/Orvane")), 0700u);
  // After ten saves no temporary file is left beside the settings.
  EXPECT_EQ(folderNames(), QStringList{"defaults.json"});
  // Human-readable: sorted, indented, data in its tagged form.
  const QByteArray text = readFile("config/Orvane/defaults.json");
  // Five bytes make one full group of three and two over, so the Base64 ends in a single padding
  // sign.
  EXPECT_TRUE(text.startsWith("{\n  \"b\" : true,\n  \"blob\" : {\n    \"$data\" : \"AP8vKz0=\""))
      << text.constData();
}

struct UnreadableCase {
  const char* name;
  QByteArray content;
  files::FileError::Kind kind;  // what the user is told, worded by a higher layer
};

// Builds on UserDefaultsTest rather than on the bare directory fixture, because the test needs
// file() and open().
class UnreadableFile : public UserDefaultsTest,
                       public ::testing::WithParamInterface<UnreadableCase> {};

using Kind = files::FileError::Kind;

// A fixed time makes the dated name predictable.
const QDateTime kOpenedAt(QDate(2026, 3, 4), QTime(5, 6, 7));

TEST_P(UnreadableFile, IsSetAsideAndAFreshFileIsWritten) {
  const QByteArray content = GetParam().content;
  writeFile("config/Orvane/defaults.json", content);
  test::LogCapture log;
  auto defaults = UserDefaults::openFile(file(), kOpenedAt);
  EXPECT_FALSE(defaults->loadError().has_value());
  ASSERT_TRUE(defaults->setAside().has_value());
  // For the fixed time the suffix is ".unreadable-20260304-050607". The C locale keeps the digits
  // independent of the machine's settings.
  const QString keptAt =
      file() + ".unreadable-" + QLocale::c().toString(kOpenedAt.toLocalTime(), "yyyyMMdd-HHmmss");
  EXPECT_EQ(defaults->setAside()->keptAt, keptAt);
  EXPECT_TRUE(defaults->setAside()->reason.contains(file()))
      << qPrintable(defaults->setAside()->reason);
  // Compares the whole struct, so a stray detail would fail as well. The file could be read and
  // only its content was bad, hence no system error number.
  EXPECT_EQ(
      defaults->setAside()->problem,
      (files::FileError{.kind = GetParam().kind, .sysErrno = 0, .path = file(), .detail = {}}));
  EXPECT_FALSE(log.messages("settings not loaded").isEmpty());
  EXPECT_TRUE(defaults->keys().isEmpty());
  // readFile takes a path relative to the temporary root, so the root and one slash are cut off
  // the absolute name.
  EXPECT_EQ(readFile(keptAt.mid(path().size() + 1)), content);

  // A fresh file is there at once, and every change reaches it.
  const QJsonDocument fresh = QJsonDocument::fromJson(readFile("config/Orvane/defaults.json"));
  // openFile wrote this empty object by itself; no setter has been called yet.
  EXPECT_TRUE(fresh.isObject() && fresh.object().isEmpty());
  defaults->set("x", true);
  EXPECT_EQ(open()->boolValue("x"), true);
  EXPECT_FALSE(defaults->lastWriteError().has_value());
}

// "notAnObject" is valid JSON, but the top level has to be an object. An empty file is not treated
// like a missing one: it is set aside too. In the last row the byte e9 opens a multi-byte sequence
// that the quote after it cannot continue.
INSTANTIATE_TEST_SUITE_P(
    Table, UnreadableFile,
    ::testing::Values(UnreadableCase{"garbage", "not json", Kind::invalidContent},
                      UnreadableCase{"truncated", "{\"a\": ", Kind::invalidContent},
                      UnreadableCase{"notAnObject", "[1, 2]", Kind::invalidContent},
                      UnreadableCase{"empty", "", Kind::invalidContent},
                      UnreadableCase{"invalidUtf8", "{\"a\": \"caf\xe9\"}", Kind::invalidUtf8}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(UserDefaultsTest, ASettingsFileLinkedFromDotfilesStaysLinkedAndGetsEverySave) {
  writeFile("dotfiles/orvane/defaults.json", R"({"kept": 1})");
  QDir().mkpath(path("config/Orvane"));
  // The target is resolved from the folder of the link, config/Orvane, so two steps up lead to the
  // temporary root.
  ASSERT_EQ(::symlink("../../dotfiles/orvane/defaults.json", QFile::encodeName(file()).constData()),
            0);
  {
    auto defaults = open();
    EXPECT_EQ(defaults->integerValue("kept"), 1);
    defaults->set("first", true);
    // A second save shows that the link still leads to the real file after the first one.
    defaults->set("second", qint64(2));
    EXPECT_FALSE(defaults->lastWriteError().has_value());
  }
  EXPECT_TRUE(QFileInfo(file()).isSymLink()) << "the first save replaced the link";
  // Opened by the real path and not through the link, so the values must have reached the linked
  // file itself.
  auto reopened = UserDefaults::openFile(path("dotfiles/orvane/defaults.json"));
  EXPECT_EQ(reopened->integerValue("kept"), 1);
  EXPECT_EQ(reopened->boolValue("first"), true);
  EXPECT_EQ(reopened->integerValue("second"), 2);
  EXPECT_EQ(folderNames(), QStringList{"defaults.json"});
}

TEST_F(UserDefaultsTest, FolderAtTheFilePathIsSetAsideWithWhatItHolds) {
  // Writing a file below this name makes defaults.json itself a folder.
  writeFile("config/Orvane/defaults.json/keep", "k");
  auto defaults = UserDefaults::openFile(file(), kOpenedAt);
  ASSERT_TRUE(defaults->setAside().has_value());
  // The folder is moved as a whole, so the file inside is found under the new name.
  EXPECT_EQ(readFile(defaults->setAside()->keptAt.mid(path().size() + 1) + "/keep"), "k");
  defaults->set("x", 1);
  EXPECT_EQ(open()->integerValue("x"), 1);
}

// A pipe without a writer would block the open (and so the start) forever.
TEST_F(UserDefaultsTest, PipeAtTheFilePathIsSetAsideWithoutWaiting) {
  QDir().mkpath(path("config/Orvane"));
  // mkfifo does not create parent folders, hence the mkpath before it.
  ASSERT_EQ(::mkfifo(QFile::encodeName(file()).constData(), 0600), 0);
  auto defaults = UserDefaults::openFile(file(), kOpenedAt);
  ASSERT_TRUE(defaults->setAside().has_value());
  EXPECT_TRUE(defaults->setAside()->reason.contains(file()))
      << qPrintable(defaults->setAside()->reason);
  struct stat st {};
  // lstat looks at the entry without opening it; reading the pipe to check it would block the
  // test.
  ASSERT_EQ(::lstat(QFile::encodeName(defaults->setAside()->keptAt).constData(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe is kept as it was";
  defaults->set("x", 1);
  EXPECT_EQ(open()->integerValue("x"), 1);
}

TEST_F(UserDefaultsTest, FileThatCannotBeSetAsideIsLeftAloneAndKeptInMemory) {
  // A name so long that the dated one cannot exist: the rename fails, the file must stay.
  const QString name = QString(240, u'd') + ".json";
  writeFile("config/" + name, "{\"a\": ");
  test::LogCapture log;
  auto defaults = UserDefaults::openFile(path("config/" + name), kOpenedAt);
  ASSERT_TRUE(defaults->loadError().has_value());
  ASSERT_TRUE(defaults->loadProblem().has_value());
  EXPECT_EQ(defaults->loadProblem()->kind, files::FileError::Kind::invalidContent);
  EXPECT_FALSE(defaults->setAside().has_value());
  EXPECT_FALSE(log.messages("settings not loaded, file left as it is").isEmpty());
  // With a load error set, persist returns before it writes, so the value can be read back but the
  // broken file keeps its bytes.
  defaults->set("x", true);
  EXPECT_EQ(defaults->boolValue("x"), true);
  EXPECT_EQ(readFile("config/" + name), "{\"a\": ");
  // No dated copy and no temporary file may appear next to it.
  EXPECT_EQ(QDir(path("config")).entryList(QDir::Files | QDir::Hidden), QStringList{name});
}

TEST_F(UserDefaultsTest, WriteFailureIsSignalledOnceUntilAWriteSucceeds) {
  // With a plain file named config, the folder below it cannot be made, so every save fails until
  // the file is removed.
  writeFile("config", "not a folder");
  auto defaults = open();
  QSignalSpy failed(defaults.get(), &UserDefaults::writeFailed);
  // The first failure fills lastWriteError_; the next two find it already set and emit nothing.
  defaults->set("a", 1);
  defaults->set("a", 2);
  defaults->set("b", 3);
  EXPECT_EQ(failed.size(), 1);
  ASSERT_TRUE(defaults->lastWriteError().has_value());

  ASSERT_TRUE(QFile::remove(path("config")));
  // With the obstacle gone, this save creates the folders and clears the error, and success sends
  // no signal of its own.
  defaults->set("c", 4);
  EXPECT_FALSE(defaults->lastWriteError().has_value());
  EXPECT_EQ(failed.size(), 1);
  ASSERT_TRUE(QFile::remove(file()));
  // A folder that is not empty now stands at the target and stops the final rename, which starts a
  // second run of failures.
  writeFile("config/Orvane/defaults.json/inside", "blocks the rename");
  defaults->set("d", 5);
  EXPECT_EQ(failed.size(), 2) << "a new run of failures is told again";
}

TEST_F(UserDefaultsTest, WriteCutShortLeavesThePreviousFileAndLosesNothing) {
  auto defaults = open();
  defaults->set("a", "first");
  const QByteArray before = readFile("config/Orvane/defaults.json");
  {
    test::LogCapture log;
    {
      // Leaves room for ten bytes more than the present file, far too few for 5000 characters, so
      // the write breaks off midway. The limit has to end with this scope, because a later save is
      // larger.
      test::FileSizeLimit limit(before.size() + 10);
      defaults->set("big", QString(5000, u'x'));
    }
    ASSERT_TRUE(defaults->lastWriteError().has_value());
    // EFBIG is what the system reports for a write beyond the file size limit, so the store must
    // pass the number on unchanged.
    EXPECT_EQ(defaults->lastWriteError()->sysErrno, EFBIG);
    EXPECT_FALSE(log.messages("settings not written").isEmpty());
  }
  // The new state goes to another file first, so a write that breaks off cannot damage the old
  // content.
  EXPECT_EQ(readFile("config/Orvane/defaults.json"), before);
  EXPECT_EQ(folderNames(), QStringList{"defaults.json"});
  EXPECT_EQ(defaults->stringValue("big"), QString(5000, u'x'));

  // The next change writes the whole state, the value that failed included.
  defaults->set("c", 3);
  EXPECT_FALSE(defaults->lastWriteError().has_value());
  auto reopened = open();
  EXPECT_EQ(reopened->stringValue("a"), "first");
  EXPECT_EQ(reopened->stringValue("big"), QString(5000, u'x'));
  EXPECT_EQ(reopened->integerValue("c"), 3);
}

TEST_F(UserDefaultsTest, FailedRenameLeavesWhatIsThere) {
  auto defaults = open();
  defaults->set("a", 1);
  // Something replaced the file with a folder while we run: the rename cannot go through.
  ASSERT_TRUE(QFile::remove(file()));
  writeFile("config/Orvane/defaults.json/inside", "keep");
  test::LogCapture log;
  defaults->set("a", 2);
  ASSERT_TRUE(defaults->lastWriteError().has_value());
  // The kind is not missing, so persist does not try to create folders and write again.
  EXPECT_EQ(defaults->lastWriteError()->kind, files::FileError::Kind::writeFailed);
  EXPECT_EQ(readFile("config/Orvane/defaults.json/inside"), "keep");
  EXPECT_EQ(folderNames(), QStringList{"defaults.json"});
  // Memory keeps the newer value although the disk refused it.
  EXPECT_EQ(defaults->integerValue("a"), 2);
}

TEST_F(UserDefaultsTest, FileInPlaceOfTheFolderMakesWritesFail) {
  writeFile("config", "not a folder");
  auto defaults = open();
  EXPECT_FALSE(defaults->loadError().has_value());  // nothing there to read: a fresh start
  test::LogCapture log;
  defaults->set("a", true);
  ASSERT_TRUE(defaults->lastWriteError().has_value());
  // A plain file in the middle of the path is told apart from a folder that is merely missing.
  EXPECT_EQ(defaults->lastWriteError()->kind, files::FileError::Kind::notADirectory);
  EXPECT_EQ(defaults->boolValue("a"), true);
  EXPECT_EQ(readFile("config"), "not a folder");
}

TEST_F(UserDefaultsTest, NonFiniteNumbersAreRefused) {
  auto defaults = open();
  defaults->set("d", 1.0);
  // Connected after the first set, whose signal would otherwise be counted.
  QSignalSpy spy(defaults.get(), &UserDefaults::valueChanged);
  test::LogCapture log;
  defaults->set("d", std::numeric_limits<double>::quiet_NaN());
  // The infinity sits inside a list, so the check has to look into containers; the whole list is
  // refused, not just that element.
  defaults->set("list", QJsonArray{1, std::numeric_limits<double>::infinity()});
  EXPECT_EQ(defaults->doubleValue("d"), 1.0);
  EXPECT_FALSE(defaults->contains("list"));
  EXPECT_EQ(spy.count(), 0);
  // One message for each refused key.
  EXPECT_EQ(log.messages("not stored").size(), 2);
  // The file stays writable.
  defaults->set("e", 2.5);
  EXPECT_EQ(open()->doubleValue("e"), 2.5);
}

// --- argument domain ---

TEST_F(UserDefaultsTest, ArgumentsOverrideStoredValuesWithoutBeingWritten) {
  writeFile("config/Orvane/defaults.json", R"({"a": 1, "b": "stored"})");
  auto defaults = open();
  // The program name has no leading dash and is skipped. "--switch" is skipped because of its
  // second dash, and the "x" after it because it has none. "-dangling" has no value and is
  // dropped.
  defaults->setArgumentDomain({"/usr/bin/orvane",
                               "-a",
                               "5",
                               "-flag",
                               "YES",
                               "-off",
                               "NO",
                               "-list",
                               "[1, 2]",
                               "-text",
                               "hello world",
                               "-pair",
                               "1,2",
                               "--switch",
                               "x",
                               "-empty",
                               "",
                               "-quoted",
                               "\"q\"",
                               "-nullish",
                               "null",
                               "-obj",
                               "{\"k\": true}",
                               "-dangling"});
  EXPECT_EQ(defaults->integerValue("a"), 5);
  EXPECT_EQ(defaults->stringValue("b"), "stored");
  EXPECT_EQ(defaults->boolValue("flag"), true);
  EXPECT_EQ(defaults->boolValue("off"), false);
  EXPECT_EQ(defaults->arrayValue("list"), (QJsonArray{1, 2}));
  EXPECT_EQ(defaults->stringValue("text"), "hello world");
  // Inside the brackets this text makes two elements and not one, so it stays text.
  EXPECT_EQ(defaults->stringValue("pair"), "1,2");
  EXPECT_EQ(defaults->stringValue("empty"), "");
  // The quotes belong to the JSON string and are gone after parsing; a plain word would give the
  // same kind of value without them.
  EXPECT_EQ(defaults->stringValue("quoted"), "q");
  EXPECT_EQ(defaults->stringValue("nullish"), "null");
  EXPECT_EQ(defaults->dictionaryValue("obj"), (QJsonObject{{"k", true}}));
  EXPECT_FALSE(defaults->contains("dangling"));
  EXPECT_FALSE(defaults->contains("-switch"));
  EXPECT_FALSE(defaults->contains("switch"));
  // The key "a" is in both domains and is listed once; "b" comes from the file alone.
  EXPECT_EQ(defaults->keys(), (QStringList{"a", "b", "empty", "flag", "list", "nullish", "obj",
                                           "off", "pair", "quoted", "text"}));

  // set() writes the stored domain; the argument still wins on read.
  defaults->set("a", 7);
  EXPECT_EQ(defaults->integerValue("a"), 5);
  defaults->remove("b");
  EXPECT_FALSE(defaults->contains("b"));

  auto reopened = open();
  // "b" was removed and the arguments are not saved, so "a" is all the file holds.
  EXPECT_EQ(reopened->keys(), QStringList{"a"});
  EXPECT_EQ(reopened->integerValue("a"), 7);

  // An empty list replaces the whole domain, which uncovers the stored 7.
  defaults->setArgumentDomain({});
  EXPECT_EQ(defaults->integerValue("a"), 7);
  EXPECT_FALSE(defaults->contains("flag"));
}

// --- change notification ---

TEST_F(UserDefaultsTest, SignalsOnlyRealChangesAfterTheWrite) {
  auto defaults = open();
  QStringList seen;
  std::optional<qint64> storedWhenSignalled;
  QObject::connect(defaults.get(), &UserDefaults::valueChanged, [&](const QString& key) {
    seen << key;
    // Opens a second store on the file while the signal is being delivered. If the signal came
    // before the write, the new value would not be there yet.
    if (key == "k") storedWhenSignalled = open()->integerValue("k");
  });

  defaults->set("k", 1);
  EXPECT_EQ(storedWhenSignalled, 1);  // already on disk when the signal came
  defaults->set("k", 1);
  defaults->set("k", 1.0);  // the same JSON number
  defaults->set("k", 2);
  defaults->set("k", "2");  // another type is a change
  defaults->remove("k");
  defaults->remove("k");
  defaults->remove("never");
  // Eight calls give four signals: 1, then 2, then "2", then the first removal. The repeats and
  // the removals of a missing key are silent.
  EXPECT_EQ(seen, (QStringList{"k", "k", "k", "k"}));

  seen.clear();
  defaults->setArgumentDomain({"-x", "1", "-y", "2"});
  defaults->setArgumentDomain({"-x", "1", "-y", "2"});
  defaults->setArgumentDomain({"-x", "1"});
  seen.sort();
  // The first call announces x and y, the repeat nothing, and the third call y, because it
  // vanished.
  EXPECT_EQ(seen, (QStringList{"x", "y", "y"}));
}

// --- threads ---

TEST_F(UserDefaultsTest, ConcurrentSetsLoseNoKey) {
  constexpr int kThreads = 4;
  constexpr int kKeysEach = 25;
  auto defaults = open();
  // QSignalSpy is not safe to fill from several threads; count directly instead.
  std::atomic<int> emitted{0};
  // The direct connection runs the lambda on the emitting thread, hence the atomic counter. A
  // queued one would wait for an event loop that this test does not run.
  QObject::connect(
      defaults.get(), &UserDefaults::valueChanged, defaults.get(),
      [&emitted](const QString&) { ++emitted; }, Qt::DirectConnection);
  {
    // A jthread joins in its destructor, so leaving the scope waits for all the threads before the
    // counts are read.
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&defaults, t] {
        for (int i = 0; i < kKeysEach; ++i) {
          // Keys and values differ between threads: thread 2 at step 3 stores 2003 under "t2.k3".
          // Any lost or mixed-up write can thus be traced to its origin. The keys() call after it
          // adds readers to the contention.
          defaults->set(QStringLiteral("t%1.k%2").arg(t).arg(i), qint64(t * 1000 + i));
          (void)defaults->keys();
        }
      });
    }
  }
  EXPECT_EQ(emitted.load(), kThreads * kKeysEach);
  EXPECT_EQ(defaults->keys().size(), kThreads * kKeysEach);
  EXPECT_FALSE(defaults->lastWriteError().has_value());
  auto reopened = open();
  // All 100 keys must be in the file. If an older snapshot were written after a newer one, some
  // would be missing here although memory holds them.
  ASSERT_EQ(reopened->keys().size(), kThreads * kKeysEach);
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kKeysEach; ++i) {
      EXPECT_EQ(reopened->integerValue(QStringLiteral("t%1.k%2").arg(t).arg(i)), t * 1000 + i);
    }
  }
}

// --- conversions and copying ---

struct ConversionCase {
  const char* name;
  QJsonValue value;  // Undefined: absent
  bool asBool;
  double asDouble;
};

// These stores have no file, so the plain parameter fixture is enough.
class UserDefaultsConversions : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(UserDefaultsConversions, FollowThePlatformRules) {
  auto defaults = UserDefaults::inMemory();
  // Setting Undefined in an empty store changes nothing, which is how the first row gets a missing
  // key.
  defaults->setRawValue("k", GetParam().value);
  EXPECT_EQ(defaults->convertedBool("k"), GetParam().asBool);
  EXPECT_EQ(defaults->convertedDouble("k"), GetParam().asDouble);
}

// Bool and Double can disagree on the same text: "YES" is true but 0, and " 0.5 " is 0.5 but
// false, since after trimming it is still not an integer. "inf" is refused by both.
INSTANTIATE_TEST_SUITE_P(
    Table, UserDefaultsConversions,
    ::testing::Values(
        ConversionCase{"absent", QJsonValue::Undefined, false, 0},
        ConversionCase{"true", true, true, 1}, ConversionCase{"false", false, false, 0},
        ConversionCase{"zero", 0, false, 0}, ConversionCase{"fraction", 2.5, true, 2.5},
        ConversionCase{"textYES", "YES", true, 0}, ConversionCase{"textTrue", "True", true, 0},
        ConversionCase{"textNo", "no", false, 0}, ConversionCase{"textOne", "1", true, 1},
        ConversionCase{"textZero", "0", false, 0}, ConversionCase{"textHalf", " 0.5 ", false, 0.5},
        ConversionCase{"textWords", "abc", false, 0},
        ConversionCase{"textInfinity", "inf", false, 0},
        ConversionCase{"array", QJsonArray{1}, false, 0}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(UserDefaultsTest, RawValuesCopyBetweenStores) {
  auto source = UserDefaults::inMemory();
  source->set("b", true);
  source->set("blob", QByteArray("xyz"));
  source->set("n", 4);
  auto target = UserDefaults::inMemory();
  // The raw form carries data in its tagged object, so the blob arrives as data and not as a
  // dictionary.
  for (const QString& key : source->keys()) target->setRawValue(key, source->rawValue(key));
  EXPECT_EQ(target->boolValue("b"), true);
  EXPECT_EQ(target->dataValue("blob"), "xyz");
  EXPECT_EQ(target->integerValue("n"), 4);
  target->setRawValue("n", QJsonValue::Null);
  EXPECT_FALSE(target->contains("n"));
  // The null removed the key and was not stored, so the raw value is Undefined.
  EXPECT_EQ(target->rawValue("n"), QJsonValue(QJsonValue::Undefined));
}

TEST_F(UserDefaultsTest, InMemoryStoreTouchesNoFile) {
  auto defaults = UserDefaults::inMemory();
  defaults->set("a", 1);
  EXPECT_EQ(defaults->integerValue("a"), 1);
  EXPECT_FALSE(defaults->loadError().has_value());
  EXPECT_FALSE(defaults->lastWriteError().has_value());
  // The directory belongs to the fixture; a store without a path must leave nothing in it.
  EXPECT_TRUE(QDir(path()).isEmpty());
}

// --- batch writes ---

TEST_F(UserDefaultsTest, BatchIsWrittenOnceBeforeAnyChangeIsAnnounced) {
  auto defaults = open();
  defaults->set("kept", 1);
  defaults->set("gone", "x");
  QStringList announced;
  QList<QJsonObject> onDiskAtFirstSignal;
  QObject::connect(defaults.get(), &UserDefaults::valueChanged, [&](const QString& key) {
    announced.append(key);
    // The file is read at the first signal only. Had the pairs been written one by one, the later
    // ones would still be missing from it.
    if (announced.size() == 1) {
      QFile stored(file());
      EXPECT_TRUE(stored.open(QIODevice::ReadOnly));
      onDiskAtFirstSignal.append(QJsonDocument::fromJson(stored.readAll()).object());
    }
  });

  // Three of the five pairs change something: "kept" already holds 1, and the NaN is refused
  // without stopping the pairs around it.
  defaults->setRawValues({{"kept", 1},
                          {"a", "text"},
                          {"b", true},
                          {"nan", std::numeric_limits<double>::quiet_NaN()},
                          {"gone", QJsonValue::Undefined}});

  EXPECT_EQ(announced, (QStringList{"a", "b", "gone"}))
      << "unchanged and refused values are silent";
  ASSERT_EQ(onDiskAtFirstSignal.size(), 1);
  EXPECT_EQ(onDiskAtFirstSignal[0], (QJsonObject{{"kept", 1}, {"a", "text"}, {"b", true}}))
      << "one write holds the whole batch";
  EXPECT_FALSE(defaults->contains("nan"));
}

TEST_F(UserDefaultsTest, BatchWithoutChangeWritesNothing) {
  auto defaults = open();
  QSignalSpy changes(defaults.get(), &UserDefaults::valueChanged);
  // Removing a key that is not there changes nothing, so the call ends before persist and not even
  // an empty file is created.
  defaults->setRawValues({{"absent", QJsonValue::Undefined}});
  EXPECT_EQ(changes.count(), 0);
  EXPECT_FALSE(QFileInfo::exists(file()));
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

TEST(UserDefaultsArgumentValueTest, ReadsTheCommandLineAlone) {
  auto defaults = UserDefaults::inMemory();
  defaults->set("stored", true);
  defaults->set("both", QStringLiteral("stored"));
  defaults->setArgumentDomain({"-both", "given", "-flag", "YES"});
  // The key is in both domains and the argument is returned.
  EXPECT_EQ(defaults->argumentValue("both"), QJsonValue(QStringLiteral("given")));
  EXPECT_EQ(defaults->argumentValue("flag"), QJsonValue(true));
  // Unlike rawValue, argumentValue does not fall back to the stored domain.
  EXPECT_TRUE(defaults->argumentValue("stored").isUndefined());
}

}  // namespace
}  // namespace orvane
