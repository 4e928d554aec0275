/*
 * Opens persona stores on files in a temporary folder, changes them through their public methods,
 * and compares the library in memory, the bytes on disk and the signals sent. Opening another
 * store on the same path plays the part of the next application start. Where a test claims that
 * nothing was saved, it compares the file's bytes from before and after, so even a save of equal
 * content in another layout is caught. The wall clock and the interface language are set by the
 * tests that depend on them, since names of files set aside, default persona names and messages
 * are derived from them.
 */
#include "interview/persona/assist_profile_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSignalSpy>
#include <QTimeZone>

#include "foundation/env.h"
#include "foundation/scheduler.h"
#include "model/data_layout.h"
#include "model/text/ui_text_storage.h"
#include "support/qt_printing.h"
#include "support/temp_dir.h"
#include "support/ui_language.h"
#include "support/waited_pipe.h"

namespace orvane {
namespace {

// Decodes the Japanese and Chinese literals as UTF-8. It is always called with a parenthesis, so
// the compiler sees a function and not the u8 literal prefix.
QString u8(const char* text) { return QString::fromUtf8(text); }

class AssistProfileStoreTest : public test::TempDirTest {
 protected:
  // Each call constructs a new store and so reads the file again. The result is a pointer because
  // a QObject cannot be copied.
  std::unique_ptr<AssistProfileStore> open(const QString& file) {
    return std::make_unique<AssistProfileStore>(file, scheduler_);
  }

  // A library file in the temporary folder, written compactly so that any rewrite shows.
  QString libraryFile(const AssistProfileLibrary& library) {
    // value() throws when encoding failed, so a broken fixture stops the test instead of leaving
    // an empty file.
    writeFile(u"assist-profiles.json"_qs,
              json::writeCompact(library.toJson(), {.escapeSlashes = false}).value());
    return path(u"assist-profiles.json"_qs);
  }

  // The ids differ on each call, so a test has to keep one result and take its ids from there.
  // Neither a default nor a selection is set here.
  static AssistProfileLibrary threePersonas() {
    AssistProfileLibrary library;
    for (const char* name : {"A", "B", "C"}) {
      library.profiles.append(AssistProfile::blank(QString::fromLatin1(name)));
    }
    return library;
  }

  // The store keeps a reference to the scheduler. As a fixture member it outlives the stores,
  // which are locals of the test bodies.
  ManualScheduler scheduler_;
};

TEST_F(AssistProfileStoreTest, FileLocation) {
  DataLayout layout;
  layout.supportRoot = path(u"support"_qs);
  {
    // Removes a value that the developer's own environment may hold. The block ends this override
    // before the next one begins.
    const env::ScopedOverride unset(AssistProfileStore::kFileEnvironmentKey, std::nullopt);
    EXPECT_EQ(AssistProfileStore::defaultFilePath(layout),
              path(u"support/assist-profiles.json"_qs));
  }
  // A relative path is resolved against the current folder, not against the support root set
  // above.
  const env::ScopedOverride relative(AssistProfileStore::kFileEnvironmentKey, u"rel/p.json"_qs);
  EXPECT_EQ(AssistProfileStore::defaultFilePath(layout),
            QDir::current().filePath(u"rel/p.json"_qs));
}

TEST_F(AssistProfileStoreTest, FirstChangeCreatesTheMissingFolderAndNamesAreUnique) {
  DataLayout layout;
  // The environment variable has to win, so nothing may be read from or written to this root.
  layout.supportRoot = path(u"unused"_qs);
  const env::ScopedOverride file(AssistProfileStore::kFileEnvironmentKey,
                                 path(u"missing/deeper/profiles.json"_qs));
  auto store = open(AssistProfileStore::defaultFilePath(layout));
  EXPECT_EQ(store->library(), AssistProfileLibrary::builtInDefault());
  EXPECT_FALSE(QFile::exists(store->filePath())) << "loading writes nothing";

  {
    // The name is made in the language in force when the persona is added and is then stored as
    // plain text. The Chinese name therefore does not collide with the first English one, and only
    // the third persona needs the suffix 2.
    const test::UiLanguage chinese("zh-CN");
    store->addProfile();
    EXPECT_EQ(store->library().selectedProfile().name, u8("新 Profile"));
  }
  {
    const test::UiLanguage english("en-US");
    store->addProfile();
    EXPECT_EQ(store->library().selectedProfile().name, u8("New profile"));
    store->addProfile();
    EXPECT_EQ(store->library().selectedProfile().name, u8("New profile 2"));
  }
  EXPECT_EQ(store->saveError(), QString());
  EXPECT_EQ(AssistProfileLibrary::decode(readFile(u"missing/deeper/profiles.json"_qs)).value(),
            store->library());
  EXPECT_EQ(open(store->filePath())->library(), store->library()) << "read back at the next start";
}

TEST_F(AssistProfileStoreTest, DuplicateGetsAFreeCopyName) {
  AssistProfileLibrary library;
  // The first choice for a copy of X is already taken here, so the number 2 has to be appended.
  library.profiles = {AssistProfile::blank(u"X"_qs), AssistProfile::blank(u8("X 副本"))};
  auto store = open(libraryFile(library));
  store->duplicateProfile(library.profiles[0].id);
  EXPECT_EQ(store->library().profiles.size(), 3);
  EXPECT_EQ(store->library().selectedProfile().name, u8("X 副本 2"));
}

TEST_F(AssistProfileStoreTest, DeleteCases) {
  const AssistProfileLibrary base = threePersonas();
  const QUuid a = base.profiles[0].id, b = base.profiles[1].id, c = base.profiles[2].id;
  struct Row {
    const char* what;
    QUuid selected;
    QUuid deleted;
    QUuid selectedAfter;
  };
  // Deleting the selected persona selects the one that moves into its place: without A, B is
  // first. C has no successor, so the new last one, B, is selected. Deleting B while A is selected
  // leaves the selection alone.
  const Row rows[] = {
      {"selected first", a, a, b}, {"selected last", c, c, b}, {"not selected", a, b, a}};
  for (const Row& row : rows) {
    AssistProfileLibrary library = base;
    library.selectedID = row.selected;
    auto store = open(libraryFile(library));
    store->deleteProfile(row.deleted);
    EXPECT_EQ(store->library().profiles.size(), 2) << row.what;
    EXPECT_EQ(store->library().selectedID, row.selectedAfter) << row.what;
  }

  AssistProfileLibrary withDefault = base;
  withDefault.defaultID = b;
  // Two companies point at the persona to be deleted and one does not. Both of the first must go
  // along with the default, or they would name a persona that no longer exists.
  withDefault.companyBindings = {{u8("ソニー"), b}, {u8("楽天"), b}, {u8("トヨタ"), c}};
  auto store = open(libraryFile(withDefault));
  store->deleteProfile(b);
  EXPECT_FALSE(store->library().defaultID.has_value());
  EXPECT_EQ(store->library().companyBindings, (QMap<QString, QUuid>{{u8("トヨタ"), c}}));

  AssistProfileLibrary single;
  single.profiles = {AssistProfile::blank(u"only"_qs)};
  const QString file = libraryFile(single);
  const QByteArray before = readFile(u"assist-profiles.json"_qs);
  auto last = open(file);
  QSignalSpy changed(last.get(), &AssistProfileStore::libraryChanged);
  last->deleteProfile(single.profiles[0].id);
  // An id that is not in the library is ignored in the same way as the last persona.
  last->deleteProfile(QUuid::createUuid());
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(readFile(u"assist-profiles.json"_qs), before) << "the last persona stays; no write";
}

TEST_F(AssistProfileStoreTest, NoOpCommitsLeaveTheFileUntouched) {
  AssistProfileLibrary library = threePersonas();
  library.selectedID = library.profiles[1].id;
  const QString file = libraryFile(library);
  const QByteArray before = readFile(u"assist-profiles.json"_qs);
  auto store = open(file);
  QSignalSpy changed(store.get(), &AssistProfileStore::libraryChanged);
  // Each of the next six calls leaves an equal library behind, so commit has nothing to publish or
  // save: the persona is already selected, an id is unknown, or a binding has no usable key or no
  // target.
  store->select(library.profiles[1].id);
  store->select(QUuid::createUuid());
  store->updateProfile(AssistProfile::blank(u"unknown"_qs));
  store->setDefaultProfile(QUuid::createUuid());
  store->bindCompany(u8("株式会社"), library.profiles[0].id);  // empty key
  store->bindCompany(u8("ソニー"), std::nullopt);              // nothing bound
  store->restoreBuiltInProfiles();  // changes: appends the three built-ins
  // Only the restore counts: three personas plus three built-ins give the six below.
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(store->library().profiles.size(), 6);
  EXPECT_NE(readFile(u"assist-profiles.json"_qs), before);
  const QByteArray saved = readFile(u"assist-profiles.json"_qs);
  // All three built-ins are present now, so a second restore is a no-op too.
  store->restoreBuiltInProfiles();
  EXPECT_EQ(readFile(u"assist-profiles.json"_qs), saved);
  EXPECT_EQ(changed.count(), 1);
}

TEST_F(AssistProfileStoreTest, BindAndActivate) {
  AssistProfileLibrary library = threePersonas();
  const QUuid a = library.profiles[0].id, b = library.profiles[1].id, c = library.profiles[2].id;
  library.selectedID = a;
  auto store = open(libraryFile(library));

  // With neither a binding nor a default to go to, the current selection stays.
  EXPECT_FALSE(store->activateProfileForCompany(u8("ソニー"))) << "no binding, no default";
  EXPECT_EQ(store->library().selectedID, a);

  store->setDefaultProfile(b);
  EXPECT_TRUE(store->activateProfileForCompany(u8("ソニー")));
  EXPECT_EQ(store->library().selectedID, b);
  // No company at all also leads to the default. The result reports a change of selection, not
  // whether a persona was found, hence false.
  EXPECT_FALSE(store->activateProfileForCompany(std::nullopt)) << "default already selected";

  // The company name is reduced to a key before it is stored: the legal form is dropped and the
  // rest remains. Another spelling of the legal form, as in the activation below, finds the same
  // binding.
  store->bindCompany(u8("ソニー株式会社"), c);
  EXPECT_EQ(store->library().companyBindings.value(u8("ソニー")), c);
  EXPECT_FALSE(store->activateProfileForCompany(u8("ＳＯＮＹ"))) << "unbound: the selected default";
  EXPECT_TRUE(store->activateProfileForCompany(u8("(株)ソニー")));
  EXPECT_EQ(store->library().selectedID, c);

  store->bindCompany(u8("ソニー"), QUuid::createUuid());
  EXPECT_TRUE(store->library().companyBindings.isEmpty()) << "unknown id removes the binding";
}

TEST_F(AssistProfileStoreTest, DraftWhileABuiltInIsSelectedMakesTheOwnPersona) {
  AssistProfileLibrary library = AssistProfileLibrary::builtInDefault();
  // Deliberately not the job-interview persona, so that the comparison below shows which built-in
  // the new persona is copied from.
  library.selectedID = AssistProfile::bilingualMeetingPreset().id;
  const QString file = libraryFile(library);
  ProfileDraft draft;
  draft.intro = u8("エンジニアです");
  struct Row {
    const char* language;
    const char* name;
  };
  // The default name depends on the language, so the whole sequence runs once for each, starting
  // from the same file.
  for (const Row& row : {Row{"en-US", "My profile"}, Row{"zh-CN", "我的档案"}}) {
    const test::UiLanguage language(row.language);
    auto store = open(file);
    EXPECT_EQ(store->customSelectedProfile(), std::nullopt);
    store->applyProfileDraft(ProfileDraft());
    EXPECT_EQ(store->library(), library) << "an empty draft does nothing";

    store->applyProfileDraft(draft);
    ASSERT_EQ(store->library().profiles.size(), 4);
    const AssistProfile made = store->library().selectedProfile();
    EXPECT_EQ(made.name, u8(row.name));
    EXPECT_FALSE(AssistProfile::isBuiltInId(made.id));
    EXPECT_EQ(made.identity, draft.intro);
    // The expected persona is built independently from the preset and the draft. The id is new
    // each time and the name was checked above, so both are taken over from the result.
    AssistProfile expected = AssistProfile::jobInterviewPreset();
    draft.apply(expected);
    expected.id = made.id;
    expected.name = made.name;
    EXPECT_EQ(made, expected) << "the job-interview settings, whatever built-in was selected";
    EXPECT_EQ(store->customSelectedProfile(), made);

    const QByteArray saved = readFile(u"assist-profiles.json"_qs);
    store->applyProfileDraft(ProfileDraft(made));
    EXPECT_EQ(readFile(u"assist-profiles.json"_qs), saved) << "an unchanged form writes nothing";

    // The same empty draft that did nothing at the start now clears the identity, because the
    // selected persona is the user's own.
    store->applyProfileDraft(ProfileDraft());
    EXPECT_EQ(store->library().selectedProfile().identity, QString()) << "empty draft clears";
    // Puts the three built-ins back for the next language, since this round left a fourth persona
    // on disk.
    writeFile(u"assist-profiles.json"_qs, library.encode());
  }
}

TEST_F(AssistProfileStoreTest, AFileWhereTheFolderMustBeSetsSaveErrorAndKeepsTheChange) {
  // A plain file stands where the parent folder would have to be created, so every save fails
  // without any change of permissions.
  writeFile(u"blocker"_qs, "a file");
  auto store = open(path(u"blocker/profiles.json"_qs));
  QSignalSpy errors(store.get(), &AssistProfileStore::saveErrorChanged);
  store->addProfile();
  EXPECT_TRUE(store->saveError().startsWith(u8("Profile 保存失败：")))
      << store->saveError().toStdString();
  EXPECT_EQ(store->library().profiles.size(), 4) << "not rolled back";
  EXPECT_EQ(errors.count(), 1);
  // The change itself goes through and the save fails again, but with the same text, so the signal
  // is not repeated.
  store->addProfile();
  EXPECT_EQ(errors.count(), 1) << "an equal message notifies nobody";
}

TEST_F(AssistProfileStoreTest, ReadableOrMissingFilesHaveNoReadProblem) {
  EXPECT_TRUE(open(path(u"missing.json"_qs))->readProblem().isEmpty());
  auto store = open(path(u"assist-profiles.json"_qs));
  // The save leaves a regular, decodable file, which the next store reads without complaint.
  store->addProfile();
  EXPECT_TRUE(open(path(u"assist-profiles.json"_qs))->readProblem().isEmpty());
}

TEST_F(AssistProfileStoreTest, AnUndecodableFileIsSetAsideBeforeTheFirstSave) {
  // The clock stands still, so the name of the file set aside can be predicted.
  scheduler_.setWallNow(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), QTimeZone::utc()));
  // The stamp is in local time and thus depends on the machine's zone, so it is computed and not
  // written out. Where local time is UTC it reads 20260304-050607.
  const QString stamp = QLocale(u"en_US_POSIX"_qs)
                            .toString(scheduler_.wallNow().toLocalTime(), u"yyyyMMdd-HHmmss"_qs);
  struct Row {
    const char* what;
    QByteArray bytes;
  };
  // The second row is valid JSON, but one entry that is no object empties the whole list, and a
  // library without personas counts as undecodable.
  const Row rows[] = {{"not JSON", "{\"profiles\": [ broken"},
                      {"no personas", R"({"profiles": [{"name": "A"}, 1]})"}};
  for (const Row& row : rows) {
    writeFile(u"assist-profiles.json"_qs, row.bytes);
    auto store = open(path(u"assist-profiles.json"_qs));
    EXPECT_EQ(store->library(), AssistProfileLibrary::builtInDefault()) << row.what;
    EXPECT_EQ(readFile(u"assist-profiles.json"_qs), row.bytes) << "loading moves nothing";
    // Said where the personas show, with where the file is.
    EXPECT_EQ(store->readProblem(), UIText::personaFileUnreadable(path(u"assist-profiles.json"_qs)))
        << row.what;
    QSignalSpy told(store.get(), &AssistProfileStore::readProblemChanged);
    // The job-interview persona is selected in the built-in library, so this is a real change. It
    // leads to the first save, and the old file has to be moved away before that.
    store->select(AssistProfile::businessPreset().id);
    const QString aside = u"assist-profiles.json.unreadable-"_qs + stamp;
    EXPECT_EQ(told.count(), 1);
    EXPECT_EQ(store->readProblem(), UIText::personaFileSetAside(path(aside))) << row.what;
    EXPECT_EQ(readFile(aside), row.bytes) << row.what;
    EXPECT_EQ(AssistProfileLibrary::decode(readFile(u"assist-profiles.json"_qs)).value(),
              store->library());
    // By now the file is the store's own. Setting it aside again would be wrong, so the kept bytes
    // must still be the original ones.
    store->select(AssistProfile::jobInterviewPreset().id);
    EXPECT_EQ(readFile(aside), row.bytes) << "set aside once";
    // With the clock standing still, the next row would get the same name for its file.
    QFile::remove(path(aside));
  }
}

// A named pipe at the file's name (nothing writes to it) is read at start: it is not waited on,
// holds nothing to keep and is set aside at once, and the start says where it went.
TEST_F(AssistProfileStoreTest, APipeAtTheFileIsNotWaitedOnAndIsSetAsideAtOnce) {
  // The reason is checked further down for the full-width colon after the path, which depends on
  // the language.
  const test::UiLanguage japanese("ja");
  scheduler_.setWallNow(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), QTimeZone::utc()));
  const QString stamp = QLocale(u"en_US_POSIX"_qs)
                            .toString(scheduler_.wallNow().toLocalTime(), u"yyyyMMdd-HHmmss"_qs);
  const QString file = path(u"assist-profiles.json"_qs);
  test::WaitedPipe pipe(file);
  ASSERT_TRUE(pipe.made());
  auto store = open(file);
  EXPECT_FALSE(pipe.wasWaitedOn()) << "the start waited for a writer";
  EXPECT_EQ(store->library(), AssistProfileLibrary::builtInDefault());
  const QString aside = path(u"assist-profiles.json.unreadable-"_qs + stamp);
  EXPECT_TRUE(QFileInfo(aside).exists()) << "renamed, as the settings file is";
  // Unlike an undecodable regular file, which stays until the first save, the pipe leaves its name
  // free as soon as the store is constructed.
  EXPECT_FALSE(QFileInfo(file).exists());
  ASSERT_TRUE(store->setAsideAtLoad().has_value());
  EXPECT_EQ(store->setAsideAtLoad()->keptAt, aside);
  // Said at the start in the interface language.
  EXPECT_EQ(
      store->setAsideAtLoad()->reason,
      UIText::fileErrorText(
          {.kind = files::FileError::Kind::notRegular, .sysErrno = 0, .path = file, .detail = {}}));
  EXPECT_TRUE(store->setAsideAtLoad()->reason.startsWith(file + u"："_qs))
      << store->setAsideAtLoad()->reason.toStdString();
  EXPECT_EQ(store->readProblem(), UIText::personaFileSetAside(aside));
  // The first save writes a file of its own; what was set aside stays.
  store->select(AssistProfile::businessPreset().id);
  // The pipe no longer occupies the name, so the save succeeds and leaves a regular file.
  EXPECT_TRUE(store->saveError().isEmpty()) << store->saveError().toStdString();
  EXPECT_EQ(AssistProfileLibrary::decode(readFile(u"assist-profiles.json"_qs)).value(),
            store->library());
  EXPECT_TRUE(QFileInfo(aside).exists());
  // This store finds the regular file just saved, so it has nothing to set aside or report.
  EXPECT_FALSE(open(file)->setAsideAtLoad().has_value()) << "said once";
}

}  // namespace
}  // namespace orvane
