/*
 * Runs the editor state against a real store whose library is a JSON file in a temporary
 * directory. A test writes a library, calls open() to build the store and then the state, and
 * drives the state's actions or changes the store behind its back. It then checks the draft, the
 * evaluation or the file, which onDisk() decodes afresh so that the store's memory cannot hide a
 * missing write. The interface language is fixed because several expected names and titles are
 * localized.
 */
#include "ui/interview/assist_profile_editor_state.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include "foundation/json.h"
#include "foundation/scheduler.h"
#include "interview/persona/assist_profile_store.h"
#include "support/qt_printing.h"
#include "support/temp_dir.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

class AssistProfileEditorStateTest : public test::TempDirTest {
 protected:
  static constexpr const char* kFile = "persona/assist-profiles.json";

  // Writes the library as a person's editor would leave it: compact, so a rewrite shows.
  void writeLibrary(const AssistProfileLibrary& library) {
    writeFile(QString::fromLatin1(kFile),
              json::writeCompact(library.toJson(), {.escapeSlashes = false}).value());
  }

  void open() {
    // The state holds a reference to the store, so the old state must go before the next line
    // replaces the store it refers to.
    state.reset();
    store = std::make_unique<AssistProfileStore>(path(QString::fromLatin1(kFile)), scheduler);
    state = std::make_unique<AssistProfileEditorState>(*store);
  }

  // The library as the persona file holds it now.
  AssistProfileLibrary onDisk() const {
    const auto decoded = AssistProfileLibrary::decode(readFile(QString::fromLatin1(kFile)));
    // EXPECT is used because googletest's ASSERT macros need a function that returns void. A file
    // that does not decode still fails the test, and the caller goes on with an empty library.
    EXPECT_TRUE(decoded.has_value());
    return decoded.value_or(AssistProfileLibrary{});
  }
  AssistProfile onDisk(const QUuid& id) const {
    const auto profile = onDisk().profile(id);
    EXPECT_TRUE(profile.has_value());
    return profile.value_or(AssistProfile{});
  }
  QStringList namesOnDisk() const {
    QStringList names;
    // The loop binds to a member of the returned temporary, which keeps the whole library alive
    // until the loop ends.
    for (const AssistProfile& profile : onDisk().profiles) names.append(profile.name);
    return names;
  }

  static AssistProfileLibrary named(std::initializer_list<const char*> names) {
    AssistProfileLibrary library;
    for (const char* name : names) library.profiles.append(AssistProfile::blank(u8(name)));
    // Needs at least one name, since first() must not be called on an empty list. No default
    // persona is set, so tests that need one set it themselves.
    library.selectedID = library.profiles.first().id;
    return library;
  }

  void type(const std::function<void(AssistProfileDraft&)>& edit) { state->editDraft(edit); }

  const test::UiLanguage chinese{"zh-CN"};
  ManualScheduler scheduler;
  // Declared before the state so that it is destroyed after it; members go in reverse order and
  // the state refers to the store.
  std::unique_ptr<AssistProfileStore> store;
  std::unique_ptr<AssistProfileEditorState> state;
};

TEST_F(AssistProfileEditorStateTest, ABlankNameLeavesSaveDisabledAndKeepsTheStoredName) {
  writeLibrary(named({"Sales"}));
  open();
  const QUuid id = store->library().selectedProfile().id;
  for (const char* blank : {"", "   ", "\u3000\u3000", "\t"}) {
    type([&](AssistProfileDraft& d) { d.profile.name = u8(blank); });
    EXPECT_FALSE(state->evaluate().canSave()) << blank;
  }
  // The name in the draft is still the tab from the last round, so this save has a real change and
  // a blank name at once. The identity must be written and the name must stay "Sales".
  type([&](AssistProfileDraft& d) { d.profile.identity = u8("学生"); });
  ASSERT_TRUE(state->evaluate().canSave());
  state->save();
  EXPECT_EQ(onDisk(id).name, u8("Sales"));
  EXPECT_EQ(onDisk(id).identity, u8("学生"));
  EXPECT_EQ(state->draft().profile.name, u8("Sales")) << "reloaded from the saved profile";
  EXPECT_FALSE(state->hasUnsavedChanges());
}

TEST_F(AssistProfileEditorStateTest, TagsTypedWithFullWidthSeparatorsSaveNormalised) {
  writeLibrary(named({"Sales"}));
  open();
  const QUuid id = store->library().selectedProfile().id;
  // The full-width comma and the ideographic comma both separate. "a" repeats "A" in another case
  // and is dropped, which leaves A and B with the first spelling kept.
  type([](AssistProfileDraft& d) { d.tagsText = u8("A，a、B"); });
  ASSERT_TRUE(state->hasUnsavedChanges());
  state->save();
  EXPECT_EQ(onDisk(id).tags, (QStringList{u8("A"), u8("B")}));
  // The reload after the save rebuilds the text from the stored list, so the separators typed
  // above turn into ", ".
  EXPECT_EQ(state->draft().tagsText, u8("A, B"));
  EXPECT_FALSE(state->hasUnsavedChanges());
}

TEST_F(AssistProfileEditorStateTest, EditsThatComposingRemovesAreNoChanges) {
  AssistProfileLibrary library = named({"Sales"});
  library.profiles[0].guardrails = {u8("no salary")};
  library.profiles[0].persona = u8("行動力");
  library.profiles[0].tags = {u8("A"), u8("B")};
  writeLibrary(library);
  open();
  // The text differs from what was loaded but composes to the same single entry, and the unsaved
  // test compares composed personas, not texts.
  type([](AssistProfileDraft& d) { d.guardrailsText += u8("\n"); });
  EXPECT_FALSE(state->hasUnsavedChanges()) << "a trailing empty red line";
  // Trimming removes the leading spaces and the full-width space, and the blank lines give no
  // entries, so "no salary" remains as stored. The next two edits do the same for a text field and
  // for tags split by a full-width semicolon.
  type([](AssistProfileDraft& d) { d.guardrailsText = u8("  no salary\u3000\n\n"); });
  type([](AssistProfileDraft& d) { d.profile.persona = u8("\n 行動力 "); });
  type([](AssistProfileDraft& d) { d.tagsText = u8("A；B"); });
  EXPECT_FALSE(state->hasUnsavedChanges());
}

TEST_F(AssistProfileEditorStateTest, AHandEditedFileWithPaddedEntriesShowsAsChangedAtOnce) {
  AssistProfileLibrary library = named({"Sales"});
  // Written straight to the file, past the editor's normalising. The composed persona has two
  // guardrails where the stored one has three, so the two differ before anything is typed, and
  // saving puts the file in normal form.
  library.profiles[0].guardrails = {u8(" no salary "), u8(""), u8("no lies")};
  library.profiles[0].strengths = {u8("\tsales\t"), u8("  ")};
  writeLibrary(library);
  open();
  const QUuid id = store->library().selectedProfile().id;
  EXPECT_TRUE(state->hasUnsavedChanges());
  state->save();
  EXPECT_EQ(onDisk(id).guardrails, (QStringList{u8("no salary"), u8("no lies")}));
  EXPECT_EQ(onDisk(id).strengths, QStringList{u8("sales")});
  EXPECT_FALSE(state->hasUnsavedChanges());
}

TEST_F(AssistProfileEditorStateTest, GlossaryLinesAreSavedAsParsed) {
  writeLibrary(named({"Sales"}));
  open();
  const QUuid id = store->library().selectedProfile().id;
  type([](AssistProfileDraft& d) {
    // Covers the line forms: a comment is dropped, a line without "=" is a term with no aliases,
    // and the aliases after "=" are split at the full-width or the ideographic comma.
    d.glossaryText =
        u8("# 注释\nサンプル商事 = さんぷる商事、サンプル焼死\nOrvane\nABC = abc，エービーシー");
  });
  state->save();
  const QList<ASRGlossaryEntry> expected{
      {u8("サンプル商事"), {u8("さんぷる商事"), u8("サンプル焼死")}},
      {u8("Orvane"), {}},
      {u8("ABC"), {u8("abc"), u8("エービーシー")}}};
  EXPECT_EQ(onDisk(id).asrGlossary, expected);
  // The text is written back from the parsed entries, so the comment line is gone for good after a
  // save and the aliases are joined by ", ".
  EXPECT_EQ(state->draft().glossaryText,
            u8("サンプル商事 = さんぷる商事, サンプル焼死\nOrvane\nABC = abc, エービーシー"));
}

TEST_F(AssistProfileEditorStateTest, UnsavedEditsBlockEveryOtherRowAndTheListActions) {
  writeLibrary(named({"A", "B", "C"}));
  open();
  const QUuid a = store->library().profiles[0].id;
  const QUuid b = store->library().profiles[1].id;
  type([](AssistProfileDraft& d) { d.profile.identity = u8("editing"); });
  // One snapshot serves all five checks. Persona a is the selected one, so its own row stays
  // selectable while b waits for Save or Discard.
  const auto now = state->evaluate();
  EXPECT_TRUE(now.canSelect(a));
  EXPECT_FALSE(now.canSelect(b));
  EXPECT_FALSE(now.canAddOrDuplicate());
  EXPECT_FALSE(now.canDelete());
  EXPECT_TRUE(now.canSave());

  // The actions are called directly, as if no button had been disabled: the state itself has to
  // refuse them. Selecting a is allowed but must not reload the draft.
  state->select(a);
  state->select(b);
  state->addProfile();
  state->duplicateProfile();
  state->requestDelete();
  EXPECT_FALSE(state->isConfirmingDelete());
  EXPECT_EQ(store->library().selectedProfile().id, a);
  EXPECT_EQ(namesOnDisk(), (QStringList{u8("A"), u8("B"), u8("C")}));
  EXPECT_EQ(state->draft().profile.identity, u8("editing")) << "the edits are kept";

  state->discard();
  EXPECT_FALSE(state->hasUnsavedChanges());
  state->select(b);
  EXPECT_EQ(onDisk().selectedID, b);
  EXPECT_EQ(state->draft().profile.name, u8("B"));
}

TEST_F(AssistProfileEditorStateTest, DuplicatesAreNamedAfterTheirSource) {
  writeLibrary(named({"A", "B"}));
  open();
  const QUuid a = store->library().profiles[0].id;
  state->duplicateProfile();
  EXPECT_EQ(state->draft().profile.name, u8("A 副本")) << "the copy is selected";
  // The first copy is now the selected persona, so this call copies the copy and the suffix is
  // added twice.
  state->duplicateProfile();
  EXPECT_EQ(state->draft().profile.name, u8("A 副本 副本"));
  state->select(a);
  // Back at A the plain suffix is already taken, so the new copy gets the number 2. Copies go to
  // the end of the list, not next to their source.
  state->duplicateProfile();
  EXPECT_EQ(namesOnDisk(),
            (QStringList{u8("A"), u8("B"), u8("A 副本"), u8("A 副本 副本"), u8("A 副本 2")}));
  EXPECT_EQ(state->draft().profile.name, u8("A 副本 2"));
}

TEST_F(AssistProfileEditorStateTest, NewSelectsABlankPersona) {
  writeLibrary(named({"A"}));
  open();
  // The store selects the persona it adds and the state follows, so the draft changes without a
  // select() here.
  state->addProfile();
  EXPECT_EQ(namesOnDisk(), (QStringList{u8("A"), u8("新 Profile")}));
  EXPECT_EQ(state->draft().profile.name, u8("新 Profile"));
  EXPECT_EQ(onDisk().selectedID, state->draft().profile.id);
}

TEST_F(AssistProfileEditorStateTest, DeletingTheDefaultAsksFirstAndLeavesNone) {
  writeLibrary(named({"A", "B", "C"}));
  open();
  const QUuid a = store->library().profiles[0].id;
  state->setDefault(true);
  ASSERT_EQ(onDisk().defaultID, a);

  QSignalSpy asked(state.get(), &AssistProfileEditorState::confirmingDeleteChanged);
  state->requestDelete();
  EXPECT_TRUE(state->isConfirmingDelete());
  EXPECT_EQ(state->deleteConfirmationTitle(), u8("删除「A」？"));
  state->cancelDelete();
  EXPECT_EQ(namesOnDisk().size(), 3) << "cancelling deletes nothing";

  state->requestDelete();
  state->confirmDelete();
  EXPECT_FALSE(state->isConfirmingDelete());
  // Two rounds of two changes each: asked and cancelled, then asked and confirmed. Setting the
  // flag to the value it already has would not count.
  EXPECT_EQ(asked.count(), 4);
  EXPECT_EQ(namesOnDisk(), (QStringList{u8("B"), u8("C")}));
  // The default is cleared with its persona and is not passed on to the one selected next.
  EXPECT_EQ(onDisk().defaultID, std::nullopt);
  EXPECT_EQ(state->draft().profile.name, u8("B")) << "the one now at the same place";
}

TEST_F(AssistProfileEditorStateTest, TheLastButOneCannotBeDeleted) {
  writeLibrary(named({"A", "B"}));
  open();
  ASSERT_TRUE(state->evaluate().canDelete());
  state->requestDelete();
  state->confirmDelete();
  EXPECT_EQ(namesOnDisk(), QStringList{u8("B")});
  // Deleting needs at least two personas. It was allowed with A and B, and now that only B is left
  // the request is refused before any confirmation is asked for.
  EXPECT_FALSE(state->evaluate().canDelete());
  state->requestDelete();
  EXPECT_FALSE(state->isConfirmingDelete());
}

TEST_F(AssistProfileEditorStateTest, TheDeleteTitleIsConvertedWithTheNameForTraditional) {
  writeLibrary(named({"我的档案", "B"}));
  open();
  // Set after open(), so the title has to be built at each call. The persona's name inside it is
  // converted as well: 档案 becomes 檔案.
  const test::UiLanguage traditional("zh-TW");
  EXPECT_EQ(state->deleteConfirmationTitle(), u8("刪除「我的檔案」？"));
}

TEST_F(AssistProfileEditorStateTest, ASelectionMadeElsewhereReloadsTheDraft) {
  writeLibrary(named({"A", "B"}));
  open();
  const QUuid b = store->library().profiles[1].id;
  store->bindCompany(u8("Acme"), b);
  type([](AssistProfileDraft& d) { d.profile.identity = u8("unsaved"); });
  ASSERT_TRUE(state->hasUnsavedChanges());
  // This selects through the store and so passes by canSelect(), which would refuse it while edits
  // are pending. The selected value changes from A to B, and the draft is reloaded at the cost of
  // the edits.
  ASSERT_TRUE(store->activateProfileForCompany(u8("Acme")));
  EXPECT_EQ(state->draft().profile.name, u8("B"));
  EXPECT_FALSE(state->hasUnsavedChanges());
}

TEST_F(AssistProfileEditorStateTest, ChangesToOtherPersonasKeepTheEdits) {
  writeLibrary(named({"A", "B"}));
  open();
  // A copy, changed below and handed back to the store. The library changes but the selected
  // persona A keeps its value, so followStore() does not reload.
  AssistProfile b = store->library().profiles[1];
  type([](AssistProfileDraft& d) { d.profile.identity = u8("unsaved"); });
  b.identity = u8("changed elsewhere");
  store->updateProfile(b);
  EXPECT_EQ(state->draft().profile.identity, u8("unsaved"));
  EXPECT_TRUE(state->hasUnsavedChanges());
}

TEST_F(AssistProfileEditorStateTest, ExistingTagsAppendInNormalForm) {
  AssistProfileLibrary library = named({"A", "B"});
  library.profiles[0].tags = {u8("営業"), u8("金融")};
  library.profiles[1].tags = {u8("IT"), u8("日语")};
  writeLibrary(library);
  open();
  // "it" matches the appended "IT" without regard to case, so no tag is added; the text is still
  // rewritten with ", " as separator.
  type([](AssistProfileDraft& d) { d.tagsText = u8("営業、金融、it"); });
  state->appendTag(u8("IT"));
  EXPECT_EQ(state->draft().tagsText, u8("営業, 金融, it")) << "present in another case";

  type([](AssistProfileDraft& d) { d.tagsText = u8("営業、金融"); });
  EXPECT_FALSE(state->hasUnsavedChanges()) << "another separator is no change";
  state->appendTag(u8("日语"));
  EXPECT_EQ(state->draft().tagsText, u8("営業, 金融, 日语"));
  EXPECT_TRUE(state->hasUnsavedChanges());
}

TEST_F(AssistProfileEditorStateTest, TheDefaultSwitchActsAtOnceAndIsNeverUnsaved) {
  writeLibrary(named({"A", "B"}));
  open();
  const QUuid a = store->library().profiles[0].id;
  const QUuid b = store->library().profiles[1].id;
  type([](AssistProfileDraft& d) { d.profile.identity = u8("unsaved"); });
  // Works while edits are pending, unlike selecting or deleting. Only the library's default
  // changes, not the selected persona's value, so the draft keeps the unsaved identity until
  // discard().
  state->setDefault(true);
  EXPECT_EQ(onDisk().defaultID, a);
  EXPECT_TRUE(state->evaluate().isDefault);
  state->discard();
  EXPECT_EQ(onDisk().defaultID, a) << "Discard keeps the default";
  EXPECT_FALSE(state->hasUnsavedChanges());

  state->setDefault(true);
  EXPECT_FALSE(state->hasUnsavedChanges()) << "the switch is no edit";

  // B was the default before; switching A on then off leaves none at all.
  store->setDefaultProfile(b);
  state->setDefault(true);
  state->setDefault(false);
  EXPECT_EQ(onDisk().defaultID, std::nullopt);
  EXPECT_FALSE(state->evaluate().isDefault);

  store->setDefaultProfile(b);
  state->setDefault(false);
  EXPECT_EQ(onDisk().defaultID, b) << "off from a persona that is not the default clears nothing";
}

TEST_F(AssistProfileEditorStateTest, RestoringWritesOnlyWhatIsMissing) {
  AssistProfileLibrary library;
  library.profiles = AssistProfile::builtInPresets();
  library.selectedID = library.profiles[0].id;
  writeLibrary(library);
  const QByteArray untouched = readFile(QString::fromLatin1(kFile));
  open();
  state->restoreBuiltInProfiles();
  EXPECT_EQ(readFile(QString::fromLatin1(kFile)), untouched) << "nothing was written";

  type([](AssistProfileDraft& d) { d.profile.identity = u8("edited first"); });
  state->save();
  // The identity was saved just before, so no edits are pending and the delete below is allowed.
  // The built-in personas go from three to two, and the restore brings the missing one back at the
  // end.
  store->select(library.profiles[1].id);
  state->requestDelete();
  state->confirmDelete();
  store->select(library.profiles[0].id);
  // Typed into the first persona, which the restore does not change, so followStore() finds the
  // same value and keeps the text.
  type([](AssistProfileDraft& d) { d.profile.persona = u8("unsaved"); });
  state->restoreBuiltInProfiles();

  const AssistProfileLibrary after = onDisk();
  ASSERT_EQ(after.profiles.size(), 3);
  EXPECT_EQ(after.profiles[2], AssistProfile::businessPreset()) << "appended last, as built in";
  EXPECT_EQ(after.profiles[0].identity, u8("edited first"));
  EXPECT_EQ(state->draft().profile.persona, u8("unsaved")) << "restore leaves the draft alone";
}

TEST_F(AssistProfileEditorStateTest, APresetReplacesTheLanguageLevel) {
  writeLibrary(named({"A"}));
  open();
  type([](AssistProfileDraft& d) { d.profile.languageLevel = u8("N2 くらい"); });
  // Replaces the whole text, unlike appendTag(), which adds to what is there.
  state->applyLanguagePreset(u8("日语 商务敬语"));
  EXPECT_EQ(state->draft().profile.languageLevel, u8("日语 商务敬语"));
  EXPECT_EQ(AssistProfileDraft::languagePresets(),
            (QStringList{u8("日语 简明口语"), u8("日语 商务敬语"), u8("英语商务")}));
}

TEST_F(AssistProfileEditorStateTest, AFailingWriteShowsTheStoreErrorAndNoUnsavedChanges) {
  writeLibrary(named({"A"}));
  open();
  // The persona file's folder becomes a file: every write fails.
  ASSERT_TRUE(QFile::remove(path(QString::fromLatin1(kFile))));
  // rmdir() removes only an empty folder, so the persona file has to be deleted first. The plain
  // file written next then takes the folder's name.
  ASSERT_TRUE(QDir(path()).rmdir(QStringLiteral("persona")));
  writeFile(QStringLiteral("persona"), "not a folder");
  type([](AssistProfileDraft& d) { d.profile.identity = u8("kept in memory"); });
  state->save();
  EXPECT_TRUE(store->saveError().startsWith(u8("Profile 保存失败：")))
      << store->saveError().toStdString();
  // The store took the new identity into memory although the write failed, so the draft equals the
  // selected persona. The failure shows only in saveError().
  EXPECT_FALSE(state->hasUnsavedChanges());
  EXPECT_EQ(store->library().selectedProfile().identity, u8("kept in memory"));
}

}  // namespace
}  // namespace orvane
