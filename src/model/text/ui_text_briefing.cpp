/*
 * Words the titles, store messages and AI reply failures of briefings in English, Korean, Japanese
 * and Chinese. The functions keep no state: each call builds the four variants, joins its
 * arguments into them and lets pick return one. A returned QString is therefore fixed in the
 * language of that call, and has to be asked for again after a language change. Reply failures
 * take one step more, as the stored kind is first turned into a localized name and then set into
 * the sentence.
 */
#include "model/text/ui_text_briefing.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

QString standardMinutesTitle() {
  return pick(
      {.en = "Standard minutes", .ko = "표준 회의록", .ja = "標準議事録", .zh = "标准纪要"});
}

QString deepMinutesTitle() {
  return pick({.en = "In-depth", .ko = "심층판", .ja = "詳細版", .zh = "深度版"});
}

// The raw count, not its printed form, selects the English wording: 1 gives "file ... It stays
// in", while 0, 2 and above give "files ... They stay in". The other three languages have a single
// form. The folder goes in as passed, and the text says the files are still there, so use this
// where nothing was deleted.
QString briefingRecordsSkipped(qint64 count, const QString& folder) {
  const QString n = ui_text::number(count);
  return pick(
      {.en = n +
             (count == 1 ? QStringLiteral(" briefing record file could not be read (skipped, not "
                                          "deleted). It stays in ")
                         : QStringLiteral(" briefing record files could not be read (skipped, "
                                          "not deleted). They stay in ")) +
             folder + QStringLiteral("."),
       .ko = QStringLiteral("설명회 기록 파일 ") + n +
             QStringLiteral("개를 읽을 수 없습니다(건너뛰었으며 삭제하지 않았습니다). 파일은 ") +
             folder + QStringLiteral("에 그대로 있습니다."),
       .ja = QStringLiteral("説明会の記録ファイル ") + n +
             QStringLiteral(
                 " 件を読み込めませんでした（スキップしました。削除はしていません）。ファイルは ") +
             folder + QStringLiteral(" にそのまま残っています。"),
       .zh = QStringLiteral("有 ") + n +
             QStringLiteral(" 个说明会记录文件读不出来（已跳过，没有删除）。文件仍在 ") + folder +
             QStringLiteral("。")});
}

// The detail closes the sentence with no punctuation added after it, in whatever language the
// failure was described.
QString briefingRecordSaveFailed(const QString& detail) {
  return pick({.en = QStringLiteral("Could not save the briefing record: ") + detail,
               .ko = QStringLiteral("설명회 기록을 저장하지 못했습니다: ") + detail,
               .ja = QStringLiteral("説明会の記録を保存できませんでした：") + detail,
               .zh = QStringLiteral("说明会记录保存失败：") + detail});
}

QString briefingDraftSaveFailed(const QString& detail) {
  return pick({.en = QStringLiteral("Could not save the interview draft: ") + detail,
               .ko = QStringLiteral("면접 원고를 저장하지 못했습니다: ") + detail,
               .ja = QStringLiteral("面接原稿を保存できませんでした：") + detail,
               .zh = QStringLiteral("面试稿保存失败：") + detail});
}

namespace {

// The Chinese literals are lookup keys as well as wording: they must match the stored kind
// exactly, and the Chinese variant returns that kind itself. Rewording one here would stop the
// match and show the Chinese name in the other languages.
QString replyKindName(const QString& kind) {
  if (kind == QStringLiteral("纪要")) {
    return pick({.en = QStringLiteral("minutes"),
                 .ko = QStringLiteral("회의록"),
                 .ja = QStringLiteral("議事録"),
                 .zh = kind});
  }
  if (kind == QStringLiteral("实时要点")) {
    return pick({.en = QStringLiteral("live key points"),
                 .ko = QStringLiteral("실시간 요점"),
                 .ja = QStringLiteral("リアルタイム要点"),
                 .zh = kind});
  }
  if (kind == QStringLiteral("改稿建议")) {
    return pick({.en = QStringLiteral("rewrite suggestions"),
                 .ko = QStringLiteral("수정 제안"),
                 .ja = QStringLiteral("書き直し案"),
                 .zh = kind});
  }
  // An unknown kind comes back unchanged, so the message still names what was received.
  return kind;
}

}  // namespace

QString briefingBadOutput(const QString& kind) {
  // The name is picked before the sentence is, under the same interface language. In English "纪要"
  // becomes "minutes", giving "The cloud's minutes reply came in a format that could not be read."
  const QString name = replyKindName(kind);
  return pick({.en = QStringLiteral("The cloud's ") + name +
                     QStringLiteral(" reply came in a format that could not be read."),
               .ko = QStringLiteral("클라우드가 보낸 ") + name +
                     QStringLiteral(" 응답의 형식을 인식할 수 없습니다."),
               .ja = QStringLiteral("クラウドから返ってきた") + name +
                     QStringLiteral("の形式を認識できませんでした。"),
               .zh = QStringLiteral("云端返回的") + name + QStringLiteral("格式无法识别。")});
}

QString briefingEmptyTranscript() {
  return pick({.en = QStringLiteral("This briefing has no transcript yet."),
               .ko = QStringLiteral("이 설명회에는 아직 전사 내용이 없습니다."),
               .ja = QStringLiteral("この説明会にはまだ文字起こしがありません。"),
               .zh = QStringLiteral("这场说明会还没有转写内容。")});
}

}  // namespace orvane::UIText
