/*
 * Checks the profile and account sections with the fixture's reply store and defaults and with
 * faked desktop services. Changes are tested in both directions: a click on a control must reach
 * the store or the defaults, and a write made there must move the control. The account test builds
 * the section anew for each language and compares the group's title.
 */
#include "ui/settings/settings_sections.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>

#include "cloud/full_translation_toggle.h"
#include "interview/reply/reply_assist_store_test_fixture.h"
#include "platform/documents/linux_document_reader.h"
#include "support/fake_desktop_appearance.h"
#include "support/fake_file_chooser.h"
#include "support/ui_language.h"
#include "ui/design/settings_group.h"
#include "ui/design/toggle_switch.h"
#include "ui/design/workbench_capsule_button.h"
#include "ui/settings/full_translation_toggle_row.h"

namespace orvane {
namespace {

// Fills the extractor slot that the page's dependencies ask for. It reads no file and finishes
// with the `empty` failure.
QCoro::Task<ResumeImportButton::Extraction> noText(QString) {
  co_return std::unexpected(ResumeExtractionFailure(ResumeExtractionError::empty));
}

// The base fixture supplies the profiles, the defaults and open(), which gives a test its reply
// store.
class ProfileSectionTest : public test::ReplyAssistStoreTest {
 protected:
  // `assist` may be null, which builds the section without the timing picker. `openDetails` is
  // left empty, as no test here follows it.
  std::unique_ptr<ProfileSection> make(ReplyAssistStore* assist) {
    return std::make_unique<ProfileSection>(
        ProfileSettingsPage::Dependencies{.profiles = profiles,
                                          .defaults = *defaults,
                                          .chooser = chooser,
                                          .extract = noText,
                                          .appearance = appearance,
                                          .openDetails = {}},
        assist);
  }

  const test::UiLanguage english{"en-US"};
  test::FakeDesktopAppearance appearance;
  test::FakeFileChooser chooser;
};

TEST_F(ProfileSectionTest, TapWritesFalseAndTheStoreSavesIt) {
  ReplyAssistStore& assist = open();
  // Auto has to be the starting state, or the click on Tap below would change nothing and prove
  // nothing.
  ASSERT_TRUE(assist.isInterviewAutoAnswerEnabled());
  std::unique_ptr<ProfileSection> section = make(&assist);
  EXPECT_EQ(section->answersGroup().titleLabel().text(), QStringLiteral("INTERVIEW ANSWERS"));
  QButtonGroup* timing = section->answerTiming();
  ASSERT_NE(timing, nullptr);
  ASSERT_EQ(timing->buttons().size(), 2);
  EXPECT_EQ(timing->buttons()[0]->text(), QStringLiteral("Auto"));
  EXPECT_EQ(timing->buttons()[1]->text(), QStringLiteral("Tap"));
  EXPECT_TRUE(timing->buttons()[0]->isChecked());

  timing->buttons()[1]->click();
  EXPECT_FALSE(assist.isInterviewAutoAnswerEnabled());
  EXPECT_EQ(defaults->boolValue(QString::fromLatin1(ReplyAssistStore::kInterviewAutoAnswerKey)),
            false);
  // Goes straight to the store, so the picker can learn of it only from the store's change signal.
  assist.setInterviewAutoAnswerEnabled(true);
  EXPECT_TRUE(timing->buttons()[0]->isChecked()) << "a change elsewhere moves the picker";
}

TEST_F(ProfileSectionTest, TheFullTranslationRowAndOtherWritersOfItsKeyFollowEachOther) {
  // No reply store is needed here: the full-translation row works on the defaults alone.
  std::unique_ptr<ProfileSection> section = make(nullptr);
  EXPECT_EQ(section->answerTiming(), nullptr);
  ToggleSwitch& toggle = section->fullTranslation().toggle();
  const QString key = QString::fromLatin1(FullTranslationToggle::kKey);
  EXPECT_FALSE(toggle.isChecked()) << "off while the key is absent";
  toggle.click();
  EXPECT_EQ(defaults->boolValue(key), true);
  // The prepare page's switch writes the same key.
  defaults->set(key, false);
  EXPECT_FALSE(toggle.isChecked());
  defaults->set(key, true);
  EXPECT_TRUE(toggle.isChecked());
}

TEST(AccountSectionTest, TheGroupTitleIsTheCloudAccountInEveryLanguage) {
  test::FakeDesktopAppearance appearance;
  const std::pair<const char*, const char*> titles[] = {{"en-US", "ORVANE CLOUD ACCOUNT"},
                                                        {"ko-KR", "ORVANE 클라우드 계정"},
                                                        {"ja-JP", "ORVANE クラウドアカウント"},
                                                        {"zh-CN", "ORVANE 云端账号"},
                                                        {"zh-TW", "ORVANE 雲端帳號"}};
  for (const auto& [language, title] : titles) {
    const test::UiLanguage ui(language);
    // The group is built as a child of this widget and so goes with it at the end of the round,
    // while `ui` is still in place.
    QWidget parent;
    auto* group = qobject_cast<SettingsGroup*>(accountSection(new QLabel, appearance, &parent));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->titleLabel().text(), QString::fromUtf8(title)) << language;
    EXPECT_NE(group->brandTitle(), nullptr) << "the brand mark before the title";
  }
}

}  // namespace
}  // namespace orvane
