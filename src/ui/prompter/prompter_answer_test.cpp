/*
 * Checks the prompter's answer display at two levels. The first tests build a PrompterAnswerState
 * by hand and compare the fields of the content computed from it, with no widget involved. The
 * store tests write a question bank to disk, open the fixture's store, put a real PrompterAnswer
 * widget on it and then feed spoken lines or pick entries. What comes back is read from
 * liveContent, from child widgets found by object name and from a clipboard that records copies.
 * The last tests cover the briefing note that takes the place of answers, both in the widget and
 * as plain text per language.
 */
#include "ui/prompter/prompter_answer.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "interview/reply/reply_assist_store_test_fixture.h"
#include "model/text/ui_text_prompter.h"
#include "platform/desktop/clipboard.h"
#include "support/qt_printing.h"
#include "ui/prompter/prompter_answer_block.h"
#include "ui/prompter/prompter_answer_content.h"
#include "ui/windows/prompter_source.h"

namespace orvane {
namespace {

using test::u8;

// `full` stays empty unless a test passes it. Only the rewrite test does, to see the full
// translation chosen over the short `zh` text.
ReplyOption makeOption(const QString& ja, const QString& zh,
                       std::optional<QString> full = std::nullopt) {
  ReplyOption option;
  option.ja = ja;
  option.zh = zh;
  option.full = std::move(full);
  return option;
}
using Main = PrompterLiveAnswerContent::Main;

// Points and cautions go in exactly as given, with no parsing on the way, so a warning sign or a
// list mark in a test string reaches the tested code unchanged. The source is fixed to A社, the
// same name the store tests give their bank file.
InterviewEntry entry(const char* question, const char* answer, QStringList points = {},
                     QStringList cautions = {}) {
  InterviewEntry e;
  e.source = u8("A社");
  e.question = u8(question);
  e.answer = u8(answer);
  e.points = std::move(points);
  e.cautions = std::move(cautions);
  return e;
}

// Without `heard`, the state claims that the entry's own question was heard word for word, which
// is the case where no separate heard line is shown. Pass a different text to get one.
PrompterAnswerState hitState(InterviewMatch match, std::optional<QString> heard = std::nullopt) {
  PrompterAnswerState state;
  // Has to come before the move below, which may leave the question in `match` empty.
  state.heard = heard ? heard : std::optional<QString>(match.entry.question);
  state.hit = std::move(match);
  return state;
}

// A plain chip gets a leading "・", while a chip that starts with the warning sign keeps its text
// and is not marked twice. A question made only of spaces, tabs and line breaks counts as no
// question, just like nullopt.
TEST(PrompterAnswerPiecesTest, ChipsMarkWarningsAndTheBlockSizesItsSecondaryRows) {
  EXPECT_EQ(prompterChipText(u8("⚠ 数字は要確認")), u8("⚠ 数字は要確認"));
  EXPECT_TRUE(prompterChipIsWarning(u8("⚠ 数字は要確認")));
  EXPECT_EQ(prompterChipText(QChar(0x5B66) + u8("園祭での調整経験")),
            u8("・") + QChar(0x5B66) + u8("園祭での調整経験"));
  EXPECT_FALSE(prompterChipIsWarning(QChar(0x5B66) + u8("園祭での調整経験")));
  EXPECT_EQ(prompterAnswerSecondarySize(15), 11);
  EXPECT_EQ(prompterAnswerSecondarySize(24), 15);
  EXPECT_FALSE(prompterAnswerShowsQuestion(u8(" \n\t ")));
  EXPECT_FALSE(prompterAnswerShowsQuestion(std::nullopt));
  EXPECT_TRUE(prompterAnswerShowsQuestion(u8("志望動機は？")));
}

// The answer is a single sentence and carries the ※要確認 mark, so dropping it leaves nothing to read
// out. The main part must still be the bank and not fall back to waiting or options, because the
// chips and the caution line are still worth showing.
TEST(PrompterAnswerContentTest, AnAllFlaggedAnswerHasNoBankTextButKeepsChipsAndCautions) {
  InterviewMatch match;
  match.entry = entry("売上は？", "売上は十億円です（※要確認）。", {u8("規模"), u8("⚠ 数字")},
                      {u8("要確認：売上")});
  const PrompterLiveAnswerContent content = prompterLiveAnswerContent(hitState(match), {});
  EXPECT_EQ(content.main, Main::bank);
  EXPECT_TRUE(content.bankText.isEmpty());
  EXPECT_EQ(content.chips, (QStringList{u8("規模"), u8("⚠ 数字")}));
  EXPECT_EQ(content.cautionLine, UIText::prompterUnconfirmed(u8("要確認：売上")));
}

// The two answers are joined by one line break, after the quote mark of the first and the list
// mark of the second are gone. Chips follow in entry order. The first entry's two cautions are
// joined with "／", and the second entry's "二つ目" must not turn up in that line.
TEST(PrompterAnswerContentTest, ASecondEntryAddsAParagraphAndItsChipsButNotItsCautions) {
  InterviewMatch match;
  match.entry = entry("強みと弱みは？", "> 強みは粘り強さです。", {u8("粘り")},
                      {u8("要確認：年数"), u8("要確認：人数")});
  match.second = entry("弱みは？", "- 弱みは慎重すぎることです。", {u8("改善策")}, {u8("二つ目")});
  const PrompterLiveAnswerContent content = prompterLiveAnswerContent(hitState(match), {});
  EXPECT_EQ(content.bankText, u8("強みは粘り強さです。\n弱みは慎重すぎることです。"));
  EXPECT_EQ(content.chips, (QStringList{u8("粘り"), u8("改善策")}));
  EXPECT_EQ(content.cautionLine, UIText::prompterUnconfirmed(u8("要確認：年数／要確認：人数")));
}

// The marks are stacked on purpose: two quote signs, a list dash and bold stars around the first
// word. The stars go but the word between them stays, the space after "、" is kept, and the space
// at the end is trimmed.
TEST(PrompterAnswerContentTest, QuoteListAndBoldMarksLeaveTheBankText) {
  InterviewMatch match;
  match.entry = entry("q", ">> - **結論**から申し上げますと、 調整力です。 ");
  EXPECT_EQ(prompterLiveAnswerContent(hitState(match), {}).bankText,
            u8("結論から申し上げますと、 調整力です。"));
}

// The first check relies on hitState filling `heard` with the entry's question; the second passes
// another wording, which comes back wrapped in 「」.
TEST(PrompterAnswerContentTest, TheHeardLineShowsOnlyWhenItDiffersFromTheEntry) {
  InterviewMatch match;
  match.entry = entry("志望動機を教えてください", "貢献したいからです。");
  EXPECT_FALSE(prompterLiveAnswerContent(hitState(match), {}).heardLine.has_value());
  EXPECT_EQ(prompterLiveAnswerContent(hitState(match, u8("なぜ当社ですか")), {}).heardLine,
            u8("「なぜ当社ですか」"));
}

TEST(PrompterAnswerContentTest, TheCompactMarkerPutsTheShortLabelInTheHeader) {
  InterviewMatch match;
  match.entry = entry("志望動機を教えてください", "貢献したいからです。");
  match.score = 1;  // confidence 0
  PrompterAnswerState state = hitState(match);
  // In the full form the warning about the source has a line of its own, so the header must carry
  // no label. The compact form below turns this round: no source line, and the label sits in the
  // header with the same warning flag.
  const PrompterLiveAnswerContent full = prompterLiveAnswerContent(state, {});
  EXPECT_TRUE(full.sourceLine.has_value());
  EXPECT_TRUE(full.sourceLineIsWarning);
  EXPECT_FALSE(full.header->label.has_value());

  const PrompterLiveAnswerContent compact =
      prompterLiveAnswerContent(state, {.compactMarker = true});
  EXPECT_FALSE(compact.sourceLine.has_value());
  ASSERT_TRUE(compact.header.has_value());
  EXPECT_EQ(compact.header->title, UIText::prompterAnswerTitle());
  EXPECT_TRUE(compact.header->label.has_value());
  EXPECT_TRUE(compact.header->labelIsWarning) << "amber at confidence 0";

  // Options show raw in the compact form.
  PrompterAnswerState options;
  options.options = {makeOption(u8("御社(おんしゃ)を志望します"), u8("我想进贵公司"))};
  EXPECT_EQ(prompterLiveAnswerContent(options, {.compactMarker = true}).options[0].shown,
            u8("御社(おんしゃ)を志望します"));
  // The same option as above, now in the full form: the reading in brackets is marked to be drawn
  // as ruby instead of being left in the text.
  const auto ruby = prompterLiveAnswerContent(options, {}).options[0];
  EXPECT_TRUE(ruby.usesRuby);
}

// A bank hit wins over suggested options, even when both are in the state. The options are held
// back, not lost: once the hit is gone they become the main part.
TEST(PrompterAnswerContentTest, OptionsWaitBehindABankHit) {
  InterviewMatch match;
  match.entry = entry("q", "準備した答えです。");
  PrompterAnswerState state = hitState(match);
  state.options = {makeOption(u8("別案です"), u8("别的"))};
  const PrompterLiveAnswerContent content = prompterLiveAnswerContent(state, {});
  EXPECT_EQ(content.main, Main::bank);
  EXPECT_TRUE(content.options.isEmpty());
  // Only the hit is dropped. `heard` is still set, so the title is the one that says the bank had
  // no match for the question.
  state.hit.reset();
  EXPECT_EQ(prompterLiveAnswerContent(state, {}).main, Main::options);
  EXPECT_EQ(prompterLiveAnswerContent(state, {}).optionsTitle,
            UIText::prompterNoBankMatchDirections());
}

// When the waiting question has a match, the pill names the bank's wording, not what was heard.
// Without a match it falls back to the heard text.
TEST(PrompterAnswerContentTest, TheQueuedPillNamesTheMatchedQuestion) {
  PrompterAnswerState state;
  InterviewMatch match;
  match.entry = entry("あなたの強みは何ですか", "粘り強さです。");
  state.queued = QueuedQuestion{.heard = u8("強みって何"), .match = match, .lines = {}};
  EXPECT_EQ(prompterLiveAnswerContent(state, {}).queuedQuestion,
            UIText::prompterNextQuestion(u8("あなたの強みは何ですか")));
  state.queued->match.reset();
  EXPECT_EQ(prompterLiveAnswerContent(state, {}).queuedQuestion,
            UIText::prompterNextQuestion(u8("強みって何")));
}

// A rewrite takes over the heard question as its own, so the header and the separate heard line
// both go. Its gist is the short `zh` text by default, the `full` text when full translation is
// on, and empty when gists are off.
TEST(PrompterAnswerContentTest, TheRewriteReplacesTheHeaderAndTakesItsGist) {
  InterviewMatch match;
  match.entry = entry("q", "準備した答えです。");
  PrompterAnswerState state = hitState(match, u8("聞かれた質問"));
  state.rewrite = makeOption(u8("書き直した答えです。"), u8("要点"), u8("全文翻译"));
  // The thinking phase is what makes the rewrite count as streaming. It stays set to the end of
  // the test and also decides the bank title there.
  state.rewritePhase = ReplyPhase::thinking();
  PrompterLiveAnswerContent content = prompterLiveAnswerContent(state, {});
  EXPECT_FALSE(content.header.has_value());
  EXPECT_FALSE(content.heardLine.has_value());
  ASSERT_TRUE(content.rewrite.has_value());
  EXPECT_EQ(content.rewrite->question, u8("聞かれた質問"));
  EXPECT_TRUE(content.rewrite->streaming);
  EXPECT_EQ(content.rewrite->gist, u8("要点"));
  EXPECT_EQ(prompterLiveAnswerContent(state, {.fullTranslation = true}).rewrite->gist,
            u8("全文翻译"));
  EXPECT_EQ(prompterLiveAnswerContent(state, {.showsGist = false}).rewrite->gist, QString());

  state.rewrite->ja.clear();  // an empty rewrite counts as none
  content = prompterLiveAnswerContent(state, {});
  // With no rewrite text yet, the prepared answer and its header come back, but the title says
  // that a rewrite is under way because the phase is still thinking.
  EXPECT_TRUE(content.header.has_value());
  EXPECT_EQ(content.bankText, u8("準備した答えです。"));
  EXPECT_EQ(content.bankTitle, UIText::prompterPreparedAnswerRewriting());
}

// A company name of blanks only is treated as no name at all.
TEST(PrompterAnswerContentTest, TheBriefingNoteCountsItsPoints) {
  EXPECT_EQ(prompterBriefingNote(u8("  "), 0).text, UIText::prompterBriefingNote(QString(), 0));
}

// --- on the real store ---

class PrompterAnswerStoreTest : public test::ReplyAssistStoreTest {
 protected:
  // Q1 has a reading in brackets, which the copy test expects to be stripped, and a points line,
  // from which the chips come. Q2 has only an answer and serves as the second entry to page to.
  // Changing either text breaks the literal strings expected below.
  static constexpr const char* kBank =
      "# A社 题库\n\n## 面试常见问题 + 参考回答\n\n"
      "**Q1. 志望動機を教えてください**\n"
      "> A社(えーしゃ)の技術で人の役に立ちたいからです。\n"
      "答题要点：技術への共感、経験\n\n"
      "**Q2. あなたの強みは何ですか**\n> 粘り強さです。\n\n";

  // Runs before the test body, so the bank file is already on disk when a test calls
  // openFollowing.
  PrompterAnswerStoreTest() { writeFile(u8("InterviewBank/题库/A社.md"), QByteArray(kBank)); }

  // Call it after openFollowing, since it hands over the store pointer as it is at that moment.
  // The environment keeps bare pointers to the clipboard and the defaults; both belong to the
  // fixture and so outlive a widget held in the test body.
  std::unique_ptr<PrompterAnswer> makeAnswer(double fontSize = 22, bool compact = false) {
    PrompterEnvironment environment;
    environment.clipboard = &clipboard;
    environment.defaults = defaults.get();
    PrompterSource source;
    source.live = PrompterSource::Live{nullptr, nullptr, store.get()};
    auto answer =
        std::make_unique<PrompterAnswer>(source, fontSize, compact, environment, scheduler, true);
    answer->resize(480, 600);
    return answer;
  }

  RecordingClipboard clipboard;
};

// With nothing said yet the widget shows the waiting text; one spoken line that matches Q1
// switches it to the bank. The content keeps the reading in brackets, because removing it is left
// to drawing and copying.
TEST_F(PrompterAnswerStoreTest, AHeardQuestionShowsThePreparedAnswerAndItsChips) {
  openFollowing();
  auto answer = makeAnswer();
  ASSERT_TRUE(answer->liveContent().has_value());
  EXPECT_EQ(answer->liveContent()->main, Main::waiting);
  EXPECT_EQ(answer->liveContent()->waitingText, UIText::prompterWaitingForQuestion());

  say(line(u8("志望動機を教えてください。")));
  ASSERT_EQ(answer->liveContent()->main, Main::bank);
  EXPECT_EQ(answer->liveContent()->bankText, u8("A社(えーしゃ)の技術で人の役に立ちたいからです。"));
  EXPECT_EQ(answer->liveContent()->chips, store->interviewHit()->entry.points);
  EXPECT_FALSE(answer->liveContent()->chips.isEmpty());
  const auto* bank = answer->findChild<QLabel*>(QStringLiteral("orvane.prompter.bankAnswer"));
  ASSERT_NE(bank, nullptr);
  // Looks for a stretch without a reading, so the check does not depend on how the label shows
  // readings.
  EXPECT_TRUE(bank->text().contains(u8("役に立ちたい")));
  EXPECT_NE(answer->findChild<PrompterChips*>(QStringLiteral("orvane.prompter.answerChips")),
            nullptr);
}

TEST_F(PrompterAnswerStoreTest, CopyingStripsReadingsAndTheTooltipResetsWithTheNextHit) {
  openFollowing();
  auto answer = makeAnswer();
  say(line(u8("志望動機を教えてください。")));
  QList<PrompterCopyButton*> buttons = answer->copyButtons();
  ASSERT_EQ(buttons.size(), 1);
  EXPECT_EQ(buttons[0]->toolTip(), UIText::prompterClickToCopy());
  buttons[0]->click();
  EXPECT_EQ(clipboard.texts, QStringList{u8("A社の技術で人の役に立ちたいからです。")});
  EXPECT_TRUE(answer->copied());
  // The buttons are asked for again after each change instead of reusing the old list, so the test
  // holds even if the widget replaces them.
  EXPECT_EQ(answer->copyButtons()[0]->toolTip(), UIText::prompterCopied());

  // The next question's answer, as the bank pager shows it.
  const QList<InterviewEntry> entries = store->interviewBank().entries();
  // `entries` is a copy of the bank's list, which keeps this iterator valid while choosing an
  // entry changes the store.
  const auto strength = std::find_if(entries.begin(), entries.end(), [](const InterviewEntry& e) {
    return e.question == u8("あなたの強みは何ですか");
  });
  ASSERT_NE(strength, entries.end());
  store->chooseBankEntry(*strength);
  ASSERT_TRUE(store->interviewHit().has_value());
  EXPECT_EQ(store->interviewHit()->entry.question, u8("あなたの強みは何ですか"));
  // The copied mark belongs to the answer that was copied, so a new hit has to clear it and bring
  // back the first tooltip.
  EXPECT_FALSE(answer->copied());
  ASSERT_FALSE(answer->copyButtons().isEmpty());
  EXPECT_EQ(answer->copyButtons()[0]->toolTip(), UIText::prompterClickToCopy());
}

TEST_F(PrompterAnswerStoreTest, PagingToACompanyAnswerShowsItsOwnQuestion) {
  rewriteScript = [](const BankCall&) -> std::expected<ReplyOption, QString> {
    return makeOption(u8("粘り強く取り組みます。"), u8("坚持"));
  };
  openFollowing();
  auto answer = makeAnswer();
  const QList<InterviewEntry> entries = store->interviewBank().entries();
  // Any entry from a source other than A社 will do. The test needs two different sources to see
  // that nothing of the first question sticks after paging to the second.
  const auto general = std::find_if(entries.begin(), entries.end(),
                                    [](const InterviewEntry& e) { return e.source != u8("A社"); });
  const auto company = std::find_if(entries.begin(), entries.end(), [](const InterviewEntry& e) {
    return e.question == u8("あなたの強みは何ですか");
  });
  ASSERT_NE(general, entries.end());
  ASSERT_NE(company, entries.end());

  // The display opens on a general entry; Ctrl+Alt+] then pages to the company's answer.
  store->chooseBankEntry(*general);
  store->chooseBankEntry(*company);
  ASSERT_EQ(answer->liveContent()->main, Main::bank);
  // After paging, the question that counts as heard must be the company entry's own. If the
  // general entry's question were still held, it would differ from the entry and show up as a
  // heard line.
  EXPECT_FALSE(answer->liveContent()->heardLine.has_value());
  EXPECT_EQ(answer->findChild<QLabel*>(QStringLiteral("orvane.prompter.answerHeard")), nullptr);

  store->regenerateAnswer();
  scheduler.runPending();
  // One call in total, counted over both choices and the regenerate. It has to carry the question
  // of the entry now on display.
  ASSERT_EQ(bankCalls.size(), 1);
  EXPECT_EQ(bankCalls[0].heard, company->question);
  ASSERT_TRUE(answer->liveContent()->rewrite.has_value());
  EXPECT_EQ(answer->liveContent()->rewrite->question, company->question);
}

TEST_F(PrompterAnswerStoreTest, TheRewriteReplacesThePreparedTextAndStripsReadingsWhenCopied) {
  rewriteScript = [](const BankCall& call) -> std::expected<ReplyOption, QString> {
    ReplyOption option = makeOption(u8("御社(おんしゃ)の技術で"), u8("想用贵公司的技术"));
    call.partial(option);
    // The partial result went out with the first half only. The final option is longer, and the
    // test expects the whole sentence on display, with the first half appearing once.
    option.ja += u8("貢献したいです。");
    return option;
  };
  openFollowing();
  auto answer = makeAnswer();
  say(line(u8("志望動機を教えてください。")));
  // The spoken line alone starts this rewrite; nothing here asks for one.
  ASSERT_EQ(bankCalls.size(), 1);
  ASSERT_TRUE(answer->liveContent()->rewrite.has_value());
  EXPECT_FALSE(answer->liveContent()->header.has_value());
  EXPECT_EQ(answer->liveContent()->rewrite->answer, u8("御社(おんしゃ)の技術で貢献したいです。"));
  ASSERT_NE(answer->answerBlock(), nullptr);
  EXPECT_NE(answer->answerBlock()->rubyView(), nullptr) << "readings are drawn over the text";
  EXPECT_EQ(answer->answerBlock()->gistLabel() != nullptr, true);
  answer->copyButtons().at(0)->click();
  // The copy comes from the rewrite and not from the prepared answer behind it, again without the
  // reading.
  EXPECT_EQ(clipboard.texts, QStringList{u8("御社の技術で貢献したいです。")});
}

TEST_F(PrompterAnswerStoreTest, TheSampleShowsItsQuestionAndTwoChipsWithoutAHeader) {
  // Set before the widget is built. The sample below still gets a gist text, so the empty gist in
  // the result can only come from this setting.
  defaults->set(QStringLiteral("orvane.showGist"), false);
  PrompterEnvironment environment;
  environment.defaults = defaults.get();
  environment.sampleAnswer = u8("接客で工夫しました。");
  environment.sampleGist = u8("我在接待上下了功夫");
  PrompterAnswer answer(PrompterSource::sample(), 22, false, environment, scheduler, true);
  EXPECT_FALSE(answer.liveContent().has_value());
  ASSERT_NE(answer.answerBlock(), nullptr);
  EXPECT_EQ(answer.answerBlock()->content().question, prompterSampleQuestion());
  EXPECT_EQ(answer.answerBlock()->content().gist, QString()) << "gists are off";
  const auto chips = answer.findChildren<PrompterChips*>();
  ASSERT_EQ(chips.size(), 1);
  EXPECT_EQ(chips[0]->items().size(), 2);
  EXPECT_EQ(answer.findChild<QLabel*>(QStringLiteral("orvane.prompter.answerHeader")), nullptr);
}

// A briefing capture steered by hand. Setting a field tells nobody: a test changes the fields
// first and then calls `changed`, the handler it was given, to announce them. It starts out
// capturing but not enabled.
class FakeBriefing : public DisabledBriefingCapture {
 public:
  bool isEnabled() const override { return enabled; }
  bool isCapturing() const override { return capturing; }
  QString company() const override { return name; }
  int notedPointsCount() const override { return points; }
  void setChangeHandler(std::function<void()> handler) override { changed = std::move(handler); }

  bool enabled = false;
  bool capturing = true;
  QString name;
  int points = 0;
  std::function<void()> changed;
};

TEST_F(PrompterAnswerStoreTest, BriefingModeShowsTheNoteInsteadOfAnswers) {
  FakeBriefing fake;
  // Set before openFollowing, so that the fake is in place when the store opens. The test later
  // checks that a change handler has arrived.
  briefing = &fake;
  openFollowing();
  auto answer = makeAnswer();
  EXPECT_FALSE(answer->briefingNote().has_value());
  fake.enabled = true;
  // Calling an empty std::function throws, so the test stops here if no handler was set.
  ASSERT_TRUE(fake.changed);
  fake.changed();
  ASSERT_TRUE(answer->briefingNote().has_value());
  EXPECT_EQ(answer->briefingNote()->text, UIText::prompterBriefingNote(QString(), 0));
  fake.name = u8(" A社 ");
  fake.points = 3;
  fake.changed();
  EXPECT_EQ(answer->briefingNote()->text, UIText::prompterBriefingNote(u8("A社"), 3));
  // Ended, briefing mode waits for the next start: nothing is in progress, no points are counted.
  fake.capturing = false;
  // With the capture over, the three points counted above are no longer mentioned and the text
  // changes to the one for the next briefing.
  fake.changed();
  ASSERT_TRUE(answer->briefingNote().has_value());
  EXPECT_EQ(answer->briefingNote()->text, UIText::prompterBriefingNextNote(u8("A社")));
  EXPECT_FALSE(answer->briefingNote()->text.contains(QStringLiteral("progress")));
  // The widget is still alive as well, so both it and the fake have to cope with the store going
  // first.
  store.reset();
  fake.changed();  // a capture that outlives the store calls into nothing
}

// With no points the note ends by saying that minutes will follow; with three points the count
// takes the place of that sentence.
TEST(PrompterBriefingNoteTextTest, TheChineseNoteJoinsItsPiecesWithoutSpaces) {
  const auto zh = [](const QString& company, int points) {
    return UIText::prompterBriefingNote(AppLanguage::simplifiedChinese, company, points);
  };
  EXPECT_EQ(zh(QString(), 0), u8("说明会进行中：只记录并整理，不出回答。结束后生成纪要。"));
  EXPECT_EQ(zh(u8("A社"), 3), u8("A社 说明会进行中：只记录并整理，不出回答。已记下 3 个要点。"));
}

TEST(PrompterBriefingNoteTextTest, BetweenCapturesTheNoteNamesTheNextBriefingInEveryLanguage) {
  for (const AppLanguage language : {AppLanguage::english, AppLanguage::korean,
                                     AppLanguage::japanese, AppLanguage::simplifiedChinese}) {
    const QString named = UIText::prompterBriefingNextNote(language, u8("A社"));
    EXPECT_TRUE(named.contains(u8("A社"))) << named.toStdString();
    EXPECT_NE(named, UIText::prompterBriefingNote(language, u8("A社"), 0));
    // Without a company name the two notes must still differ, or the user could not tell a running
    // briefing from one yet to start.
    EXPECT_NE(UIText::prompterBriefingNextNote(language, QString()),
              UIText::prompterBriefingNote(language, QString(), 0));
  }
  EXPECT_EQ(UIText::prompterBriefingNextNote(AppLanguage::simplifiedChinese, u8("A社")),
            u8("下一场：A社 说明会。只记录并整理，不出回答。"));
  // The last argument says that no capture is running, so the count of 4 is ignored. The blanks
  // around the name are trimmed here, before the text is put together.
  EXPECT_EQ(prompterBriefingNote(u8(" A社 "), 4, false).text,
            UIText::prompterBriefingNextNote(u8("A社")));
}

}  // namespace
}  // namespace orvane
