/*
 * Words the messages about files that could not be read or saved, about unsaved transcripts and
 * records when quitting, and about a second running copy. Low-level failures are first turned into
 * a short reason, by fileErrorText or instanceLockProblem; other functions take a reason as a
 * plain string and set it into a longer sentence. The functions only build text: where a message
 * says that a file was kept, renamed or removed, the caller must have seen to it. Arguments are
 * inserted untranslated, so a reason should already be in the interface language.
 */
#include "model/text/ui_text_storage.h"

#include "model/text/ui_text_bank_views.h"
#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

namespace {

// Gives a bare phrase without a capital or a full stop, because it is set after a path and a colon
// and may end up inside brackets. The switch has no default, which lets a compiler warn when a new
// kind has no wording.
QString fileErrorReason(files::FileError::Kind kind) {
  using Kind = files::FileError::Kind;
  switch (kind) {
    case Kind::missing:
      return pick(
          {.en = "not found", .ko = "찾을 수 없습니다", .ja = "見つかりません", .zh = "找不到"});
    case Kind::alreadyExists:
      return pick(
          {.en = "already exists", .ko = "이미 있습니다", .ja = "すでにあります", .zh = "已存在"});
    case Kind::unreadable:
      return pick({.en = "cannot be read",
                   .ko = "읽을 수 없습니다",
                   .ja = "読み込めません",
                   .zh = "无法读取"});
    case Kind::invalidUtf8:
      return pick({.en = "not valid UTF-8 text",
                   .ko = "올바른 UTF-8 텍스트가 아닙니다",
                   .ja = "正しい UTF-8 のテキストではありません",
                   .zh = "不是有效的 UTF-8 文本"});
    case Kind::notADirectory:
      return pick({.en = "not a folder",
                   .ko = "폴더가 아닙니다",
                   .ja = "フォルダではありません",
                   .zh = "不是文件夹"});
    case Kind::notRegular:
      // Takes the wording from a shared function, so this condition reads the same wherever that
      // function is used.
      return notARegularFile();
    case Kind::tooLarge:
      return pick({.en = "too large", .ko = "너무 큽니다", .ja = "大きすぎます", .zh = "文件太大"});
    case Kind::writeFailed:
      return pick({.en = "cannot be written",
                   .ko = "쓸 수 없습니다",
                   .ja = "書き込めません",
                   .zh = "无法写入"});
    case Kind::invalidName:
      return pick({.en = "cannot be a file or folder name",
                   .ko = "파일이나 폴더 이름으로 쓸 수 없습니다",
                   .ja = "ファイル名やフォルダ名には使えません",
                   .zh = "不能用作文件或文件夹名"});
    case Kind::invalidContent:
      return pick({.en = "its content is not in the expected format",
                   .ko = "내용이 올바른 형식이 아닙니다",
                   .ja = "内容の形式が正しくありません",
                   .zh = "内容格式不正确"});
    case Kind::other:
      return pick({.en = "the file operation failed",
                   .ko = "파일 작업에 실패했습니다",
                   .ja = "ファイルの操作に失敗しました",
                   .zh = "文件操作失败"});
  }
  // Only a value outside the enumerators gets here; its reason is a null string.
  return {};
}

}  // namespace

// Takes the most specific reason there is: the system error if its number is not zero, then the
// error's own detail, then the general phrase for its kind. For example, a path of "/a/b" with no
// system error, no detail and the kind missing gives "/a/b: not found". A system error hides both
// detail and kind.
QString fileErrorText(const files::FileError& error) {
  QString reason;
  if (error.sysErrno != 0) {
    reason = files::errnoText(error.sysErrno);
  } else if (!error.detail.isEmpty()) {
    // The detail is used as it stands, in whatever language it was written.
    reason = error.detail;
  } else {
    reason = fileErrorReason(error.kind);
  }
  // Without a path the reason stands alone, so that the text does not begin with a colon.
  if (error.path.isEmpty()) return reason;
  // Korean shares the ASCII colon and space with English; Japanese and Chinese take a full-width
  // colon with no space.
  return pick({.en = error.path + ": " + reason,
               .ko = error.path + ": " + reason,
               .ja = error.path + "：" + reason,
               .zh = error.path + "：" + reason});
}

// For the case where the old file was put aside and the defaults are in use. The reason goes
// inside brackets in mid-sentence, so it should be a phrase without a closing full stop.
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

// Unlike settingsSetAside, this tells the user that the file was not touched and that changes made
// now will be lost. Mixing up the two would mislead the user about whether settings are being
// saved.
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

// Chooses between five wordings by the two counts. A single transcript or a single record is named
// as belonging to this session; other counts are given as numbers. At least one count should be
// above zero: with both at zero, the transcripts wording would be used with a count of 0.
QString unsavedWorkQuitMessage(int transcripts, int records) {
  if (transcripts == 1 && records == 0) {
    return pick({.en = "The transcript of this session could not be saved.",
                 .ko = "이번 세션의 받아쓰기를 저장하지 못했습니다.",
                 .ja = "この回の文字起こしを保存できませんでした。",
                 .zh = "这一场的转写未能保存。"});
  }
  if (transcripts == 0 && records == 1) {
    return pick({.en = "A record of this session could not be saved.",
                 .ko = "이번 세션의 기록을 저장하지 못했습니다.",
                 .ja = "この回の記録を保存できませんでした。",
                 .zh = "这一场的记录未能保存。"});
  }
  // Korean, Japanese and Chinese need no plural form, so they share these plain numbers; English
  // goes through count, which is given both the singular and the plural.
  const QString t = ui_text::number(transcripts);
  const QString r = ui_text::number(records);
  // A lone transcript has already returned, so with valid input this is for two or more, such as 3
  // transcripts and 0 records.
  if (records == 0) {
    return pick(
        {.en = ui_text::count(transcripts, "transcript", "transcripts") + " could not be saved.",
         .ko = "받아쓰기 " + t + "개를 저장하지 못했습니다.",
         .ja = "文字起こし " + t + " 件を保存できませんでした。",
         .zh = t + " 份转写未能保存。"});
  }
  if (transcripts == 0) {
    return pick({.en = ui_text::count(records, "record", "records") + " could not be saved.",
                 .ko = "기록 " + r + "개를 저장하지 못했습니다.",
                 .ja = "記録 " + r + " 件を保存できませんでした。",
                 .zh = r + " 份记录未能保存。"});
  }
  // Both counts are above zero here, and each may still be 1. That is why count is called
  // separately for each noun: one transcript and two records need a singular and a plural in one
  // sentence.
  return pick({.en = ui_text::count(transcripts, "transcript", "transcripts") + " and " +
                     ui_text::count(records, "record", "records") + " could not be saved.",
               .ko = "받아쓰기 " + t + "개와 기록 " + r + "개를 저장하지 못했습니다.",
               .ja = "文字起こし " + t + " 件と記録 " + r + " 件を保存できませんでした。",
               .zh = t + " 份转写和 " + r + " 份记录未能保存。"});
}

// The reason fills the first line and the advice follows on the next. Whether keptIn is empty
// decides between two different warnings: a copy exists in the named folders, or the text is lost
// on quitting. The list must therefore hold only folders where a copy was really written.
QString unsavedTranscriptQuitDetail(const QString& reason, const QStringList& keptIn) {
  if (!keptIn.isEmpty()) {
    // Folders are joined with ", " in all languages: "/a" and "/b" give "A copy is kept in /a,
    // /b."
    const QString folders = keptIn.join(QStringLiteral(", "));
    return pick(
        {.en = reason + "\nA copy is kept in " + folders +
               ". Save it where you want it, or copy it, before quitting.",
         .ko = reason + "\n" + folders +
               "에 사본을 보관해 두었습니다. 나가기 전에 원하는 곳에 저장하거나 "
               "복사하세요.",
         .ja = reason + "\n" + folders +
               " に控えを残してあります。終了する前に、好きな場所に保存するか、コピー"
               "してください。",
         .zh = reason + "\n副本已保存在 " + folders + "。退出前请另存到你想要的地方或复制。"});
  }
  return pick({.en = reason + "\nSave it somewhere else or copy it before quitting; otherwise it "
                              "is lost.",
               .ko = reason + "\n나가기 전에 다른 곳에 저장하거나 복사하세요. 그러지 않으면 "
                              "사라집니다.",
               .ja = reason + "\n終了する前に別の場所に保存するか、コピーしてください。そうしない"
                              "と失われます。",
               .zh = reason + "\n退出前请另存到别处或复制，否则它会丢失。"});
}

// unsavedWorkInMemoryOnly quotes this label, so a new wording here changes that message too.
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

// Promises one file for each transcript and record, which the code that saves them has to keep to.
QString saveUnsavedWorkFolderMessage() {
  return pick({.en = "Choose a folder: each transcript and record is saved there as a file of "
                     "its own.",
               .ko = "폴더를 고르세요. 받아쓰기와 기록을 각각 별도의 파일로 저장합니다.",
               .ja = "フォルダを選んでください。文字起こしと記録をそれぞれ別のファイルとして保存し"
                     "ます。",
               .zh = "选择一个文件夹：每份转写和记录都会各存为一个文件。"});
}

QString saveUnsavedWorkFolderButtonTitle() {
  return pick({.en = "Save Here", .ko = "여기에 저장", .ja = "ここに保存", .zh = "保存到这里"});
}

// With no folder in keptIn, the clipboard is the only place the message can point to, so it urges
// pasting before quitting. Otherwise it names the folders that hold a copy as well.
QString transcriptCopiedBeforeQuit(const QStringList& keptIn) {
  if (keptIn.isEmpty()) {
    return pick({.en = "Transcript copied. No folder would keep a copy of it: paste it somewhere "
                       "safe before you quit.",
                 .ko = "받아쓰기를 복사했습니다. 사본을 보관할 폴더가 없으니, 종료하기 전에 "
                       "안전한 곳에 붙여 넣으세요.",
                 .ja = "文字起こしをコピーしました。控えを残せるフォルダがないため、終了する前に"
                       "安全な場所に貼り付けてください。",
                 .zh = "已复制转写。没有文件夹能保存副本，请在退出前粘贴到安全的地方。"});
  }
  const QString folders = keptIn.join(QStringLiteral(", "));
  return pick({.en = "Transcript copied. A copy is also kept in " + folders +
                     ", in case you quit before pasting it.",
               .ko = "받아쓰기를 복사했습니다. 붙여 넣기 전에 종료해도 남도록 " + folders +
                     "에도 보관했습니다.",
               .ja = "文字起こしをコピーしました。貼り付ける前に終了しても残るよう、" + folders +
                     " にも保存してあります。",
               .zh = "已复制转写。为防粘贴前就退出，副本也保存在 " + folders + "。"});
}

QString couldNotSaveTranscriptAs(const QString& reason) {
  return pick({.en = "Could not save the transcript: " + reason,
               .ko = "받아쓰기를 저장할 수 없습니다: " + reason,
               .ja = "文字起こしを保存できませんでした：" + reason,
               .zh = "无法保存转写：" + reason});
}

// For a copy that is held for the time being: the message says it stays in the folder until the
// data folder accepts the work. unsavedWorkSavedAfterAll words the end of that state.
QString unsavedWorkKeptIn(const QString& reason, const QString& folder) {
  return pick(
      {.en = reason + "\nA copy is kept in " + folder + " until the data folder takes it.",
       .ko = reason + "\n데이터 폴더에 저장될 때까지 " + folder + "에 사본을 보관합니다.",
       .ja = reason + "\nデータフォルダに保存できるまで、" + folder + " に控えを残してあります。",
       .zh = reason + "\n在存入数据文件夹之前，副本保存在 " + folder + "。"});
}

// Takes two separate causes: reason, on the first line, is why the save failed, and failure, in
// brackets, is why no other folder could keep a copy.
QString unsavedWorkInMemoryOnly(const QString& reason, const QString& failure) {
  // Calling the label's own function keeps the quoted name equal to the button's. It returns the
  // label in the current language, and it is put into all four wordings although only the one
  // picked is shown.
  const QString saveAs = saveTranscriptAsButtonTitle();
  return pick({.en = reason + "\nNo other folder would keep a copy either (" + failure +
                     "): it is held in memory only. Before you quit, save it with “" + saveAs +
                     "” or copy it.",
               .ko = reason + "\n다른 폴더에도 사본을 보관할 수 없어(" + failure +
                     ") 메모리에만 있습니다. 종료하기 전에 '" + saveAs +
                     "'(으)로 저장하거나 복사하세요.",
               .ja = reason + "\nほかのフォルダにも控えを残せなかったため（" + failure +
                     "）、メモリ上にしかありません。終了する前に「" + saveAs +
                     "」で保存するか、コピーしてください。",
               .zh = reason + "\n其他文件夹也无法保存副本（" + failure +
                     "），它只在内存里。退出前请用“" + saveAs + "”保存或复制。"});
}

// States as a fact that the kept copy is gone, so it belongs after the removal, not before it.
QString unsavedWorkSavedAfterAll(const QString& folder) {
  return pick(
      {.en = "Saved in the data folder after all; the copy kept in " + folder + " is removed.",
       .ko = "데이터 폴더에 저장되어, " + folder + "에 보관했던 사본을 지웠습니다.",
       .ja = "データフォルダに保存できたため、" + folder + " の控えは削除しました。",
       .zh = "已存入数据文件夹，" + folder + " 中的副本已删除。"});
}

// Speaks of a transcript or record without saying which, since the function is given only the
// folder.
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

// Works in two steps: the switch fills reason with a phrase, and the last statement puts the path
// before it. A new kind needs a case here, or the text would end right after the colon.
QString instanceLockProblem(const InstanceLockProblem& problem) {
  using Kind = InstanceLockProblem::Kind;
  QString reason;
  switch (problem.kind) {
    case Kind::system:
      // The only reason taken over as given instead of being worded here.
      reason = problem.systemMessage;
      break;
    case Kind::notAFolder:
      // Borrows the phrase of the matching file error, so that "not a folder" is worded once for
      // both kinds of message.
      reason = fileErrorReason(files::FileError::Kind::notADirectory);
      break;
    // The braces give owner a scope of its own; without them, the later case labels would jump
    // past its initialisation, which C++ does not allow.
    case Kind::otherUsersFolder: {
      // The owner is shown as a number, not as a name.
      const QString owner = ui_text::number(problem.owner);
      reason = pick({.en = "belongs to another user (" + owner + ")",
                     .ko = "다른 사용자(" + owner + ")의 폴더입니다",
                     .ja = "別のユーザー（" + owner + "）のフォルダです",
                     .zh = "属于其他用户（" + owner + "）"});
      break;
    }
    case Kind::openToOthers:
      reason = pick({.en = "other users may write in it",
                     .ko = "다른 사용자도 쓸 수 있는 폴더입니다",
                     .ja = "ほかのユーザーも書き込めるフォルダです",
                     .zh = "其他用户也能写入"});
      break;
    case Kind::pathTooLong:
      reason = pick({.en = "the path is too long for the lock's socket",
                     .ko = "경로가 너무 길어 잠금용 소켓을 만들 수 없습니다",
                     .ja = "パスが長すぎてロック用のソケットを作れません",
                     .zh = "路径太长，无法创建锁的套接字"});
      break;
    case Kind::link:
      reason = pick({.en = "a link, not a lock file",
                     .ko = "잠금 파일이 아니라 링크입니다",
                     .ja = "ロックファイルではなくリンクです",
                     .zh = "是链接，不是锁文件"});
      break;
    case Kind::notALockFile:
      reason = pick({.en = "not a lock file",
                     .ko = "잠금 파일이 아닙니다",
                     .ja = "ロックファイルではありません",
                     .zh = "不是锁文件"});
      break;
  }
  // The path is put in without a check for an empty one, unlike in fileErrorText, so a problem
  // should carry its path.
  return pick({.en = problem.path + ": " + reason,
               .ko = problem.path + ": " + reason,
               .ja = problem.path + "：" + reason,
               .zh = problem.path + "：" + reason});
}

// Warns of the consequence as well as the failure: with no guard, two copies would write to one
// data folder. The reason is placed in brackets and should be a phrase, not a sentence.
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

// The general counterpart of settingsSetAside, for a file the application can start without. It
// does not name the kind of file, so the reason and keptAt are what tell the user which one is
// meant.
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

// Goes with instanceNotReached, which states the problem, and adds what the user can do. The
// technical reason comes last, in a paragraph of its own in brackets, to keep the instructions
// readable.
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

// Names all unreadable files in one message, joined with ", ". An empty list would leave nothing
// after the colon, so the caller should ask for this text only when there are paths.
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

// Describes the state before a save: the file is still at its path, and the built-in personas
// stand in for it. It also announces that the next save renames the file, so the wording depends
// on the saving code doing that.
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

// Describes the state after the file was put aside, so keptAt is its new name, whereas
// personaFileUnreadable is given the path where it still lies.
QString personaFileSetAside(const QString& keptAt) {
  return pick({.en = "Your earlier persona file could not be read; it is kept as " + keptAt + ".",
               .ko = "이전 페르소나 파일을 읽을 수 없어 " + keptAt + "(으)로 보관했습니다.",
               .ja = "以前のペルソナのファイルは読み込めなかったため、" + keptAt +
                     " として残してあります。",
               .zh = "之前的人设文件无法读取，已保留为 " + keptAt + "。"});
}

}  // namespace orvane::UIText
