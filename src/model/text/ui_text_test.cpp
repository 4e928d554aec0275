/*
 * Checks the wordings that UIText returns for each interface language, one GoogleTest case per
 * rule. A shared table holds one entry per text call, and the broad tests run the whole table
 * through `in()`, which asks for a text while a chosen language is in force. Later tests pin exact
 * strings for assembled texts, then cover argument choice, number format, clamping and the one
 * title that doesn't follow the language. The entries are deferred calls, not stored strings, so
 * one entry can be read again in each language.
 */
#include "model/text/ui_text.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <functional>
#include <optional>
#include <vector>

#include "core/speaker.h"
#include "model/text/traditional_chinese.h"
#include "model/text/ui_text_briefing_pages.h"
#include "support/qt_printing.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

using Source = AudioInputSource;

using test::UiLanguage;

// These tags are what UiLanguage takes to select the interface language. Use the constants rather
// than fresh literals: the punctuation test recognises Japanese by comparing pointers, not
// characters, and a second "ja-JP" literal need not have the same address.
constexpr const char* kEnglish = "en-US";
constexpr const char* kKorean = "ko-KR";
constexpr const char* kJapanese = "ja-JP";
constexpr const char* kSimplified = "zh-CN";
constexpr const char* kTraditional = "zh-TW";

QString in(const char* tag, const std::function<QString()>& text) {
  // The object has to be a named local. An unnamed temporary would be destroyed at the end of this
  // statement, before `text()` runs. As it stands, the returned QString is built first and
  // `language` is destroyed afterwards, so the text is always asked for while the tag's object is
  // alive.
  UiLanguage language(tag);
  return text();
}

// Every text of the four tables, with sample arguments. `japanese` is false for the texts that
// show English in a Japanese interface.
struct TextCase {
  // The call exactly as spelled in the table, arguments included, for example
  // `startFailed("boom")`. It labels failures through SCOPED_TRACE and is also the key by which
  // the Traditional Chinese test finds the entry it skips, so respelling that entry would end the
  // skip.
  const char* name;
  // Makes the UIText call afresh on each invocation. Storing a finished QString here would freeze
  // it in one language and make every comparison between languages meaningless.
  std::function<QString()> text;
  // Selects which way the Japanese comparison goes. `startFailed` has false because a Japanese
  // interface shows "Start failed: no device", the English wording; `typosFixed` has true because
  // it has a Japanese sentence of its own. Giving a text its first Japanese wording means changing
  // its flag to true, which also brings it under the Japanese punctuation rules.
  bool japanese;
};

// Uses `call` twice: once turned into a string for the name, once as the body of a lambda that
// captures nothing. Commas inside the call's own parentheses don't split the macro arguments, so
// calls with several arguments fit. `UIText::` is put in front of the outer call only; a call
// nested in its arguments, such as `speakerLabel(Speaker::other)` in the chip entries, is looked
// up by the normal rules from this namespace.
#define TEXT(call, japanese)                     \
  TextCase {                                     \
#call, [] { return UIText::call; }, japanese \
  }

const std::vector<TextCase>& allTexts() {
  // Built once, on the first call, and shared by the tests that walk it. Building it runs no
  // UIText call, so the language in force at that moment has no effect on the entries. A text that
  // takes a flag, a level or a source appears once per value worth checking, as with the three
  // confidence levels. A new text gets these table-wide checks only when it has a row here.
  static const std::vector<TextCase> texts = {
      // Capture, session and transcript.
      TEXT(chooseDifferentLanguages(), false),
      TEXT(translationOffInTranscribeOnly(), false),
      TEXT(couldNotSaveTranscriptLibrary("disk full"), false),
      TEXT(translationCancelled(), false),
      TEXT(translatingPlaceholder(), false),
      TEXT(noOnDeviceLanguageModel(), true),
      TEXT(untitledTranscriptSlug(), false),
      TEXT(ownVoiceStartFailed("busy"), true),
      TEXT(ownVoiceFailed("busy"), true),
      TEXT(checkingMicrophonePermission(), false),
      TEXT(checkingCaptureAccess(), false),
      TEXT(checkingSpeechPermission(), false),
      TEXT(stillCheckingLanguageAssets(), false),
      TEXT(downloadRequiredAssetsFirst(), true),
      TEXT(installingModelAssets("Transcribe Only"), true),
      TEXT(requiredAssetsUnavailable("ja-JP"), false),
      TEXT(listeningWaitingForSpeech(Source::microphone), false),
      TEXT(listeningWaitingForSpeech(Source::systemAudio), false),
      TEXT(startingCapture(Source::microphone), false),
      TEXT(startingCapture(Source::systemAudio), false),
      TEXT(startFailed("boom"), false),
      TEXT(captureSettingsChangedWhileStarting(), true),
      TEXT(startCancelled(), true),
      TEXT(speechServiceDisconnected(), true),
      TEXT(onDeviceMode(), true),
      TEXT(languagePair("English", "Japanese"), false),
      TEXT(transcribeLanguage("English"), true),
      TEXT(receivingAudioWaiting(Source::microphone), true),
      TEXT(receivingAudioWaiting(Source::systemAudio), true),
      TEXT(receivingQuietAudio(Source::microphone), true),
      TEXT(receivingQuietAudio(Source::systemAudio), true),
      TEXT(receivingAudioTranscribing(Source::microphone), true),
      TEXT(receivingAudioTranscribing(Source::systemAudio), true),
      TEXT(translationSkippedTooSlow(), true),
      TEXT(cloudTranslationSetAside("Could not connect to the server."), true),
      TEXT(fixingTypos(), true),
      TEXT(typosFixed(), true),
      TEXT(couldNotFixTypos("timeout"), true),
      TEXT(readyToListen(), true),
      TEXT(preparingToListen(), true),
      TEXT(jumpToLatestCaptions(), true),
      TEXT(jumpToLatestCaptionsHelp(), true),
      TEXT(permissionRequired(), true),
      TEXT(captionsWillAppearHere(), false),
      TEXT(captionsEmptyHint(), false),
      TEXT(speakerLabel("A"), true),
      TEXT(copyItem("caption"), false),
      TEXT(newInputLanguageDetected(), true),
      TEXT(startNewSession(), true),
      TEXT(keepCurrentSession(), true),
      TEXT(languageChangeDetected("English", "Japanese", "Korean"), true),
      TEXT(configureTranslationSettings(), false),
      TEXT(openPrivacySettings(), false),
      TEXT(dismissStartFailure(), true),
      TEXT(lockedDuringSession(), true),
      TEXT(turnVoiceOutputOn(), true),
      TEXT(turnVoiceOutputOff(), true),
      TEXT(autoDetectInput(), true),
      TEXT(openMainWindow(), true),
      TEXT(floatingCaptionResizeHandle(), true),
      TEXT(manageSavedTranscripts(), true),
      TEXT(speechRecognitionPack(), false),
      TEXT(transcriptWordLint(), true),
      TEXT(transcriptWordLintHelp(), true),
      TEXT(savedTranscripts(), true),
      TEXT(saveTranscriptFiles(), true),
      TEXT(saveTranscriptFilesHelp(), true),
      TEXT(openSaveFolder(), false),
      TEXT(savedTranscriptsEmpty(), false),
      TEXT(selectSavedTranscript(), false),
      TEXT(deleteAllTranscriptsConfirm(), false),
      TEXT(deleteAllTranscriptsHelp(), false),
      TEXT(deleteTranscriptConfirm(), true),
      TEXT(fixTyposHelp(), true),
      TEXT(fixTyposUnavailableInVersion(), true),
      TEXT(fixTyposUnavailable("no model"), true),
      TEXT(sourceAssetStatus("English", "installed"), false),
      TEXT(pairAssetStatus("English", "Japanese", "installed"), false),
      TEXT(speechAndTranslationModels("local", "cloud"), false),
      TEXT(speechModelPackageRequired("pocketsphinx-en-us"), true),
      TEXT(speechModelInstallFailed("disk full"), true),
      TEXT(ultraUnsupportedPair("English", "Japanese"), true),
      TEXT(speechPermissionNotGranted(), false),
      TEXT(speechRecognizerUnavailable(), false),
      TEXT(captureAccessNotRecognized(), false),
      TEXT(microphoneNotRecognized(), false),
      TEXT(microphoneInputFailed(), false),
      TEXT(noActiveDisplayForSystemAudio(), false),
      // Company, briefing and review.
      TEXT(companyNameRequired(), true),
      TEXT(jobRequirementsOptional(), true),
      TEXT(briefingNotesOptional(), true),
      TEXT(notesOptional(), true),
      TEXT(enterCompanyNameFirst(), true),
      TEXT(noCompaniesYet(), true),
      TEXT(noCompaniesHint(), true),
      TEXT(prepareWithCompany(), true),
      TEXT(questionsAndNotes(), true),
      TEXT(generateMinutesFirst(), true),
      TEXT(noBriefingsYet(), true),
      TEXT(briefingCountLine(3, "today"), true),
      TEXT(readyWhenYouAre(), true),
      TEXT(pickCompanyAndProfile(), true),
      TEXT(generalNoCompany(), true),
      TEXT(briefingNeedsCompanyName(), true),
      TEXT(sessionStatusTitle(false, false, true), true),
      TEXT(sessionStatusTitle(false, true, false), true),
      TEXT(sessionStatusTitle(true, false, false), true),
      TEXT(sessionStatusTitle(false, false, false), true),
      TEXT(answersShowIn("notch"), true),
      TEXT(noSavedReviews(), true),
      TEXT(allTranscripts(), true),
      TEXT(showInFinder(), true),
      // Interview bank and company card.
      TEXT(companyBankName("Acme"), true),
      TEXT(followUpContinues("Why us?"), true),
      TEXT(fromLabel("bank"), true),
      TEXT(twoPartQuestion("A", "B"), true),
      TEXT(confidenceLevelName(0), true),
      TEXT(confidenceLevelName(1), true),
      TEXT(confidenceLevelName(2), true),
      TEXT(confidenceLabel(1), true),
      TEXT(mayNotBeSameQuestion(), true),
      TEXT(questionsNotReadyFor(), true),
      TEXT(unpreparedQuestions(), true),
      TEXT(questionCount(3), true),
      TEXT(missedQuestionsExplanation(), true),
      TEXT(allQuestionsInBank(), true),
      TEXT(draftAnswers(), true),
      TEXT(drafting(), true),
      TEXT(draftAnswersNote(), true),
      TEXT(earlierInterviewDraftsNote(), true),
      TEXT(copyPromptForYourAI(), true),
      TEXT(promptCopiedMergeWithImport(), true),
      TEXT(chooseCompanyFirstForDrafts(), true),
      TEXT(previewAndAdd(), true),
      TEXT(previewBeforeSaving(), true),
      TEXT(targetFile("Acme.md"), true),
      TEXT(bankBackupNote(), true),
      TEXT(noCompanyBankFileYet(), true),
      TEXT(savedTo("/tmp/Acme.md"), true),
      TEXT(notSaved("read-only"), true),
      TEXT(questionsAddedOrUpdated(4), true),
      TEXT(mergeIntoCompanyCard(), true),
      TEXT(mergeMinutesInto("Acme"), true),
      TEXT(mergeIntoCardExplanation(), true),
      TEXT(cardAlreadyHasEverything(), true),
      TEXT(differsFromCardBothKept(), true),
      TEXT(cardLabel("old line"), true),
      TEXT(businessSection(), true),
      TEXT(deleteCompanyEllipsis(), true),
      TEXT(deleteCompanyQuestion("Acme"), true),
      TEXT(movedToTrashList(), true),
      TEXT(bankFileSummary(12), true),
      TEXT(briefingRecordsSummary(2), true),
      TEXT(tailoredDraftSummary(), true),
      TEXT(unpreparedQuestionsSummary(5), true),
      TEXT(debriefReportsSummary(1), true),
      TEXT(prepareSelectionResets(), true),
      TEXT(companyOnlyInGeneralBank(), true),
      TEXT(movedToTrash("Acme"), true),
      TEXT(rewriteEffortHelp(), true),
      TEXT(protectedTermKeptOriginal(), true),
      TEXT(cloudSessionExpiredRestarted(), true),
      // AI replies.
      TEXT(unreadableModelReply("[{\"ja\""), true),
      // Bank hit labels.
      TEXT(generalBankName(), true),
      TEXT(generalBankShortName(), true),
      TEXT(reverseQuestionsName(), true),
      TEXT(followUpName(), true),
      TEXT(twoPartName(), true),
      // Account.
      TEXT(signedOutNotice(), true),
      TEXT(recoveryCodePurpose(), true),
      TEXT(noRecoveryCodeYet(), true),
      TEXT(restoreWithRecoveryCode(), true),
      TEXT(renewRecoveryCodeQuestion(), true),
      TEXT(renewRecoveryCodeConfirm(), true),
      TEXT(renewRecoveryCodeWarning(), true),
      TEXT(restoreWithThisCodeQuestion(), true),
      TEXT(restoreDropsCurrentAccount(), true),
      TEXT(signOutOldEmailAccount(), true),
      TEXT(developerOptions(), true),
      TEXT(cannotReadAccount(), true),
      TEXT(keyringNotResponding(), true),
      TEXT(restoreOrNewAccount(), true),
      TEXT(whenAccountCannotBeRead(), true),
      TEXT(newAccountExplanation(), true),
      TEXT(restoreOrNewAccountHelp(), true),
      TEXT(deleteAccountWarning(), true),
      TEXT(noAccountSignedIn(), true),
      TEXT(createNewAccount(), true),
      TEXT(signInWithAccountNumber(), true),
      TEXT(accountNumberWhereToFind(), true),
      TEXT(accountNumberPlaceholder(), true),
      TEXT(recoveryCodePlaceholder(), true),
      TEXT(signInWithEmail(), true),
      TEXT(emailSignInLinkedOnly(), true),
      TEXT(emailSignInUnavailable(), true),
      TEXT(emailCodeSentIfLinked(), true),
      TEXT(signInEmailNotSet(), true),
      TEXT(emailUsePolicy(), true),
      TEXT(removeSignInEmailQuestion(), true),
      TEXT(removeSignInEmailWarning(), true),
      TEXT(signInEmailSaved(), true),
      TEXT(signInEmailRemoved(), true),
      TEXT(changeOrAddSignInEmail(true), true),
      TEXT(changeOrAddSignInEmail(false), true),
      TEXT(resendCountdown(9), true),
      TEXT(codeSentTo("a@example.com"), true),
      TEXT(saveRecoveryCodeBeforeSignOut(), true),
      TEXT(noRecoveryCodeCreateOne(), true),
      TEXT(recoveryCodeSavedCheckbox(), true),
      TEXT(signOutKeepsAccount(), true),
      TEXT(localFilesStayNotice(), true),
      TEXT(signedOutConfirmation(), true),
      TEXT(endRunningSessionFirst(), true),
      TEXT(deletedAccountCannotBeRestored(), true),
      TEXT(deleteAccountPermanently(), true),
      TEXT(accountDeleted(), true),
      TEXT(typeToConfirm("DELETE"), true),
      // The prompter's control bar and transcript.
      TEXT(prompterEndSession(), true),
      TEXT(prompterPause(), true),
      TEXT(prompterResume(), true),
      TEXT(prompterDisplayForm(), true),
      TEXT(prompterSettings(), true),
      TEXT(prompterTranscriptTitle(), true),
      TEXT(prompterTranscriptEmpty(), true),
      TEXT(prompterTranslationPrefix(), true),
      TEXT(prompterSpeakerChip(*speakerLabel(Speaker::other)), true),
      TEXT(prompterSpeakerChip(*speakerLabel(Speaker::me)), true),
      // The briefing pages.
      TEXT(briefingPageClose(), true),
      TEXT(briefingPageCancel(), true),
      TEXT(transcriptPageTitle("ACME"), true),
      TEXT(deepConfirmTitle(), true),
      TEXT(deepConfirmExplanation(), true),
      TEXT(deepConfirmMissingWebsite(), true),
      TEXT(deepConfirmWhatIsSent(), true),
      TEXT(deepConfirmButton(), true),
      TEXT(renameRecordTitle(), true),
      TEXT(renameRecordExplanation(), true),
      TEXT(renameRecordPlaceholder(), true),
      TEXT(renameRecordSave(), true),
      TEXT(deleteRecordTitle(), true),
      TEXT(deleteRecordWarning("ACME", "3月5日 14:07"), true),
      TEXT(deleteRecordButton(), true),
  };
  return texts;
}

#undef TEXT

// Each text is worded in every language: Korean and Chinese always differ from English; Japanese
// has its own wording or, where the text has none, the English one.
TEST(UITextTest, EveryTextPicksTheVariantOfTheInterfaceLanguage) {
  // The sample arguments are the same in each language, so a difference between two results comes
  // from the wording around them. Even a text that is little more than its argument must differ:
  // `questionCount(3)` is "3" in English, and passes for Japanese because that adds a counter
  // word, "3 問". Traditional Chinese has no part here, as the next test ties it to the Simplified
  // text.
  for (const TextCase& c : allTexts()) {
    SCOPED_TRACE(c.name);
    const QString en = in(kEnglish, c.text);
    const QString ko = in(kKorean, c.text);
    const QString ja = in(kJapanese, c.text);
    const QString zh = in(kSimplified, c.text);
    EXPECT_FALSE(en.isEmpty());
    EXPECT_NE(ko, en);
    EXPECT_NE(zh, en);
    if (c.japanese) {
      EXPECT_NE(ja, en);
    } else {
      // Equality is demanded, not just tolerated. Once a Japanese wording is added to a text
      // marked false, this fails until the flag in the table is changed, which keeps the flags in
      // step with the texts.
      EXPECT_EQ(ja, en);
    }
  }
}

// Traditional Chinese is the finished Simplified text, converted.
TEST(UITextTest, TraditionalChineseIsTheConvertedSimplifiedText) {
  for (const TextCase& c : allTexts()) {
    // This note holds a folder name that must stay in Simplified characters even inside a
    // Traditional text, so converting the whole Simplified note would give a different string.
    // BankBackupNoteNamesTheRealFolder checks it instead. The comparison is with the spelling that
    // the TEXT macro recorded, empty parentheses included.
    if (QLatin1String(c.name) == QLatin1String("bankBackupNote()")) continue;  // below
    SCOPED_TRACE(c.name);
    // The right side converts the complete text with its arguments already in place, so the left
    // side must be converted just as late. Converting only the fixed wording and then inserting
    // the argument would differ as soon as an argument held Simplified characters.
    EXPECT_EQ(in(kTraditional, c.text), convertToTraditionalChinese(in(kSimplified, c.text)));
  }
}

// Nothing the Linux build shows may point at macOS, its apps or its permissions.
TEST(UITextTest, NoTextMentionsMacOnlyThings) {
  // Matching is case-sensitive. Without Qt's Unicode-properties option `\b` knows only ASCII word
  // characters, so `\bMac\b` also finds "Mac" with a Korean or Chinese character right next to it,
  // yet leaves "Machine" alone. The extra "Mac " alternative catches longer words that end in it,
  // such as "iMac ". The later alternatives are the Chinese, Korean and Japanese names for the
  // same things, which the English ones would miss.
  static const QRegularExpression macOnly(
      QStringLiteral("\\bMac\\b|Mac |macOS|Finder|[Kk]eychain|Screen Recording|System Audio "
                     "Recording|System Settings|Apple|废纸篓|屏幕录制|钥匙串|화면 기록|키체인|"
                     "画面収録|キーチェーン"));
  for (const TextCase& c : allTexts()) {
    SCOPED_TRACE(c.name);
    // The results are searched, not the entry names, so a row called `showInFinder()` is fine as
    // long as no language's wording contains "Finder". The sample arguments are part of the
    // searched text too, so a sample must not contain one of these words itself.
    for (const char* tag : {kEnglish, kKorean, kJapanese, kSimplified, kTraditional}) {
      const QString text = in(tag, c.text);
      EXPECT_FALSE(text.contains(macOnly)) << tag << ": " << text.toStdString();
    }
  }
}

// English and Korean use ASCII punctuation, Japanese and Chinese full-width punctuation without
// a following space.
TEST(UITextTest, PunctuationFollowsEachLanguagesConvention) {
  // Covers only these five marks. Quotation marks are left out on purpose of the pattern's use
  // here: the English “Acme” and the Korean 「Acme」 both pass, as does a sample argument with
  // Chinese characters such as "3月5日 14:07".
  static const QRegularExpression fullWidth(QStringLiteral("[：，。（）]"));
  // Three things count as a slip in Japanese or Chinese text: an ASCII colon or comma followed by
  // a space, an ASCII period at the very end, and a full-width mark followed by a space. A colon
  // or period inside a value is no slip, so "14:07" and "Acme.md" pass. The sample "Could not
  // connect to the server." ends in a period, so a text that put it last with nothing after it
  // would fail.
  static const QRegularExpression asciiPause(QStringLiteral("[:,] |\\.$|[（：，。] "));
  for (const TextCase& c : allTexts()) {
    SCOPED_TRACE(c.name);
    for (const char* tag : {kEnglish, kKorean}) {
      const QString text = in(tag, c.text);
      EXPECT_FALSE(text.contains(fullWidth)) << tag << ": " << text.toStdString();
    }
    for (const char* tag : {kJapanese, kSimplified}) {
      // A text without Japanese wording shows English here, and English punctuation would trip the
      // pattern: "Source: English. Local asset: installed." has both a colon with a space and a
      // final period. Comparing the pointers works because the loop's list holds a copy of
      // `kJapanese` itself.
      if (tag == kJapanese && !c.japanese) continue;
      const QString text = in(tag, c.text);
      EXPECT_FALSE(text.contains(asciiPause)) << tag << ": " << text.toStdString();
    }
  }
}

// One exact expectation: the text to ask for, the language to ask in, and the result as a UTF-8
// literal. The language belongs to the row, so one text can have a row for each language whose
// word order or joining marks differ.
struct Expected {
  const char* tag;
  std::function<QString()> text;
  const char* expected;
};

// Assembled texts with arguments: the pieces, particles and joining words per language.
TEST(UITextTest, AssemblesArgumentsInEachLanguagesOrder) {
  // Arguments are passed in the form a caller in that language would give them, and must come out
  // untouched even where the wording around them is English: `languagePair("English", "日本語")`
  // gives "English to 日本語" in a Japanese interface. Some Korean rows carry both forms of a
  // particle, as in 을(를) and (으)로, because the right one depends on the last sound of an argument
  // that isn't known beforehand. Changing a wording in UIText means changing its rows here.
  const std::vector<Expected> cases = {
      {kEnglish, [] { return UIText::startFailed("no device"); }, "Start failed: no device"},
      {kKorean, [] { return UIText::startFailed("no device"); }, "시작 실패: no device"},
      {kJapanese, [] { return UIText::startFailed("no device"); }, "Start failed: no device"},
      {kSimplified, [] { return UIText::startFailed("no device"); }, "启动失败：no device"},
      {kEnglish, [] { return UIText::languagePair("English", "日本語"); }, "English to 日本語"},
      {kKorean, [] { return UIText::languagePair("English", "日本語"); }, "English → 日本語"},
      {kJapanese, [] { return UIText::languagePair("English", "日本語"); }, "English to 日本語"},
      {kSimplified, [] { return UIText::languagePair("英语", "日语"); }, "英语 → 日语"},
      {kKorean, [] { return UIText::transcribeLanguage("영어"); }, "영어 전사"},
      {kJapanese, [] { return UIText::transcribeLanguage("英語"); }, "英語 の文字起こし"},
      {kSimplified, [] { return UIText::transcribeLanguage("英语"); }, "转写英语"},
      {kEnglish, [] { return UIText::sourceAssetStatus("English", "installed"); },
       "Source: English. Local asset: installed."},
      {kKorean, [] { return UIText::sourceAssetStatus("영어", "설치됨"); },
       "원문: 영어. 로컬 자산: 설치됨."},
      {kSimplified, [] { return UIText::pairAssetStatus("英语", "日语", "已安装"); },
       "英语 → 日语。本地资源：已安装。"},
      {kSimplified, [] { return UIText::ultraUnsupportedPair("英语", "日语"); },
       "Ultra 翻译暂不支持 英语 译成 日语。"},
      {kKorean, [] { return UIText::ultraUnsupportedPair("영어", "일본어"); },
       "Ultra 번역은 아직 영어 → 일본어을 지원하지 않습니다."},
      {kJapanese, [] { return UIText::languageChangeDetected("英語", "日本語", "韓国語"); },
       "Orvaneは英語から日本語へ翻訳中でしたが、一時停止後に韓国語を検出しました。同じ記録で言語"
       "が混ざらないよう、新しいセッションを開始してください。"},
      {kSimplified, [] { return UIText::receivingQuietAudio(Source::microphone); },
       "麦克风几乎没有声音。请检查选的麦克风对不对、是不是静音了。"},
      {kJapanese, [] { return UIText::receivingQuietAudio(Source::systemAudio); },
       "パソコンから音が出ていません。再生とミュートを確かめてください。"},
      {kEnglish, [] { return UIText::briefingCountLine(0, "today"); }, "0 briefings · today"},
      {kKorean, [] { return UIText::briefingCountLine(2, "오늘"); }, "설명회 2회 · 오늘"},
      {kJapanese, [] { return UIText::briefingCountLine(2, "今日"); }, "説明会 2 回 · 今日"},
      {kSimplified, [] { return UIText::briefingCountLine(2, "今天"); }, "2 场说明会 · 今天"},
      {kEnglish, [] { return UIText::answersShowIn("notch panel"); },
       "Answers show in the notch panel; you can close this panel."},
      {kEnglish, [] { return UIText::deleteCompanyQuestion("Acme"); }, "Delete “Acme”?"},
      {kKorean, [] { return UIText::deleteCompanyQuestion("Acme"); }, "「Acme」을(를) 삭제할까요?"},
      {kEnglish, [] { return UIText::questionCount(3); }, "3"},
      {kJapanese, [] { return UIText::questionCount(3); }, "3 問"},
      {kEnglish, [] { return UIText::fromLabel("bank"); }, "From: bank"},
      {kJapanese, [] { return UIText::cardLabel("旧"); }, "既存：旧"},
      {kJapanese, [] { return UIText::confidenceLabel(2); }, "確度 高"},
      {kKorean, [] { return UIText::confidenceLabel(0); }, "확신도 낮음"},
      {kEnglish, [] { return UIText::confidenceLabel(1); }, "Confidence Medium"},
      {kJapanese, [] { return UIText::twoPartQuestion("志望動機", "強み"); },
       "二つの質問：志望動機＋強み、両方に答えます"},
      {kSimplified, [] { return UIText::questionsAddedOrUpdated(4); }, "新增 / 更新 4 题"},
      {kEnglish, [] { return UIText::resendCountdown(9); }, "Resend (9s)"},
      {kKorean, [] { return UIText::resendCountdown(9); }, "다시 보내기(9초)"},
      {kJapanese, [] { return UIText::resendCountdown(9); }, "再送信（9 秒）"},
      {kSimplified, [] { return UIText::resendCountdown(9); }, "重新发送（9 秒）"},
      {kEnglish, [] { return UIText::codeSentTo("a@example.com"); },
       "We sent a code to a@example.com. It expires in 10 minutes."},
      {kKorean, [] { return UIText::codeSentTo("a@example.com"); },
       "a@example.com(으)로 코드를 보냈습니다. 10분 동안 유효합니다."},
      {kEnglish, [] { return UIText::typeToConfirm("DELETE"); }, "Type \"DELETE\" to confirm."},
      {kKorean, [] { return UIText::typeToConfirm("DELETE"); },
       "확인하려면 'DELETE'를 입력하세요."},
      {kJapanese, [] { return UIText::typeToConfirm("DELETE"); },
       "確認のため「DELETE」と入力してください。"},
      {kSimplified, [] { return UIText::typeToConfirm("DELETE"); }, "请输入「DELETE」确认删除。"},
      {kJapanese, [] { return UIText::developerOptions(); }, "開発者オプション"},
      {kEnglish, [] { return UIText::downloadRequiredAssetsFirst(); },
       "Install the required language packages before starting."},
      {kKorean, [] { return UIText::downloadRequiredAssetsFirst(); },
       "시작하기 전에 필요한 언어 패키지를 설치하세요."},
      {kJapanese, [] { return UIText::downloadRequiredAssetsFirst(); },
       "開始する前に必要な言語パッケージをインストールしてください。"},
      {kSimplified, [] { return UIText::downloadRequiredAssetsFirst(); },
       "开始前请先安装所需的语言包。"},
      {kEnglish, [] { return UIText::installingModelAssets("Live Transcription + Translation"); },
       "Installing: Live Transcription + Translation"},
      {kKorean, [] { return UIText::installingModelAssets("전사 전용"); }, "설치 중: 전사 전용"},
      {kJapanese, [] { return UIText::installingModelAssets("文字起こしのみ"); },
       "インストール中：文字起こしのみ"},
      {kSimplified, [] { return UIText::installingModelAssets("仅转写"); }, "正在安装：仅转写"},
      {kEnglish, [] { return UIText::speechModelPackageRequired("pocketsphinx-en-us"); },
       "Install the system package “pocketsphinx-en-us” to add the speech model for this "
       "language."},
      {kJapanese, [] { return UIText::typosFixed(); },
       "誤字を直しました。確認して編集を保存してください。"},
  };
  for (const Expected& c : cases) {
    // The expected text goes in the failure message beside the tag, since many rows share a tag
    // and the lambda has no name to print.
    EXPECT_EQ(in(c.tag, c.text), QString::fromUtf8(c.expected)) << c.tag << " " << c.expected;
  }
}

// The arguments are, in order, briefing, paused and starting. Starting beats paused, and paused
// beats briefing; briefing only chooses between the last two titles when neither other flag is
// set. The rows with several flags set are the ones that prove the order: with all three true the
// title is "Starting…", and with starting cleared it becomes "Paused".
TEST(UITextTest, SessionStatusTitleChecksStartingThenPausedThenBriefing) {
  UiLanguage english(kEnglish);
  struct Flags {
    bool briefing, paused, starting;
    const char* expected;
  };
  for (const Flags& f : std::vector<Flags>{{true, true, true, "Starting…"},
                                           {false, true, true, "Starting…"},
                                           {true, true, false, "Paused"},
                                           {false, true, false, "Paused"},
                                           {true, false, false, "Briefing in progress"},
                                           {false, false, false, "Interview in progress"}}) {
    EXPECT_EQ(UIText::sessionStatusTitle(f.briefing, f.paused, f.starting),
              QString::fromUtf8(f.expected))
        << f.briefing << f.paused << f.starting;
  }
}

// A source argument picks one of two complete wordings rather than slotting in a word.
TEST(UITextTest, SourceTextsChooseBetweenTwoWordings) {
  // These are the texts that take an audio source. Each is wrapped in a lambda so that one loop
  // can ask for both sources in several languages; a new text with a source argument needs a line
  // here as well as two rows in the table.
  const std::vector<std::function<QString(Source)>> texts = {
      [](Source s) { return UIText::listeningWaitingForSpeech(s); },
      [](Source s) { return UIText::startingCapture(s); },
      [](Source s) { return UIText::receivingAudioWaiting(s); },
      [](Source s) { return UIText::receivingQuietAudio(s); },
      [](Source s) { return UIText::receivingAudioTranscribing(s); },
  };
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    // Both lambdas capture by reference and take no argument, which is the shape `in()` needs.
    // They are called only within this pass of the loop, while `texts` and `i` are still valid.
    const auto mic = [&] { return texts[i](Source::microphone); };
    const auto system = [&] { return texts[i](Source::systemAudio); };
    // The microphone wording must name the microphone in the given language and the system audio
    // wording must not, so passing the wrong source can't go unnoticed. The match is
    // case-sensitive, so the English word has to appear in lower case. Japanese is left out
    // because the first two texts show English there.
    EXPECT_TRUE(in(kEnglish, mic).contains(u"microphone")) << in(kEnglish, mic).toStdString();
    EXPECT_FALSE(in(kEnglish, system).contains(u"microphone"));
    EXPECT_TRUE(in(kSimplified, mic).contains(u"麦克风"));
    EXPECT_FALSE(in(kSimplified, system).contains(u"麦克风"));
    EXPECT_TRUE(in(kKorean, mic).contains(u"마이크"));
    EXPECT_FALSE(in(kKorean, system).contains(u"마이크"));
  }
  // The loop proves only that the two wordings differ in one word. These two full sentences pin
  // what is actually said, one for each source.
  UiLanguage english(kEnglish);
  EXPECT_EQ(UIText::receivingAudioWaiting(Source::systemAudio),
            "Listening to the computer's sound, waiting for speech...");
  EXPECT_EQ(UIText::receivingQuietAudio(Source::microphone),
            "The microphone is nearly silent. Is the right one chosen and unmuted?");
}

// The status while audio arrives says what to check in plain words: no counts, no decibels.
TEST(UITextTest, ReceivingAudioTextsHoldNoMeasurements) {
  for (const char* tag : {kEnglish, kKorean, kJapanese, kSimplified, kTraditional}) {
    for (const Source source : {Source::microphone, Source::systemAudio}) {
      SCOPED_TRACE(std::string(tag) + (source == Source::microphone ? " mic" : " system"));
      for (const QString& text :
           {in(tag, [=] { return UIText::receivingAudioWaiting(source); }),
            in(tag, [=] { return UIText::receivingQuietAudio(source); }),
            in(tag, [=] { return UIText::receivingAudioTranscribing(source); })}) {
        // One ASCII digit anywhere is enough to fail, so a level, a count or a time in seconds
        // can't be added to these three texts without changing this rule.
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[0-9]|dB"))))
            << text.toStdString();
      }
    }
  }
}

// Whole numbers go in as plain digits, never grouped, whatever the language.
TEST(UITextTest, NumbersHaveNoGroupingSeparators) {
  for (const char* tag : {kEnglish, kKorean, kJapanese, kSimplified, kTraditional}) {
    SCOPED_TRACE(tag);
    // With grouping, 1234567 would read 1,234,567 or have some other separator, and the unbroken
    // run of digits would no longer be found. The second number is looked for at the start because
    // `questionCount` puts it first in each language, with at most a counter word after it.
    EXPECT_TRUE(in(tag, [] { return UIText::bankFileSummary(1234567); }).contains(u"1234567"));
    EXPECT_TRUE(in(tag, [] { return UIText::questionCount(12345); }).startsWith(u"12345"));
  }
}

// The conversion reaches the argument inside the text, as far as the phrase table covers it.
TEST(UITextTest, TraditionalChineseConvertsTheArgumentsToo) {
  UiLanguage traditional(kTraditional);
  // The expected value starts from the Simplified sentence with its argument in place, so this
  // pins the wording and the late conversion together.
  EXPECT_EQ(UIText::startFailed("无 ALSA"), convertToTraditionalChinese("启动失败：无 ALSA"));
  // The line above runs both sides through the converter and would hold even if it left 无 alone.
  // This literal 無 shows that the argument was really converted, while "ALSA" stays as it is.
  EXPECT_TRUE(UIText::startFailed("无 ALSA").endsWith(u"無 ALSA"));
  EXPECT_EQ(UIText::questionCount(3), "3 題");
  // An address in ASCII letters passes through unchanged.
  EXPECT_TRUE(UIText::codeSentTo("a@example.com").contains(u"a@example.com"));
  EXPECT_EQ(UIText::codeSentTo("a@example.com"),
            convertToTraditionalChinese("验证码已发到 a@example.com，10 分钟内有效。"));
}

// The backup folder keeps its real name on disk in every language, Traditional Chinese included.
TEST(UITextTest, BankBackupNoteNamesTheRealFolder) {
  // The Simplified characters are expected even in the Traditional text, where 题 would otherwise
  // turn into 題, as it does in `questionCount`. A converted path would name a folder that isn't
  // the one on disk.
  for (const char* tag : {kEnglish, kKorean, kJapanese, kSimplified, kTraditional}) {
    EXPECT_TRUE(in(tag, [] { return UIText::bankBackupNote(); }).contains(u"题库/备份/")) << tag;
  }
}

// The hit summary's words as the bank labels give them, in every interface language.
TEST(UITextTest, TheLowConfidenceWarningReadsAsTheBankLabelsGiveIt) {
  // The Traditional row is written out, not produced by the converter, so it also checks the
  // conversion itself. Only the last character differs from the Simplified row: 题 becomes 題, and
  // the rest is the same in both scripts.
  const std::vector<Expected> cases = {
      {kEnglish, [] { return UIText::mayNotBeSameQuestion(); }, "May not be the same question"},
      {kKorean, [] { return UIText::mayNotBeSameQuestion(); }, "같은 질문이 아닐 수 있어요"},
      {kJapanese, [] { return UIText::mayNotBeSameQuestion(); }, "同じ質問ではないかもしれません"},
      {kSimplified, [] { return UIText::mayNotBeSameQuestion(); }, "可能不是同一道题"},
      {kTraditional, [] { return UIText::mayNotBeSameQuestion(); }, "可能不是同一道題"},
  };
  for (const Expected& c : cases) {
    EXPECT_EQ(in(c.tag, c.text), QString::fromUtf8(c.expected)) << c.tag;
  }
}

// The levels run from 0 to 2. A value below gets the name of level 0 and a value above the name of
// level 2, so -1 gives "Low" and 7 gives "High" rather than an empty name or a read past the
// names.
TEST(UITextTest, ConfidenceLevelsOutsideTheRangeAreClamped) {
  UiLanguage english(kEnglish);
  EXPECT_EQ(UIText::confidenceLevelName(-1), "Low");
  EXPECT_EQ(UIText::confidenceLevelName(7), "High");
}

// The button title is fixed at its first use and keeps that language afterwards.
TEST(UITextTest, FixTyposButtonTitleKeepsItsFirstLanguage) {
  // Asked for without choosing a language, because an earlier call in the same process may already
  // have fixed the title. The test therefore relies only on later calls giving the same string.
  // This is also why the title has no row in the shared table: its Korean and English results
  // would be equal there and fail.
  const QString first = UIText::fixTyposButtonTitle();
  for (const char* tag : {kEnglish, kKorean, kJapanese, kSimplified, kTraditional}) {
    EXPECT_EQ(in(tag, [] { return UIText::fixTyposButtonTitle(); }), first) << tag;
  }
  // Which wording was fixed depends on the language at the first use, so each of the five is
  // accepted. The list still catches an empty title or one that matches no language.
  const QStringList wordings = {"Fix typos", "오타 고치기", "誤字を直す", "修正错字",
                                convertToTraditionalChinese("修正错字")};
  EXPECT_TRUE(wordings.contains(first)) << first.toStdString();
}

}  // namespace
}  // namespace orvane
