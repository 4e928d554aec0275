#include "model/text/ui_text_storage.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

QString settingsSetAside(const QString& reason, const QString& keptAt) {
  return pick(
      {.en = "Your settings could not be read (" + reason +
             "). Orvane started with default settings; the old file is kept as " + keptAt + ".",
       .ko = "설정을 읽을 수 없습니다(" + reason + "). 기본 설정으로 시작했으며, 이전 파일은 " +
             keptAt + "(으)로 보관했습니다.",
       .ja = "設定を読み込めませんでした（" + reason +
             "）。既定の設定で起動しました。以前のファイルは " + keptAt + " として残してあります。",
       .zh = "无法读取设置（" + reason + "）。Orvane 已使用默认设置启动，原文件保留为 " + keptAt +
             "。"});
}

QString settingsNotLoaded(const QString& reason) {
  return pick({.en = "Your settings could not be read (" + reason +
                     ") and are left as they are: changes made now are not saved.",
               .ko = "설정을 읽을 수 없어(" + reason +
                     ") 파일을 그대로 두었습니다. 지금 바꾸는 설정은 저장되지 않습니다.",
               .ja = "設定を読み込めなかったため（" + reason +
                     "）、ファイルはそのままにしてあります。今の変更は保存されません。",
               .zh = "无法读取设置（" + reason + "），文件保持原样：现在的更改不会保存。"});
}

QString settingsNotSaved(const QString& reason) {
  return pick({.en = "Settings could not be saved: " + reason,
               .ko = "설정을 저장할 수 없습니다: " + reason,
               .ja = "設定を保存できませんでした：" + reason,
               .zh = "无法保存设置：" + reason});
}

QString transcriptNotSavedTitle() {
  return pick({.en = "Not saved", .ko = "저장 안 됨", .ja = "未保存", .zh = "未保存"});
}

QString unsavedTranscriptQuitMessage() {
  return pick({.en = "The transcript of this session could not be saved.",
               .ko = "이번 세션의 받아쓰기를 저장하지 못했습니다.",
               .ja = "この回の文字起こしを保存できませんでした。",
               .zh = "这一场的转写未能保存。"});
}

QString unsavedWorkQuitMessage(int count) {
  const QString n = ui_text::number(count);
  return pick({.en = count == 1
                         ? QStringLiteral("A record of this session could not be saved.")
                         : n + QStringLiteral(" transcripts and records could not be saved."),
               .ko = "받아쓰기와 기록 " + n + "개를 저장하지 못했습니다.",
               .ja = "文字起こしと記録 " + n + " 件を保存できませんでした。",
               .zh = n + " 份转写和记录未能保存。"});
}

QString unsavedTranscriptQuitDetail(const QString& reason) {
  return pick({.en = reason + "\nSave it somewhere else or copy it before quitting; otherwise it "
                              "is lost.",
               .ko = reason + "\n나가기 전에 다른 곳에 저장하거나 복사하세요. 그러지 않으면 "
                              "사라집니다.",
               .ja = reason + "\n終了する前に別の場所に保存するか、コピーしてください。そうしない"
                              "と失われます。",
               .zh = reason + "\n退出前请另存到别处或复制，否则它会丢失。"});
}

QString saveTranscriptAsButtonTitle() {
  return pick(
      {.en = "Save As…", .ko = "다른 이름으로 저장…", .ja = "別名で保存…", .zh = "另存为…"});
}

QString copyTranscriptButtonTitle() {
  return pick({.en = "Copy Transcript",
               .ko = "받아쓰기 복사",
               .ja = "文字起こしをコピー",
               .zh = "复制转写"});
}

QString cancelQuitButtonTitle() {
  return pick({.en = "Don't Quit", .ko = "나가지 않기", .ja = "終了しない", .zh = "不退出"});
}

QString transcriptCopiedBeforeQuit() {
  return pick({.en = "Transcript copied. Paste it somewhere safe, then quit again.",
               .ko = "받아쓰기를 복사했습니다. 안전한 곳에 붙여 넣은 뒤 다시 종료하세요.",
               .ja = "文字起こしをコピーしました。安全な場所に貼り付けてから、もう一度終了してく"
                     "ださい。",
               .zh = "已复制转写。粘贴到安全的地方后再退出。"});
}

QString couldNotSaveTranscriptAs(const QString& reason) {
  return pick({.en = "Could not save the transcript: " + reason,
               .ko = "받아쓰기를 저장할 수 없습니다: " + reason,
               .ja = "文字起こしを保存できませんでした：" + reason,
               .zh = "无法保存转写：" + reason});
}

QString transcriptKeptAtEnd(const QString& folder) {
  return pick({.en = "Orvane was ended before it could save a transcript or record to its data "
                     "folder; it is kept in " +
                     folder + ".",
               .ko = "Orvane이 받아쓰기나 기록을 데이터 폴더에 저장하기 전에 종료되어, " + folder +
                     "에 보관했습니다.",
               .ja = "Orvane が文字起こしや記録をデータフォルダに保存する前に終了されたため、" +
                     folder + " に残してあります。",
               .zh = "Orvane 在把转写或记录存入数据文件夹之前被结束，已保留在 " + folder + "。"});
}

QString instanceUnguarded(const QString& reason) {
  return pick({.en = "Orvane could not make sure that only one copy of it runs (" + reason +
                     "). A second copy started now would record into the same data folder.",
               .ko = "Orvane이 하나만 실행되도록 보장할 수 없습니다(" + reason +
                     "). 지금 하나 더 실행하면 같은 데이터 폴더에 함께 기록합니다.",
               .ja = "Orvane が一つだけ動くようにできませんでした（" + reason +
                     "）。いまもう一つ起動すると、同じデータフォルダに記録されます。",
               .zh = "Orvane 无法确保只运行一份（" + reason +
                     "）。现在再启动一份，会写入同一个数据文件夹。"});
}

QString storedFileSetAside(const QString& reason, const QString& keptAt) {
  return pick({.en = "Orvane could not read one of its files (" + reason +
                     ") and started without it; what was there is kept as " + keptAt + ".",
               .ko = "Orvane이 파일 하나를 읽을 수 없어(" + reason +
                     ") 그 파일 없이 시작했습니다. 그 자리에 있던 것은 " + keptAt +
                     "(으)로 보관했습니다.",
               .ja = "Orvane のファイルを一つ読み込めなかったため（" + reason +
                     "）、それを使わずに起動しました。そこにあったものは " + keptAt +
                     " として残してあります。",
               .zh = "Orvane 有一个文件无法读取（" + reason +
                     "），已在没有它的情况下启动；原来的内容保留为 " + keptAt + "。"});
}

QString instanceNotReached() {
  return pick({.en = "Orvane is already running, but this launch could not reach it.",
               .ko = "Orvane이 이미 실행 중이지만, 이번 실행에서 연결할 수 없습니다.",
               .ja = "Orvane はすでに起動していますが、今回の起動からは接続できませんでした。",
               .zh = "Orvane 已在运行，但这次启动无法连接到它。"});
}

QString instanceNotReachedDetail(const QString& reason) {
  return pick({.en = "Nothing else was opened. If you cannot find the running Orvane, end it in "
                     "your system monitor, then start Orvane again.\n\n(" +
                     reason + ")",
               .ko = "다른 창은 열지 않았습니다. 실행 중인 Orvane을 찾을 수 없다면 시스템 "
                     "모니터에서 종료한 뒤 Orvane을 다시 시작하세요.\n\n(" +
                     reason + ")",
               .ja = "ほかには何も開いていません。起動中の Orvane が見つからない場合は、システム"
                     "モニターで終了してから Orvane をもう一度起動してください。\n\n（" +
                     reason + "）",
               .zh = "没有打开其他窗口。如果找不到正在运行的 Orvane，请在系统监视器中结束它，"
                     "然后重新启动 Orvane。\n\n（" +
                     reason + "）"});
}

QString instanceNotReachedClose() {
  return pick({.en = "Close", .ko = "닫기", .ja = "閉じる", .zh = "关闭"});
}

QString bankFilesUnreadable(const QStringList& paths) {
  const QString list = paths.join(QStringLiteral(", "));
  return pick(
      {.en = "Left out of this bank because it could not be read (the file is not "
             "changed): " +
             list,
       .ko = "읽을 수 없어 이 질문 은행에서 제외했습니다(파일은 바꾸지 않았습니다): " + list,
       .ja = "読み込めなかったため、この質問集から外しました（ファイルは変更していません）"
             "：" +
             list,
       .zh = "以下文件读不出来，已从题库中略过（文件没有改动）：" + list});
}

QString personaFileUnreadable(const QString& path) {
  return pick({.en = "Your persona file could not be read, so the built-in personas are shown. "
                     "The file stays at " +
                     path + " and is renamed with a date when you next save a persona.",
               .ko = "페르소나 파일을 읽을 수 없어 기본 페르소나를 표시합니다. 파일은 " + path +
                     "에 그대로 있으며, 다음에 페르소나를 저장할 때 날짜가 붙은 이름으로 "
                     "바뀝니다.",
               .ja = "ペルソナのファイルを読み込めなかったため、組み込みのペルソナを表示しています"
                     "。ファイルは " +
                     path +
                     " にそのまま残り、次にペルソナを保存するときに日付付きの名前に変わりま"
                     "す。",
               .zh = "无法读取人设文件，因此显示内置人设。文件仍在 " + path +
                     "，下次保存人设时会改为带日期的名称。"});
}

QString personaFileSetAside(const QString& keptAt) {
  return pick({.en = "Your earlier persona file could not be read; it is kept as " + keptAt + ".",
               .ko = "이전 페르소나 파일을 읽을 수 없어 " + keptAt + "(으)로 보관했습니다.",
               .ja = "以前のペルソナのファイルは読み込めなかったため、" + keptAt +
                     " として残してあります。",
               .zh = "之前的人设文件无法读取，已保留为 " + keptAt + "。"});
}

}  // namespace orvane::UIText
