/*
 * Reads the storage texts under one interface language after another and compares them with
 * wordings written out here. Texts are passed as callables, since the wording is chosen when the
 * text function runs: a helper sets the language first and calls afterwards. expectEveryLanguage
 * compares a whole row of wordings, while `in` fetches one language for tests that make their own
 * comparison. Traditional Chinese is expected as the converted Simplified wording, so these tests
 * show that the conversion happens, not that its phrases are right.
 */
#include "model/text/ui_text_storage.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "model/text/traditional_chinese.h"
#include "support/qt_printing.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

// Each text in the five interface languages: English, Korean, Japanese and Simplified Chinese as
// written, Traditional Chinese converted from the Simplified one.
struct Languages {
  const char* en;
  const char* ko;
  const char* ja;
  const char* zh;
};

// `text` is called five times, once under each tag, so it has to give its result afresh on each
// call; a QString made beforehand would stay in one language.
template <class Text>
void expectEveryLanguage(const Text& text, const Languages& expected) {
  const auto inLanguage = [&](const char* tag) {
    // Set before text() runs and alive until its result is built, since locals are destroyed after
    // the return value is made.
    const test::UiLanguage language(tag);
    return text();
  };
  EXPECT_EQ(inLanguage("en-US"), QString::fromUtf8(expected.en));
  EXPECT_EQ(inLanguage("ko-KR"), QString::fromUtf8(expected.ko));
  EXPECT_EQ(inLanguage("ja-JP"), QString::fromUtf8(expected.ja));
  EXPECT_EQ(inLanguage("zh-CN"), QString::fromUtf8(expected.zh));
  EXPECT_EQ(inLanguage("zh-TW"), convertToTraditionalChinese(QString::fromUtf8(expected.zh)));
}

struct FileCase {
  files::FileError::Kind kind;
  // The reason alone; the test puts the path and the separator in front.
  Languages reason;
};

using Kind = files::FileError::Kind;
// The loop below covers just the kinds listed here, so a kind added to FileError needs a row of
// its own.
const FileCase kFileCases[] = {
    {Kind::missing, {"not found", "찾을 수 없습니다", "見つかりません", "找不到"}},
    {Kind::alreadyExists, {"already exists", "이미 있습니다", "すでにあります", "已存在"}},
    {Kind::unreadable, {"cannot be read", "읽을 수 없습니다", "読み込めません", "无法读取"}},
    {Kind::invalidUtf8,
     {"not valid UTF-8 text", "올바른 UTF-8 텍스트가 아닙니다",
      "正しい UTF-8 のテキストではありません", "不是有效的 UTF-8 文本"}},
    {Kind::notADirectory,
     {"not a folder", "폴더가 아닙니다", "フォルダではありません", "不是文件夹"}},
    {Kind::notRegular,
     {"not a regular file (a pipe, device or socket)",
      "일반 파일이 아닙니다(파이프, 장치 또는 소켓)",
      "通常のファイルではありません（パイプ・デバイス・ソケット）",
      "不是普通文件（管道、设备或套接字）"}},
    {Kind::tooLarge, {"too large", "너무 큽니다", "大きすぎます", "文件太大"}},
    {Kind::writeFailed, {"cannot be written", "쓸 수 없습니다", "書き込めません", "无法写入"}},
    {Kind::invalidName,
     {"cannot be a file or folder name", "파일이나 폴더 이름으로 쓸 수 없습니다",
      "ファイル名やフォルダ名には使えません", "不能用作文件或文件夹名"}},
    {Kind::invalidContent,
     {"its content is not in the expected format", "내용이 올바른 형식이 아닙니다",
      "内容の形式が正しくありません", "内容格式不正确"}},
    {Kind::other,
     {"the file operation failed", "파일 작업에 실패했습니다", "ファイルの操作に失敗しました",
      "文件操作失败"}},
};

// Without the system's words, the kind of failure is told in the interface language.
TEST(FileErrorTextTest, EveryKindReadsInTheInterfaceLanguage) {
  for (const FileCase& c : kFileCases) {
    // Neither an errno nor a detail is given, which leaves the kind as the one source for the
    // words.
    const files::FileError error{.kind = c.kind, .sysErrno = 0, .path = "/d/a.md", .detail = {}};
    const std::string en = "/d/a.md: " + std::string(c.reason.en);
    const std::string ko = "/d/a.md: " + std::string(c.reason.ko);
    // Japanese and Chinese join path and reason with a full-width colon and no space, English and
    // Korean with ": ".
    const std::string ja = "/d/a.md：" + std::string(c.reason.ja);
    const std::string zh = "/d/a.md：" + std::string(c.reason.zh);
    // Languages holds bare pointers, so the joined strings are locals that outlive the call.
    expectEveryLanguage([&] { return UIText::fileErrorText(error); },
                        {en.c_str(), ko.c_str(), ja.c_str(), zh.c_str()});
  }
}

// The system's own words stay as it gives them; the log keeps its English either way.
TEST(FileErrorTextTest, TheSystemsOwnWordsStayAsTheSystemGivesThem) {
  // Korean, so that a translated reason would show up as a difference: writeFailed alone reads 쓸 수
  // 없습니다.
  const test::UiLanguage korean("ko-KR");
  const files::FileError denied{
      .kind = Kind::writeFailed, .sysErrno = EACCES, .path = "/d/a.md", .detail = {}};
  // Compared with errnoText rather than a literal, because the system's wording can differ between
  // platforms.
  EXPECT_EQ(UIText::fileErrorText(denied), "/d/a.md: " + files::errnoText(EACCES));
  const files::FileError trash{
      .kind = Kind::other, .sysErrno = 0, .path = "/d/a.md", .detail = "Trash is full"};
  // With errno 0 the detail is used, ahead of the general text for Kind::other.
  EXPECT_EQ(UIText::fileErrorText(trash), "/d/a.md: Trash is full");
  const files::FileError large{
      .kind = Kind::tooLarge, .sysErrno = 0, .path = "/d/a.md", .detail = {}};
  // message() stays English while the interface is Korean, where the kind alone would read 너무 큽니다.
  EXPECT_EQ(large.message(), "/d/a.md: too large");
}

struct LockCase {
  InstanceLockProblem problem;
  Languages text;
};

TEST(InstanceLockProblemTest, EveryReasonReadsInTheInterfaceLanguage) {
  using LockKind = InstanceLockProblem::Kind;
  // A case sets just the fields its text shows: the owner for otherUsersFolder, the system's
  // message for system. That message is the same in each language, and only the colon before it
  // changes.
  const LockCase cases[] = {
      {{.kind = LockKind::notAFolder, .path = "/run/u"},
       {"/run/u: not a folder", "/run/u: 폴더가 아닙니다", "/run/u：フォルダではありません",
        "/run/u：不是文件夹"}},
      {{.kind = LockKind::otherUsersFolder, .path = "/run/u", .owner = 1001},
       {"/run/u: belongs to another user (1001)", "/run/u: 다른 사용자(1001)의 폴더입니다",
        "/run/u：別のユーザー（1001）のフォルダです", "/run/u：属于其他用户（1001）"}},
      {{.kind = LockKind::openToOthers, .path = "/run/u"},
       {"/run/u: other users may write in it", "/run/u: 다른 사용자도 쓸 수 있는 폴더입니다",
        "/run/u：ほかのユーザーも書き込めるフォルダです", "/run/u：其他用户也能写入"}},
      {{.kind = LockKind::pathTooLong, .path = "/run/u"},
       {"/run/u: the path is too long for the lock's socket",
        "/run/u: 경로가 너무 길어 잠금용 소켓을 만들 수 없습니다",
        "/run/u：パスが長すぎてロック用のソケットを作れません",
        "/run/u：路径太长，无法创建锁的套接字"}},
      {{.kind = LockKind::link, .path = "/run/u/orvane.lock"},
       {"/run/u/orvane.lock: a link, not a lock file",
        "/run/u/orvane.lock: 잠금 파일이 아니라 링크입니다",
        "/run/u/orvane.lock：ロックファイルではなくリンクです",
        "/run/u/orvane.lock：是链接，不是锁文件"}},
      {{.kind = LockKind::notALockFile, .path = "/run/u/orvane.lock"},
       {"/run/u/orvane.lock: not a lock file", "/run/u/orvane.lock: 잠금 파일이 아닙니다",
        "/run/u/orvane.lock：ロックファイルではありません", "/run/u/orvane.lock：不是锁文件"}},
      {{.kind = LockKind::system, .path = "/run/u", .systemMessage = "Permission denied"},
       {"/run/u: Permission denied", "/run/u: Permission denied", "/run/u：Permission denied",
        "/run/u：Permission denied"}},
  };
  for (const LockCase& c : cases) {
    expectEveryLanguage([&] { return UIText::instanceLockProblem(c.problem); }, c.text);
  }
}

// Takes a lambda or the plain name of a text function, and returns the text as worded under `tag`.
QString in(const char* tag, const std::function<QString()>& text) {
  const test::UiLanguage language(tag);
  return text();
}

// The quit question counts transcripts and records apart, in each language's own way.
TEST(UiTextStorageTest, TheQuitQuestionCountsTranscriptsAndRecordsApart) {
  // A single item alone is named without a number (1/0 gives "The transcript of this session");
  // two or more, or one of both sorts, are counted, so 1/1 gives "1 transcript and 1 record" and
  // 0/3 leaves transcripts out.
  const struct {
    int transcripts;
    int records;
    const char* en;
    const char* ko;
    const char* ja;
    const char* zh;
  } cases[] = {
      {1, 0, "The transcript of this session could not be saved.",
       "이번 세션의 받아쓰기를 저장하지 못했습니다.", "この回の文字起こしを保存できませんでした。",
       "这一场的转写未能保存。"},
      {0, 1, "A record of this session could not be saved.",
       "이번 세션의 기록을 저장하지 못했습니다.", "この回の記録を保存できませんでした。",
       "这一场的记录未能保存。"},
      {1, 1, "1 transcript and 1 record could not be saved.",
       "받아쓰기 1개와 기록 1개를 저장하지 못했습니다.",
       "文字起こし 1 件と記録 1 件を保存できませんでした。", "1 份转写和 1 份记录未能保存。"},
      {2, 0, "2 transcripts could not be saved.", "받아쓰기 2개를 저장하지 못했습니다.",
       "文字起こし 2 件を保存できませんでした。", "2 份转写未能保存。"},
      {0, 3, "3 records could not be saved.", "기록 3개를 저장하지 못했습니다.",
       "記録 3 件を保存できませんでした。", "3 份记录未能保存。"},
      {20, 2, "20 transcripts and 2 records could not be saved.",
       "받아쓰기 20개와 기록 2개를 저장하지 못했습니다.",
       "文字起こし 20 件と記録 2 件を保存できませんでした。", "20 份转写和 2 份记录未能保存。"},
  };
  for (const auto& c : cases) {
    const auto text = [&c] { return UIText::unsavedWorkQuitMessage(c.transcripts, c.records); };
    const std::string which = std::to_string(c.transcripts) + "/" + std::to_string(c.records);
    EXPECT_EQ(in("en-US", text), QString::fromUtf8(c.en)) << which;
    EXPECT_EQ(in("ko-KR", text), QString::fromUtf8(c.ko)) << which;
    EXPECT_EQ(in("ja-JP", text), QString::fromUtf8(c.ja)) << which;
    EXPECT_EQ(in("zh-CN", text), QString::fromUtf8(c.zh)) << which;
    EXPECT_EQ(in("zh-TW", text), convertToTraditionalChinese(QString::fromUtf8(c.zh))) << which;
  }
}

TEST(UiTextStorageTest, TheHeldWorkTextsNameTheFolderInEveryLanguage) {
  const QString folder = QStringLiteral("/home/u/.cache/Orvane/Unsaved Transcripts");
  // The lambdas hold `folder` by reference. unsavedWorkInMemoryOnly takes a failure there, not a
  // folder; passing the same string lets one check serve for all five texts.
  const std::vector<std::function<QString()>> texts = {
      [&] { return UIText::unsavedWorkKeptIn(QStringLiteral("R"), folder); },
      [&] { return UIText::unsavedWorkSavedAfterAll(folder); },
      [&] { return UIText::transcriptCopiedBeforeQuit({folder}); },
      [&] { return UIText::unsavedWorkInMemoryOnly(QStringLiteral("R"), folder); },
      [&] { return UIText::unsavedTranscriptQuitDetail(QStringLiteral("R"), {folder}); },
  };
  for (const auto& text : texts) {
    const QString english = in("en-US", text);
    for (const char* tag : {"en-US", "ko-KR", "ja-JP", "zh-CN", "zh-TW"}) {
      // The path has to come through unchanged, in zh-TW too, where the assembled text is
      // converted with its arguments.
      EXPECT_TRUE(in(tag, text).contains(folder)) << tag << ": " << in(tag, text).toStdString();
    }
    // A missing Japanese variant falls back to English, which this catches.
    EXPECT_NE(in("ko-KR", text), english);
    EXPECT_NE(in("ja-JP", text), english);
    EXPECT_EQ(in("zh-TW", text), convertToTraditionalChinese(in("zh-CN", text)));
  }
  // The memory-only text names the Save As button of its own language.
  for (const char* tag : {"en-US", "ko-KR", "ja-JP", "zh-CN", "zh-TW"}) {
    const QString said =
        in(tag, [&] { return UIText::unsavedWorkInMemoryOnly(QStringLiteral("R"), folder); });
    // The title is fetched under the same tag, so renaming the button in one language without
    // changing this text fails here.
    EXPECT_TRUE(said.contains(in(tag, UIText::saveTranscriptAsButtonTitle))) << tag;
  }
  // An empty list is a valid argument, for when no folder kept a copy, and must still give a
  // message.
  EXPECT_FALSE(in("en-US", [] { return UIText::transcriptCopiedBeforeQuit({}); }).isEmpty());
}

}  // namespace
}  // namespace orvane
