/*
 * Checks the wording of the display settings in the five interface languages, both by rules that
 * hold for every text and by tables of exact strings. Texts are passed around as closures, and a
 * helper runs each one while a chosen language is in force, so one closure can be read in several
 * languages and compared. The rule tests walk the full lists of modes, modules and screen choices,
 * so a newly listed value is checked without editing them. The table tests pin selected wordings,
 * and any deliberate rewording has to be made there too.
 */
#include "model/text/ui_text_display.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <functional>

#include "model/text/traditional_chinese.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

constexpr const char* kEnglish = "en-US";
constexpr const char* kKorean = "ko-KR";
constexpr const char* kJapanese = "ja-JP";
constexpr const char* kSimplified = "zh-CN";
constexpr const char* kTraditional = "zh-TW";

// The guard is a named local, so it is still alive while text() runs and its result is built. An
// unnamed temporary would be destroyed at the end of its own statement, before the text is read.
QString in(const char* tag, const std::function<QString()>& text) {
  const test::UiLanguage language(tag);
  return text();
}

// Collects closures rather than strings because the wording depends on the language in force when
// a function is called, not when this list is made. Each mode adds three texts, each module two
// and each screen choice one. The loop variable is captured by value, since a reference would
// dangle once the loop moves on.
std::vector<std::function<QString()>> allTexts() {
  std::vector<std::function<QString()>> texts;
  for (AnswerDisplayMode mode : allAnswerDisplayModes()) {
    texts.push_back([mode] { return UIText::answerDisplayModeTitle(mode); });
    texts.push_back([mode] { return UIText::answerDisplayModeShortTitle(mode); });
    texts.push_back([mode] { return UIText::answerDisplayModeDescription(mode); });
  }
  for (PrompterModule module : allPrompterModules()) {
    texts.push_back([module] { return UIText::prompterModuleTitle(module); });
    texts.push_back([module] { return UIText::prompterModuleHint(module); });
  }
  for (DisplayScreenChoice choice : allDisplayScreenChoices()) {
    texts.push_back([choice] { return UIText::displayScreenChoiceTitle(choice); });
  }
  return texts;
}

// Guards against a wording that was left out or copied from another language. Japanese is compared
// with Simplified Chinese as well as with English, because the two share characters and a pasted
// text would be easy to overlook.
TEST(UITextDisplayTest, EachLanguageHasItsOwnWordingAndTraditionalIsConverted) {
  for (const auto& text : allTexts()) {
    const QString en = in(kEnglish, text);
    const QString ko = in(kKorean, text);
    const QString ja = in(kJapanese, text);
    const QString zh = in(kSimplified, text);
    // The closures carry no name, so the Simplified wording identifies the failing text in the
    // output.
    SCOPED_TRACE(zh.toStdString());
    EXPECT_FALSE(en.isEmpty());
    EXPECT_NE(ko, en);
    EXPECT_NE(ja, en);
    EXPECT_NE(ja, zh);
    EXPECT_NE(zh, en);
    // Traditional Chinese has no wording of its own to compare with: it must equal the converter's
    // output for the Simplified text, character for character.
    EXPECT_EQ(in(kTraditional, text), convertToTraditionalChinese(zh));
  }
}

// Titles of one kind name different things, so no two may read alike in any language.
TEST(UITextDisplayTest, TitlesOfOneKindDifferInEveryLanguage) {
  for (const char* tag : {kEnglish, kKorean, kJapanese, kSimplified, kTraditional}) {
    // A set drops repeated strings, so two values that read alike leave it smaller than the list
    // it was filled from. Each kind has its own set because equal wording across kinds is allowed:
    // in English the caption bar is "Subtitle bar" both as title and as short title.
    QSet<QString> modes, shortModes, descriptions, modules, hints, screens;
    for (AnswerDisplayMode mode : allAnswerDisplayModes()) {
      modes.insert(in(tag, [mode] { return UIText::answerDisplayModeTitle(mode); }));
      shortModes.insert(in(tag, [mode] { return UIText::answerDisplayModeShortTitle(mode); }));
      descriptions.insert(in(tag, [mode] { return UIText::answerDisplayModeDescription(mode); }));
    }
    for (PrompterModule module : allPrompterModules()) {
      modules.insert(in(tag, [module] { return UIText::prompterModuleTitle(module); }));
      hints.insert(in(tag, [module] { return UIText::prompterModuleHint(module); }));
    }
    for (DisplayScreenChoice choice : allDisplayScreenChoices()) {
      screens.insert(in(tag, [choice] { return UIText::displayScreenChoiceTitle(choice); }));
    }
    // The sizes match only if every insertion was new. With three modes of which two share a
    // title, the set would hold 2 against 3 and fail, and the printed tag tells which language to
    // look at.
    EXPECT_EQ(modes.size(), allAnswerDisplayModes().size()) << tag;
    EXPECT_EQ(shortModes.size(), allAnswerDisplayModes().size()) << tag;
    EXPECT_EQ(descriptions.size(), allAnswerDisplayModes().size()) << tag;
    EXPECT_EQ(modules.size(), allPrompterModules().size()) << tag;
    EXPECT_EQ(hints.size(), allPrompterModules().size()) << tag;
    EXPECT_EQ(screens.size(), allDisplayScreenChoices().size()) << tag;
  }
}

// One row of a wording table: the closure is run with the tag's language in force, and its result
// is compared with the expected text, decoded from UTF-8.
struct Expected {
  const char* tag;
  std::function<QString()> text;
  const char* expected;
};

// Pins exact strings, including the punctuation and spacing of each language. A text need not have
// a row for each language; the rule tests above still cover the combinations left out, such as the
// Traditional title of the rescue module.
TEST(UITextDisplayTest, WordingPerLanguage) {
  // These lambdas only name the text to read. Nothing is looked up until a row is run, so the same
  // lambda can serve rows of different languages.
  const auto notch = [] { return UIText::answerDisplayModeTitle(AnswerDisplayMode::notch); };
  const auto captionBar = [] {
    return UIText::answerDisplayModeTitle(AnswerDisplayMode::captionBar);
  };
  const auto transcript = [] { return UIText::prompterModuleTitle(PrompterModule::transcript); };
  const auto rescue = [] { return UIText::prompterModuleTitle(PrompterModule::rescue); };
  const auto statusHint = [] { return UIText::prompterModuleHint(PrompterModule::status); };
  const auto notched = [] {
    return UIText::displayScreenChoiceTitle(DisplayScreenChoice::notched);
  };
  const auto mainScreen = [] {
    return UIText::displayScreenChoiceTitle(DisplayScreenChoice::main);
  };
  const std::vector<Expected> cases = {
      {kEnglish, notch, "Notch (top of screen)"},
      {kKorean, notch, "노치(화면 상단)"},
      {kJapanese, notch, "ノッチ（画面上部）"},
      {kSimplified, notch, "顶部刘海"},
      {kTraditional, notch, "頂部瀏海"},
      {kEnglish, captionBar, "Subtitle bar"},
      {kJapanese, captionBar, "字幕バー"},
      {kEnglish, transcript, "Captions (original + translation)"},
      {kKorean, transcript, "자막(원문 + 번역)"},
      {kJapanese, transcript, "字幕（原文 + 翻訳）"},
      {kSimplified, transcript, "字幕（原文 + 译文）"},
      {kTraditional, transcript, "字幕（原文 + 譯文）"},
      {kEnglish, rescue, "Rescue phrases"},
      {kKorean, rescue, "긴급 문구"},
      {kJapanese, rescue, "お助けフレーズ"},
      {kSimplified, rescue, "救急短句"},
      {kEnglish, statusHint, "Red dot, timer, start / pause, settings gear"},
      {kKorean, statusHint, "빨간 점, 타이머, 시작 / 일시정지, 설정 톱니바퀴"},
      {kJapanese, statusHint, "赤い点、タイマー、開始 / 一時停止、設定の歯車"},
      {kTraditional, statusHint, "紅點、計時、開始 / 暫停、設定齒輪"},
      {kEnglish, notched, "Screen with a notch (else the main screen)"},
      {kKorean, notched, "노치가 있는 화면(없으면 주 화면)"},
      {kJapanese, notched, "ノッチのある画面（なければメイン画面）"},
      {kSimplified, notched, "有刘海的屏幕（没有则主屏幕）"},
      {kTraditional, notched, "有瀏海的螢幕（沒有則主螢幕）"},
      {kEnglish, mainScreen, "Main screen"},
      {kTraditional, mainScreen, "主螢幕"},
  };
  // The row's tag and expected text are printed on failure, since all rows share this one
  // assertion.
  for (const Expected& c : cases) {
    EXPECT_EQ(in(c.tag, c.text), QString::fromUtf8(c.expected)) << c.tag << " " << c.expected;
  }
}

// The display settings name each place in one word and describe it apart from the long titles.
TEST(UITextDisplayTest, ShortTitlesAndDescriptionsOfTheAnswerPlaces) {
  using Mode = AnswerDisplayMode;
  // Calling shortTitle(mode) while the table is built only makes a closure; the lookup happens
  // later, under the row's language. Were the text read here directly, every row would hold the
  // wording of whatever language was in force at that moment.
  const auto shortTitle = [](Mode mode) {
    return [mode] { return UIText::answerDisplayModeShortTitle(mode); };
  };
  const auto description = [](Mode mode) {
    return [mode] { return UIText::answerDisplayModeDescription(mode); };
  };
  const std::vector<Expected> cases = {
      {kEnglish, shortTitle(Mode::notch), "Notch"},
      {kKorean, shortTitle(Mode::notch), "노치"},
      {kJapanese, shortTitle(Mode::notch), "ノッチ"},
      {kSimplified, shortTitle(Mode::notch), "刘海"},
      {kTraditional, shortTitle(Mode::notch), "瀏海"},
      {kEnglish, shortTitle(Mode::window), "Window"},
      {kKorean, shortTitle(Mode::window), "창"},
      {kJapanese, shortTitle(Mode::window), "ウインドウ"},
      {kSimplified, shortTitle(Mode::window), "窗口"},
      {kTraditional, shortTitle(Mode::window), "視窗"},
      {kEnglish, shortTitle(Mode::captionBar), "Subtitle bar"},
      {kKorean, shortTitle(Mode::captionBar), "자막 바"},
      {kJapanese, shortTitle(Mode::captionBar), "字幕バー"},
      {kSimplified, shortTitle(Mode::captionBar), "字幕条"},
      {kTraditional, shortTitle(Mode::captionBar), "字幕條"},
      {kEnglish, description(Mode::notch),
       "Right under the camera at the top of the screen — the most natural place to look."},
      {kEnglish, description(Mode::window),
       "A window: drag its edges to resize and put it anywhere (bottom or sides too); it "
       "remembers."},
      {kEnglish, description(Mode::captionBar),
       "A see-through strip like video subtitles: original and translation, newest at the "
       "bottom. Drag to move, drag the edges to resize."},
      {kJapanese, description(Mode::notch), "画面上部のカメラのすぐ下。視線がいちばん自然です。"},
      {kSimplified, description(Mode::window),
       "一个窗口，拖边缘改大小、拖到屏幕任何位置（也可以放到底部或两侧），会记住。"},
      {kTraditional, description(Mode::window),
       "一個視窗，拖邊緣改大小、拖到螢幕任何位置（也可以放到底部或兩側），會記住。"},
      {kKorean, description(Mode::captionBar),
       "영상 자막 같은 반투명 바. 원문과 번역, 최신 문장이 맨 아래. 끌어서 옮기고 가장자리로 "
       "크기를 바꿉니다."},
  };
  for (const Expected& c : cases) {
    EXPECT_EQ(in(c.tag, c.text), QString::fromUtf8(c.expected)) << c.tag << " " << c.expected;
  }
  // The long titles stay as they were.
  EXPECT_EQ(in(kEnglish, [] { return UIText::answerDisplayModeTitle(Mode::window); }),
            "Separate window");
}

// English and Korean use ASCII punctuation; Japanese and Chinese full-width, with no space after.
TEST(UITextDisplayTest, PunctuationFollowsEachLanguagesConvention) {
  // Matches a single full-width colon, comma, full stop or parenthesis, which is enough to reject
  // an English or Korean text.
  static const QRegularExpression fullWidth(QStringLiteral("[：，。（）]"));
  // Four alternatives: an ASCII colon or comma followed by a space, an ASCII full stop at the end,
  // full-width punctuation followed by a space, and any ASCII parenthesis. Spaces elsewhere are
  // allowed, so "早見表 の切り替え（Ctrl+Alt+1 2 3）" passes, while the same hint with "(Ctrl+Alt+1 2 3)"
  // fails on its parentheses.
  static const QRegularExpression asciiPause(QStringLiteral("[:,] |\\.$|[（：，。、] |[()]"));
  for (const auto& text : allTexts()) {
    for (const char* tag : {kEnglish, kKorean}) {
      const QString wording = in(tag, text);
      EXPECT_FALSE(wording.contains(fullWidth)) << tag << ": " << wording.toStdString();
    }
    for (const char* tag : {kJapanese, kSimplified, kTraditional}) {
      const QString wording = in(tag, text);
      EXPECT_FALSE(wording.contains(asciiPause)) << tag << ": " << wording.toStdString();
    }
  }
}

// Key names are not translated: the same chord text must appear in the hint whatever the language.
// The search covers all the texts for Mac key symbols, but only the pager and tabs hints are
// required to name their chords.
TEST(UITextDisplayTest, HotKeyHintsNameLinuxKeysInEveryLanguage) {
  for (const char* tag : {kEnglish, kKorean, kJapanese, kSimplified, kTraditional}) {
    for (const auto& text : allTexts()) {
      const QString wording = in(tag, text);
      // Both symbols fit in one UTF-16 unit, so a character search finds them.
      EXPECT_FALSE(wording.contains(u'⌃') || wording.contains(u'⌥'))
          << tag << ": " << wording.toStdString();
    }
    EXPECT_TRUE(in(tag, [] { return UIText::prompterModuleHint(PrompterModule::bankPager); })
                    .contains("Ctrl+Alt+[ Ctrl+Alt+] Ctrl+Alt+D"))
        << tag;
    EXPECT_TRUE(in(tag, [] { return UIText::prompterModuleHint(PrompterModule::tabs); })
                    .contains("Ctrl+Alt+1 2 3"))
        << tag;
  }
  // The full hints are pinned as well, as the check above sees only the chords. The Simplified
  // hint keeps 逆質問 in its Japanese form, and the parentheses are full-width in Chinese and
  // Japanese but ASCII in English.
  EXPECT_EQ(in(kSimplified, [] { return UIText::prompterModuleHint(PrompterModule::tabs); }),
            "回答 / 逆質問 / 速查 切换（Ctrl+Alt+1 2 3）");
  EXPECT_EQ(in(kEnglish, [] { return UIText::prompterModuleHint(PrompterModule::tabs); }),
            "Switch Answer / Questions to ask / Cheat sheet (Ctrl+Alt+1 2 3)");
  EXPECT_EQ(in(kJapanese, [] { return UIText::prompterModuleHint(PrompterModule::tabs); }),
            "回答 / 逆質問 / 早見表 の切り替え（Ctrl+Alt+1 2 3）");
}

}  // namespace
}  // namespace orvane
