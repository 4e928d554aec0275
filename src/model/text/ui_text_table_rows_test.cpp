/*
 * Compares interface texts, as they are worded for Linux, with rows of the text tables.
 * tableRows() pairs each text function with its expected wording; the first test swaps the Mac
 * terms in a row for their Linux ones, calls the function under each language through worded(),
 * and compares. Since its Traditional Chinese expectation comes from the converter, the later
 * tests write some Traditional results out in full. A text given only in part by the table is
 * checked by its beginning. A new row in tableRows() is picked up without other changes.
 */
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
// Simplified row converted. A language the table leaves to us is null. Where the table names a
// thing only a Mac has, `linux` gives the words that take its place, and nothing else changes.
struct TableRow {
  // Shown in a failure message and not matched against anything, so it may differ from the
  // function: the row captionSampleTitleText calls UIText::captionPreviewTitleText.
  const char* name;
  // Called anew for each language checked, after that language is set. std::function holds both
  // plain function names and the lambdas that fix an argument, such as
  // answerDisplayModeDescription(M::notch).
  std::function<QString()> text;
  // A null here, or in the three fields below, skips the check for that language.
  // restoreDropsCurrentAccount, which has its English wording only, relies on this.
  const char* en;
  const char* ko;
  // Where Japanese falls back to English, the English text is written out, as in
  // couldNotSaveTranscriptLibrary; null would leave the fallback unchecked.
  const char* ja;
  // Stands for two checks: zh-CN as written, and zh-TW after conversion.
  const char* zh;
  // Pairs of Mac words and their replacement, applied in order to each language's text. One list
  // serves the four languages, so a key has to be long enough to hit its own sentence and to keep
  // the grammar around it: "は Mac の" becomes "はコンピュータの", taking the spaces along. An empty list
  // leaves the row as it is.
  std::vector<std::pair<const char*, const char*>> linux = {};
};

// A row whose table text has Mac terms keeps them in its wordings and names the Linux words in
// `linux`. Writing the Linux words straight into the wording while leaving the pair in place would
// make the test fail, because the pair is then never used.
const std::vector<TableRow>& tableRows() {
  using M = AnswerDisplayMode;
  // Built on the first call, not at program start, and kept until exit, so the returned reference
  // stays valid for the loop that walks it.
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
      // The account: sign-in, the unreadable account, the sign-in e-mail, sign-out and deletion.
      {"accountNumberPlaceholder", UIText::accountNumberPlaceholder, "Account number (XXXX-XXXX)",
       "계정 번호(XXXX-XXXX)", "アカウント番号（XXXX-XXXX）", "账号号码（XXXX-XXXX）"},
      {"accountNumberWhereToFind",
       UIText::accountNumberWhereToFind,
       "On your other Mac, the account number is at the top of the account page and the recovery "
       "code is under More.",
       "이전 Mac 계정 페이지 맨 위에 계정 번호가, '더 보기'에 복구 코드가 있습니다.",
       "以前の Mac では、アカウント番号はアカウント画面のいちばん上に、復元コードは「その他」にあり"
       "ます。",
       "账号号码在旧 Mac 账号页的最上面，恢复码在「更多」里。",
       {{"other Mac", "other computer"},
        {"이전 Mac", "이전 컴퓨터"},
        {"以前の Mac で", "以前のコンピューターで"},
        {"旧 Mac ", "旧电脑"}}},
      {"accountUnreadableChoicesTitle", UIText::whenAccountCannotBeRead,
       "When the account can't be read", "계정을 읽을 수 없을 때", "アカウントを読み込めないとき",
       "读不到账号时"},
      {"cannotReadAccount",
       UIText::cannotReadAccount,
       "Can't read this Mac's account",
       "이 Mac의 계정을 읽을 수 없습니다",
       "この Mac のアカウントを読み込めません",
       "读不到这台 Mac 的账号",
       {{"this Mac's", "this computer's"},
        {"이 Mac의", "이 컴퓨터의"},
        {"この Mac の", "このコンピューターの"},
        {"这台 Mac ", "这台电脑"}}},
      {"deletedAccountCannotBeRestored", UIText::deletedAccountCannotBeRestored,
       "A deleted account can't be restored, and its recovery code stops working.",
       "삭제한 계정은 복원할 수 없으며 복구 코드도 무효가 됩니다.",
       "削除したアカウントは復元できず、復元コードも使えなくなります。",
       "删除后不能找回，恢复码也会失效。"},
      {"emailCodeSentIfLinked", UIText::emailCodeSentIfLinked,
       "If this email is linked to an account, a code is on its way.",
       "이 이메일이 연결되어 있다면 인증 코드를 보냈습니다.",
       "このメールアドレスが登録済みなら、確認コードを送信しました。",
       "如果这个邮箱已绑定，验证码已发送。"},
      {"emailSignInLinkedOnly", UIText::emailSignInLinkedOnly,
       "Signs in only to an account this email is linked to. It never creates an account.",
       "이 이메일이 연결된 계정에만 로그인하며 새 계정은 만들지 않습니다.",
       "このメールアドレスを登録済みのアカウントにだけログインできます。新しいアカウントは作成さ"
       "れません。",
       "只能登录已经绑定了这个邮箱的账号，不会新建账号。"},
      {"emailSignInUnavailable", UIText::emailSignInUnavailable,
       "Email sign-in isn't available right now", "지금은 이메일 로그인을 사용할 수 없습니다",
       "メールでのログインは現在ご利用いただけません", "邮箱登录暂不可用"},
      {"emailUsePolicy", UIText::emailUsePolicy,
       "Your email is used only for sign-in and account notices. We'll send a 6-digit code.",
       "이메일은 로그인과 계정 안내에만 사용합니다. 6자리 인증 코드를 보내 드립니다.",
       "メールアドレスはログインとアカウントのお知らせにだけ使います。6 桁の確認コードを送ります。",
       "邮箱只用来登录和发账号通知。我们会发一个 6 位验证码。"},
      {"localFilesStayNotice",
       UIText::localFilesStayNotice,
       "Profiles, interview records and other files on this Mac are not deleted.",
       "이 Mac에 있는 프로필, 면접 기록 등 파일은 삭제되지 않습니다.",
       "この Mac にあるプロフィールや面接記録などのファイルは削除されません。",
       "这台 Mac 上的人设、面试记录等文件不会删除。",
       {{"this Mac", "this computer"},
        {"이 Mac에", "이 컴퓨터에"},
        {"この Mac に", "このコンピューターに"},
        {"这台 Mac 上", "这台电脑上"}}},
      {"newAccountExplanation", UIText::newAccountExplanation,
       "New account (the old one stays on the server; restore it with a recovery code)",
       "새 계정(이전 계정은 서버에 남으며 복구 코드로 되찾을 수 있음)",
       "新規アカウント（旧アカウントはサーバーに残り、復元コードで復元できます）",
       "新建账号（旧账号留在服务器，可用恢复码找回）"},
      {"noAccountSignedIn",
       UIText::noAccountSignedIn,
       "No account is signed in on this Mac",
       "이 Mac에 로그인된 계정이 없습니다",
       "この Mac ではアカウントにログインしていません",
       "这台 Mac 还没有登录账号",
       {{"this Mac", "this computer"},
        {"이 Mac에", "이 컴퓨터에"},
        {"この Mac では", "このコンピューターでは"},
        {"这台 Mac ", "这台电脑"}}},
      {"noRecoveryCodeCreateOne",
       UIText::noRecoveryCodeCreateOne,
       "There's no recovery code on this Mac yet. Create one and keep it safe first.",
       "이 Mac에는 아직 복구 코드가 없습니다. 먼저 만들어 안전하게 보관하세요.",
       "この Mac にはまだ復元コードがありません。先に作成して保管してください。",
       "这台 Mac 上还没有恢复码，先生成一个并保存好。",
       {{"this Mac", "this computer"},
        {"이 Mac에는", "이 컴퓨터에는"},
        {"この Mac には", "このコンピューターには"},
        {"这台 Mac 上", "这台电脑上"}}},
      {"recoveryCodePlaceholder", UIText::recoveryCodePlaceholder, "Recovery code (VRX-…)",
       "복구 코드(VRX-…)", "復元コード（VRX-…）", "恢复码（VRX-…）"},
      {"removeSignInEmailQuestion", UIText::removeSignInEmailQuestion, "Remove the sign-in email?",
       "로그인 이메일을 해제할까요?", "ログイン用メールを解除しますか？", "解绑登录邮箱？"},
      {"removeSignInEmailWarning", UIText::removeSignInEmailWarning,
       "You won't be able to sign in with this email. The sign-in email can be changed up to 3 "
       "times a day.",
       "해제하면 이 이메일로 로그인할 수 없습니다. 로그인 이메일은 하루 3번까지 바꿀 수 있습니다.",
       "解除すると、このメールアドレスではログインできなくなります。ログイン用メールの変更は 1 日 "
       "3 回までです。",
       "解绑后不能再用这个邮箱登录。登录邮箱每天最多改 3 次。"},
      {"restoreOrNewAccount", UIText::restoreOrNewAccount, "Restore / new account",
       "복원 / 새 계정", "復元 / 新規作成", "找回 / 新建账号"},
      {"restoreDropsCurrentAccount",
       UIText::restoreDropsCurrentAccount,
       "Restore and drop this Mac's current account",
       nullptr,
       nullptr,
       nullptr,
       {{"this Mac's", "this computer's"}}},
      {"signInEmailNotSet",
       UIText::signInEmailNotSet,
       "Not set. Add one to sign in by email on another Mac.",
       "미설정. 연결하면 다른 Mac에서 이메일로 로그인할 수 있습니다.",
       "未設定です。設定すると、別の Mac でメールでログインできます。",
       "未绑定。绑定后，换 Mac 时可以用邮箱登录。",
       {{"another Mac", "another computer"},
        {"다른 Mac에서", "다른 컴퓨터에서"},
        {"別の Mac で", "別のコンピューターで"},
        {"换 Mac 时", "换电脑时"}}},
      {"signInEmailRemoved", UIText::signInEmailRemoved, "Sign-in email removed.",
       "로그인 이메일을 해제했습니다.", "ログイン用メールを解除しました。", "已解绑登录邮箱。"},
      {"signInEmailSaved", UIText::signInEmailSaved, "Sign-in email saved.",
       "로그인 이메일을 연결했습니다.", "ログイン用メールを設定しました。", "已绑定登录邮箱。"},
      {"signInWithAccountNumber", UIText::signInWithAccountNumber,
       "Sign in with account number and recovery code", "계정 번호와 복구 코드로 로그인",
       "アカウント番号と復元コードでログイン", "用账号号码和恢复码登录"},
      // The guide: the language page, the profile page, the permission details and the notices.
      {"onboardingLanguagesSubtitleText", UIText::onboardingLanguagesIntroText,
       "What do they speak, and what do you want to read? We've picked for you — if unsure, just "
       "tap Next.",
       "상대가 쓰는 언어와 읽고 싶은 언어는? 이미 골라 두었으니 모르겠으면 그냥 다음을 누르세요.",
       "相手の言語と、読みたい言語は？すでに選んであるので、迷ったらそのまま「次へ」。",
       "对方说什么话，你想看成什么话？已经替你选好了，不确定就直接点「下一步」。"},
      {"onboardingTheirLanguageDetailText", UIText::otherSideLabelText,
       "The interviewer, client or other side", "면접관·고객·회의 상대",
       "面接官・お客様・会議の相手", "面试官、客户或开会的对方"},
      {"onboardingYourLanguageDetailText",
       UIText::targetLanguageDefaultText,
       "Follows your Mac's language by default",
       "기본은 Mac의 시스템 언어",
       "初期値は Mac のシステム言語",
       "默认跟你电脑的系统语言一样",
       {{"your Mac's", "your computer's"},
        {"Mac의", "컴퓨터의"},
        {"は Mac の", "はコンピュータの"}}},
      {"onboardingPracticeNoteText", UIText::practiceUseNoteText,
       "Orvane is for interview practice and learning. In a real interview, follow the company's "
       "rules.",
       "Orvane는 면접 연습과 학습용입니다. 실제 면접에서는 상대 회사의 규정을 따라 주세요.",
       "Orvane は面接の練習と学習のためのアプリです。本番の面接では、先方企業の規定に従ってくださ"
       "い。",
       "Orvane 用于面试练习和学习。正式面试请遵守对方公司的规定。"},
      {"onboardingProfileSubtitleText",
       UIText::profilePrivacyNoteText,
       "Fill these in and answers will sound more like you. They're saved only on your Mac; when "
       "an answer is generated they're sent to the AI for reference, and our servers don't keep "
       "them. You can skip this — answers may just not match your real situation. Sorry about "
       "that.",
       "입력하면 답변이 나에게 더 가까워집니다. 정보는 내 Mac에만 저장되며, 답변을 만들 때 참고용"
       "으로 AI에 함께 보내지만 저희 서버에는 저장하지 않습니다. 입력하지 않아도 쓸 수 있지만 답변"
       "이 실제 상황과 다를 수 있으니 양해 부탁드립니다.",
       "入力すると、回答があなた本人に近くなります。プロフィールはお使いの Mac にだけ保存されます。"
       "回答を作るときは参考として AI に一緒に送りますが、私たちのサーバーには保存しません。入力し"
       "なくても使えますが、回答が実際の状況と違うことがあります。ご了承ください。",
       "填了这些，回答会更贴近你本人。资料只保存在你的 Mac 上；生成回答时会一起发给 AI 参考，我们"
       "的服务器不保存。不填也可以用，只是回答可能和你的实际情况有出入，请见谅。",
       {{"your Mac;", "your computer;"},
        {"내 Mac에만", "내 컴퓨터에만"},
        {"お使いの Mac に", "お使いのコンピュータに"},
        {"你的 Mac 上", "你的电脑上"}}},
      {"onboardingProfileFootnoteText", UIText::allOptionalNoteText,
       "All optional. Change it later in Settings → My profile.",
       "모두 선택 사항입니다. 나중에 ‘설정 → 내 프로필’에서 바꿀 수 있습니다.",
       "すべて任意です。あとから「設定 → マイプロフィール」で変更できます。",
       "全部选填。以后可以在「设置 → 我的资料」里改。"},
      {"onboardingBasicsPlaceholderText", UIText::backgroundPlaceholderText,
       "School and major, or a short work history", "학교·전공 또는 경력 요약",
       "学校・専攻、または職歴の概要", "学校、专业，或工作经历概要"},
      {"onboardingStrengthsPlaceholderText", UIText::strengthsPlaceholderText,
       "e.g. coordinating people, bilingual", "예: 조율 능력, 2개 국어",
       "例：調整力、日中バイリンガル", "比如：沟通协调、中日双语"},
      {"onboardingWeaknessesPlaceholderText", UIText::weaknessesPlaceholderText,
       "e.g. I overthink; practicing leading with the conclusion",
       "예: 생각이 많음. 결론부터 말하기 연습 중", "例：考えすぎる。結論から話す練習中",
       "比如：容易想太多，正在练习先下结论"},
      {"onboardingInterestsLabelText", UIText::interestsTitleText, "Interests / goals",
       "관심 / 희망 분야", "興味・志望", "兴趣 / 志望方向"},
      {"onboardingInterestsPlaceholderText", UIText::interestsPlaceholderText,
       "e.g. IT sales; I like travel", "예: IT 영업 희망, 여행을 좋아함",
       "例：IT営業志望、旅行が好き", "比如：想做 IT 销售，喜欢旅行"},
      {"onboardingIntroPlaceholderText", UIText::selfIntroductionPlaceholderText,
       "Two or three sentences about you", "두세 문장으로 자기소개", "2〜3文で自己紹介",
       "两三句话介绍你自己"},
      {"onboardingResumePlaceholderText", UIText::resumePasteHintText,
       "Paste the text, or import a PDF, Word or text file",
       "글을 붙여 넣거나 PDF·Word·텍스트 파일 가져오기",
       "テキストを貼り付けるか、PDF・Word・テキストを読み込み",
       "粘贴文字，或导入 PDF、Word、文本文件"},
      {"onboardingMicrophoneDetailText", UIText::microphonePermissionText,
       "Hears sound around you, like a face-to-face talk", "주변 소리(대면 대화 등)를 듣습니다",
       "身の回りの音（対面の会話など）を聞き取ります", "听你身边的声音，比如面对面的对话"},
      {"onboardingSpeechDetailText", UIText::speechRecognitionPermissionText,
       "Turns what it hears into text", "들은 소리를 글자로 바꿉니다", "聞き取った音を文字にします",
       "把听到的声音变成文字"},
      {"aiAnswersNoticeText", UIText::aiAnswersNoteText,
       "AI answers are suggestions: check them against your real experience and follow the "
       "interview's rules.",
       "AI 답변은 참고용입니다. 실제 경험으로 확인하고 면접·행사 규칙을 지켜 주세요.",
       "AI の回答は参考です。ご自身の経験で確かめ、面接や主催者のルールを守ってください。",
       "AI 回答仅供参考，请按自己的真实经历核实，并遵守面试和活动方的规则。"},
      {"privacyNoticeText",
       UIText::privacyNoteText,
       "Privacy: your data stays on this Mac and keys in the Keychain; audio goes to the cloud "
       "only "
       "after you start.",
       "개인정보: 데이터는 이 Mac에, 키는 키체인에 저장되며 시작한 뒤에만 음성을 클라우드로 보냅니"
       "다.",
       "プライバシー：データはこの Mac に、キーはキーチェーンに保存。開始後にだけ音声をクラウドへ送"
       "ります。",
       "隐私：资料存在这台 Mac，密钥在钥匙串；开始后才把声音发给云端。",
       {{"this Mac", "this computer"},
        {"the Keychain", "the system keyring"},
        {"이 Mac에", "이 컴퓨터에"},
        {"키체인에", "시스템 키링에"},
        {"この Mac に", "このコンピュータに"},
        {"キーチェーン", "システムのキーリング"},
        {"这台 Mac", "这台电脑"},
        {"钥匙串", "系统密钥环"}}},
      {"replayGuideText", UIText::replayGuideText, "Replay the guide", "안내 다시 보기",
       "ガイドをもう一度見る", "重新查看引导"},
      {"replayGuideDetailText", UIText::replayGuideHintText,
       "Walk through the 3 steps again: languages, permissions, about you.",
       "3단계 안내를 다시 봅니다: 언어, 권한, 내 정보.",
       "3ステップのガイドをもう一度：言語、権限、プロフィール。",
       "再走一遍 3 步引导：选语言、开权限、填资料。"},
      // The settings pages: sound, more, language, profile and the data folder.
      {"whatToListenToTitleText", UIText::listenSourceTitleText, "What to listen to",
       "어떤 소리를 들을지", "どの音を聞くか", "听哪里的声音"},
      {"fixingMishearingsTitleText", UIText::mishearingFixTitleText, "Fixing mishearings",
       "잘못 들은 말 고치기", "聞き間違いの補正", "听错时的纠正"},
      // The Japanese row quotes the audio input control as 「音声入力」 where the same table names
      // it "オーディオ入力": the note quotes the control's own name.
      {"ownVoiceMacAudioOnlyNoteText",
       UIText::ownVoiceOptionsNoteText,
       "These three apply only when Audio input is “Mac audio”: they come from the computer, you "
       "come from the microphone.",
       "이 세 가지는 ‘오디오 입력’이 ‘Mac 오디오’일 때만 쓰입니다. 상대는 컴퓨터에서, 나는 마이크에"
       "서 들어옵니다.",
       "この3つは「音声入力」が「Mac の音声」のときだけ使います（相手はパソコンから、自分はマイクか"
       "ら）。",
       "这三项只在「音频输入」选「Mac 音频」时有用：对方从电脑里出声，你从麦克风进来。",
       {{"“Mac audio”", "“Computer audio”"},
        {"‘Mac 오디오’", "‘컴퓨터 오디오’"},
        {"「音声入力」", "「オーディオ入力」"},
        {"「Mac の音声」", "「コンピュータの音声」"},
        {"「Mac 音频」", "「电脑音频」"}}},
      {"onlineMishearingFixTitleText", UIText::onlineCorrectionTitleText, "Fix mishearings online",
       "잘못 들었을 때 온라인 교정", "聞き間違いをオンラインで補正", "听不准时联网纠错"},
      {"onlineMishearingFixDetailText", UIText::onlineCorrectionHintText,
       "When a sentence is unclear, the likely spellings and the last few lines go to the cloud to "
       "pick the best one; if there's no reply in 1.2 s the original is kept. Applies from the "
       "next "
       "session.",
       "잘 안 들릴 때 후보와 앞의 몇 줄을 클라우드로 보내 가장 알맞은 것을 고릅니다. 1.2초 안에 답"
       "이 없으면 원래대로. 다음 듣기부터 적용됩니다.",
       "聞き取りが不確かなとき、候補と直前の数行をクラウドに送り、最も合うものを選びます。1.2秒以内"
       "に返らなければ元のまま。次回の収音から有効。",
       "一句话听不准时，把几个可能的写法和前几句发到云端，选最像的一句；1.2 秒内没回就用原来的。重"
       "新开始收音后生效。"},
      {"troubleshootingGroupTitleText", UIText::troubleshootingNoteText,
       "Only needed when something goes wrong", "문제가 있을 때만 바꾸세요",
       "問題があるときだけ変更してください", "出问题时才需要动这些"},
      {"theirLanguageDetailText", UIText::sourceLanguageHintText,
       "Pick what the interviewer, client or other side speaks. Japanese by default.",
       "면접관·고객·회의 상대가 쓰는 언어를 고르세요. 기본은 일본어입니다.",
       "面接官・お客様・会議の相手が話す言語を選びます。初期値は日本語。",
       "面试官、客户或开会的对方说什么话，就选什么。默认日语。"},
      {"yourLanguageDetailText",
       UIText::targetLanguageHintText,
       "The language you want their words in. Follows your Mac's language by default.",
       "상대의 말을 읽고 싶은 언어. 기본은 Mac의 시스템 언어입니다.",
       "相手の発言を読みたい言語。初期値は Mac のシステム言語です。",
       "你想把对方的话看成什么语言。默认跟你的电脑系统语言一样。",
       {{"your Mac's", "your computer's"},
        {"Mac의", "컴퓨터의"},
        {"は Mac の", "はコンピュータの"}}},
      {"japaneseLevelDetailText", UIText::japaneseLevelHintText,
       "Answers and furigana follow this level.",
       "답변 난이도와 후리가나 양이 이 수준에 맞춰집니다.",
       "回答の難しさとふりがなの量がこのレベルに合わせて変わります。",
       "回答的难度和注音多少跟着它走。"},
      {"oneLineIntroDetailText", UIText::profileIdentityHintText,
       "Who you are and what you want to do. Answers speak as this person.",
       "당신이 누구이고 무엇을 하고 싶은지. 이 사람으로서 답변합니다.",
       "あなたが誰で、何をしたいか。この人物として回答します。",
       "你是谁、想做什么。回答会照这个身份来说。"},
      {"oneLineIntroPlaceholderText", UIText::profileIdentityPlaceholderText,
       "e.g. New graduate, studied marketing, want a sales job",
       "예: 졸업 예정, 마케팅 전공, 영업 희망", "例：新卒、マーケティング専攻、営業志望",
       "例：应届毕业生，学市场营销，想做销售"},
      {"resumeUploadDetailText",
       UIText::resumeImportHintText,
       "PDF, Word or an image. The text is read on your Mac only and saved into this profile.",
       "PDF, Word, 이미지 모두 가능. 글자는 내 Mac에서만 읽어 이 프로필에 저장합니다.",
       "PDF・Word・画像に対応。文字は Mac 上だけで読み取り、このプロフィールに保存します。",
       "PDF、Word 或图片都行。文字只在你的电脑上读出来，存进这份档案。",
       {{"your Mac only", "your computer only"},
        {"내 Mac에서만", "내 컴퓨터에서만"},
        {"文字は Mac 上", "文字はコンピュータ上"}}},
      {"addProfileDetailText", UIText::newProfileHintText,
       "For a different role, like another company's interview. Your other profiles stay.",
       "다른 역할이 필요할 때(다른 회사 면접 등). 기존 프로필은 그대로입니다.",
       "別の立場で使うとき（別の会社の面接など）。今のプロフィールは消えません。",
       "换个身份时用，比如换一家公司面试。原来的档案不会丢。"},
      {"openProfileDetailsLinkText", UIText::detailedProfileEditingLinkText,
       "Want to fine-tune tone, no-go topics, strengths? Open detailed editing →",
       "말투·금지어·강점을 세밀하게 고치려면 자세히 편집 →",
       "口調・NG・強みを細かく調整したい方は、詳細編集へ →",
       "想细调语气、禁区、强项？打开详细编辑 →"},
      {"dataLocationsTitleText", UIText::dataLocationTitleText, "Where data is stored",
       "데이터 위치", "データの保存場所", "数据位置"},
      // Capture and caption messages.
      {"couldNotSaveTranscriptLibrary",
       [] { return UIText::couldNotSaveTranscriptLibrary(QStringLiteral("disk full")); },
       "Could not save transcript library: disk full",
       "기록 저장소를 저장할 수 없습니다: disk full",
       "Could not save transcript library: disk full",  // Japanese reads the English text
       "无法保存转写资料库：disk full"},
      {"typosFixed", UIText::typosFixed, "Typos fixed. Review, then save edits.",
       "오타를 고쳤습니다. 확인한 뒤 수정 저장하세요.",
       "誤字を直しました。確認して編集を保存してください。", "错字已修正。看过后点「保存修改」。"},
      {"protectedTermKeptOriginal", UIText::protectedTermKeptOriginal,
       "A term on your keep-as-is list would have changed, so that part stays in the original "
       "language.",
       "그대로 둘 용어가 바뀔 뻔해서 해당 부분은 원문으로 두었습니다.",
       "そのままにする用語が変わりそうだったため、その部分は原文のままにしました。",
       "有一个要保持原样的词会被改掉，这一段就保留了原文。"},
      {"floatingCaptionResizeHandle", UIText::floatingCaptionResizeHandle,
       "Floating caption resize handle", "플로팅 자막 크기 조절 핸들",
       "フローティング字幕リサイズハンドル", "悬浮字幕大小调整手柄"},
      {"fixTyposUnavailableInVersion", UIText::fixTyposUnavailableInVersion,
       "Fix typos isn't available in this version.", "이 버전에서는 오타 고치기를 쓸 수 없습니다.",
       "このバージョンでは誤字の修正を使えません。", "这个版本用不了修正错字。"},
      {"translationSkippedTooSlow", UIText::translationSkippedTooSlow,
       "This line took too long to translate and was skipped.",
       "이 문장은 번역이 너무 오래 걸려 건너뛰었습니다.",
       "翻訳に時間がかかりすぎたため、この文はスキップしました。", "这一句翻译太久，已跳过。"},
      {"speechServiceDisconnected",
       UIText::speechServiceDisconnected,
       "Lost the connection to the macOS speech service, so the installed language pack looks "
       "missing. Reopen Orvane to reconnect.",
       "macOS 음성 서비스와의 연결이 끊겨 설치된 언어 팩이 없는 것으로 보입니다. Orvane를 다시 "
       "열면 "
       "연결됩니다.",
       "macOS の音声サービスとの接続が切れたため、インストール済みの言語パックが見つからない状態で"
       "す。Orvane を開き直すと戻ります。",
       "和系统语音服务的连接断开了，所以已安装的语言包显示成需要下载。重新打开 Orvane 即可恢复。",
       {{"macOS speech", "speech"}, {"macOS 음성", "음성"}, {"macOS の音声", "音声"}}},
  };
  return rows;
}

// Runs the text function with `tag` as the interface language. It takes the function rather than a
// finished QString because the wording is picked during the call.
QString worded(const char* tag, const std::function<QString()>& text) {
  // Has to stand before the call: after it, the text would come out in whatever language was
  // current.
  const test::UiLanguage language(tag);
  // The result is built before `language` is destroyed, so it is still worded for `tag`.
  return text();
}

// For each row the Linux wording is worked out from the table text, then compared with what the
// function returns. noAccountSignedIn, for example, has "No account is signed in on this Mac" and
// the pair "this Mac" / "this computer", so the function has to return "No account is signed in on
// this computer". The checks are EXPECTs, so one wrong row does not hide the others.
TEST(UiTextTableRowsTest, EachRowReadsAsTheTableGivesIt) {
  for (const TableRow& row : tableRows()) {
    // The comparisons below don't say which row they belong to; this adds the row's name to a
    // failure inside the loop body.
    SCOPED_TRACE(row.name);
    // One flag per pair, shared by the languages of the row: a pair written for Korean is never
    // found in the English text, so a hit in one language is enough.
    std::vector<bool> used(row.linux.size(), false);
    // Turns a table text into the Linux wording and notes in `used` which pairs it needed. It
    // captures by reference, so the flags gather over the calls made for this row.
    const auto onLinux = [&](const char* tableText) {
      // A copy to edit; the row itself stays as the table gives it.
      QString text = QString::fromUtf8(tableText);
      // The order of the pairs counts, because each works on the result of those before it. In
      // privacyNoticeText the English text needs two: "this Mac" becomes "this computer", then
      // "the Keychain" becomes "the system keyring".
      for (std::size_t i = 0; i < row.linux.size(); ++i) {
        const QString mac = QString::fromUtf8(row.linux[i].first);
        // Normal for a pair that belongs to another language; only a pair found in none is an
        // error, reported after the comparisons.
        if (!text.contains(mac)) continue;
        // Set only on a real hit; setting it before the check would let a misspelt key pass.
        used[i] = true;
        // Replaces each occurrence, not just the first. The key's spaces go with it: "这台 Mac
        // 还没有登录账号" becomes "这台电脑还没有登录账号" through the key "这台 Mac ", which ends in a space.
        text.replace(mac, QString::fromUtf8(row.linux[i].second));
      }
      // A text without Mac words comes back unchanged, which is how rows with an empty `linux` are
      // compared just as the table has them.
      return text;
    };
    // Without the null test, fromUtf8 would turn null into an empty string, and the row would
    // demand an empty text.
    if (row.en) {
      // The returned wording is compared in full, so a Mac term that should have been replaced
      // fails as much as a changed word.
      EXPECT_EQ(worded("en-US", row.text), onLinux(row.en));
    }
    if (row.ko) {
      // Korean particles are part of the keys: "이 Mac에" becomes "이 컴퓨터에" in one row, while "이
      // Mac의" has its own pair in cannotReadAccount.
      EXPECT_EQ(worded("ko-KR", row.text), onLinux(row.ko));
    }
    // A Japanese text can need two swaps: in ownVoiceMacAudioOnlyNoteText 「音声入力」 becomes 「オーディオ入力」
    // and 「Mac の音声」 becomes 「コンピュータの音声」.
    if (row.ja) {
      // Some rows replace Mac with コンピューター and others with コンピュータ; the replacement is taken
      // literally, so a text has to match the spelling given in its own row.
      EXPECT_EQ(worded("ja-JP", row.text), onLinux(row.ja));
    }
    if (row.zh) {
      // Some rows have pairs but none for Chinese, since their Chinese text names no Mac:
      // onboardingYourLanguageDetailText already says 你电脑.
      EXPECT_EQ(worded("zh-CN", row.text), onLinux(row.zh));
      // The pairs are in Simplified characters, so they are applied before the conversion:
      // afterwards 这台 Mac would read 這台 Mac and the key would no longer be found. The expected
      // text goes through the converter here, so the phrases themselves are left to the literals
      // in the last test.
      EXPECT_EQ(worded("zh-TW", row.text), convertToTraditionalChinese(onLinux(row.zh)));
    }
    // Runs after the language checks, as these are what sets the flags. A row without pairs has
    // nothing to check.
    for (std::size_t i = 0; i < used.size(); ++i) {
      // Catches a key that is misspelt, that an earlier pair has already rewritten, or that is
      // meant for a language the row leaves null, such as a Korean key in
      // restoreDropsCurrentAccount.
      EXPECT_TRUE(used[i]) << "no table text holds " << row.linux[i].first;
    }
  }
}

// The table gives the first sentence and how the second begins; the rest of it is ours.
TEST(UiTextTableRowsTest, UnreadableAccountChoicesBeginAsTheTableGivesThem) {
  // The starts are written out for zh-TW too, so the converted characters are checked: 恢复码 becomes
  // 恢復碼 and 里 becomes 裡. They end without closing punctuation, because the table leaves the second
  // sentence open.
  const std::pair<const char*, const char*> begins[] = {
      {"en-US",
       "With a recovery code: enter it under More and tap Restore. Without: only a new account is "
       "possible"},
      {"ko-KR", "복구 코드가 있으면 '더 보기'에 입력 후 '복원'. 없으면 새 계정만 가능"},
      {"ja-JP", "復元コードがある場合は「その他」に入力して「復元」。ない場合は新規作成のみ"},
      {"zh-CN", "有恢复码：到「更多」里输入后点「找回」。没有：只能新建"},
      {"zh-TW", "有恢復碼：到「更多」裡輸入後點「找回」。沒有：只能新建"},
  };
  for (const auto& [tag, start] : begins) {
    // A plain function converts to the std::function that worded() takes, and runs once the tag is
    // set.
    const QString text = worded(tag, UIText::restoreOrNewAccountHelp);
    // Only the start is fixed, so the wording after it can change without touching this test. The
    // whole text is printed on failure because a false startsWith shows nothing of it.
    EXPECT_TRUE(text.startsWith(QString::fromUtf8(start))) << tag << ": " << qPrintable(text);
    // The text has to go on beyond the given start; stopping right there would satisfy startsWith.
    // Both sizes count UTF-16 units, so like is compared with like.
    EXPECT_GT(text.size(), QString::fromUtf8(start).size()) << tag;
  }
}

// Compares with literals instead of calling the converter. The row test makes its expectation with
// convertToTraditionalChinese and so follows a change in the phrases; here such a change shows as
// a failure. Several of the words are ones where replacing character by character would give a
// different word.
TEST(UiTextTableRowsTest, TraditionalChineseOfTheChangedRows) {
  // Stays set to the end of the test, so the functions can be called directly, without worded().
  const test::UiLanguage language("zh-TW");
  // 点击 has to become 點選; converted character by character it would be 點擊.
  EXPECT_EQ(UIText::answerTimingTapText(), QString::fromUtf8("點選"));
  // 账号 becomes 帳號, and 新建 stays as it is.
  EXPECT_EQ(UIText::createNewAccount(), QString::fromUtf8("新建帳號"));
  // 刘海 here is the screen notch and reads 瀏海, not the character-wise 劉海.
  EXPECT_EQ(UIText::answerDisplayModeShortTitle(AnswerDisplayMode::notch),
            QString::fromUtf8("瀏海"));
  // 转写 reads 轉錄 also where a whole text has its own row.
  EXPECT_EQ(UIText::libraryDeleteTranscript(), QString::fromUtf8("刪除轉錄"));
  // The word is expected inside a full sentence here, where the check above has it in a short
  // title.
  EXPECT_EQ(SettingsText::transcribeOnlyNote(),
            QString::fromUtf8("語音辨識在轉錄模式下只顯示原文字幕。"));
  // The Simplified 解绑登录邮箱？ changes in three places: 解绑 to 解除綁定, 登录 to 登入, 邮箱 to 信箱.
  EXPECT_EQ(UIText::removeSignInEmailQuestion(), QString::fromUtf8("解除綁定登入信箱？"));
  // Rows a person wrote whole give the reviewed words too, and 退出 its sense: signing out here.
  EXPECT_EQ(SettingsText::notchAnswerShortcutsGroupTitle(),
            QString::fromUtf8("瀏海答案面板（面板顯示時全域有效）"));
  // 退出 at the start reads 登出 here, and 保存 reads 儲存; the rest of the Simplified row changes only in
  // its characters, as in 这个账号 to 這個帳號.
  EXPECT_EQ(UIText::saveRecoveryCodeBeforeSignOut(),
            QString::fromUtf8("登出前請先儲存恢復碼。沒有它就登不回這個帳號。"));
}

}  // namespace
}  // namespace orvane
