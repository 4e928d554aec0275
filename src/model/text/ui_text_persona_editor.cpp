/*
 * Supplies the persona editor's wording through two routes. Ordinary texts go to pick, which
 * chooses by the current interface language and converts the Simplified wording for a Traditional
 * interface. The introduction, the persona hint and the glossary hint go through keepingExamples
 * instead, because they quote Japanese that the conversion could alter. A new text with Japanese
 * examples that must survive unchanged belongs on the second route. Nothing is cached, so a
 * language change shows at the next call.
 */
#include "model/text/ui_text_persona_editor.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;
using ui_text::Variants;

namespace {

// Texts whose Japanese examples must stay as typed: no Traditional conversion.
QString keepingExamples(const Variants& variants) {
  // The language is read once and used for both the test and the choice, so the two cannot
  // disagree.
  const AppLanguage language = currentAppLanguage();
  // Returning .zh directly skips the conversion that pick would apply. The cost is that the whole
  // text stays Simplified, the explanation as well as the examples. With zh-TW, personaEditorIntro
  // therefore equals its zh-CN result, while English, Korean, Japanese and Simplified go on to
  // pick as usual.
  if (language == AppLanguage::traditionalChinese) return variants.zh;
  return pick(language, variants);
}

}  // namespace

// Adjacent literals are joined with nothing between them, so the spaces at the ends of the pieces
// are part of the text. In English, "IT・DX / " and "事務・運営" meet to give one unbroken list of job
// types, which a test looks for as a single substring. The Chinese and most Japanese pieces need
// no such space.
QString personaEditorIntro() {
  return keepingExamples(
      {.en = "A profile is a master copy for one kind of job (for example 営業 / IT・DX / "
             "事務・運営 / 総合職). Every answer, deep-dive example, interview debrief, briefing "
             "minutes and rewrite carries it: identity, background, persona keywords, strengths, "
             "Japanese level, tone, length and red lines; the glossary corrects speech "
             "recognition. Bind a profile to a company and interviews switch to it by themselves.",
       .ko = "프로필은 직종별로 준비하는 '원본'입니다(예: 営業 / IT・DX / 事務・運営 / 総合職). "
             "답변 생성, 심화 예시, 면접 복기, 설명회 회의록, 고쳐 쓰기에 모두 이 프로필이 "
             "함께 갑니다: 신원, 배경, 캐릭터 키워드, 강점, 일본어 수준, 말투, 길이, 금지선. "
             "인식 용어집은 음성 인식을 바로잡습니다. 회사에 프로필을 연결하면 면접 때 자동으로 "
             "바뀝니다.",
       .ja = "プロフィールは職種ごとに用意する「原本」です（例：営業 / IT・DX / 事務・運営 / "
             "総合職）。回答の生成、深掘りの例、面接の振り返り、説明会の議事録、書き直しの"
             "すべてにこのプロフィールが使われます：身分、経歴、人物像のキーワード、強み、"
             "日本語レベル、口調、長さ、NG 事項。認識用語集は音声認識の誤りを直します。企業に"
             "プロフィールを紐づけると、面接のときに自動で切り替わります。",
       .zh = "人设档案是按职种准备的「母版」（例如 営業 / IT・DX / 事務・運営 / 総合職）。"
             "生成回答、深挖举例、面试复盘、说明会纪要和改稿时都会带上这份档案：身份、背景、"
             "人设关键词、强项、日语水平、语气、长度、红线；识别词表用来纠正语音识别。"
             "可以给公司绑定档案，面试时自动切换。"});
}

QString personaSearchPlaceholder() {
  return pick({.en = "Search names, tags, content",
               .ko = "이름, 태그, 내용 검색",
               .ja = "名前・タグ・内容を検索",
               .zh = "搜索名称、标签、内容"});
}

QString personaClearSearch() {
  return pick({.en = "Clear search", .ko = "검색 지우기", .ja = "検索をクリア", .zh = "清除搜索"});
}

QString personaNoMatch() {
  return pick({.en = "No matching profiles",
               .ko = "일치하는 프로필이 없습니다",
               .ja = "一致するプロフィールはありません",
               .zh = "没有匹配的档案"});
}

QString personaSaveOrDiscardFirst() {
  return pick({.en = "Save or discard your changes first",
               .ko = "먼저 변경 사항을 저장하거나 버리세요",
               .ja = "先に変更を保存するか破棄してください",
               .zh = "先保存或放弃当前修改"});
}

// The name is spliced into all four variants before pick chooses one, and each language brings its
// own quotation marks: “A” in English and Korean, 「A」 in Japanese and Chinese. The name goes in as
// given, so an empty one leaves an empty pair of quotes.
QString personaDeleteTitle(const QString& name) {
  return pick({.en = "Delete “" + name + "”?",
               .ko = "“" + name + "”을(를) 삭제할까요?",
               .ja = "「" + name + "」を削除しますか？",
               .zh = "删除「" + name + "」？"});
}

QString personaNew() {
  return pick({.en = "New", .ko = "새로 만들기", .ja = "新規", .zh = "新建"});
}
QString personaDuplicate() {
  return pick({.en = "Duplicate", .ko = "복제", .ja = "複製", .zh = "复制"});
}
QString personaDelete() { return pick({.en = "Delete", .ko = "삭제", .ja = "削除", .zh = "删除"}); }
QString personaUnsaved() {
  return pick({.en = "Unsaved", .ko = "저장 안 됨", .ja = "未保存", .zh = "未保存"});
}
QString personaDiscard() {
  return pick({.en = "Discard", .ko = "버리기", .ja = "破棄", .zh = "放弃"});
}
// Japanese and Simplified Chinese both read 保存, but the entries are not redundant: for a
// Traditional interface the Chinese one is converted to 儲存, while the Japanese one is shown as
// written.
QString personaSave() { return pick({.en = "Save", .ko = "저장", .ja = "保存", .zh = "保存"}); }

QString personaIdentityCard() {
  return pick({.en = "Identity", .ko = "신원", .ja = "身分", .zh = "身份"});
}
QString personaSpeakingCard() {
  return pick({.en = "Way of speaking", .ko = "말하는 방식", .ja = "話し方", .zh = "说话方式"});
}
QString personaRedLinesCard() {
  return pick({.en = "Red lines and corrections",
               .ko = "금지선과 교정",
               .ja = "NG 事項と誤認識の修正",
               .zh = "红线与纠错"});
}

QString personaName() { return pick({.en = "Name", .ko = "이름", .ja = "名前", .zh = "名称"}); }
QString personaTags() { return pick({.en = "Tags", .ko = "태그", .ja = "タグ", .zh = "标签"}); }

// The Chinese interface keeps the Japanese job category as it is written.
QString personaTagsPlaceholder() {
  return pick({.en = "Sales, IT & DX, Japanese",
               .ko = "영업, IT·DX, 일본어",
               .ja = "営業, IT・DX, 日本語",
               .zh = "営業, IT・DX, 日语"});
}
// States two rules the user relies on: commas separate tags, and the first tag decides the list
// group. If either rule changes, all four variants must change with it.
QString personaTagsDetail() {
  return pick({.en = "Job type / industry / language, separated by commas; the first tag decides "
                     "the group in the list.",
               .ko = "직종 / 업계 / 언어, 쉼표로 구분합니다. 첫 번째 태그가 목록의 그룹을 "
                     "정합니다.",
               .ja = "職種 / 業界 / 言語をカンマで区切って入力します。最初のタグで一覧のグループが"
                     "決まります。",
               .zh = "职种 / 行业 / 语言，用逗号隔开；第一个标签决定列表里的分组。"});
}
QString personaExistingTags() {
  return pick({.en = "Existing tags", .ko = "기존 태그", .ja = "既存のタグ", .zh = "已有标签"});
}
QString personaDefault() {
  return pick(
      {.en = "Default profile", .ko = "기본 프로필", .ja = "既定のプロフィール", .zh = "默认档案"});
}
// Describes when the default profile applies: a company without a bound profile, or an interview
// without a company. The wording has to follow that fallback if it is ever altered.
QString personaDefaultDetail() {
  return pick({.en = "Pinned; used for companies without a bound profile and for interviews "
                     "without a company.",
               .ko = "맨 위에 고정됩니다. 프로필이 연결되지 않은 회사와 회사를 고르지 않은 "
                     "면접에 쓰입니다.",
               .ja = "先頭に固定。プロフィールを紐づけていない企業や、企業を選んでいない面接で"
                     "使います。",
               .zh = "置顶；没有绑定档案的公司、没选公司的面试用它。"});
}
QString personaIdentity() {
  return pick({.en = "About you", .ko = "신원 소개", .ja = "自己紹介", .zh = "身份简介"});
}
// Quotes another control by its label, so that control's wording and the quoted words must be kept
// the same in each language.
QString personaIdentityHint() {
  return pick({.en = "Keep private details out; add your full experience with “Upload résumé”.",
               .ko = "개인 정보는 넣지 마세요. 자세한 경력은 '이력서 올리기'로 보충하세요.",
               .ja = "個人情報は入れないでください。詳しい経歴は「履歴書をアップロード」で"
                     "補います。",
               .zh = "不要放隐私；详细经历用「上传简历」补充。"});
}
QString personaPersona() {
  return pick({.en = "The person you want to come across as",
               .ko = "보여 주고 싶은 캐릭터",
               .ja = "打ち出したい人物像",
               .zh = "想塑造的人设"});
}
// The example shows the expected shape: keywords joined by ・, then a dash and one sentence. In
// 行動力・中日双語 — 言葉の壁を越えて物事を前に進める人 there are two keywords, within the stated 1 to 3. The example is
// Japanese in all four variants, which is why this goes through keepingExamples.
QString personaPersonaHint() {
  return keepingExamples(
      {.en = "1–3 keywords + one sentence, e.g. 行動力・中日双語 — "
             "言葉の壁を越えて物事を前に進める人",
       .ko = "키워드 1~3개 + 한 문장, 예: 行動力・中日双語 — 言葉の壁を越えて物事を前に進める人",
       .ja = "キーワード 1〜3 個 + 一文、例：行動力・中日双語 — "
             "言葉の壁を越えて物事を前に進める人",
       .zh = "1〜3 个关键词 + 一句话，例：行動力・中日双語 — 言葉の壁を越えて物事を前に進める人"});
}
QString personaStrengths() {
  return pick({.en = "Strengths", .ko = "강점", .ja = "強み", .zh = "强项"});
}
QString personaStrengthsHint() {
  return pick({.en = "One per line; each answer proves the same persona from a different side.",
               .ko = "한 줄에 하나씩. 모든 답변이 같은 캐릭터를 다른 면에서 증명합니다.",
               .ja = "1 行に 1 つ。どの回答も同じ人物像を別の面から裏づけます。",
               .zh = "一行一条；每个回答都会从不同侧面证明同一个人设。"});
}

QString personaLanguageLevel() {
  return pick({.en = "Target language and speaking level",
               .ko = "목표 언어와 회화 수준",
               .ja = "目標言語と会話レベル",
               .zh = "目标语言与口语水平"});
}
QString personaPresets() {
  return pick({.en = "Presets", .ko = "프리셋", .ja = "プリセット", .zh = "预设"});
}
QString personaPoliteness() {
  return pick({.en = "Politeness", .ko = "경어 수준", .ja = "敬語レベル", .zh = "敬语等级"});
}
QString personaStage() {
  return pick({.en = "Interview stage", .ko = "면접 단계", .ja = "面接の段階", .zh = "面试阶段"});
}
QString personaAnswerLength() {
  return pick({.en = "Answer length", .ko = "답변 길이", .ja = "回答の長さ", .zh = "回答长度"});
}
QString personaFurigana() {
  return pick({.en = "Furigana", .ko = "후리가나", .ja = "ふりがな", .zh = "假名注音"});
}
// The breathing mark is the full-width ／ in all four variants, not the ASCII slash, so the help
// shows the character the user is told to look for.
QString personaFuriganaDetail() {
  return pick({.en = "Readings over hard kanji and “／” where to breathe (removed when copied).",
               .ko = "어려운 한자에 읽는 법을 달고 '／'로 숨 쉴 곳을 표시합니다(복사할 때 자동으로 "
                     "지워집니다).",
               .ja = "難しい漢字に読みを付け、「／」で息継ぎを示します（コピー時に自動で"
                     "取り除きます）。",
               .zh = "难读汉字标假名读音、用「／」标换气（复制时自动去掉）。"});
}

QString personaGuardrails() {
  return pick({.en = "Red lines / no-go topics",
               .ko = "금지선 / 금기",
               .ja = "NG 事項 / 禁句",
               .zh = "红线 / 禁区"});
}
// The text promises that answers leave these topics out, and it asks for one entry per line, the
// same layout as the strengths and glossary hints.
QString personaGuardrailsHint() {
  return pick({.en = "One per line; answers never say these.",
               .ko = "한 줄에 하나씩. 답변에서 절대 말하지 않습니다.",
               .ja = "1 行に 1 つ。回答では決して言いません。",
               .zh = "一行一条，回答里绝不说。"});
}
QString personaGlossary() {
  return pick({.en = "Speech recognition glossary",
               .ko = "음성 인식 고유 명사 교정 사전",
               .ja = "音声認識の固有名詞修正辞書",
               .zh = "ASR 专有名词纠错词典"});
}
// Documents the line format: the correct spelling stands left of the equals sign, and the misheard
// forms follow on the right, separated by commas. In the example, さんぷる商事 and サンプル焼死 are both to be
// corrected to サンプル商事. The format's comma is the ASCII one even in the Japanese and Chinese
// variants, whose sentences otherwise use full-width punctuation. Conversion could change the
// sample spellings, hence keepingExamples.
QString personaGlossaryHint() {
  return keepingExamples(
      {.en = "One per line: correct spelling = misheard 1, misheard 2. E.g. サンプル商事 = "
             "さんぷる商事, サンプル焼死. The chosen company's name is added to the corrections "
             "by itself.",
       .ko = "한 줄에 하나씩: 올바른 표기 = 오인식1, 오인식2. 예: サンプル商事 = さんぷる商事, "
             "サンプル焼死. 선택한 회사 이름은 교정 목록에 자동으로 들어갑니다.",
       .ja = "1 行に 1 つ：正しい表記 = 誤認識1, 誤認識2。例：サンプル商事 = さんぷる商事, "
             "サンプル焼死。選んだ企業名は自動で修正表に加わります。",
       .zh = "一行一条：正确写法 = 误识别1, 误识别2。例：サンプル商事 = さんぷる商事, "
             "サンプル焼死。所选公司名会自动加进纠错表。"});
}

QString personaRestoreBuiltIns() {
  return pick({.en = "Restore built-in templates",
               .ko = "기본 템플릿 복원",
               .ja = "組み込みテンプレートを復元",
               .zh = "恢复内置模板"});
}
// Tells the user that restoring only adds what was deleted and leaves edited templates alone. That
// is a promise about the restore action, so the two must change together.
QString personaRestoreBuiltInsHelp() {
  return pick({.en = "Adds back the built-in templates you deleted; ones you edited are not "
                     "overwritten",
               .ko = "삭제한 기본 템플릿을 다시 추가합니다. 수정한 템플릿은 덮어쓰지 않습니다",
               .ja = "削除した組み込みテンプレートを戻します。編集したものは上書きされません",
               .zh = "把删掉的内置模板加回来，已改过的不会被覆盖"});
}

}  // namespace orvane::UIText
