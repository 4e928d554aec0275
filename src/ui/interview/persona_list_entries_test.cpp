/*
 * These tests check the flat persona list built by personaListEntries: its order, headers, tag
 * lines, row states and language. The fixture fills a small library in memory, and each test
 * compares the resulting entries by position or by text. Positions count headers too, so
 * entries[1] is the first row of the first group.
 */
#include "ui/interview/persona_list_entries.h"

#include <gtest/gtest.h>

#include "support/qt_printing.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

// Called with parentheses, this is an ordinary function taking a narrow literal; writing u8"..."
// without them would make a UTF-8 literal instead.
QString u8(const char* text) { return QString::fromUtf8(text); }

// Starts from a blank profile and sets just what the list and search tests need; identity gives
// the search text beyond the name and tags.
AssistProfile persona(const char* name, QStringList tags, const char* identity = "") {
  AssistProfile profile = AssistProfile::blank(u8(name));
  profile.tags = std::move(tags);
  profile.identity = u8(identity);
  return profile;
}

// Reduces entries to their texts, so one comparison covers headers, rows and their order.
QStringList texts(const QList<PersonaListEntry>& entries) {
  QStringList result;
  for (const PersonaListEntry& entry : entries) result.append(entry.text);
  return result;
}

class PersonaListEntriesTest : public ::testing::Test {
 protected:
  PersonaListEntriesTest() {
    // Loose has no tags and stands before Engineer on purpose: the untagged group must still come
    // last. Two personas share the first tag 営業, which gives one group with a count of 2.
    library.profiles = {persona("Tokyo sales", {u8("営業"), u8("IT"), u8("日语")}, "東京 法人"),
                        persona("Osaka sales", {u8("営業")}, "大阪"), persona("Loose", {}),
                        persona("Engineer", {u8("IT")}, "東京 開発")};
    // Osaka sales is selected, so the selected row is neither the first profile nor the first row.
    library.selectedID = library.profiles[1].id;
  }

  const test::UiLanguage chinese{"zh-CN"};
  AssistProfileLibrary library;
};

TEST_F(PersonaListEntriesTest, GroupsByFirstTagWithCountsAndTheTagLine) {
  const auto entries = personaListEntries(library, {}, false);
  EXPECT_EQ(texts(entries),
            (QStringList{u8("営業 · 2"), u8("Tokyo sales"), u8("Osaka sales"), u8("IT · 1"),
                         u8("Engineer"), u8("未分类 · 1"), u8("Loose")}));
  EXPECT_EQ(entries[0].kind, PersonaListEntry::Kind::header);
  EXPECT_EQ(entries[1].tagLine, u8("IT · 日语"));
  EXPECT_EQ(entries[2].tagLine, QString()) << "one tag: no second line";
  EXPECT_TRUE(entries[2].isSelected);
  EXPECT_FALSE(entries[1].isSelected);
  for (const PersonaListEntry& entry : entries) {
    if (entry.kind != PersonaListEntry::Kind::row) continue;
    EXPECT_TRUE(entry.isEnabled);
    EXPECT_EQ(entry.help, entry.text) << "the name as shown";
  }
}

// The library is built once, before a language is set, and listed under three languages in turn.
// Built-in names and tags must follow the language at listing time, while the user's own "Loose"
// stays as typed.
TEST(PersonaListEntriesLanguageTest, BuiltInsAndTheirGroupsReadInTheInterfaceLanguage) {
  AssistProfileLibrary library = AssistProfileLibrary::builtInDefault();
  library.profiles.append(persona("Loose", {}));
  {
    const test::UiLanguage english("en-US");
    const auto entries = personaListEntries(library, {}, false);
    EXPECT_EQ(texts(entries),
              (QStringList{u8("General track · 1"), u8("Job interview in Japan"), u8("Sales · 1"),
                           u8("Japanese business / client talks"), u8("Office & operations · 1"),
                           u8("Bilingual meetings"), u8("Untagged · 1"), u8("Loose")}));
    EXPECT_EQ(entries[1].tagLine, u8("Japanese"));
    EXPECT_EQ(entries[1].help, u8("Job interview in Japan"));
  }
  {
    const test::UiLanguage japanese("ja-JP");
    const auto entries = personaListEntries(library, {}, false);
    EXPECT_EQ(entries[0].text, u8("総合職 · 1"));
    EXPECT_EQ(entries[1].text, u8("日本での就職面接"));
    EXPECT_EQ(entries[1].tagLine, u8("日本語"));
    EXPECT_EQ(entries.last().text, u8("Loose"));
    EXPECT_EQ(entries[entries.size() - 2].text, u8("未分類 · 1"));
  }
  {
    const test::UiLanguage chinese("zh-CN");
    EXPECT_EQ(personaListEntries(library, {}, false)[1].text, u8("日本求职面试"));
  }
}

// Osaka sales is second in the library, yet as the default it moves ahead of Tokyo sales within
// 営業.
TEST_F(PersonaListEntriesTest, TheDefaultComesFirstInItsGroupWithItsPin) {
  library.defaultID = library.profiles[1].id;
  const auto entries = personaListEntries(library, {}, false);
  EXPECT_EQ(entries[1].text, u8("Osaka sales"));
  EXPECT_TRUE(entries[1].isDefault);
  EXPECT_FALSE(entries[2].isDefault);
}

// A header counts the matches only: 東京 leaves one of the two 営業 personas, so it reads "営業 · 1".
TEST_F(PersonaListEntriesTest, SearchNeedsEveryWordAndCountsWhatIsLeft) {
  EXPECT_EQ(texts(personaListEntries(library, u8("東京"), false)),
            (QStringList{u8("営業 · 1"), u8("Tokyo sales"), u8("IT · 1"), u8("Engineer")}));
  EXPECT_EQ(texts(personaListEntries(library, u8("東京\u3000開発"), false)),
            (QStringList{u8("IT · 1"), u8("Engineer")}));
  // Case is ignored, and the words may match in different fields: SALES in the name, 大阪 in the
  // identity.
  EXPECT_EQ(texts(personaListEntries(library, u8("SALES 大阪"), false)),
            (QStringList{u8("営業 · 1"), u8("Osaka sales")}));
  // Each word matches some persona but none has both, so the result is the single no-match entry.
  const auto none = personaListEntries(library, u8("東京 大阪"), false);
  ASSERT_EQ(none.size(), 1);
  EXPECT_EQ(none[0].kind, PersonaListEntry::Kind::noMatch);
  EXPECT_EQ(none[0].text, u8("没有匹配的档案"));
}

// Headers are skipped, as the enabled state and help text matter for rows only.
TEST_F(PersonaListEntriesTest, UnsavedEditsDisableEveryRowButTheSelected) {
  const auto entries = personaListEntries(library, {}, true);
  for (const PersonaListEntry& entry : entries) {
    if (entry.kind != PersonaListEntry::Kind::row) continue;
    EXPECT_EQ(entry.isEnabled, entry.isSelected) << entry.text.toStdString();
    EXPECT_EQ(entry.help, entry.isSelected ? entry.text : u8("先保存或放弃当前修改"));
  }
}

// Fixed texts change to Traditional characters, while names and tags entered by the user keep
// their Simplified ones.
TEST_F(PersonaListEntriesTest, TraditionalChineseConvertsTheFixedTextsOnly) {
  const test::UiLanguage traditional("zh-TW");
  library.profiles.append(persona("简体名", {u8("简体标签"), u8("数据")}));
  const auto entries = personaListEntries(library, {}, true);
  EXPECT_TRUE(texts(entries).contains(u8("未分類 · 1")));
  EXPECT_TRUE(texts(entries).contains(u8("简体标签 · 1"))) << "tags are data";
  EXPECT_TRUE(texts(entries).contains(u8("简体名")));
  // Edits count as unsaved here and this row is not the selected one, so its help is the hint.
  EXPECT_EQ(entries[1].help, u8("先儲存或放棄當前修改"));
  EXPECT_EQ(personaListEntries(library, u8("nothing"), false)[0].text, u8("沒有匹配的檔案"));
}

}  // namespace
}  // namespace orvane
