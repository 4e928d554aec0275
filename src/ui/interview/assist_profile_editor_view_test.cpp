/*
 * Drives the persona editor through its widgets over a store backed by a real JSON file in a
 * temporary folder. The fixture's open() writes a library to disk, builds the store on that file
 * and then the view on the store, so it has to come first in each test. Tests then type or click
 * and compare three places: the widgets, the editor state, and the file decoded afresh by
 * onDisk(). Visibility is asked relative to the view, so it can be tested without showing a
 * window. The last test only renders images and compares no pixels.
 */
#include "ui/interview/assist_profile_editor_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "foundation/json.h"
#include "foundation/scheduler.h"
#include "interview/persona/assist_profile_store.h"
#include "support/fake_desktop_appearance.h"
#include "support/qt_printing.h"
#include "support/temp_dir.h"
#include "support/ui_language.h"
#include "ui/design/toggle_switch.h"
#include "ui/design/workbench_capsule_button.h"
#include "ui/interview/assist_profile_form_view.h"

#ifndef ORVANE_SCREENSHOT_DIR
// A relative folder, resolved against the working directory of the test run; a definition from the
// build takes precedence.
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane {
namespace {

// With a parenthesis after it, u8 is an ordinary function name; only when a quote follows directly
// is it the literal prefix.
QString u8(const char* text) { return QString::fromUtf8(text); }

// Types `text` into `widget` as a person does: keys for ASCII, an input method's commit for the
// rest (CJK is typed through one).
void type(QWidget* widget, const QString& text) {
  // Steps through UTF-16 units, so the text should stay within the Basic Multilingual Plane: a
  // surrogate pair would arrive as two separate commits.
  for (QChar c : text) {
    if (c.unicode() < 0x80) {
      QTest::keyClicks(widget, QString(c));
    } else {
      QInputMethodEvent commit;
      commit.setCommitString(QString(c));
      QApplication::sendEvent(widget, &commit);
    }
  }
}

// Members are destroyed in reverse order, so the view goes before the store and the appearance it
// refers to, and the store before its scheduler. Keep that order when adding members.
class AssistProfileEditorViewTest : public test::TempDirTest {
 protected:
  static constexpr const char* kFile = "assist-profiles.json";

  // Can be called again within a test. The old view is dropped first because it holds a reference
  // to the store that is about to be replaced. The file is written before the new store is built,
  // as callers read the library straight after.
  void open(const AssistProfileLibrary& library) {
    view.reset();
    writeFile(QString::fromLatin1(kFile),
              json::writeCompact(library.toJson(), {.escapeSlashes = false}).value());
    store = std::make_unique<AssistProfileStore>(path(QString::fromLatin1(kFile)), scheduler);
    view = std::make_unique<AssistProfileEditorView>(*store, appearance);
    view->resize(780, 640);
  }

  // Decodes the file again instead of asking the store, so it shows what was really written. An
  // undecodable file gives a default library rather than an exception.
  AssistProfileLibrary onDisk() const {
    return AssistProfileLibrary::decode(readFile(QString::fromLatin1(kFile)))
        .value_or(AssistProfileLibrary{});
  }

  // A library like one a person keeps: grouped personas, a default, a second tag line.
  static AssistProfileLibrary sample() {
    AssistProfileLibrary library;
    library.profiles = AssistProfile::builtInPresets();
    AssistProfile tokyo = AssistProfile::blank(u8("東京 法人営業"));
    tokyo.tags = {u8("営業"), u8("IT"), u8("日语")};
    tokyo.identity = u8("中国出身、日本の大学で経営学を専攻。");
    tokyo.persona = u8("行動力・中日双語 — 言葉の壁を越えて物事を前に進める人");
    tokyo.strengths = {u8("ゼミ長として 20 人をまとめた"), u8("中国語ネイティブ")};
    tokyo.guardrails = {u8("不要夸大日语水平"), u8("不要编造经历")};
    tokyo.asrGlossary = {{u8("サンプル商事"), {u8("さんぷる商事"), u8("サンプル焼死")}}};
    tokyo.furiganaEnabled = true;
    AssistProfile engineer = AssistProfile::blank(u8("IT エンジニア"));
    engineer.tags = {u8("IT・DX"), u8("英语")};
    AssistProfile loose = AssistProfile::blank(u8("下書き"));
    library.profiles += {tokyo, engineer, loose};
    // The list holds copies, but the id travels with them, so the local still names its row.
    // Selecting a persona other than the default lets tests start with the default switch off.
    library.selectedID = tokyo.id;
    library.defaultID = library.profiles[0].id;
    return library;
  }

  // The ASSERT inside leaves only this helper; the calling test carries on. Showing the view and
  // processing events first lets the layout settle before it is rendered.
  void grab(const char* file) {
    view->show();
    QApplication::processEvents();
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so without this anything the view leaves unpainted
    // would be noise.
    image.fill(Qt::transparent);
    view->render(&image);
    const QString folder = QString::fromUtf8(ORVANE_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(image.save(folder + u'/' + QString::fromLatin1(file))) << file;
  }

  // True when the widget would be visible once the view is shown, so a hidden window does not turn
  // each answer into false.
  bool shows(QWidget& widget) const { return widget.isVisibleTo(view.get()); }

  // Declared ahead of the view because labels take their text while the view is being built; a
  // language set later would not reach them.
  const test::UiLanguage chinese{"zh-CN"};
  // No test advances it, so the writes they check have to reach the disk without scheduled work
  // being run.
  ManualScheduler scheduler;
  test::FakeDesktopAppearance appearance;
  std::unique_ptr<AssistProfileStore> store;
  std::unique_ptr<AssistProfileEditorView> view;
};

TEST_F(AssistProfileEditorViewTest, TypedTagsMakeTheEditorUnsavedUntilCtrlSSaves) {
  open(sample());
  const QUuid selected = store->library().selectedProfile().id;
  EXPECT_FALSE(shows(view->unsavedLabel()));
  EXPECT_FALSE(view->saveButton().isEnabled());
  EXPECT_EQ(view->form().tagsField().text(), u8("営業, IT, 日语"));

  view->show();
  // Qt matches a window's shortcuts only while that window is active, which the Ctrl+S below
  // depends on.
  QApplication::setActiveWindow(view.get());
  view->form().tagsField().setFocus();
  // clear() does not emit textEdited, so the draft learns of the change with the first typed
  // character, which carries the field's whole new text.
  view->form().tagsField().clear();
  type(&view->form().tagsField(), u8("A，a、B"));
  EXPECT_TRUE(shows(view->unsavedLabel()));
  EXPECT_EQ(view->unsavedLabel().text(), u8("未保存"));
  EXPECT_TRUE(shows(view->discardButton()));
  EXPECT_TRUE(view->saveButton().isEnabled());
  EXPECT_FALSE(view->newButton().isEnabled());
  EXPECT_FALSE(view->duplicateButton().isEnabled());
  EXPECT_FALSE(view->deleteButton().isEnabled());
  for (const PersonaListEntry& entry : view->listEntries()) {
    if (entry.kind == PersonaListEntry::Kind::row) {
      // With unsaved changes the selected row stays enabled and the other rows are disabled;
      // entries of other kinds are skipped.
      EXPECT_EQ(entry.isEnabled, entry.isSelected);
    }
  }

  QTest::keyClick(&view->form().tagsField(), Qt::Key_S, Qt::ControlModifier);
  // Three typed tags become two: the full-width and the ideographic comma both separate, and "a"
  // counts as a repeat of "A", whose spelling is kept.
  EXPECT_EQ(onDisk().profile(selected)->tags, (QStringList{u8("A"), u8("B")}));
  EXPECT_EQ(view->form().tagsField().text(), u8("A, B"));
  EXPECT_FALSE(shows(view->unsavedLabel()));
  EXPECT_TRUE(view->newButton().isEnabled());
}

TEST_F(AssistProfileEditorViewTest, RowsOtherThanTheSelectedWaitForSaveOrDiscard) {
  open(sample());
  const QUuid tokyo = store->library().selectedProfile().id;
  const QUuid first = store->library().profiles[0].id;
  type(&view->form().identityEditor(), u8("追加"));
  ASSERT_TRUE(view->state().hasUnsavedChanges());
  view->clickRow(first);
  // Clicking the row that is already selected must not reload the persona and lose the draft.
  view->clickRow(tokyo);
  EXPECT_EQ(store->library().selectedProfile().id, tokyo);
  EXPECT_TRUE(view->state().draft().profile.identity.contains(u8("追加")));

  view->discardButton().click();
  EXPECT_FALSE(view->state().hasUnsavedChanges());
  view->clickRow(first);
  EXPECT_EQ(store->library().selectedProfile().id, first);
  EXPECT_EQ(view->form().nameField().text(), u8("日本求职面试"));
}

TEST_F(AssistProfileEditorViewTest, NewDuplicateAndDeleteThroughTheBar) {
  open(sample());
  view->newButton().click();
  EXPECT_EQ(view->form().nameField().text(), u8("新 Profile"));
  view->duplicateButton().click();
  EXPECT_EQ(view->form().nameField().text(), u8("新 Profile 副本"));

  view->deleteButton().click();
  // The click returns with the box still open, which lets the test press the box's own button.
  QMessageBox* confirmation = view->deleteConfirmation();
  ASSERT_NE(confirmation, nullptr);
  EXPECT_EQ(confirmation->text(), u8("删除「新 Profile 副本」？"));
  QAbstractButton* destroy = nullptr;
  for (QAbstractButton* button : confirmation->buttons()) {
    // Found by role, since the order of a message box's buttons differs between platforms.
    if (confirmation->buttonRole(button) == QMessageBox::DestructiveRole) destroy = button;
  }
  ASSERT_NE(destroy, nullptr);
  EXPECT_EQ(destroy->text(), u8("删除"));
  destroy->click();
  // The presets plus three sample personas, one new and one duplicate, less the deleted one, make
  // presets + 4; 7 therefore means three presets.
  EXPECT_EQ(onDisk().profiles.size(), 7);
  EXPECT_FALSE(view->state().isConfirmingDelete());
}

TEST_F(AssistProfileEditorViewTest, TheExistingTagsMenuShowsOnlyWithTags) {
  AssistProfileLibrary untagged;
  untagged.profiles = {AssistProfile::blank(u8("A")), AssistProfile::blank(u8("B"))};
  open(untagged);
  EXPECT_FALSE(shows(view->form().existingTagsButton()));

  open(sample());
  ASSERT_TRUE(shows(view->form().existingTagsButton()));
  QMenu* menu = view->form().existingTagsButton().menu();
  ASSERT_FALSE(menu->actions().isEmpty());
  EXPECT_EQ(menu->actions().first()->text(), u8("日语")) << "the most used first";
  view->form().tagsField().setText(u8("営業、IT"));
  // setText() emits textChanged but not textEdited, the signal the form listens to, so it is sent
  // by hand. Otherwise the tag would be appended to the old draft text.
  emit view->form().tagsField().textEdited(view->form().tagsField().text());
  menu->actions().first()->trigger();
  EXPECT_EQ(view->form().tagsField().text(), u8("営業, IT, 日语"));
}

TEST_F(AssistProfileEditorViewTest, ThePickersListEveryCaseAsWritten) {
  open(sample());
  const auto items = [](QComboBox& box) {
    QStringList texts;
    for (int i = 0; i < box.count(); ++i) texts.append(box.itemText(i));
    return texts;
  };
  EXPECT_EQ(items(view->form().politenessPicker()),
            (QStringList{u8("丁寧語（です・ます）"), u8("敬語・謙譲語"), u8("カジュアル")}));
  EXPECT_EQ(items(view->form().stagePicker()),
            (QStringList{u8("休闲面谈"), u8("一面"), u8("二面"), u8("终面")}));
  EXPECT_EQ(items(view->form().answerLengthPicker()),
            (QStringList{u8("简短 20秒"), u8("标准 45秒"), u8("详细 60秒")}));
  view->form().stagePicker().setCurrentIndex(3);
  // setCurrentIndex() alone does not emit activated, which stands for a user's choice. Index 3 is
  // the fourth stage.
  emit view->form().stagePicker().activated(3);
  EXPECT_EQ(view->state().draft().profile.stage, InterviewStage::final);
  EXPECT_TRUE(view->saveButton().isEnabled());
}

TEST_F(AssistProfileEditorViewTest, TheDefaultSwitchFollowsTheStore) {
  open(sample());
  EXPECT_FALSE(view->form().defaultSwitch().isChecked());
  view->form().defaultSwitch().click();
  EXPECT_EQ(onDisk().defaultID, store->library().selectedProfile().id);
  EXPECT_TRUE(view->form().defaultSwitch().isChecked());
  // The default flag went straight to the store, so the draft has nothing to save.
  EXPECT_FALSE(view->saveButton().isEnabled());
}

TEST_F(AssistProfileEditorViewTest, AFailingWriteShowsTheSaveError) {
  open(sample());
  EXPECT_FALSE(shows(view->form().saveErrorLabel()));
  // mkpath() fails while a plain file holds the name, so the file has to go first.
  ASSERT_TRUE(QFile::remove(path(QString::fromLatin1(kFile))));
  ASSERT_TRUE(QDir().mkpath(path(QString::fromLatin1(kFile))));  // a folder where the file goes
  type(&view->form().identityEditor(), u8("x"));
  view->saveButton().click();
  EXPECT_TRUE(shows(view->form().saveErrorLabel()));
  // Only the lead-in is compared; the cause after it may vary by platform.
  EXPECT_TRUE(view->form().saveErrorLabel().text().startsWith(u8("Profile 保存失败：")));
}

TEST_F(AssistProfileEditorViewTest, SearchFiltersAndClears) {
  open(sample());
  EXPECT_FALSE(shows(view->clearSearchButton()));
  type(&view->searchField(), u8(" "));
  EXPECT_TRUE(shows(view->clearSearchButton())) << "any character, spaces too";
  // Typing continues after the space, so the query is now " zzz". The single entry left is the
  // message, not a persona.
  type(&view->searchField(), u8("zzz"));
  ASSERT_EQ(view->listEntries().size(), 1);
  EXPECT_EQ(view->listEntries()[0].text, u8("没有匹配的档案"));
  EXPECT_EQ(view->form().nameField().text(), u8("東京 法人営業")) << "the form keeps its persona";
  view->clearSearchButton().click();
  EXPECT_EQ(view->state().query(), QString());
  EXPECT_FALSE(shows(view->clearSearchButton()));
  // There are six personas, so more than six entries means the list has its other entries back
  // too.
  EXPECT_GT(view->listEntries().size(), 6);
}

TEST_F(AssistProfileEditorViewTest, Screenshots) {
  open(sample());
  grab("persona-editor.png");
  // The same view is kept, so this picture also depends on a live view taking up the new colours.
  appearance.setPrefersDark(true);
  grab("persona-editor-dark.png");

  {
    const test::UiLanguage english("en-US");
    appearance.setPrefersDark(false);
    // Reopened because the existing view keeps the texts of the language it was built in.
    open(sample());
    type(&view->searchField(), u8("営業"));
    type(&view->form().identityEditor(), u8(" 追加"));
    grab("persona-editor-search.png");
    appearance.setPrefersDark(true);
    grab("persona-editor-search-dark.png");
  }

  {
    const test::UiLanguage traditional("zh-TW");
    appearance.setPrefersDark(false);
    open(sample());
    grab("persona-editor-zh-hant.png");
  }

  // The foot of the form: the save error and the restore action.
  open(sample());
  ASSERT_TRUE(QFile::remove(path(QString::fromLatin1(kFile))));
  ASSERT_TRUE(QDir().mkpath(path(QString::fromLatin1(kFile))));
  // Setting the default writes at once, and the folder in the file's place makes that fail, so the
  // error appears without any draft edit.
  view->form().defaultSwitch().click();
  view->show();
  QApplication::processEvents();
  auto* scroll = view->findChild<QScrollArea*>(QStringLiteral("orvane.personaEditor.formScroll"));
  ASSERT_NE(scroll, nullptr);
  // The maximum is right only after layout, hence the show and event processing before it.
  scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
  grab("persona-editor-form-foot.png");
}

}  // namespace
}  // namespace orvane
