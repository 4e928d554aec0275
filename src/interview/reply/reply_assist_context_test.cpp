/*
 * Checks the text handed to the model for live reply suggestions: the user's background note, the
 * reference material gathered from a knowledge folder, the system prompt and the assembled
 * context. The first fixture lays out files in a temporary support folder with controlled
 * modification times, because file order decides what the character budget reaches first. The
 * second adds in-memory settings that point the data folder at that same support folder, so the
 * context builder finds the files through the settings. Expected strings are spelled out in full
 * or by prefix and suffix, so a change of wording or spacing in the prompts has to be made here
 * too.
 */
#include "interview/reply/reply_assist_context.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include "foundation/user_defaults.h"
#include "model/data_layout.h"
#include "support/fake_document_reader.h"
#include "support/qt_printing.h"
#include "support/temp_dir.h"

namespace orvane::reply_context {
namespace {

// A call such as u8("…") runs this function; the parenthesis keeps it from being read as the u8
// literal prefix.
QString u8(const char* text) { return QString::fromUtf8(text); }

const QString kNotice = QString::fromUtf8("（资料过多，其余文件未读取）");

// The support folder does not exist until a test writes into it, and the tests for missing folders
// rely on that.
class ReplyContextTest : public test::TempDirTest {
 protected:
  QString root() const { return path(u"support"_qs); }

  // A knowledge file whose modification time is `age` minutes before a fixed moment.
  void knowledge(const QString& relative, const QByteArray& bytes, int age = 0) {
    const QString file = u"support/knowledge/"_qs + relative;
    writeFile(file, bytes);
    // The age has to be set after the write, since writing updates the modification time.
    setAge(file, age);
  }
  void setAge(const QString& relative, int age) {
    QFile file(path(relative));
    // A failed ASSERT here returns from the helper, not from the calling test, which carries on
    // with the failure recorded.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // A larger age means an older file: age 30 gives 11:30 UTC. Fixed times keep the order
    // independent of how fast the files are written.
    const QDateTime when =
        QDateTime(QDate(2026, 5, 1), QTime(12, 0), QTimeZone::utc()).addSecs(-60 * age);
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
  }
  // Keeps the order of referenceFilePaths, so comparing the list checks sorting as well as
  // filtering.
  QStringList names() const {
    QStringList result;
    for (const QString& file : referenceFilePaths(root())) {
      result.append(QDir(path(u"support/knowledge"_qs)).relativeFilePath(file));
    }
    return result;
  }
};

TEST_F(ReplyContextTest, TemplateIsTheEightLines) {
  const QStringList lines = replyContextTemplate().split(u'\n');
  ASSERT_EQ(lines.size(), 8);
  EXPECT_EQ(lines[0], u8("# 工作背景"));
  EXPECT_EQ(lines[1], u8("[填写你的职位、职责和项目背景]"));
  EXPECT_EQ(lines[2], QString());
  EXPECT_EQ(lines[3], u8("# 署名"));
  EXPECT_EQ(lines[4], u8("[填写邮件署名]"));
  EXPECT_EQ(lines[5], QString());
  EXPECT_EQ(lines[6], u8("# 沟通约定"));
  EXPECT_EQ(lines[7], u8("未确认的价格、工期和条件请先核实，再书面回复。"));
}

TEST_F(ReplyContextTest, ReplyContextIsWrittenOnceAndThenTheUsers) {
  const QString file = u"support/reply-context.md"_qs;
  EXPECT_EQ(loadReplyContext(root()), replyContextTemplate()) << "missing: folder and file made";
  EXPECT_EQ(readFile(file), replyContextTemplate().toUtf8());

  // The first three bytes are a UTF-8 byte order mark. It is missing from the loaded text, while
  // the trailing newline and spaces stay.
  writeFile(file, "\xef\xbb\xbf# Mine\n  ");
  EXPECT_EQ(loadReplyContext(root()), u"# Mine\n  "_qs) << "unchanged, not trimmed";

  writeFile(file, "");
  EXPECT_EQ(loadReplyContext(root()), replyContextTemplate());
  EXPECT_EQ(readFile(file), replyContextTemplate().toUtf8()) << "empty: replaced";
}

// Byte 0x89 cannot begin a UTF-8 sequence, so decoding fails at the start. The caller gets the
// template, but the file keeps its bytes, unlike an empty file, which is replaced.
TEST_F(ReplyContextTest, ReplyContextThatIsNotUtf8IsNeverOverwritten) {
  // "会議メモ" in Shift-JIS.
  const QByteArray shiftJis("\x89\xef\x8b\x63\x83\x81\x83\x82", 8);
  writeFile(u"support/reply-context.md"_qs, shiftJis);
  EXPECT_EQ(loadReplyContext(root()), replyContextTemplate());
  EXPECT_EQ(readFile(u"support/reply-context.md"_qs), shiftJis);
  // The Hidden flag makes a leftover dot file show up in the list too.
  EXPECT_EQ(QDir(root()).entryList(QDir::Files | QDir::Hidden), QStringList{u"reply-context.md"_qs})
      << "no temporary file left beside it";
}

TEST_F(ReplyContextTest, ReplyContextInAnUnwritableSpotStillGivesTheTemplate) {
  // A plain file holds the folder's name, so neither the folder nor the note inside it can be
  // created.
  writeFile(u"support"_qs, "a file where the folder should be");
  EXPECT_EQ(loadReplyContext(root()), replyContextTemplate());
  EXPECT_EQ(readFile(u"support"_qs), QByteArray("a file where the folder should be"));
}

// The rejected files have age 0, newer than the accepted ones, so one that slipped through would
// head the list. The accepted ages 1, 10, 20 and 30 give the expected order across subfolders, and
// the upper-case extension still counts.
TEST_F(ReplyContextTest, ReferenceFilesNewestFirstWithTheirFilters) {
  knowledge(u"old.md"_qs, "old", 30);
  knowledge(u"notes/NEW.TXT"_qs, "new", 1);
  knowledge(u"mid.pdf"_qs, "pdf", 10);
  knowledge(u"skip.docx"_qs, "no", 0);
  knowledge(u"skip.md.bak"_qs, "no", 0);
  knowledge(u".hidden.md"_qs, "no", 0);
  knowledge(u".secret/inside.md"_qs, "no", 0);
  knowledge(u"把文章放在这里.txt"_qs, "no", 0);
  knowledge(u"deep/er/把文章放在这里.txt"_qs, "no", 0);
  knowledge(u"deep/er/kept.md"_qs, "kept", 20);
  EXPECT_EQ(names(),
            (QStringList{u"notes/NEW.TXT"_qs, u"mid.pdf"_qs, u"deep/er/kept.md"_qs, u"old.md"_qs}));
}

TEST_F(ReplyContextTest, FolderLinksAreNotFollowed) {
  knowledge(u"own.md"_qs, "own", 5);
  writeFile(u"elsewhere/outside.md"_qs, "outside");
  // The first argument is the target and the second the link. Following this link would add
  // linked/outside.md, and following the next would lead back into the knowledge folder itself.
  ASSERT_TRUE(QFile::link(path(u"elsewhere"_qs), path(u"support/knowledge/linked"_qs)));
  ASSERT_TRUE(QFile::link(path(u"support/knowledge"_qs), path(u"support/knowledge/loop"_qs)));
  EXPECT_EQ(names(), QStringList{u"own.md"_qs});
}

TEST_F(ReplyContextTest, MissingKnowledgeFolderGivesNothing) {
  EXPECT_TRUE(referenceFilePaths(root()).isEmpty());
  EXPECT_EQ(referenceMaterialText(root(), nullptr), QString());
}

TEST_F(ReplyContextTest, BudgetCutsTheSecondFileAndClosesWithTheNotice) {
  knowledge(u"a.md"_qs, QByteArray(30000, 'a'), 3);
  knowledge(u"b.txt"_qs, QByteArray(15000, 'b'), 4);
  knowledge(u"c.md"_qs, QByteArray(5000, 'c'), 5);
  const QString expected = u"## a.md\n"_qs + QString(30000, u'a') + u"\n\n## b.txt\n"_qs +
                           QString(10000, u'b') + u"\n\n"_qs + kNotice;
  EXPECT_EQ(referenceMaterialText(root(), nullptr), expected);
}

TEST_F(ReplyContextTest, BudgetUsedExactlyAddsNoNotice) {
  knowledge(u"a.md"_qs, QByteArray(30000, 'a'), 3);
  knowledge(u"b.md"_qs, QByteArray(10000, 'b'), 4);
  const QString text = referenceMaterialText(root(), nullptr);
  EXPECT_TRUE(text.endsWith(QString(10000, u'b'))) << text.right(40).toStdString();
  EXPECT_FALSE(text.contains(kNotice));
}

// The x's leave room for one character. Counted in UTF-16 units, the first emoji would need eight
// and be split; counted as a character it fits whole and the second is dropped. No notice follows,
// because no further file is left unread.
TEST_F(ReplyContextTest, BudgetCountsCharactersNotUtf16Units) {
  // One family emoji is a single character of eight UTF-16 units.
  const QString family = u8("👨‍👩‍👧");
  QByteArray big;
  for (int i = 0; i < kReferenceBudget - 1; ++i) big += 'x';
  knowledge(u"a.md"_qs, big, 1);
  knowledge(u"b.md"_qs, (family + family).toUtf8(), 2);
  const QString text = referenceMaterialText(root(), nullptr);
  EXPECT_TRUE(text.endsWith(u"## b.md\n"_qs + family)) << "one whole cluster fits";
}

// The three bad entries are an ideographic space among blanks, bytes that are invalid in UTF-8,
// and a folder with a matching extension. None leaves a heading behind, and the text of the good
// file is trimmed.
TEST_F(ReplyContextTest, BlankAndUnreadableFilesCostNothing) {
  knowledge(u"blank.md"_qs, " \n\t\xe3\x80\x80\n", 1);
  knowledge(u"broken.md"_qs, QByteArray("\xff\xfe", 2), 2);
  QDir().mkpath(path(u"support/knowledge/folder.md"_qs));
  knowledge(u"real.txt"_qs, "\n  Keigo notes  \n", 3);
  EXPECT_EQ(referenceMaterialText(root(), nullptr), u"## real.txt\nKeigo notes"_qs);
}

TEST_F(ReplyContextTest, PdfsAreReadByTheDocumentReaderOnly) {
  knowledge(u"slides.pdf"_qs, "%PDF-", 1);
  knowledge(u"scan.pdf"_qs, "%PDF-", 2);
  knowledge(u"notes.md"_qs, "md", 3);
  EXPECT_EQ(referenceMaterialText(root(), nullptr), u"## notes.md\nmd"_qs) << "no reader: skipped";

  test::FakeDocumentReader reader;
  reader.answerText(u"  page one\npage two "_qs);
  // Replies are used in reading order, newest file first: slides.pdf gets the text and scan.pdf
  // the failure, which leaves no heading for it. The two calls counted below show that notes.md
  // bypasses the reader.
  reader.answerFailure();
  EXPECT_EQ(referenceMaterialText(root(), &reader),
            u"## slides.pdf\npage one\npage two\n\n## notes.md\nmd"_qs);
  ASSERT_EQ(reader.calls().size(), 2u);
  EXPECT_EQ(reader.calls()[0].path, path(u"support/knowledge/slides.pdf"_qs));
}

// --- prompts and the live context ---

class LivePromptTest : public ReplyContextTest {
 protected:
  void SetUp() override { defaults->set(QString::fromLatin1(DataLayout::kDataFolderKey), root()); }
  // The settings are borrowed from the fixture, so the result must not outlive the test. With no
  // document reader, PDFs would be skipped.
  Sources sources() {
    return Sources{.router = nullptr,
                   .defaults = defaults.get(),
                   .documents = nullptr,
                   .meetingsFolder = path(u"meetings"_qs),
                   .cancellation = CancellationToken()};
  }
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
};

TEST_F(LivePromptTest, InterviewSystemPromptIsExact) {
  const QString expected = u8(
      "你是 用户 的实时会话参谋。下面会给你 用户 的背景资料、项目档案（之前会议的经过，可能为空）、"
      "用户 投喂的参考资料（可能为空），以及最近的对话字幕（原文 + 机器翻译，可能有识别错误）。\n"
      "用户 在参加求职面试。针对面试官最新的问题，给出 3 个日语回答方向（1〜2 "
      "句的开头说法即可），真实、具体，不夸大资历。\n"
      "项目档案里有之前约定或未解决的事时，适当接上；参考资料里有相关的观点、案例或说法时优先用上；"
      "没有依据的事实不要编造。\n"
      "只输出 JSON 数组，不要任何其他文字：[{\"ja\":\"日语（1〜2 "
      "句，能直接念出来）\",\"zh\":\"中文意思\",\"why\":\"什么时候用这个，一句话\"}]");
  EXPECT_EQ(liveSystemPrompt(MeetingKind::interview, *defaults), expected);
}

TEST_F(LivePromptTest, EveryKindSharesTheFrameAndHasItsOwnTask) {
  const struct {
    MeetingKind kind;
    const char* task;
  } cases[] = {
      {MeetingKind::client, "用户 在和客户进行 1 对 1 或 1 对多的商谈。"},
      {MeetingKind::seminar, "用户 在参加企业说明会（求职）。"},
      {MeetingKind::interview, "用户 在参加求职面试。"},
      {MeetingKind::internship, "用户 在实习单位的会议中。"},
  };
  for (const auto& c : cases) {
    const QStringList lines = liveSystemPrompt(c.kind, *defaults).split(u'\n');
    ASSERT_EQ(lines.size(), 4) << toRaw(c.kind).toStdString();
    EXPECT_TRUE(lines[0].startsWith(u8("你是 用户 的实时会话参谋。")));
    EXPECT_TRUE(lines[1].startsWith(u8(c.task))) << lines[1].toStdString();
    EXPECT_TRUE(lines[3].endsWith(u8("\"why\":\"什么时候用这个，一句话\"}]")));
  }
  EXPECT_TRUE(liveSystemPrompt(MeetingKind::seminar, *defaults).contains(u8("（逆質問）")));
}

// A suffix after 繁體中文 is accepted, but a leading space is not. The expected line starts with a
// newline, so it must stand on its own at the end, exactly once.
TEST_F(LivePromptTest, TraditionalChineseLineFollowsTheGistLanguage) {
  const QString line = u8("\nzh 和 why 用繁体中文（台湾用语）写。");
  const struct {
    std::optional<const char*> stored;
    bool traditional;
  } cases[] = {
      {std::nullopt, false},      {"简体中文", false}, {"繁體中文", true},
      {"繁體中文（台灣）", true}, {"English", false},  {" 繁體中文", false},
  };
  for (const auto& c : cases) {
    const QString key = u"orvane.gistLanguage"_qs;
    if (c.stored) {
      defaults->set(key, u8(*c.stored));
    } else {
      // The settings are shared by all cases, so the key is removed to keep an earlier value from
      // leaking into the unset case.
      defaults->remove(key);
    }
    for (MeetingKind kind : allMeetingKinds()) {
      const QString prompt = liveSystemPrompt(kind, *defaults);
      EXPECT_EQ(prompt.endsWith(line), c.traditional) << c.stored.value_or("(none)");
      EXPECT_EQ(prompt.count(line), c.traditional ? 1 : 0);
    }
  }
}

// Seminars and interviews read the job note, while clients and internships read the reply note.
TEST_F(LivePromptTest, BackgroundFollowsTheKind) {
  writeFile(u"support/job-context.md"_qs, "job");
  writeFile(u"support/reply-context.md"_qs, "reply");
  EXPECT_EQ(replyBackground(MeetingKind::seminar, root()), u"job"_qs);
  EXPECT_EQ(replyBackground(MeetingKind::interview, root()), u"job"_qs);
  EXPECT_EQ(replyBackground(MeetingKind::client, root()), u"reply"_qs);
  EXPECT_EQ(replyBackground(MeetingKind::internship, root()), u"reply"_qs);
}

TEST_F(LivePromptTest, ContextWithoutProjectOrReferencesSaysNone) {
  const QString context =
      liveReplyContext(u"A: hello\nB: hi"_qs, u"  bg  \n"_qs, std::nullopt, sources());
  // The background goes in untrimmed: its own newline plus the two of the section break make three
  // in a row.
  EXPECT_EQ(context, u8("# 背景资料\n  bg  \n\n\n# 项目档案\n（无）\n\n# 参考资料\n（无）\n\n"
                        "# 最近的对话字幕（越往下越新）\nA: hello\nB: hi"));
}

// The dossier is looked up by project name under the meetings folder, while the references come
// from the data folder in the settings.
TEST_F(LivePromptTest, ContextCarriesTheDossierAndTheReferences) {
  const MeetingProject project{.name = u8("新規案件"), .kind = MeetingKind::client};
  writeFile(u8("meetings/新規案件/项目档案.md"), "\xe5\x86\x85\xe5\xae\xb9");  // "内容"
  knowledge(u"a.md"_qs, "ref", 1);
  EXPECT_EQ(liveReplyContext(u"cap"_qs, u"bg"_qs, project, sources()),
            u8("# 背景资料\nbg\n\n# 项目档案\n内容\n\n# 参考资料\n## a.md\nref\n\n"
               "# 最近的对话字幕（越往下越新）\ncap"));
}

TEST_F(LivePromptTest, UnreadableOrUnsafeDossierIsNone) {
  writeFile(u"meetings/Broken/项目档案.md"_qs, QByteArray("\xff", 1));
  writeFile(u"secret.md"_qs, "outside");
  const QString none = u8("# 项目档案\n（无）");
  // Broken holds a byte that is invalid in UTF-8 and Missing has no folder. As path parts, ".."
  // would step out of the meetings folder and an empty name would mean that folder itself. Each
  // gives the same placeholder as having no project.
  for (const char* name : {"Broken", "Missing", "..", ""}) {
    const MeetingProject project{.name = u8(name), .kind = MeetingKind::client};
    EXPECT_TRUE(liveReplyContext(u"c"_qs, u"b"_qs, project, sources()).contains(none)) << name;
  }
}

}  // namespace
}  // namespace orvane::reply_context
