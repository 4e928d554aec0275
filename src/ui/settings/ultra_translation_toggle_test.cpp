/*
 * Puts both forms of the switch over one store and checks that a press on either reaches the store
 * and the other form. It also covers a system without Ultra, where both are disabled but keep
 * showing the stored tier.
 */
#include "ui/settings/ultra_translation_toggle.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "session/translation_session_store_test_fixture.h"
#include "support/fake_desktop_appearance.h"
#include "ui/design/toggle_switch.h"

namespace orvane {
namespace {

class UltraTranslationToggleTest : public test::TranslationSessionStoreTest {
 protected:
  // The widgets keep a reference to this; they are locals of each test, so they are gone before
  // it.
  test::FakeDesktopAppearance appearance;
};

TEST_F(UltraTranslationToggleTest, BothFormsSwitchTheTierAndFollowTheStore) {
  TranslationSessionStore& s = makeStore();
  s.setTranslationTier(TranslationTier::max);
  UltraTranslationToggle row(s, false, appearance);
  UltraTranslationToggle compact(s, true, appearance);
  EXPECT_EQ(row.toggle().objectName(), QStringLiteral("orvane.settings.ultraTranslationToggle"));
  EXPECT_EQ(compact.toggle().objectName(), QStringLiteral("orvane.home.ultraTranslationToggle"));
  ASSERT_NE(row.note(), nullptr);
  EXPECT_EQ(row.note()->text(), QStringLiteral("Fastest and most responsive"));
  // isHidden reads the note's own flag. The widgets are never shown here, so isVisible would be
  // false in either case.
  EXPECT_TRUE(compact.note()->isHidden()) << "no note while supported";

  // The press changes the store, whose signal then refreshes the row form.
  compact.toggle().click();
  EXPECT_EQ(s.translationTier(), TranslationTier::ultra);
  EXPECT_TRUE(row.toggle().isChecked()) << "a change elsewhere moves the switch";
  row.toggle().click();
  EXPECT_EQ(s.translationTier(), TranslationTier::high) << "the configured tier, not max";
  EXPECT_FALSE(compact.toggle().isChecked());
}

TEST_F(UltraTranslationToggleTest, AnUnsupportedSystemDisablesBothAndStillShowsTheStoredTier) {
  TranslationSessionStore& s = makeStore();
  s.setTranslationTier(TranslationTier::ultra);
  // Set before the widgets exist, so the constructor's own refresh has to pick it up without a
  // signal.
  s.setTranslationSystemSupportsUltra(false);
  UltraTranslationToggle row(s, false, appearance);
  UltraTranslationToggle compact(s, true, appearance);
  for (const UltraTranslationToggle* toggle : {&row, &compact}) {
    EXPECT_FALSE(toggle->toggle().isEnabled());
    EXPECT_TRUE(toggle->toggle().isChecked());
  }
  const QString unsupported =
      QStringLiteral("Ultra needs live on-device translation, which this computer doesn't offer.");
  EXPECT_EQ(row.note()->text(), unsupported);
  EXPECT_EQ(compact.note()->text(), unsupported);
  EXPECT_FALSE(compact.note()->isHidden());
  // This time the widgets exist, so the change has to reach them through the store's signal.
  s.setTranslationSystemSupportsUltra(true);
  EXPECT_TRUE(compact.note()->isHidden());
  EXPECT_TRUE(row.toggle().isEnabled());
}

}  // namespace
}  // namespace orvane
