/*
 * Checks how prompter layouts are stored, read back and migrated, using an in-memory user defaults
 * object. The tests put raw JSON under a form's key and load it through the storage, so parsing
 * and normalisation are exercised together. The parameterised cases state their expectation as
 * changes to the form's defaults. The migration tests also look at the stored keys and bytes,
 * because a load alone cannot tell a missing or unreadable value from a stored default.
 */
#include "model/prompter_layout_storage.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/user_defaults.h"

namespace orvane {
namespace {

using M = PrompterModule;
using Mode = AnswerDisplayMode;

// The test framework builds a new fixture for each test, so every test starts with an empty store.
class PrompterLayoutStorageTest : public ::testing::Test {
 protected:
  // Writes the bytes directly, bypassing save and its normalisation, so a test can store
  // out-of-range or broken layouts.
  void storeJson(const QString& key, const char* json) { defaults->set(key, QByteArray(json)); }
  void storeJson(Mode mode, const char* json) { storeJson(prompterLayoutKey(mode), json); }
  // Uses a new storage object on every call, so the result can depend only on what the defaults
  // hold.
  PrompterLayout load(Mode mode) { return PrompterLayoutStorage(*defaults).load(mode); }

  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
};

// A valid module list in canonical order, status off and tabs on; used where modules are not
// the point.
#define MODULES                                                                                   \
  R"("modules":[{"module":"status","isEnabled":false},{"module":"transcript","isEnabled":true},)" \
  R"({"module":"answer","isEnabled":true},{"module":"bankPager","isEnabled":false},)"             \
  R"({"module":"tabs","isEnabled":true},{"module":"rescue","isEnabled":false}])"

TEST_F(PrompterLayoutStorageTest, KeysFollowTheForm) {
  EXPECT_EQ(prompterLayoutKey(Mode::notch), "orvane.display.layout.notch");
  EXPECT_EQ(prompterLayoutKey(Mode::captionBar), "orvane.display.layout.captionBar");
  // The string overload takes a name that is not a current form, which is how the migration finds
  // legacy layouts.
  EXPECT_EQ(prompterLayoutKey("dockLeft"), "orvane.display.layout.dockLeft");
}

TEST_F(PrompterLayoutStorageTest, NothingStoredGivesTheDefaults) {
  for (Mode mode : allAnswerDisplayModes()) {
    EXPECT_EQ(load(mode), PrompterLayout::defaults(mode));
  }
}

TEST_F(PrompterLayoutStorageTest, SavedLayoutsComeBackNormalised) {
  PrompterLayoutStorage storage(*defaults);
  PrompterLayout layout = PrompterLayout::defaults(Mode::notch);
  // Above the notch form's largest width, so saving has to bring it down to 760.
  layout.width = 900;
  // Drops the status entry. Normalisation appends missing modules, so status comes back at the end
  // of the list instead of at the top.
  layout.modules.removeFirst();
  storage.save(layout, Mode::notch);
  EXPECT_EQ(storage.load(Mode::notch), layout.normalized(Mode::notch));
  EXPECT_EQ(storage.load(Mode::notch).width, 760);
  // The stored bytes are the normalised layout.
  EXPECT_EQ(PrompterLayout::fromJson(*defaults->dataValue(prompterLayoutKey(Mode::notch))),
            layout.normalized(Mode::notch));
}

// One stored JSON text and the layout the given form should load from it.
struct StoredCase {
  const char* name;
  Mode mode;
  const char* json;
  // Compared with the stored layout normalised; null: the form's default.
  std::function<void(PrompterLayout&)> expected;
};

// Adds the case parameter to the common fixture, so the parameterised test can use the same store
// and helpers.
class StoredLayoutTest : public PrompterLayoutStorageTest,
                         public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredLayoutTest, LoadsAsTheFormReadsIt) {
  const StoredCase& c = GetParam();
  storeJson(c.mode, c.json);
  // Starting from the defaults means a case names only what differs, and an untouched field is
  // still compared.
  PrompterLayout expected = PrompterLayout::defaults(c.mode);
  // An empty function leaves the defaults as the expectation, which is the result for JSON that
  // cannot be read.
  if (c.expected) c.expected(expected);
  EXPECT_EQ(load(c.mode), expected);
  // Loading leaves what is stored alone, readable or not.
  EXPECT_EQ(defaults->dataValue(prompterLayoutKey(c.mode)), QByteArray(c.json));
}

// The common numbers of the cases below: font 30, 4 lines, 700 × 400, opacity 0.5.
void common(PrompterLayout& l) {
  // Positions 0 and 4 are status and tabs in canonical order. These are the two switches where the
  // module list in the JSON differs from the defaults of the forms that use this helper; the other
  // four already agree.
  l.modules[0].isEnabled = false;
  l.modules[4].isEnabled = true;
  l.answerFontSize = 30;
  l.transcriptLines = 4;
  l.width = 700;
  l.height = 400;
  l.opacity = 0.5;
}

// The cases fall into two groups. Readable JSON may omit the optional keys, set them to null or
// carry unknown keys, and its numbers are clamped. A missing required key, a wrong type, an
// unknown module or a number that does not fit makes the whole layout unreadable, so no single
// field of it survives. For the line count, 4.0 reads as 4, while 2.5 and 1e30 are rejected.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredLayoutTest,
    ::testing::Values(
        StoredCase{"NotchMissingAutoFitAndPercent", Mode::notch,
                   "{" MODULES R"(,"answerFontSize":30,"transcriptLines":4,"width":700,)"
                   R"("height":400,"opacity":0.5})",
                   [](PrompterLayout& l) {
                     common(l);
                     // Both keys are absent from the JSON, so these are the values that reading
                     // fills in.
                     l.autoFit = true;
                     l.maxHeightPercent = 60;
                   }},
        StoredCase{"WindowMissingAutoFitReadsFalse", Mode::window,
                   "{" MODULES R"(,"answerFontSize":30,"transcriptLines":4,"width":700,)"
                   R"("height":400,"opacity":0.5})",
                   [](PrompterLayout& l) {
                     common(l);
                     // Reading fills in true for the missing key, then normalisation turns it off
                     // because only the notch form fits its height to the content.
                     l.autoFit = false;
                   }},
        StoredCase{"NullOptionalsAreMissing", Mode::notch,
                   "{" MODULES R"(,"answerFontSize":30,"transcriptLines":4,"width":700,)"
                   R"("height":400,"opacity":0.5,"autoFit":null,"maxHeightPercent":null})",
                   [](PrompterLayout& l) { common(l); }},
        StoredCase{"UnknownKeysIgnored", Mode::notch,
                   "{" MODULES R"(,"answerFontSize":30,"transcriptLines":4,"width":700,)"
                   R"("height":400,"opacity":0.5,"autoFit":false,"maxHeightPercent":75,)"
                   R"("theme":"dark"})",
                   [](PrompterLayout& l) {
                     common(l);
                     // Both optional values are given and in range, so they pass through
                     // unchanged; the extra "theme" key has no effect.
                     l.autoFit = false;
                     l.maxHeightPercent = 75;
                   }},
        StoredCase{"UnknownModuleMakesItUnreadable", Mode::window,
                   R"({"modules":[{"module":"timer","isEnabled":true}],"answerFontSize":30,)"
                   R"("transcriptLines":4,"width":700,"height":400,"opacity":0.5})",
                   nullptr},
        StoredCase{"FloatLineCountIsUnreadable", Mode::window,
                   "{" MODULES R"(,"answerFontSize":30,"transcriptLines":2.5,"width":700,)"
                   R"("height":400,"opacity":0.5})",
                   nullptr},
        StoredCase{"WholeFloatLineCountReads", Mode::window,
                   "{" MODULES R"(,"answerFontSize":30,"transcriptLines":4.0,"width":700,)"
                   R"("height":400,"opacity":0.5})",
                   [](PrompterLayout& l) { common(l); }},
        StoredCase{"HugeNumbersAreClamped", Mode::window,
                   "{" MODULES R"(,"answerFontSize":1e300,"transcriptLines":9007199254740993,)"
                   R"("width":1e308,"height":-1e308,"opacity":1e200,"maxHeightPercent":1e300})",
                   [](PrompterLayout& l) {
                     common(l);
                     // Each number lands on the bound it overshoots: the font on 40, the lines on
                     // 12, the width on 1600. The height is hugely negative and so ends at the
                     // minimum, 200.
                     l.answerFontSize = 40;
                     l.transcriptLines = 12;
                     l.width = 1600;
                     l.height = 200;
                     l.opacity = 1;
                     l.maxHeightPercent = 90;
                   }},
        StoredCase{"LineCountBeyond64BitsIsUnreadable", Mode::window,
                   "{" MODULES R"(,"answerFontSize":30,"transcriptLines":1e30,"width":700,)"
                   R"("height":400,"opacity":0.5})",
                   nullptr},
        StoredCase{"NumbersBeyondDoubleNeverReachTheWindow", Mode::captionBar,
                   "{" MODULES R"(,"answerFontSize":1e400,"transcriptLines":4,"width":-1e400,)"
                   R"("height":1e400,"opacity":1e400,"maxHeightPercent":1e400})",
                   nullptr},
        StoredCase{"MissingRequiredKey", Mode::window,
                   "{" MODULES R"(,"answerFontSize":30,"transcriptLines":4,"width":700,)"
                   R"("opacity":0.5})",
                   nullptr},
        StoredCase{"WrongTypeOfOptionalKey", Mode::notch,
                   "{" MODULES R"(,"answerFontSize":30,"transcriptLines":4,"width":700,)"
                   R"("height":400,"opacity":0.5,"autoFit":"yes"})",
                   nullptr},
        StoredCase{"ModuleWithoutSwitch", Mode::window,
                   R"({"modules":[{"module":"status"}],"answerFontSize":30,)"
                   R"("transcriptLines":4,"width":700,"height":400,"opacity":0.5})",
                   nullptr},
        StoredCase{"NumberAsText", Mode::window,
                   "{" MODULES R"(,"answerFontSize":"30","transcriptLines":4,"width":700,)"
                   R"("height":400,"opacity":0.5})",
                   nullptr},
        StoredCase{"NotJson", Mode::notch, "{\"modules\":[", nullptr},
        StoredCase{"NotAnObject", Mode::notch, "[1,2,3]", nullptr}),
    [](const auto& test) { return test.param.name; });

TEST_F(PrompterLayoutStorageTest, AValueOfAnotherTypeReadsAsNothing) {
  // Stored as a string, whereas the storage asks for a data value.
  defaults->set(prompterLayoutKey(Mode::window), QStringLiteral("{}"));
  EXPECT_EQ(load(Mode::window), PrompterLayout::defaults(Mode::window));
}

TEST_F(PrompterLayoutStorageTest, ModulesAreNormalisedOnLoad) {
  storeJson(Mode::window,
            R"({"modules":[{"module":"answer","isEnabled":true},)"
            R"({"module":"answer","isEnabled":false},{"module":"rescue","isEnabled":true}],)"
            R"("answerFontSize":22,"transcriptLines":5,"width":640,"height":560,"opacity":1})");
  // The first answer entry wins, so answer stays on and its second entry is dropped. Rescue keeps
  // its place after it. The four missing modules follow in canonical order with the window form's
  // default switches.
  QList<PrompterModuleSetting> expected = {{M::answer, true},     {M::rescue, true},
                                           {M::status, true},     {M::transcript, true},
                                           {M::bankPager, false}, {M::tabs, false}};
  EXPECT_EQ(load(Mode::window).modules, expected);
}

// --- migration ----------------------------------------------------------------------------------

class DisplayMigrationTest : public PrompterLayoutStorageTest {
 protected:
  // A missing key gives an empty array, so a test can compare stored bytes without checking for
  // presence first.
  QByteArray stored(Mode mode) {
    return defaults->dataValue(prompterLayoutKey(mode)).value_or(QByteArray());
  }
};

TEST_F(DisplayMigrationTest, LegacyModeFoldsIntoTheWindowAndRunsOnce) {
  // A legacy mode as the stored choice is what triggers the fold; a legacy layout on its own would
  // not.
  defaults->set(kAnswerDisplayModeKey, "dockBottom");
  storeJson("orvane.display.layout.dockBottom",
            "{" MODULES R"(,"answerFontSize":26,"transcriptLines":4,"width":300,)"
            R"("height":900,"opacity":0.3})");
  for (const QString& key : retiredDisplayKeys()) {
    // Skips keys already present, so the dockBottom layout stored above is not overwritten before
    // the fold can read it.
    if (!defaults->contains(key)) defaults->set(key, true);
  }
  // Shares the prefix of the retired keys but is not one of them, which shows that removal goes by
  // exact key.
  defaults->set("orvane.display.somethingElse", true);

  EXPECT_TRUE(migrateDisplayPreferences(*defaults));

  // The legacy width of 300, height of 900 and opacity of 0.3 must not appear here, so everything
  // but the two merged values stays at the default.
  PrompterLayout expected = PrompterLayout::defaults(Mode::window);
  expected.answerFontSize = 26;  // the larger of 22 and 26
  expected.transcriptLines = 5;  // the larger of 5 and 4
  EXPECT_EQ(load(Mode::window), expected);
  EXPECT_EQ(defaults->stringValue(kAnswerDisplayModeKey), "window");
  for (const QString& key : retiredDisplayKeys()) {
    EXPECT_FALSE(defaults->contains(key)) << key.toStdString();
  }
  EXPECT_TRUE(defaults->contains("orvane.display.somethingElse"));
  EXPECT_EQ(defaults->boolValue(kMigratedToThreeFormsKey), true);
  // The migration does not write to the notch form, and it passes over the caption bar because
  // nothing was stored for it.
  EXPECT_FALSE(defaults->contains(prompterLayoutKey(Mode::notch)));
  EXPECT_FALSE(defaults->contains(prompterLayoutKey(Mode::captionBar)));

  // After the first call the mode is no longer a legacy one and the flag is set, so a second call
  // should change neither the keys nor the window bytes.
  const QStringList keysAfterFirst = defaults->keys();
  const QByteArray windowAfterFirst = stored(Mode::window);
  EXPECT_FALSE(migrateDisplayPreferences(*defaults));
  EXPECT_EQ(defaults->keys(), keysAfterFirst);
  EXPECT_EQ(stored(Mode::window), windowAfterFirst);
}

TEST_F(DisplayMigrationTest, RaisesStoredWindowAndCaptionBarLayoutsOnly) {
  // Caption bar 600 × 100, transcript off, small font and one line.
  storeJson(Mode::captionBar, R"({"modules":[{"module":"transcript","isEnabled":false},)"
                              R"({"module":"answer","isEnabled":true}],"answerFontSize":16,)"
                              R"("transcriptLines":1,"width":600,"height":100,"opacity":0.7})");
  // A window layout already above the defaults keeps its numbers.
  storeJson(Mode::window, "{" MODULES R"(,"answerFontSize":30,"transcriptLines":8,"width":1000,)"
                          R"("height":900,"opacity":0.5})");
  // The notch form is not touched.
  const char* notch =
      "{" MODULES R"(,"answerFontSize":14,"transcriptLines":1,"width":560,"height":180,)"
      R"("opacity":0.5})";
  // Smaller than a raised layout would be, so any change to this form would show in the byte
  // comparison at the end.
  storeJson(Mode::notch, notch);

  EXPECT_TRUE(migrateDisplayPreferences(*defaults));

  const PrompterLayout bar = load(Mode::captionBar);
  // Width and height are raised separately, from 600 to 900 and from 100 to 220.
  EXPECT_EQ(bar.size(), (platform::Size{900, 220}));
  // Stored as off; the migration switches the transcript on whatever the user had chosen.
  EXPECT_TRUE(bar.isEnabled(M::transcript));
  EXPECT_EQ(bar.answerFontSize, 22);
  EXPECT_EQ(bar.transcriptLines, 3);
  // Opacity is not among the raised values, so the stored one survives.
  EXPECT_EQ(bar.opacity, 0.7);

  const PrompterLayout window = load(Mode::window);
  // The larger of stored and default is kept, so the migration never shrinks a layout that is
  // within bounds.
  EXPECT_EQ(window.size(), (platform::Size{1000, 900}));
  EXPECT_EQ(window.answerFontSize, 30);
  EXPECT_EQ(window.transcriptLines, 8);
  EXPECT_TRUE(window.isEnabled(M::transcript));

  // Comparing bytes instead of loaded layouts also catches a rewrite that would load the same.
  EXPECT_EQ(stored(Mode::notch), QByteArray(notch));
}

TEST_F(DisplayMigrationTest, AnUnreadableStoredLayoutIsReplacedByTheDefault) {
  // Unreadable bytes still count as a stored value, so the raise does not return early: it loads
  // the default and saves it over them.
  storeJson(Mode::window, "not json");
  EXPECT_TRUE(migrateDisplayPreferences(*defaults));
  // Parses the stored bytes directly, because loading would return the default even if the
  // unreadable text were still there.
  EXPECT_EQ(PrompterLayout::fromJson(stored(Mode::window)), PrompterLayout::defaults(Mode::window));
}

TEST_F(DisplayMigrationTest, NothingStoredLeavesNothingStored) {
  EXPECT_TRUE(migrateDisplayPreferences(*defaults));
  // The flag is the only key written: forms without a stored layout are skipped, so they keep
  // following the defaults.
  EXPECT_EQ(defaults->keys(), QStringList{kMigratedToThreeFormsKey});
  EXPECT_FALSE(migrateDisplayPreferences(*defaults));
  EXPECT_EQ(defaults->keys(), QStringList{kMigratedToThreeFormsKey});
}

TEST_F(DisplayMigrationTest, LegacyModeStillFoldsAfterTheFlagIsSet) {
  // With the flag already set, only the fold can run, and the call returns false although it
  // changes the window layout.
  defaults->set(kMigratedToThreeFormsKey, true);
  defaults->set(kAnswerDisplayModeKey, "dockLeft");
  storeJson("orvane.display.layout.dockLeft",
            "{" MODULES R"(,"answerFontSize":99,"transcriptLines":40,"width":300,)"
            R"("height":900,"opacity":0.3})");

  EXPECT_FALSE(migrateDisplayPreferences(*defaults));

  const PrompterLayout window = load(Mode::window);
  EXPECT_EQ(window.answerFontSize, 40);  // raised to 99, then normalised
  // The larger of 5 and 40 is 40, which saving clamps to 12.
  EXPECT_EQ(window.transcriptLines, 12);
  EXPECT_EQ(defaults->stringValue(kAnswerDisplayModeKey), "window");
  // Retired keys go only in the one-time part.
  EXPECT_TRUE(defaults->contains("orvane.display.layout.dockLeft"));
}

TEST_F(DisplayMigrationTest, UnreadableLegacyLayoutKeepsTheWindowLayout) {
  defaults->set(kAnswerDisplayModeKey, "dockRight");
  // The unknown module, its missing switch and the missing numbers make this unreadable, so the
  // fold has nothing to merge.
  storeJson("orvane.display.layout.dockRight", R"({"modules":[{"module":"timer"}]})");
  EXPECT_TRUE(migrateDisplayPreferences(*defaults));
  EXPECT_EQ(load(Mode::window), PrompterLayout::defaults(Mode::window));
  // The mode is replaced even though no layout could be folded, so the fold is not tried again on
  // the next call.
  EXPECT_EQ(defaults->stringValue(kAnswerDisplayModeKey), "window");
}

}  // namespace
}  // namespace orvane
