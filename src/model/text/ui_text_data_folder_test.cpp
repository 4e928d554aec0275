/*
 * Checks the wording of data location failures in each of the five interface languages, going
 * through DataLocationFailure::localizedDescription. The cases are held as callables, since the
 * wording depends on the language in force when they run. The first test compares them with fixed
 * strings. The second derives the Traditional sentence from the Simplified one and checks that a
 * path inside it stays as it was.
 */
#include "model/text/ui_text_data_folder.h"

#include <gtest/gtest.h>

#include <functional>

#include "model/data_location_failure.h"
#include "model/text/traditional_chinese.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

constexpr const char* kEnglish = "en-US";
constexpr const char* kKorean = "ko-KR";
constexpr const char* kJapanese = "ja-JP";
constexpr const char* kSimplified = "zh-CN";
constexpr const char* kTraditional = "zh-TW";

// The language object is built before the call and destroyed only after the return value exists,
// so the whole text is made under the given tag.
QString in(const char* tag, const std::function<QString()>& text) {
  const test::UiLanguage language(tag);
  return text();
}

// The payload stays empty for sameLocation and nested, whose sentences carry no path or message.
QString description(DataLocationFailure::Kind kind, const QString& payload = {}) {
  return DataLocationFailure{kind, payload}.localizedDescription();
}

// A path whose Simplified characters the conversion would change.
const QString kPath = QString::fromUtf16(u"/home/u/面试记录");

struct Expected {
  const char* tag;
  std::function<QString()> text;
  const char* expected;
};

TEST(UITextDataFolderTest, FailureDescriptionsPerLanguage) {
  using Kind = DataLocationFailure::Kind;
  const auto notWritable = [] { return description(Kind::notWritable, kPath); };
  const auto copyFailed = [] { return description(Kind::copyFailed, "/x: Permission denied"); };
  const auto same = [] { return description(Kind::sameLocation); };
  const auto nested = [] { return description(Kind::nested); };
  // Traditional sameLocation has no row here; the next test covers it by converting the Simplified
  // sentence.
  const std::vector<Expected> cases = {
      {kEnglish, notWritable, "Can't write to this folder: /home/u/面试记录"},
      {kKorean, notWritable, "이 폴더에 쓸 수 없습니다: /home/u/面试记录"},
      {kJapanese, notWritable, "このフォルダに書き込めません：/home/u/面试记录"},
      {kSimplified, notWritable, "没法写入这个文件夹：/home/u/面试记录"},
      {kTraditional, notWritable, "沒法寫入這個資料夾：/home/u/面试记录"},
      {kEnglish, copyFailed,
       "Copy failed; everything was put back as it was: /x: Permission denied"},
      {kKorean, copyFailed, "복사에 실패해 원래대로 되돌렸습니다: /x: Permission denied"},
      {kJapanese, copyFailed, "コピーに失敗したため、元に戻しました：/x: Permission denied"},
      {kSimplified, copyFailed, "复制失败，已恢复原样：/x: Permission denied"},
      {kTraditional, copyFailed, "複製失敗，已恢復原樣：/x: Permission denied"},
      {kEnglish, same, "The new location is the same as the current one."},
      {kKorean, same, "새 위치가 현재 위치와 같습니다."},
      {kJapanese, same, "新しい場所が現在の場所と同じです。"},
      {kSimplified, same, "新位置和现在的位置相同。"},
      {kEnglish, nested,
       "The new location can't be inside the current data folder (or contain it)."},
      {kKorean, nested, "새 위치는 현재 데이터 폴더 안에 있거나 그 폴더를 포함할 수 없습니다."},
      {kJapanese, nested,
       "新しい場所は、現在のデータフォルダの中（またはそれを含む場所）にはできません。"},
      {kSimplified, nested, "新位置不能在现在的数据文件夹里面（或反过来包含它）。"},
      {kTraditional, nested, "新位置不能在現在的資料夾裡面（或反過來包含它）。"},
  };
  // All rows share one assertion, so the tag and the expected text are printed to tell which row
  // failed.
  for (const Expected& c : cases) {
    EXPECT_EQ(in(c.tag, c.text), QString::fromUtf8(c.expected)) << c.tag << " " << c.expected;
  }
}

// The wording is converted for Traditional Chinese; the path, a real folder, never is.
TEST(UITextDataFolderTest, TraditionalConvertsTheWordingButNotThePath) {
  using Kind = DataLocationFailure::Kind;
  for (Kind kind : {Kind::notWritable, Kind::copyFailed}) {
    const QString simplified = in(kSimplified, [kind] { return description(kind, kPath); });
    const QString traditional = in(kTraditional, [kind] { return description(kind, kPath); });
    // An assertion that stops the test, because the cut below is only meaningful if the path is
    // the tail of the sentence.
    ASSERT_TRUE(simplified.endsWith(kPath));
    EXPECT_TRUE(traditional.endsWith(kPath)) << traditional.toStdString();
    // For notWritable, the 12 characters of kPath are cut off "没法写入这个文件夹：/home/u/面试记录", leaving
    // "没法写入这个文件夹：" to be converted without the path.
    const QString wording = simplified.chopped(kPath.size());
    EXPECT_EQ(traditional, convertToTraditionalChinese(wording) + kPath);
    // Without this check, a conversion that returned its input unchanged would satisfy the
    // comparison above.
    EXPECT_NE(traditional, simplified);
  }
  // These sentences hold no payload, so the whole text can be converted and compared.
  for (Kind kind : {Kind::sameLocation, Kind::nested}) {
    EXPECT_EQ(in(kTraditional, [kind] { return description(kind); }),
              convertToTraditionalChinese(in(kSimplified, [kind] { return description(kind); })));
  }
}

}  // namespace
}  // namespace orvane
