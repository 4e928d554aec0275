#include <gtest/gtest.h>

#include <functional>

#include "model/text/settings_text.h"
#include "model/text/traditional_chinese.h"
#include "model/text/ui_text.h"
#include "model/text/ui_text_account_views.h"
#include "model/text/ui_text_settings.h"
#include "model/text/ui_text_settings_pages.h"
#include "support/qt_printing.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

// Rows of the published text tables, written here as the tables give them (not copied from the
// code): each text in English, Korean, Japanese and Simplified Chinese; Traditional Chinese is the
// Simplified row converted.
struct TableRow {
  const char* name;
  std::function<QString()> text;
  const char* en;
  const char* ko;
  const char* ja;
  const char* zh;
};

const std::vector<TableRow>& tableRows() {
  using M = AnswerDisplayMode;
  static const std::vector<TableRow> rows = {
      // The prepare page and the review page.
      {"readyWhenYouAre", UIText::readyWhenYouAre, "Ready when you are", "준비되면 시작",
       "準備ができたら開始", "准备好就开始"},
      {"pickCompanyAndProfile", UIText::pickCompanyAndProfile,
       "Pick a company and a profile; answers follow them.",
       "회사와 프로필을 고르면 답변이 그에 맞춰집니다.",
       "企業とプロフィールを選ぶと、回答はそれに沿います。", "选好公司和人设，回答会照着它们写。"},
      {"noSavedReviews", UIText::noSavedReviews, "No saved reviews yet.",
       "저장된 복기가 아직 없습니다.", "保存された振り返りはまだありません。",
       "还没有保存的复盘。"},
      {"allTranscripts", UIText::allTranscripts, "All transcripts", "모든 자막 기록",
       "すべての文字起こし", "全部字幕记录"},
      // The profile section's answer timing.
      {"answerTimingTitleText", UIText::answerTimingTitleText, "When to write answers",
       "답변을 만드는 시점", "回答を作るタイミング", "回答什么时候写"},
      {"answerTimingHintText", UIText::answerTimingHintText,
       "“Auto”: the answer is ready as soon as they finish asking. “Tap”: shows matching "
       "questions first; the answer is written when you tap Generate.",
       "‘자동’: 상대가 질문을 마치면 바로 답변을 씁니다. ‘탭’: 관련 질문만 먼저 보이고 ‘답변 "
       "생성’을 누르면 씁니다.",
       "「自動」：相手が質問し終えるとすぐ回答を作成。「タップ」：関連する質問だけ表示し、「回答"
       "を生成」を押すと作成。",
       "「自动」：对方一问完就写好回答。「点击」：先只显示相关题目，你点「生成回答」才写。"},
      {"answerTimingAutoText", UIText::answerTimingAutoText, "Auto", "자동", "自動", "自动"},
      {"answerTimingTapText", UIText::answerTimingTapText, "Tap", "탭", "タップ", "点击"},
      // The language page.
      {"languagesLockedWhileListeningText", UIText::languagesLockedWhileListeningText,
       "Can't change languages while listening. Stop first, then change.",
       "듣는 중에는 언어를 바꿀 수 없습니다. 먼저 중지하세요.",
       "収音中は言語を変えられません。停止してから変更してください。",
       "正在收音时不能改语言。先点停止，再改。"},
      {"captionSampleTitleText", UIText::captionPreviewTitleText, "What captions look like",
       "자막 미리보기", "字幕のイメージ", "字幕大概这样"},
      {"captionSampleExplanationText", UIText::captionPreviewHintText,
       "Big text is your language; small text is what they actually said.",
       "큰 글자는 내가 읽을 언어, 작은 글자는 상대의 원문입니다.",
       "大きい字が読みたい言語、小さい字が相手の原文です。",
       "大字是你看的语言，小字是对方说的原话。"},
      // The profile page and the résumé button.
      {"noResumeYetText", UIText::noResumeYetText,
       "No résumé yet. Upload one and answers will sound more like you.",
       "아직 이력서가 없습니다. 올리면 답변이 더 나다워집니다.",
       "履歴書はまだありません。アップロードすると、回答があなたらしくなります。",
       "还没有简历。上传简历后，回答会更像你。"},
      {"resumeReadFailedText", UIText::resumeReadFailedText,
       "Couldn't read it. Try another file, or just write a sentence.",
       "읽지 못했습니다. 다른 파일을 쓰거나 한 줄을 입력하세요.",
       "読み取りに失敗しました。別のファイルを使うか、ひとこと入力してください。",
       "读取失败，请换一个文件，或者直接写一句话。"},
      // The display placement page.
      {"answerDisplayModeDescription(notch)",
       [] { return UIText::answerDisplayModeDescription(M::notch); },
       "Right under the camera at the top of the screen — the most natural place to look.",
       "화면 위 카메라 바로 아래. 시선이 가장 자연스럽습니다.",
       "画面上部のカメラのすぐ下。視線がいちばん自然です。",
       "贴着屏幕顶部的摄像头位置，看稿时眼睛最自然。"},
      {"answerDisplayModeDescription(window)",
       [] { return UIText::answerDisplayModeDescription(M::window); },
       "A window: drag its edges to resize and put it anywhere (bottom or sides too); it "
       "remembers.",
       "창. 가장자리를 끌어 크기를 바꾸고 어디든(아래나 양옆도) 둘 수 있으며 기억합니다.",
       "ウインドウ。端をドラッグして大きさを変え、好きな場所（下や左右も）に置けます。位置と大きさ"
       "は記憶します。",
       "一个窗口，拖边缘改大小、拖到屏幕任何位置（也可以放到底部或两侧），会记住。"},
      {"answerDisplayModeDescription(captionBar)",
       [] { return UIText::answerDisplayModeDescription(M::captionBar); },
       "A see-through strip like video subtitles: original and translation, newest at the "
       "bottom. Drag to move, drag the edges to resize.",
       "영상 자막 같은 반투명 바. 원문과 번역, 최신 문장이 맨 아래. 끌어서 옮기고 가장자리로 "
       "크기를 바꿉니다.",
       "動画の字幕のような半透明バー。原文と訳文、最新の文がいちばん下。ドラッグで移動、端で大きさ"
       "を変えられます。",
       "像视频字幕一样的半透明条：原文和译文，最新一句在最下面。可以拖动、拖边缘改大小。"},
      {"answerDisplayModeShortTitle(notch)",
       [] { return UIText::answerDisplayModeShortTitle(M::notch); }, "Notch", "노치", "ノッチ",
       "刘海"},
      {"answerDisplayModeShortTitle(window)",
       [] { return UIText::answerDisplayModeShortTitle(M::window); }, "Window", "창", "ウインドウ",
       "窗口"},
      {"answerDisplayModeShortTitle(captionBar)",
       [] { return UIText::answerDisplayModeShortTitle(M::captionBar); }, "Subtitle bar", "자막 바",
       "字幕バー", "字幕条"},
      // The account page, the signed-out page and the sign-out sheet.
      {"legalLinks", UIText::account::legalLinks, "Commercial transactions · Terms · Privacy",
       "특정상거래법 · 이용약관 · 개인정보", "特定商取引法 · 利用規約 · プライバシー",
       "特定商取引法 · 条款 · 隐私"},
      {"legalLinksText", UIText::legalLinksText, "Commercial transactions · Terms · Privacy",
       "특정상거래법 · 이용약관 · 개인정보", "特定商取引法 · 利用規約 · プライバシー",
       "特定商取引法 · 条款 · 隐私"},
      {"signInWithEmail", UIText::signInWithEmail, "Sign in with email", "이메일로 로그인",
       "メールでログイン", "用邮箱登录"},
      {"createNewAccount", UIText::createNewAccount, "Create a new account", "새 계정 만들기",
       "新しいアカウントを作成", "新建账号"},
      {"saveRecoveryCodeBeforeSignOut", UIText::saveRecoveryCodeBeforeSignOut,
       "Save your recovery code before you sign out. Without it you can't get back into this "
       "account.",
       "로그아웃하기 전에 복구 코드를 저장하세요. 없으면 이 계정으로 돌아올 수 없습니다.",
       "ログアウトする前に復元コードを保存してください。ないとこのアカウントに戻れません。",
       "退出前请先保存恢复码。没有它就登不回这个账号。"},
      {"recoveryCodeSavedCheckbox", UIText::recoveryCodeSavedCheckbox,
       "I've saved the recovery code somewhere safe", "복구 코드를 다른 곳에 저장했습니다",
       "復元コードを別の場所に保存しました", "我已把恢复码保存在别处"},
  };
  return rows;
}

QString worded(const char* tag, const std::function<QString()>& text) {
  const test::UiLanguage language(tag);
  return text();
}

TEST(UiTextTableRowsTest, EachRowReadsAsTheTableGivesIt) {
  for (const TableRow& row : tableRows()) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(worded("en-US", row.text), QString::fromUtf8(row.en));
    EXPECT_EQ(worded("ko-KR", row.text), QString::fromUtf8(row.ko));
    EXPECT_EQ(worded("ja-JP", row.text), QString::fromUtf8(row.ja));
    EXPECT_EQ(worded("zh-CN", row.text), QString::fromUtf8(row.zh));
    EXPECT_EQ(worded("zh-TW", row.text), convertToTraditionalChinese(QString::fromUtf8(row.zh)));
  }
}

TEST(UiTextTableRowsTest, TraditionalChineseOfTheChangedRows) {
  const test::UiLanguage language("zh-TW");
  EXPECT_EQ(UIText::answerTimingTapText(), QString::fromUtf8("點選"));
  EXPECT_EQ(UIText::createNewAccount(), QString::fromUtf8("新建帳號"));
  EXPECT_EQ(UIText::answerDisplayModeShortTitle(AnswerDisplayMode::notch),
            QString::fromUtf8("瀏海"));
  // 转写 reads 轉錄 also where a whole text has its own row.
  EXPECT_EQ(UIText::libraryDeleteTranscript(), QString::fromUtf8("刪除轉錄"));
  EXPECT_EQ(SettingsText::transcribeOnlyNote(),
            QString::fromUtf8("語音辨識在轉錄模式下只顯示原文字幕。"));
}

}  // namespace
}  // namespace orvane
