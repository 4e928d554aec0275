/*
 * Drives the real page over a real persona store in a temporary folder, with in-memory defaults
 * and fakes for the file chooser and the desktop appearance. Most tests call open(), act on the
 * widgets as a user would, then compare the labels with the store or the file on disk. Imports
 * normally finish within the click, so no waiting is needed; one test holds the answer back to let
 * the page go first. A last test checks the level picker alone.
 */
#include "ui/settings/profile_settings_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>

#include "foundation/async_reply.h"
#include "foundation/scheduler.h"
#include "foundation/user_defaults.h"
#include "interview/persona/assist_profile_store.h"
#include "interview/persona/profile_draft.h"
#include "platform/documents/linux_document_reader.h"
#include "support/docx_fixture.h"
#include "support/fake_desktop_appearance.h"
#include "support/fake_file_chooser.h"
#include "support/temp_dir.h"
#include "support/ui_language.h"
#include "ui/design/settings_control_row.h"
#include "ui/design/workbench_capsule_button.h"
#include "ui/settings/japanese_level_picker.h"

#ifndef ORVANE_SCREENSHOT_DIR
// Used when the build sets no folder; a relative path, so the images land under the working
// directory.
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane {
namespace {

// For literals with Japanese or accented characters, whose bytes are read as UTF-8.
QString u8(const char* text) { return QString::fromUtf8(text); }

// Turns a reply into the task the button expects. The reply is taken by value so that it lives in
// the coroutine while suspended, until the test resolves it.
QCoro::Task<ResumeImportButton::Extraction> awaitReply(
    AsyncReply<ResumeImportButton::Extraction> reply) {
  co_return co_await reply.wait();
}

// A QCoro task starts running at once, so this one is finished when it is returned and the
// button's co_await goes straight on.
QCoro::Task<ResumeImportButton::Extraction> ready(ResumeImportButton::Extraction value) {
  co_return value;
}

// The members are declared in order of dependence: the page comes after the store, and both come
// after what they refer to. Destruction runs the other way, so the page goes before anything it
// uses.
class ProfileSettingsPageTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    // The base goes first, because the next statement needs its path().
    test::TempDirTest::SetUp();
    store = std::make_unique<AssistProfileStore>(path(QStringLiteral("assist-profiles.json")),
                                                 scheduler);
  }

  ProfileSettingsPage& open() {
    // The page keeps references to the fixture's members and its callbacks capture the fixture, so
    // it must not outlive the test.
    page = std::make_unique<ProfileSettingsPage>(ProfileSettingsPage::Dependencies{
        .profiles = *store,
        .defaults = *defaults,
        .chooser = chooser,
        // The real extractor over the real readers, answered at once.
        .extract =
            [this](QString file) {
              return ready(ResumeTextExtractor::extractTextNow(file, reader));
            },
        .appearance = appearance,
        .openDetails = [this] { ++detailsOpened; }});
    page->resize(760, 720);
    page->show();
    // Lets pending show and layout events run before a test looks at the widgets.
    QApplication::processEvents();
    return *page;
  }

  // Reads the file rather than the store's memory, which proves that a change was saved. Content
  // that does not decode gives a default library, so the caller's comparison fails instead of an
  // empty optional being read.
  AssistProfileLibrary onDisk() const {
    return AssistProfileLibrary::decode(readFile(QStringLiteral("assist-profiles.json")))
        .value_or(AssistProfileLibrary{});
  }

  // The answer is laid ready before the click, because the fake chooser replies during it. With
  // the extractor from open(), the whole import is over when this returns.
  void importFile(const QString& file) {
    chooser.nextFile = std::optional<QString>(file);
    page->resumeButton().button().click();
  }

  // Replaces the field's content as typing would. The model hears of it only through textEdited,
  // which is sent with the field's own text so that the two agree.
  void typeIntro(const QString& text) {
    page->oneLineField().selectAll();
    page->oneLineField().del();
    page->oneLineField().insert(text);
    emit page->oneLineField().textEdited(page->oneLineField().text());
  }

  void save(const char* file) {
    // A new QImage has undefined pixels, so it is filled before the page is drawn over it.
    QImage image(page->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xF4, 0xF8, 0xFB));
    page->render(&image);
    const QString folder = QString::fromUtf8(ORVANE_SCREENSHOT_DIR);
    // An ASSERT leaves only this helper; the calling test is marked as failed but goes on.
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(image.save(folder + u'/' + QString::fromLatin1(file))) << file;
  }

  // The expected texts below are English, so the language is set before any other member is made.
  const test::UiLanguage english{"en-US"};
  ManualScheduler scheduler;
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  test::FakeDesktopAppearance appearance;
  test::FakeFileChooser chooser;
  platform::LinuxDocumentReader reader;
  std::unique_ptr<AssistProfileStore> store;
  std::unique_ptr<ProfileSettingsPage> page;
  int detailsOpened = 0;
};

TEST_F(ProfileSettingsPageTest, WithoutAFileTheThreeBuiltInsAndLevelNTwo) {
  ProfileSettingsPage& p = open();
  const QList<AssistProfile> builtIns = AssistProfile::builtInPresets();
  // An ASSERT, since the loop below indexes three items in both lists.
  ASSERT_EQ(p.profilePicker().count(), 3);
  // The built-ins read in the interface language; the file keeps their names.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(p.profilePicker().itemText(i), builtIns[i].displayName());
  }
  EXPECT_EQ(p.profilePicker().itemText(0), QStringLiteral("Job interview in Japan"));
  EXPECT_EQ(p.inUseRow().label().titleLabel().text(), QStringLiteral("Job interview in Japan"));
  EXPECT_EQ(store->library().selectedProfile().name, builtIns[0].name);
  EXPECT_EQ(p.levelPicker().level(), JapaneseLevel::n2);
  EXPECT_EQ(p.levelPicker().count(), 6);
  EXPECT_EQ(p.levelPicker().objectName(), QStringLiteral("orvane.profile.japaneseLevel"));
  EXPECT_EQ(p.oneLineField().text(), builtIns[0].identity);

  // Setting the index alone is not a user's choice, so activated is sent by hand to reach the
  // page's handler and the defaults.
  p.levelPicker().setCurrentIndex(0);
  emit p.levelPicker().activated(0);
  EXPECT_EQ(defaults->stringValue(QString::fromLatin1(kJapaneseLevelKey)), QStringLiteral("N1"));

  QTest::mouseClick(p.findChild<QWidget*>(QStringLiteral("orvane.profile.detailsLink")),
                    Qt::LeftButton);
  EXPECT_EQ(detailsOpened, 1);
}

TEST_F(ProfileSettingsPageTest, AnImportedResumeBecomesTheBackgroundWithItsCount) {
  ProfileSettingsPage& p = open();
  ASSERT_TRUE(p.inUseRow().label().detailLabel());
  EXPECT_EQ(p.inUseRow().label().detailLabel()->text(),
            u8("No résumé yet. Upload one and answers will sound more like you."));

  // The count expected below is 22: four characters of the name, one line break and the 17 of
  // "Software Engineer".
  writeFile(QStringLiteral("cv.txt"), u8("山田太郎\nSoftware Engineer").toUtf8());
  importFile(path(QStringLiteral("cv.txt")));
  EXPECT_EQ(store->library().selectedProfile().background, u8("山田太郎\nSoftware Engineer"));
  // The scheduler is never advanced here, so the file must already be written when the import
  // returns.
  EXPECT_EQ(onDisk().selectedProfile().background, u8("山田太郎\nSoftware Engineer"));
  EXPECT_EQ(p.inUseRow().label().detailLabel()->text(),
            u8("Résumé added (22 characters). Answers will use it."));
  EXPECT_EQ(p.messageLabel().text(), u8("Read “cv.txt” (22 characters)."));

  {
    // The inner block matters: the painter and then the writer are destroyed at its end, which
    // completes the PDF before it is imported.
    QPdfWriter writer(path(QStringLiteral("cv.pdf")));
    QPainter painter(&writer);
    painter.drawText(200, 400, QStringLiteral("Sales Manager"));
  }
  importFile(path(QStringLiteral("cv.pdf")));
  // Text taken from a PDF may carry extra white space, so only the phrase is checked, and the
  // message only up to its count.
  EXPECT_TRUE(store->library().selectedProfile().background.contains(u"Sales Manager"));
  EXPECT_TRUE(p.messageLabel().text().startsWith(u8("Read “cv.pdf” (")))
      << qPrintable(p.messageLabel().text());

  ASSERT_TRUE(
      test::writeZipFixture(path(QStringLiteral("cv.docx")),
                            {{"word/document.xml", test::wordDocumentXml({u8("職務経歴書")})}}));
  importFile(path(QStringLiteral("cv.docx")));
  EXPECT_EQ(store->library().selectedProfile().background, u8("職務経歴書"));
  EXPECT_EQ(p.messageLabel().text(), u8("Read “cv.docx” (5 characters)."));
  save("settings-profile-page.png");

  // A scan without text: the button's error, the persona and the message unchanged.
  {
    QPdfWriter writer(path(QStringLiteral("scan.pdf")));
    QPainter painter(&writer);
    QImage scan(300, 100, QImage::Format_RGB32);
    scan.fill(Qt::white);
    painter.drawImage(QRect(0, 0, 3000, 1000), scan);
  }
  // The failed read never reaches the page's callback, so the background and the message of the
  // Word file, with its five characters, must both remain.
  importFile(path(QStringLiteral("scan.pdf")));
  EXPECT_EQ(store->library().selectedProfile().background, u8("職務経歴書"));
  EXPECT_EQ(p.messageLabel().text(), u8("Read “cv.docx” (5 characters)."));
  // isHidden() asks about the label's own state, whether or not its parents are on screen.
  EXPECT_FALSE(p.resumeButton().errorLabel().isHidden());
  EXPECT_EQ(p.resumeButton().errorLabel().text(),
            QStringLiteral("No text found (maybe a scan or an empty file). Try a clearer image, "
                           "or just write a sentence."));
  save("settings-profile-scan.png");
}

TEST_F(ProfileSettingsPageTest, TheIntroductionCommitsOnReturnCutTrimmedOrNotAtAll) {
  ProfileSettingsPage& p = open();
  const QUuid id = store->library().selectedProfile().id;
  // Longer than the limit of 360, so the commit below has to cut 140 characters.
  typeIntro(QString(500, QChar(u'あ')));
  EXPECT_NE(store->library().selectedProfile().identity.size(), 360)
      << "typing alone saves nothing";
  QTest::keyClick(&p.oneLineField(), Qt::Key_Return);
  EXPECT_EQ(store->library().profile(id)->identity, QString(360, QChar(u'あ')));
  // The commit leaves the selected persona the same, so the refresh does not rewrite the field.
  EXPECT_EQ(p.oneLineField().text().size(), 500) << "the field keeps what was typed";

  typeIntro(u8("新卒、営業志望"));
  QTest::keyClick(&p.oneLineField(), Qt::Key_Return);
  int saves = 0;
  // Connected after the commit above, so only later changes of the library are counted.
  QObject::connect(store.get(), &AssistProfileStore::libraryChanged, [&saves] { ++saves; });
  typeIntro(u8("  新卒、営業志望 \n"));
  QTest::keyClick(&p.oneLineField(), Qt::Key_Return);
  EXPECT_EQ(saves, 0) << "spaces around an unchanged introduction store nothing";

  // Trimming leaves an empty text, which differs from the stored introduction and so is saved.
  typeIntro(QStringLiteral("   "));
  QTest::keyClick(&p.oneLineField(), Qt::Key_Return);
  EXPECT_EQ(store->library().profile(id)->identity, QString()) << "only blanks clear it";
}

TEST_F(ProfileSettingsPageTest, TheStandInIdentityOfAResumeOnlyPersonaShowsAsAnEmptyField) {
  AssistProfile fromResume = store->library().selectedProfile();
  fromResume.identity = profileDraftIdentityPlaceholder();
  fromResume.background = u8("経歴");
  store->updateProfile(fromResume);
  ProfileSettingsPage& p = open();
  EXPECT_EQ(p.oneLineField().text(), QString()) << "the example shows instead";
  EXPECT_FALSE(p.oneLineField().placeholderText().isEmpty());

  int saves = 0;
  QObject::connect(store.get(), &AssistProfileStore::libraryChanged, [&saves] { ++saves; });
  QTest::keyClick(&p.oneLineField(), Qt::Key_Return);
  EXPECT_EQ(saves, 0) << "an untouched field stores nothing";
  EXPECT_EQ(store->library().profile(fromResume.id)->identity, profileDraftIdentityPlaceholder());

  typeIntro(u8("新卒、営業志望"));
  QTest::keyClick(&p.oneLineField(), Qt::Key_Return);
  EXPECT_EQ(store->library().profile(fromResume.id)->identity, u8("新卒、営業志望"));
}

TEST_F(ProfileSettingsPageTest, NewProfileAndSwitchingDropAnUncommittedIntroduction) {
  ProfileSettingsPage& p = open();
  const AssistProfile first = store->library().selectedProfile();
  typeIntro(u8("書きかけ"));
  // The new persona becomes the selected one, and its different id makes the page reload the
  // field, which drops the typed text.
  p.findChild<WorkbenchCapsuleButton*>(QStringLiteral("orvane.profile.newProfile"))->click();
  const AssistProfile added = store->library().selectedProfile();
  EXPECT_NE(added.id, first.id);
  // Three built-in personas and the added one.
  EXPECT_EQ(p.profilePicker().count(), 4);
  EXPECT_EQ(p.profilePicker().currentData().toUuid(), added.id);
  EXPECT_EQ(p.inUseRow().label().titleLabel().text(), added.name);
  EXPECT_EQ(p.oneLineField().text(), QString()) << "the new persona's empty introduction";
  EXPECT_EQ(store->library().profile(first.id)->identity, first.identity);

  typeIntro(u8("未確定"));
  const int firstIndex = p.profilePicker().findData(first.id);
  // This moves only the widget; the activated signal sent next is what makes the page select the
  // persona.
  p.profilePicker().setCurrentIndex(firstIndex);
  emit p.profilePicker().activated(firstIndex);
  EXPECT_EQ(store->library().selectedProfile().id, first.id);
  EXPECT_EQ(store->library().profile(added.id)->identity, QString())
      << "switching drops what was not committed";
  EXPECT_EQ(p.oneLineField().text(), first.identity);

  // Leaving the page commits into the persona selected then.
  typeIntro(u8("離れる前に"));
  // Hiding the page is what commits here; Return is never pressed.
  page->hide();
  EXPECT_EQ(store->library().profile(first.id)->identity, u8("離れる前に"));
}

TEST_F(ProfileSettingsPageTest, AReadEndingAfterThePageHasGoneStillReachesThePersona) {
  AsyncReply<ResumeImportButton::Extraction> reply;
  // Built by hand instead of with open(), because the extractor must stay unanswered until the
  // page is gone. The captured copy of the reply shares its state with the local one resolved
  // below.
  page = std::make_unique<ProfileSettingsPage>(
      ProfileSettingsPage::Dependencies{.profiles = *store,
                                        .defaults = *defaults,
                                        .chooser = chooser,
                                        .extract = [reply](QString) { return awaitReply(reply); },
                                        .appearance = appearance,
                                        .openDetails = {}});
  // The path need not exist, as this extractor ignores it.
  importFile(QStringLiteral("/slow/cv.pdf"));
  page.reset();
  // Resuming finds the button gone, so the text goes through the copied callback, which finds the
  // page gone too and writes straight to the store.
  reply.resolve(u8("遅い履歴書"));
  EXPECT_EQ(store->library().selectedProfile().background, u8("遅い履歴書"));
}

TEST(JapaneseLevelPickerTest, SixLevelsNOneFirstAndTheJapaneseLabel) {
  // Set before the picker is made, so that its texts come out in Japanese.
  const test::UiLanguage japanese("ja-JP");
  JapaneseLevelPicker picker(JapaneseLevel::n3, QStringLiteral("orvane.onboarding.level"));
  ASSERT_EQ(picker.count(), 6);
  EXPECT_EQ(picker.itemText(0), QStringLiteral("N1"));
  EXPECT_EQ(picker.itemText(5), UIText::jlptNotTakenOrUnsure());
  EXPECT_EQ(picker.level(), JapaneseLevel::n3);
  EXPECT_EQ(picker.accessibleName(), u8("日本語レベル"));
  std::optional<JapaneseLevel> chosen;
  QObject::connect(&picker, &JapaneseLevelPicker::levelChosen,
                   [&chosen](JapaneseLevel level) { chosen = level; });
  picker.setLevel(JapaneseLevel::n5);
  EXPECT_FALSE(chosen) << "setting it is not a choice";
  // Index 5 follows N1 to N5 at 0 to 4 and stands for a level not taken or unsure.
  picker.setCurrentIndex(5);
  emit picker.activated(5);
  EXPECT_EQ(chosen, JapaneseLevel::unsure);
}

}  // namespace
}  // namespace orvane
