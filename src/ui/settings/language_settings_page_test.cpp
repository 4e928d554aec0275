/*
 * Checks the language page against a session store from the shared fixture. Each page test sets a
 * pair through the store, builds the widgets, then acts on a picker or on the store and reads the
 * result from the widgets. The tests call no refresh themselves, so they also prove that the
 * store's signals reach the page. Two of them save a picture of the page as well.
 */
#include "ui/settings/language_settings_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>

#include "session/translation_session_store_test_fixture.h"
#include "support/fake_desktop_appearance.h"
#include "support/ui_language.h"
#include "ui/design/settings_group.h"
#include "ui/design/settings_rows.h"
#include "ui/design/workbench_capsule_button.h"
#include "ui/settings/language_sample_card.h"
#include "ui/settings/settings_sections.h"

#ifndef ORVANE_SCREENSHOT_DIR
// Used when the build defines no folder; being relative, it lands under the working directory of
// the test run.
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane {
namespace {

// ADD_FAILURE marks the test failed but does not stop it, so a reference still has to be returned;
// English stands in.
const LanguageOption& byId(const char* id) {
  for (const LanguageOption& option : LanguageOption::all()) {
    if (option.id == QLatin1String(id)) return option;
  }
  ADD_FAILURE() << "no option " << id;
  return LanguageOption::english();
}

// Lists the ids behind the entries, not the names shown, so the checks do not depend on how a
// language is titled.
QStringList entries(const QComboBox& picker) {
  QStringList out;
  for (int i = 0; i < picker.count(); ++i) out.append(picker.itemData(i).toString());
  return out;
}

// Chooses the entry of `id` as a person does: the picker reports an activation.
void choose(QComboBox& picker, const char* id) {
  const int index = picker.findData(QString::fromLatin1(id));
  // Ends this helper only; the calling test goes on with the picker unchanged.
  ASSERT_GE(index, 0) << id;
  picker.setCurrentIndex(index);
  // setCurrentIndex() does not emit activated, so it is emitted by hand. The page refills the
  // picker in response, after which the index may mean another entry.
  emit picker.activated(index);
}

class LanguageSettingsPageTest : public test::TranslationSessionStoreTest {
 protected:
  TranslationSessionStore& storeWith(const char* source, const char* target) {
    TranslationSessionStore& s = makeStore();
    // The pair rules apply here too: a source equal to the current target swaps the pair, and
    // setting the target afterwards brings the pair asked for.
    s.setSourceLanguage(byId(source));
    s.setTargetLanguage(byId(target));
    return s;
  }

  void save(QWidget& widget, const char* file) {
    // Uses the height the layout needs at 720 wide where it depends on the width, and the size
    // hint otherwise.
    widget.resize(720, widget.heightForWidth(720) > 0 ? widget.heightForWidth(720)
                                                      : widget.sizeHint().height());
    widget.show();
    // Lets the pending show and layout events run before the page is drawn.
    QApplication::processEvents();
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the background is painted first.
    image.fill(QColor(0xF4, 0xF8, 0xFB));
    widget.render(&image);
    const QString folder = QString::fromUtf8(ORVANE_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(image.save(folder + u'/' + QString::fromLatin1(file))) << file;
  }

  // The tests compare with English literals, so the interface language is set before a page is
  // built.
  const test::UiLanguage english{"en-US"};
  test::FakeDesktopAppearance appearance;
};

TEST_F(LanguageSettingsPageTest, TheCardShowsTheTargetBigOverTheSourceSmall) {
  TranslationSessionStore& s = storeWith("ja-JP", "en-US");
  LanguageSettingsPage page(s, appearance);
  EXPECT_EQ(page.sampleCard().bigLine().text(),
            QStringLiteral("Could you briefly introduce yourself?"));
  EXPECT_EQ(page.sampleCard().smallLine().text(),
            QString::fromUtf8("簡単に自己紹介をお願いします。"));
  EXPECT_EQ(page.sampleCard().bigLine().objectName(), QStringLiteral("orvane.language.sampleBig"));
  EXPECT_EQ(page.pickers().sourcePicker().currentData().toString(), QStringLiteral("ja-JP"));
  EXPECT_EQ(page.pickers().targetPicker().currentData().toString(), QStringLiteral("en-US"));
  // isHidden() asks for the widget's own flag; isVisible() would be false for every child here, as
  // the page is not shown yet.
  EXPECT_TRUE(page.pickers().lockedNotice().isHidden());
  save(page, "settings-language-page.png");
}

TEST_F(LanguageSettingsPageTest, ChoosingTheTargetAsSourceSwapsAndTheTargetListFollows) {
  TranslationSessionStore& s = storeWith("ja-JP", "en-US");
  LanguageSettingsPage page(s, appearance);
  QComboBox& source = page.pickers().sourcePicker();
  QComboBox& target = page.pickers().targetPicker();
  EXPECT_EQ(source.count(), 8);
  EXPECT_FALSE(entries(target).contains(QStringLiteral("ja-JP")));
  EXPECT_EQ(target.count(), 7);

  // From ja-JP to en-US, picking en-US as the source leaves en-US to ja-JP, and both the target
  // list and the card turn round with it.
  choose(source, "en-US");
  EXPECT_EQ(s.sourceLanguage(), byId("en-US"));
  EXPECT_EQ(s.targetLanguage(), byId("ja-JP")) << "the old source becomes the target";
  EXPECT_FALSE(entries(target).contains(QStringLiteral("en-US")));
  EXPECT_EQ(target.currentData().toString(), QStringLiteral("ja-JP"));
  EXPECT_EQ(page.sampleCard().smallLine().text(),
            QStringLiteral("Could you briefly introduce yourself?"));
  EXPECT_EQ(page.sampleCard().bigLine().text(),
            QString::fromUtf8("簡単に自己紹介をお願いします。"));

  // Picks from the refilled target list; de-DE is neither side of the pair, so the source stays
  // en-US.
  choose(target, "de-DE");
  EXPECT_EQ(s.targetLanguage(), byId("de-DE"));
  EXPECT_EQ(page.sampleCard().bigLine().text(),
            QString::fromUtf8("Könnten Sie sich bitte kurz vorstellen?"));
}

TEST_F(LanguageSettingsPageTest, TranscriptionOnlyDisablesTheTargetAndRunningLocksBoth) {
  TranslationSessionStore& s = storeWith("ja-JP", "en-US");
  LanguageSettingsPage page(s, appearance);
  LanguagePairPickers& pickers = page.pickers();
  s.setTranscribeOnlyMode(true);
  EXPECT_TRUE(pickers.sourcePicker().isEnabled());
  EXPECT_FALSE(pickers.targetPicker().isEnabled());
  // The handler still writes the source while the target is locked, so the two locks are separate.
  choose(pickers.sourcePicker(), "ko-KR");
  EXPECT_EQ(s.sourceLanguage(), byId("ko-KR")) << "the source still works";
  s.setTranscribeOnlyMode(false);
  EXPECT_TRUE(pickers.targetPicker().isEnabled());

  s.setIsRunning(true);
  EXPECT_FALSE(pickers.sourcePicker().isEnabled());
  EXPECT_FALSE(pickers.targetPicker().isEnabled());
  EXPECT_FALSE(pickers.lockedNotice().isHidden());
  EXPECT_EQ(pickers.lockedNotice().textLabel().text(),
            QStringLiteral("Can't change languages while listening. Stop first, then change."));
  EXPECT_EQ(pickers.lockedNotice().systemImage(), QStringLiteral("pause.circle"));
  save(page, "settings-language-locked.png");
  s.setIsRunning(false);
  EXPECT_TRUE(pickers.lockedNotice().isHidden());
  EXPECT_TRUE(pickers.sourcePicker().isEnabled());
}

// The group is hidden as a whole in transcription-only mode, and comes back without the section
// being built again.
TEST_F(LanguageSettingsPageTest, TheTranslationGroupFollowsTheOutputMode) {
  TranslationSessionStore& s = storeWith("ja-JP", "en-US");
  LanguageSection section(s, appearance);
  EXPECT_FALSE(section.translationGroup().isHidden());
  EXPECT_EQ(section.translationGroup().titleLabel().text(), QStringLiteral("TRANSLATION"));
  s.setTranscribeOnlyMode(true);
  EXPECT_TRUE(section.translationGroup().isHidden());
  s.setTranscribeOnlyMode(false);
  EXPECT_FALSE(section.translationGroup().isHidden());
}

// Needs no store: the card is given the options directly. Both lines fall back to the English
// sentence for a language without a sample of its own.
TEST(LanguageSampleCardTest, AnUnknownLanguageReadsInEnglish) {
  const LanguageOption unknown{QStringLiteral("pt-PT"), QStringLiteral("Portuguese"),
                               QLocale(QStringLiteral("pt_PT"))};
  LanguageSampleCard card(unknown, unknown);
  EXPECT_EQ(card.bigLine().text(), QStringLiteral("Could you briefly introduce yourself?"));
  EXPECT_EQ(card.smallLine().text(), QStringLiteral("Could you briefly introduce yourself?"));
}

}  // namespace
}  // namespace orvane
