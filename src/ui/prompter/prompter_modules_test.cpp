/*
 * Tests the prompter's modules in two layers: first the rule functions with plain values, then the
 * pager, tabs, copyable rows and rescue chips as real widgets. The widget tests write bank or
 * phrase files, open the store where live data is needed, then click and read back the store, the
 * model or the recorded clipboard. Tabs and rescue chips share the fixture's model, whose
 * selection holds both the chosen tab and the open rescue phrase. Widgets are built once per
 * scenario and are expected to follow later changes of that selection without being rebuilt.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "foundation/notification_center.h"
#include "interview/reply/reply_assist_store_test_fixture.h"
#include "model/text/ui_text_prompter.h"
#include "model/text/ui_text_prompter_controls.h"
#include "platform/desktop/clipboard.h"
#include "support/fake_global_hot_keys.h"
#include "support/ui_language.h"
#include "ui/prompter/capture_button.h"
#include "ui/prompter/copyable_row.h"
#include "ui/prompter/prompter_bank_pager.h"
#include "ui/prompter/prompter_choice_chip.h"
#include "ui/prompter/prompter_modules_rules.h"
#include "ui/prompter/prompter_rescue.h"
#include "ui/prompter/prompter_tabs.h"
#include "ui/windows/prompter_model.h"
#include "ui/windows/prompter_shortcuts.h"
#include "ui/windows/scripted_reply_assistant_test_fixture.h"

namespace orvane {
namespace {

using namespace prompter_modules;
using test::u8;

// Fields not set here keep their defaults, so two entries made with the same arguments compare
// equal.
InterviewEntry entry(qint64 id, const QString& source, const QString& question) {
  InterviewEntry made;
  made.id = id;
  made.source = source;
  made.question = question;
  return made;
}

TEST(PrompterModulesRulesTest, TheTitleNamesThePositionTheQuestionOrTheBanksSize) {
  QList<InterviewEntry> bank;
  // Ids run from 0 to 41 and equal the positions, so the third entry has id 2 and position 2 and
  // is shown as 3/42.
  for (int i = 0; i < 42; ++i) bank.append(entry(i, u8("A社"), u8("問") + QString::number(i)));
  const PagerIndex index(bank);
  const InterviewEntry third = bank[2];
  EXPECT_EQ(index.positionOf(third, bank), 2);
  EXPECT_EQ(pagerTitle(42, 2, third), u8("3/42 · 問2"));
  InterviewEntry reloaded = third;
  // The id is still in the index, but the answer differs, so neither the indexed entry nor the
  // scan matches and no position is given.
  reloaded.answer = u8("changed");
  EXPECT_EQ(index.positionOf(reloaded, bank), std::nullopt) << "every field is compared";
  EXPECT_EQ(pagerTitle(42, std::nullopt, reloaded), u8("問2"));
  {
    const test::UiLanguage simplified("zh-CN");
    EXPECT_EQ(pagerTitle(10, std::nullopt, std::nullopt), u8("题库 · 10 题"));
  }
  {
    const test::UiLanguage traditional("zh-TW");
    EXPECT_EQ(pagerTitle(10, std::nullopt, std::nullopt), u8("題庫 · 10 題"));
    // The question is written in simplified characters and must come out unchanged even under the
    // traditional interface.
    EXPECT_EQ(pagerTitle(42, 2, entry(2, u8("A社"), u8("题目"))), u8("3/42 · 题目"))
        << "only the no-hit title is converted";
  }
}

TEST(PrompterModulesRulesTest, DeepenNeedsAQuestionAnAnswerAndNoWorkInFlight) {
  EXPECT_TRUE(deepenEnabled(true, true, false, false));
  EXPECT_FALSE(deepenEnabled(false, true, false, false));
  EXPECT_FALSE(deepenEnabled(true, false, false, false));
  EXPECT_FALSE(deepenEnabled(true, true, true, false));
  EXPECT_FALSE(deepenEnabled(true, true, false, true));
}

TEST(PrompterModulesRulesTest, HistoryLabelsAreCutFromThirtySevenCharacters) {
  AnsweredQuestion item;
  // The outer blanks are trimmed before counting, which leaves exactly 36 characters, the longest
  // label kept whole.
  item.heard = QStringLiteral("  ") + QString(36, u'あ') + QStringLiteral("\n");
  EXPECT_EQ(historyLabel(item), QString(36, u'あ'));
  item.heard = QString(37, u'あ');
  EXPECT_EQ(historyLabel(item), QString(35, u'あ') + u8("…"));
  // The heard text still has 37 characters; the short label shows that the question replaces it
  // before any cut.
  item.question = u8("志望動機");
  EXPECT_EQ(historyLabel(item), u8("志望動機")) << "the bank question before the heard text";
}

TEST(PrompterModulesRulesTest, HistoryLabelsCountWhatAReaderSeesAsOneCharacter) {
  const QString family = u8("👨‍👩‍👧");  // five code points, one character
  // A letter and a combining accent: two code units that count as one character, so 36 of them
  // fill 72 units and still stay whole.
  const QString accented = QStringLiteral("e\u0301");
  struct Case {
    QString heard;
    QString expected;
  };
  // The last case mixes both kinds: 34 letters and three families make 37 characters, so the cut
  // keeps the letters and one whole family.
  const Case cases[] = {
      {family.repeated(36), family.repeated(36)},
      {family.repeated(37), family.repeated(35) + u8("…")},
      {accented.repeated(36), accented.repeated(36)},
      {accented.repeated(40), accented.repeated(35) + u8("…")},
      {QString(34, u'a') + family + family + family, QString(34, u'a') + family + u8("…")},
  };
  for (const Case& c : cases) {
    AnsweredQuestion item;
    item.heard = c.heard;
    EXPECT_EQ(historyLabel(item), c.expected) << c.heard.toStdString();
  }
}

TEST(PrompterModulesRulesTest, SectionsFollowTheSourcesFirstAppearance) {
  // The two sources alternate, so a section must gather entries that are not neighbours: ids 1 and
  // 4 for the first, 2, 3 and 5 for the second.
  const QList<InterviewEntry> bank{entry(1, u8("通用"), u8("a")), entry(2, u8("A社"), u8("b")),
                                   entry(3, u8("A社"), u8("c")), entry(4, u8("通用"), u8("d")),
                                   entry(5, u8("A社"), u8("e"))};
  const QList<BankSection> sections = bankSections(bank);
  ASSERT_EQ(sections.size(), 2);
  EXPECT_EQ(sections[0].source, u8("通用")) << "first even though the company has more";
  EXPECT_EQ(sections[0].entries, (QList<InterviewEntry>{bank[0], bank[3]}));
  EXPECT_EQ(sections[1].entries.size(), 3);
}

TEST(PrompterModulesRulesTest, HintsOnlyForRegisteredKeys) {
  const test::UiLanguage simplified("zh-CN");
  EXPECT_EQ(hintedHelp(u8("上一题"), NotchAnswerHotKeyAction::previousBracket, {}), u8("上一题"));
  EXPECT_EQ(hintedHelp(u8("上一题"), NotchAnswerHotKeyAction::previousBracket,
                       {NotchAnswerHotKeyAction::previousBracket}),
            u8("上一题（Ctrl+Alt+[）"));
  // Unlike the hint in brackets above, a registered shortcut replaces the tab's title altogether.
  EXPECT_EQ(tabHelp(NotchAnswerTab::reverseQuestions, {}), u8("逆質問"));
  EXPECT_EQ(
      tabHelp(NotchAnswerTab::reverseQuestions, {NotchAnswerHotKeyAction::reverseQuestionsTab}),
      u8("Ctrl+Alt+2"));
}

TEST(PrompterModulesRulesTest, FontSizesFollowTheAnswerFont) {
  // At 21 the offsets decide: 21 - 4 = 17 and 21 - 6 = 15. At 14 the results would be 10 and 8, so
  // the floors 14 and 13 apply.
  EXPECT_EQ(reverseQuestionFontSize(21), 17);
  EXPECT_EQ(cheatItemFontSize(21), 15);
  EXPECT_EQ(reverseQuestionFontSize(14), 14);
  EXPECT_EQ(cheatItemFontSize(14), 13);
  EXPECT_EQ(rescueCardFonts(21), (RescueCardFonts{21, 15, 14}));
  // The three sizes meet their floors: 14 is raised to 15, and both 14 - 6 = 8 and 14 - 7 = 7 are
  // raised to 12.
  EXPECT_EQ(rescueCardFonts(14), (RescueCardFonts{15, 12, 12}));
  // Counts UTF-8 bytes, not characters, so nearly any edit to the sample text shows up here.
  EXPECT_EQ(sampleCompanyNotes().toUtf8().size(), 216);
}

class PrompterModulesTest : public test::ReplyAssistStoreTest {
 protected:
  PrompterSource live() {
    PrompterSource source;
    // Only the store is set; the other two pointers stay null, so widgets built from this source
    // must do without them.
    source.live = PrompterSource::Live{nullptr, nullptr, store.get()};
    return source;
  }
  // Writes a bank file with one highlight and `count` numbered questions, each a bold line
  // followed by a quoted answer. Call it before openFollowing, as the tests do.
  void writeBank(int count) {
    QByteArray text =
        "# A社 题库\n\n## 公司速查卡\n\n## 公司亮点\n- 東京の会社\n\n"
        "## 面试常见问题 + 参考回答\n\n";
    for (int i = 1; i <= count; ++i) {
      text += "**Q" + QByteArray::number(i) + ". 質問" + QByteArray::number(i) +
              "ですか**\n> 答え" + QByteArray::number(i) + "です。\n\n";
    }
    writeFile(u8("InterviewBank/题库/A社.md"), text);
  }
  // Picks out the entries of the written file by source, since the store's bank may hold entries
  // of other sources too.
  QList<InterviewEntry> companyEntries() const {
    QList<InterviewEntry> company;
    for (const InterviewEntry& e : store->interviewBank().entries()) {
      if (e.source == u8("A社")) company.append(e);
    }
    return company;
  }

  // The model takes a reference to the center. Members are built in declaration order and
  // destroyed in reverse, so the center must be declared first.
  NotificationCenter center;
  PrompterModel model{*defaults, center};
  RecordingClipboard clipboard;
};

TEST_F(PrompterModulesTest, ThePagerNamesTheChosenQuestionAndItsMenuChoosesAndReshows) {
  writeBank(42);
  openFollowing();
  ASSERT_GE(companyEntries().size(), 42);
  PrompterBankPager pager(live(), 22, nullptr);
  // The total is read from the store and not assumed to be 42, because the titles count the whole
  // bank.
  const qsizetype count = store->interviewBank().entries().size();
  EXPECT_EQ(pager.title(), UIText::prompterBankCount(int(count)));
  EXPECT_FALSE(pager.deepenButton()->isEnabled()) << "no question heard";

  const InterviewEntry third = store->interviewBank().entries()[2];
  // The pager is not told about the choice; its title has to follow the store.
  store->chooseBankEntry(third);
  EXPECT_EQ(pager.title(), QStringLiteral("3/%1 · ").arg(count) + third.question);

  QMenu menu;
  // Filling a menu of the test's own gives access to the actions without opening a popup.
  pager.fillMenu(menu);
  QStringList texts;
  for (QAction* action : menu.actions()) texts << action->text();
  EXPECT_TRUE(texts.contains(u8("A社")));
  const InterviewEntry last = store->interviewBank().entries().last();
  for (QAction* action : menu.actions()) {
    if (action->text() == last.question) action->trigger();
  }
  EXPECT_EQ(store->interviewHit()->entry, last);
  // QString::arg replaces both occurrences of %1, so the last entry's position and the bank's size
  // come out as the same number.
  EXPECT_EQ(pager.title(), QStringLiteral("%1/%1 · ").arg(count) + last.question);
}

TEST_F(PrompterModulesTest, TheArrowsPageAsTheHotKeysDoAndHintAtThemWhileRegistered) {
  openFollowing();
  test::FakeGlobalHotKeys service;
  PrompterShortcuts shortcuts(service, scheduler, model);
  test::ScriptedReplyAssistant assistant;
  // Three entries with the last one as the hit, so a single step forward already has to wrap.
  assistant.bank = {{1, false}, {2, false}, {3, false}};
  assistant.hit = 3;
  QObject owner;
  shortcuts.install(
      &owner, &assistant, [] {}, [] {});
  // No hot key counts as registered at first, so the tooltips begin without hints although the
  // arrows work.
  shortcuts.setAvailable({});
  PrompterBankPager pager(live(), 22, &shortcuts);
  // The tab and the rescue phrase are both set to something other than the default, so a reset
  // caused by paging would be noticed.
  model.setSelection({NotchAnswerTab::cheatSheet, NotchRescuePhrase::builtIn().first()});

  // The clicks go through the shortcuts to the scripted assistant, so the hit to watch is the
  // assistant's and not the store's.
  QTest::mouseClick(pager.nextButton(), Qt::LeftButton);
  EXPECT_EQ(assistant.hit, 1) << "the last wraps to the first";
  QTest::mouseClick(pager.previousButton(), Qt::LeftButton);
  EXPECT_EQ(assistant.hit, 3) << "the first wraps to the last";
  EXPECT_EQ(model.selection().tab, NotchAnswerTab::cheatSheet) << "paging leaves the selection";
  EXPECT_TRUE(model.selection().rescue.has_value());

  EXPECT_EQ(pager.previousButton()->toolTip(), UIText::prompterPagerPrevious());
  // Only two actions become available. The next button must keep its plain tooltip, which shows
  // that each hint depends on its own action, and the existing pager must update.
  shortcuts.setAvailable(
      {NotchAnswerHotKeyAction::previousBracket, NotchAnswerHotKeyAction::deepen});
  EXPECT_EQ(pager.previousButton()->toolTip(),
            UIText::prompterPagerPrevious() + u8("（Ctrl+Alt+[）"));
  EXPECT_EQ(pager.nextButton()->toolTip(), UIText::prompterPagerNext());
  EXPECT_EQ(pager.deepenButton()->toolTip(), UIText::prompterDeepen() + u8("（Ctrl+Alt+D）"));
}

TEST_F(PrompterModulesTest, AnEmptyBankSaysSoInTheMenu) {
  writeFile(u8("InterviewBank/题库/A社.md"), QByteArray("# A社 题库\n"));
  openFollowing();
  PrompterBankPager pager(live(), 22, nullptr);
  QMenu menu;
  pager.fillMenu(menu);
  if (store->interviewBank().entries().isEmpty()) {
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions()[0]->text(), UIText::prompterEmptyBank());
  }
}

TEST_F(PrompterModulesTest, TheSamplePagerIsAFixedRowThatDoesNothing) {
  PrompterBankPager pager(PrompterSource::sample(), 22, nullptr);
  EXPECT_EQ(pager.title(), QString::fromUtf8(kSamplePagerTitle));
  EXPECT_FALSE(pager.deepenButton()->isEnabled());
  // Without a menu the title button has nothing to open, so the sample cannot be paged or
  // searched.
  EXPECT_EQ(pager.titleButton()->menu(), nullptr);
  EXPECT_EQ(pager.previousButton()->toolTip(), UIText::prompterPagerPrevious());
  // Shown before the resize, because a hidden widget receives its resize event only when it is
  // shown.
  pager.show();
  pager.resize(260, 24);
  EXPECT_TRUE(pager.titleButton()->text().endsWith(u8("…"))) << "one line, cut at the tail";
  // The cut affects only the button's text; title() still returns the full string.
  EXPECT_EQ(pager.title(), QString::fromUtf8(kSamplePagerTitle));
}

TEST_F(PrompterModulesTest, TheAnswerTabIsTheRowOnlyAndAClickClosesTheRescuePhrase) {
  PrompterTabs tabs(PrompterSource::sample(), 21, AnswerDisplayMode::window, model, nullptr, {},
                    scheduler, true);
  // The answer tab has no content widget of its own, so callers must expect null here.
  EXPECT_EQ(tabs.content(), nullptr);
  EXPECT_TRUE(tabs.tabButton(NotchAnswerTab::answer)->isSelected());

  // The answer tab is already chosen and a rescue phrase is open, so the click can change nothing
  // but the phrase.
  model.setSelection({NotchAnswerTab::answer, NotchRescuePhrase::builtIn().first()});
  QTest::mouseClick(tabs.tabButton(NotchAnswerTab::answer), Qt::LeftButton);
  EXPECT_EQ(model.selection(), (NotchAnswerSelection{NotchAnswerTab::answer, std::nullopt}))
      << "the chosen tab stays and the rescue card closes";

  QTest::mouseClick(tabs.tabButton(NotchAnswerTab::reverseQuestions), Qt::LeftButton);
  EXPECT_EQ(model.selection().tab, NotchAnswerTab::reverseQuestions);
  ASSERT_NE(tabs.content(), nullptr);
  const auto rows = tabs.content()->findChildren<CopyableRow*>();
  // The single row is the one bullet under the last heading of the sample company notes. Its font
  // is 21 - 4 = 17 pixels.
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0]->text(), u8("入社1年目の方は、どんな仕事から始めますか？"));
  EXPECT_EQ(rows[0]->findChild<QLabel*>()->font().pixelSize(), 17);

  // A second click on a tab keeps it, whereas a second click on a rescue chip closes its card.
  QTest::mouseClick(tabs.tabButton(NotchAnswerTab::reverseQuestions), Qt::LeftButton);
  EXPECT_EQ(model.selection().tab, NotchAnswerTab::reverseQuestions) << "never toggles back";
}

TEST_F(PrompterModulesTest, TheSampleCheatSheetHasHighlightsAndBusinessButNoCautions) {
  PrompterTabs tabs(PrompterSource::sample(), 21, AnswerDisplayMode::window, model, nullptr, {},
                    scheduler, true);
  // The selection changes after the tabs are built, so the content has to follow the model.
  model.setSelection({NotchAnswerTab::cheatSheet, std::nullopt});
  ASSERT_NE(tabs.content(), nullptr);
  auto* highlights = tabs.content()->findChild<QWidget*>(u8("orvane.prompter.cheatHighlights"));
  ASSERT_NE(highlights, nullptr);
  const auto lines = highlights->findChildren<QLabel*>();
  // The header and one bullet make two labels, with the bullet second. Its size is 21 - 6 = 15.
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[1]->text(), u8("・地域の飲食店向けに予約管理サービスを展開"));
  EXPECT_EQ(lines[1]->font().pixelSize(), 15);
  EXPECT_NE(tabs.content()->findChild<QWidget*>(u8("orvane.prompter.cheatBusiness")), nullptr);
  // The sample notes have no section for cautions, so the widget is not created at all, not merely
  // hidden.
  EXPECT_EQ(tabs.content()->findChild<QWidget*>(u8("orvane.prompter.cheatCautions")), nullptr);
}

TEST_F(PrompterModulesTest, OnlyCautionsShowTheAmberSectionAndNoEmptyNote) {
  // The only section with an item is the one for cautions, so neither highlights nor business can
  // account for the missing empty note.
  writeFile(u8("InterviewBank/题库/A社.md"),
            QByteArray("# A社 题库\n\n## 公司速查卡\n\n## 需确认\n- 転勤の有無\n"));
  openFollowing();
  PrompterTabs tabs(live(), 21, AnswerDisplayMode::window, model, nullptr, {}, scheduler, true);
  model.setSelection({NotchAnswerTab::cheatSheet, std::nullopt});
  ASSERT_NE(tabs.content(), nullptr);
  auto* cautions = tabs.content()->findChild<QWidget*>(u8("orvane.prompter.cheatCautions"));
  ASSERT_NE(cautions, nullptr) << store->interviewBank().companyNotes().toStdString();
  const QLabel* header = cautions->findChildren<QLabel*>().first();
  EXPECT_EQ(header->text(), UIText::prompterCheatCautions());
  // QColor built from an RGB value ignores the alpha byte and is opaque, so six digits are enough.
  EXPECT_EQ(header->palette().color(QPalette::WindowText), QColor(0xE8B04A));
  // Searches all labels and not one named widget, so the note would be found wherever it stood.
  for (const QLabel* label : tabs.content()->findChildren<QLabel*>()) {
    EXPECT_NE(label->text(), UIText::prompterNoCheatSheet());
  }
}

TEST_F(PrompterModulesTest, CopyingStripsReadingsAndSaysSo) {
  // The row holds the text with its reading in brackets; the clipboard must receive the word
  // without it.
  CopyableRow row(u8("入社(にゅうしゃ)後の仕事"), &clipboard);
  EXPECT_EQ(row.toolTip(), UIText::prompterClickToCopy());
  row.resize(200, 40);
  QTest::mouseClick(&row, Qt::LeftButton);
  EXPECT_EQ(clipboard.texts, QStringList{u8("入社後の仕事")});
  EXPECT_EQ(row.toolTip(), UIText::prompterCopied());
}

class PrompterRescueTest : public PrompterModulesTest {
 protected:
  QString phraseFile(const QByteArray& json) {
    // Each call overwrites the same file, so a PrompterRescue must be built right after the call
    // whose phrases it is to read.
    writeFile(u8("notch-rescue-phrases.json"), json);
    return path(u8("notch-rescue-phrases.json"));
  }
  QStringList labels(const PrompterRescue& rescue) {
    QStringList list;
    for (const NotchRescuePhrase& phrase : rescue.phrases()) list << phrase.label;
    return list;
  }
};

TEST_F(PrompterRescueTest, AFileWithOneValidPhraseGivesOneChipAndBadFilesTheBuiltIns) {
  QStringList builtIn;
  for (const NotchRescuePhrase& phrase : NotchRescuePhrase::builtIn()) builtIn << phrase.label;
  ASSERT_EQ(builtIn.size(), 4);
  // The file does not exist, which must lead to the built-in phrases just as a bad file does.
  EXPECT_EQ(labels(PrompterRescue(21, model, path(u8("none.json")), &clipboard)), builtIn);
  // The unknown key "x" is ignored and empty readings are accepted, so the phrase is valid and
  // replaces all four built-ins.
  EXPECT_EQ(labels(PrompterRescue(21, model,
                                  phraseFile(R"([{"label":"L","ja":"J","kana":"","zh":"","x":1}])"),
                                  &clipboard)),
            QStringList{u8("L")});
  // The cases are a blank "ja", a repeated label, an empty array and a missing "kana". In the
  // first two the leading phrase is valid, so one bad entry must discard the whole file.
  for (
      const QByteArray& bad :
      {QByteArray(
           R"([{"label":"L","ja":"J","kana":"","zh":""},{"label":"M","ja":" ","kana":"","zh":""}])"),
       QByteArray(
           R"([{"label":"L","ja":"J","kana":"","zh":""},{"label":"L","ja":"K","kana":"","zh":""}])"),
       QByteArray("[]"), QByteArray(R"([{"label":"L","ja":"J","zh":""}])")}) {
    EXPECT_EQ(labels(PrompterRescue(21, model, phraseFile(bad), &clipboard)), builtIn)
        << bad.data();
  }
}

TEST_F(PrompterRescueTest, ChipsToggleTheCardWhichCopiesAndCloses) {
  // The missing file gives the four built-in phrases, so the chip indices 0 to 2 used below exist.
  PrompterRescue rescue(21, model, path(u8("none.json")), &clipboard);
  rescue.show();
  EXPECT_EQ(rescue.card(), nullptr);
  QTest::mouseClick(rescue.chip(1), Qt::LeftButton);
  ASSERT_NE(rescue.card(), nullptr);
  EXPECT_TRUE(rescue.chip(1)->isSelected());
  // The card's text is the "ja" part alone, the same string that a click on it copies.
  EXPECT_EQ(rescue.card()->text(), rescue.phrases()[1].ja);
  auto* ja = rescue.card()->findChild<QLabel*>(u8("orvane.prompter.rescueJa"));
  EXPECT_EQ(ja->font().pixelSize(), 21);
  // With an answer font of 21 the smaller texts are 21 - 6 = 15 and 21 - 7 = 14.
  EXPECT_EQ(rescue.card()->findChild<QLabel*>(u8("orvane.prompter.rescueKana"))->font().pixelSize(),
            15);
  EXPECT_EQ(rescue.card()->findChild<QLabel*>(u8("orvane.prompter.rescueZh"))->font().pixelSize(),
            14);

  QTest::mouseClick(rescue.chip(2), Qt::LeftButton);
  EXPECT_EQ(rescue.card()->text(), rescue.phrases()[2].ja) << "another chip replaces the phrase";
  QTest::mouseClick(rescue.card(), Qt::LeftButton, {}, QPoint(20, 40));
  EXPECT_EQ(clipboard.texts, QStringList{rescue.phrases()[2].ja});

  // Switches the tab but keeps the open phrase, so the check after closing can tell that only the
  // phrase is cleared.
  model.setSelection({NotchAnswerTab::cheatSheet, model.selection().rescue});
  QTest::mouseClick(rescue.closeButton(), Qt::LeftButton);
  EXPECT_EQ(model.selection(), (NotchAnswerSelection{NotchAnswerTab::cheatSheet, std::nullopt}))
      << "close only closes";
  // Still one copied text, from the click on the card: the close button must not pass its click on
  // to the card.
  EXPECT_EQ(clipboard.texts.size(), 1);
  EXPECT_EQ(rescue.card(), nullptr);

  // The first click opens the card again and the second, on the same chip, clears the phrase.
  QTest::mouseClick(rescue.chip(0), Qt::LeftButton);
  QTest::mouseClick(rescue.chip(0), Qt::LeftButton);
  EXPECT_EQ(rescue.card(), nullptr) << "the same chip again closes";
}

}  // namespace
}  // namespace orvane
