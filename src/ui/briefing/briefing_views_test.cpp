/*
 * Tests the briefing widgets at two levels: free functions that turn data into display content are
 * checked directly, and real Qt widgets are built and searched by object name. The fixtures derive
 * from a shared page test that supplies the store, workflow, UI state, appearance and a manual
 * scheduler. A click or a store change goes in, and the tests then read the labels, enabled flags,
 * modal, notice or written file that results. Replies to requests wait in the scheduler, so the
 * busy state can be observed until runPending() is called. Tests that compare localized text hold
 * a UiLanguage guard, which has to be created before the text is built.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTimeZone>
#include <QVBoxLayout>

#include "briefing/briefing_document.h"
#include "briefing/briefing_session_controller.h"
#include "model/text/traditional_chinese.h"
#include "model/text/ui_text_briefing_live.h"
#include "support/event_pump.h"
#include "support/fake_file_chooser.h"
#include "support/recording_workspace.h"
#include "support/ui_language.h"
#include "ui/briefing/briefing_page_kit.h"
#include "ui/briefing/briefing_page_test_fixture.h"
#include "ui/briefing/briefing_record_card.h"
#include "ui/briefing/briefing_session_views.h"
#include "ui/briefing/briefing_view_kit.h"
#include "ui/briefing/briefing_view_rules.h"
#include "ui/briefing/minutes_view.h"
#include "ui/windows/workbench_model.h"

namespace orvane {
namespace {

using test::u8;
using Status = BriefingSessionController::QuestionStatus;

// Builds one question's state under a fresh id. A quote marks the question as covered, while asked
// alone leaves it on the to-ask list, so the two arguments are independent and the table test
// combines them freely.
Status status(const QString& text, std::optional<QString> quote = std::nullopt,
              bool asked = false) {
  return Status{QUuid::createUuid(), text, std::move(quote), asked};
}

// Builds a finished caption from the other speaker, the form the tests pass to ingest(). Each call
// makes a new id, so two captions with equal text still count as separate lines.
CaptionLine line(const QString& text) {
  CaptionLine result;
  result.id = QUuid::createUuid();
  result.sourceText = text;
  result.speaker = Speaker::other;
  result.isFinal = true;
  return result;
}

// Every section filled, in new style (fit, cards and research present).
BriefingMinutes fullMinutes() {
  BriefingMinutes m;
  m.summary = u8("ACME 做企业软件，新人研修三个月。");
  // The order is heard text, correct text, note. The minutes view test expects the three in one
  // label, with the note last.
  m.nameCheck = {{u8("阿克米"), u"ACME"_qs, u8("公司名")}};
  // A score of 82 is above the 70 mark, and both reason lists are filled, so this value also feeds
  // the "匹配度 82%" accessible name checked later.
  m.fit = BriefingMinutes::Fit{82, {u8("有 Qt 经验")}, {u8("日语商务会话")}};
  m.cards = {{u8("主力产品"), u8("面向制造业的生产管理软件"), u8("事业")},
             {u8("海外据点"), u8("新加坡、上海"), QString()}};
  m.positionFocus = {u8("C++ 桌面开发")};
  m.business = {u8("生产管理 SaaS")};
  // The third list is left empty on purpose: the new-style two-column layout must then show "没讲到"
  // in that column instead of leaving it blank.
  m.idealPerson = {{u8("主动提问的人")}, {u8("喜欢动手")}, {}};
  m.training = {u8("三个月研修")};
  m.workStyle = {u8("远程每周两天")};
  m.culture = {u8("扁平")};
  // The steps cover a date without a note, a note without a date, and both together. Having three
  // of them also lets the view test tell a middle step marker from the last one.
  m.selection = {{{u8("ES"), u8("4月10日"), QString()},
                  {u8("一面"), QString(), u8("线上")},
                  {u8("最终面试"), u8("5月"), u8("社长")}},
                 {u8("结果一周内通知")}};
  // The third status differs from "answered" only by its capital letter, and status matching is
  // exact, so that question counts as not covered.
  m.preparedQuestions = {
      {u8("研修多久？"), u"answered"_qs, u8("三个月"), u8("研修は3ヶ月です"), {}},
      {u8("加班多吗？"), u"partial"_qs, QString(), QString(), {}},
      {u8("有海外机会吗？"), u"Answered"_qs, QString(), QString(), {}}};
  m.quotable = {{u8("挑戦を歓迎します"), u8("自我介绍时呼应")}};
  m.reverseQuestions = {{u8("配属はいつ決まりますか"), u8("什么时候定部门"), u8("关心职业规划")},
                        {u8("評価制度は？"), QString(), QString()}};
  // A marker text for data that the minutes hold but the view must not display. The view test
  // searches the joined label texts for its prefix.
  m.myQuestions = {{u8("MYQUESTION-MUST-NOT-SHOW"), QString(), QString()}};
  // One source is https and the other http, so the view must produce exactly one clickable link
  // and one plain text. The trailing list names facts that were looked for but not found.
  m.research = BriefingMinutes::Research{
      {{u8("设立"), u8("1999 年"), u"https://acme.example/about"_qs, u8("2025-03-05")},
       {u8("员工数"), u8("1200 人"), u"http://acme.example/ir"_qs, QString()}},
      {u8("平均年龄")}};
  return m;
}

// Collects label texts from the whole widget tree below the argument, hidden labels included,
// because findChildren() recurses and does not look at visibility. The argument itself is not part
// of the result.
QStringList labelTexts(const QWidget& widget) {
  QStringList texts;
  for (const QLabel* label : widget.findChildren<QLabel*>()) texts.append(label->text());
  return texts;
}

// ---- Live summary ----------------------------------------------------------------------------

class BriefingLiveTest : public test::BriefingPageTest {
 protected:
  // Pins the wall clock before a controller exists, so times taken through the scheduler are the
  // same on each run.
  BriefingLiveTest() {
    scheduler_.setWallNow(QDateTime(QDate(2025, 3, 6), QTime(1, 2), QTimeZone::utc()));
  }

  // Creates a controller wired to the fixture's store, scheduler and request stub, with a blank
  // persona. The clock lambda captures the fixture, so the controller must not outlive the test
  // that made it.
  std::unique_ptr<BriefingSessionController> controller() {
    return std::make_unique<BriefingSessionController>(
        store_, BriefingService(call(), *defaults_, [this] { return scheduler_.wallNow(); }),
        *defaults_, scheduler_, [](const QString&) { return BriefingPersona{}; });
  }
};

// With no questions and no capture the summary has nothing to report. The content flag and the
// widget must agree: the explanation is there and the refresh button is not created at all, rather
// than merely disabled.
TEST_F(BriefingLiveTest, BeforeAnythingOnlyTheExplanationShows) {
  test::UiLanguage language("zh-CN");
  auto briefing = controller();
  const briefing_live::Content c = briefing_live::content(briefing_live::Inputs::of(*briefing));
  EXPECT_TRUE(c.explanationOnly);
  BriefingLiveSummary summary(*briefing, appearance_);
  EXPECT_NE(summary.findChild<QLabel*>(u"orvane.briefingLive.explanation"_qs), nullptr);
  EXPECT_EQ(summary.findChild<QAbstractButton*>(u"orvane.briefingLive.refresh"_qs), nullptr);
}

TEST_F(BriefingLiveTest, TwoPreparedQuestionsBeforeACaptureAreAllStillToAsk) {
  test::UiLanguage language("zh-CN");
  auto briefing = controller();
  // Questions alone end the explanation-only state. Neither has a quote yet, so the count reads "0
  // / 2" and both stay to be asked, in the order given.
  briefing->setQuestions(
      {{QUuid::createUuid(), u8("研修多久？")}, {QUuid::createUuid(), u8("加班多吗？")}});
  BriefingLiveSummary summary(*briefing, appearance_);
  const briefing_live::Content& c = summary.content();
  EXPECT_FALSE(c.explanationOnly);
  EXPECT_EQ(c.coveredCount, u"0 / 2"_qs);
  EXPECT_FALSE(c.refreshEnabled);
  EXPECT_EQ(c.toAsk, (QStringList{u8("研修多久？"), u8("加班多吗？")}));
  EXPECT_EQ(c.toAskTitle, u8("还没讲到的预备提问"));
  // Before a capture the button exists but is disabled, unlike the explanation-only state, where
  // it is absent.
  auto* refresh = summary.findChild<QAbstractButton*>(u"orvane.briefingLive.refresh"_qs);
  ASSERT_NE(refresh, nullptr);
  EXPECT_FALSE(refresh->isEnabled());
  EXPECT_EQ(summary.findChild<QLabel*>(u"orvane.briefingLive.coveredCount"_qs)->text(),
            u"0 / 2"_qs);
  EXPECT_EQ(summary.findChild<QWidget*>(u"orvane.briefingLive.qaBadge"_qs), nullptr);

  // A capture turns refresh on; pressing it asks the controller for hints.
  briefing->setCompany(u"ACME"_qs);
  briefing->beginCapture();
  briefing->ingest({line(u8("欢迎参加说明会。"))}, true);
  ASSERT_TRUE(summary.content().refreshEnabled);
  // The button is looked up again instead of reusing the earlier pointer, so the test does not
  // depend on the old widget surviving the updates since then.
  refresh = summary.findChild<QAbstractButton*>(u"orvane.briefingLive.refresh"_qs);
  refresh->click();
  // The reply is still queued, so this is the in-flight state: one request sent, spinner on, and
  // refresh disabled so that a second press cannot start another.
  EXPECT_TRUE(briefing->liveUpdating());
  EXPECT_TRUE(summary.content().showsSpinner);
  EXPECT_FALSE(summary.content().refreshEnabled);
  EXPECT_FALSE(summary.findChild<QAbstractButton*>(u"orvane.briefingLive.refresh"_qs)->isEnabled());
  EXPECT_EQ(sent_.size(), 1u);
  // Runs the queued reply. The spinner has to stop here, otherwise the summary would look busy for
  // the rest of the capture.
  scheduler_.runPending();
  EXPECT_FALSE(summary.content().showsSpinner);
  briefing->endCapture();
}

TEST_F(BriefingLiveTest, BlankQuestionsCountAsNone) {
  auto briefing = controller();
  // One question is only spaces and a tab, the other is a null string. Both must drop out of the
  // total as well as the list, giving "0 / 0" and not "0 / 2".
  briefing->setQuestions({{QUuid::createUuid(), u8("  \t ")}, {QUuid::createUuid(), QString()}});
  briefing->setCompany(u"ACME"_qs);
  briefing->beginCapture();
  const briefing_live::Content c = briefing_live::content(briefing_live::Inputs::of(*briefing));
  EXPECT_EQ(c.coveredCount, u"0 / 0"_qs);
  EXPECT_TRUE(c.toAsk.isEmpty());
  // Zero of zero must not count as complete. Otherwise a capture with no prepared questions would
  // show the all-covered box.
  EXPECT_FALSE(c.allCovered);
  BriefingLivePanel panel(c, appearance_);
  EXPECT_EQ(panel.findChild<QWidget*>(u"orvane.briefingLive.toAsk"_qs), nullptr);
  EXPECT_EQ(panel.findChild<QWidget*>(u"orvane.briefingLive.allCovered"_qs), nullptr);
  briefing->endCapture();
}

TEST_F(BriefingLiveTest, TheCardsFollowQuotesAskingQATimeAndErrors) {
  test::UiLanguage language("zh-CN");
  // A row holds a name for the trace, the raw inputs, and a check run on the content computed from
  // them. No controller or widget is involved, so states that are awkward to reach live can be set
  // directly.
  struct Case {
    const char* name;
    briefing_live::Inputs inputs;
    std::function<void(const briefing_live::Content&)> check;
  };
  const std::vector<Case> cases{
      {"all quoted",
       {.isCapturing = true,
        .statuses = {status(u8("研修"), u8("三个月")), status(u8("加班"), u8("很少"))}},
       [](const briefing_live::Content& c) {
         // Both questions carry a quote, so the to-ask list is empty and the count reaches "2 /
         // 2". The quote is wrapped in corner brackets for display.
         EXPECT_TRUE(c.allCovered);
         EXPECT_TRUE(c.toAsk.isEmpty());
         EXPECT_EQ(c.coveredCount, u"2 / 2"_qs);
         ASSERT_EQ(c.covered.size(), 2);
         EXPECT_EQ(c.covered[0].title, u8("研修"));
         EXPECT_EQ(c.covered[0].quote, u8("「三个月」"));
       }},
      {"asked without quote stays, asked with quote is prefixed",
       {.isCapturing = true,
        .statuses = {status(u8("研修"), std::nullopt, true), status(u8("加班"), u8("少"), true)}},
       [](const briefing_live::Content& c) {
         // Asking does not cover a question by itself; only a quote does. The first row therefore
         // stays to be asked, and the second moves to the covered list with the "我问了：" prefix.
         EXPECT_EQ(c.toAsk, QStringList{u8("研修")});
         ASSERT_EQ(c.covered.size(), 1);
         EXPECT_EQ(c.covered[0].title, u8("我问了：加班"));
       }},
      {"empty error",
       {.isCapturing = true, .liveError = QString()},
       [](const briefing_live::Content& c) {
         // An error with an empty text is still an error: the fixed sentence appears alone,
         // without a dangling detail.
         EXPECT_EQ(c.errorLine, u8("云端提示暂时不可用，仍在本地记录。"));
       }},
      {"error text joined without separator",
       {.isCapturing = true, .liveError = u"timeout"_qs},
       [](const briefing_live::Content& c) {
         EXPECT_EQ(c.errorLine, u8("云端提示暂时不可用，仍在本地记录。timeout"));
       }},
      {"Q&A time",
       {.isCapturing = true, .isQATime = true, .statuses = {status(u8("研修"))}},
       [](const briefing_live::Content& c) {
         // During Q&A time the to-ask card changes its title and also its title, fill and stroke
         // colours, so all four are checked together with the badge.
         EXPECT_TRUE(c.showsQABadge);
         EXPECT_EQ(c.toAskTitle, u8("现在可以问：还没讲到的预备提问"));
         EXPECT_EQ(c.toAskTitleColor, DesignColor::success);
         EXPECT_EQ(c.toAskFill, DesignColor::successTint);
         EXPECT_EQ(c.toAskStroke, DesignColor::success);
       }},
      {"updating",
       {.isCapturing = true, .liveUpdating = true},
       [](const briefing_live::Content& c) {
         EXPECT_TRUE(c.showsSpinner);
         EXPECT_FALSE(c.refreshEnabled);
       }},
  };
  for (const Case& each : cases) {
    // Names the row in a failure message. An ASSERT inside a check leaves only that lambda, so the
    // remaining rows still run.
    SCOPED_TRACE(each.name);
    each.check(briefing_live::content(each.inputs));
  }
}

TEST_F(BriefingLiveTest, ASuggestionWithoutChineseShowsOnlyItsJapaneseLine) {
  // The fields are the Japanese line, the Chinese line and the reason. The first suggestion has no
  // Chinese and the second no reason, so the expected labels are 1 title + 2 Japanese + 1 Chinese
  // = 4.
  briefing_live::Inputs inputs{.isCapturing = true,
                               .suggestions = {{u8("配属は？"), QString(), u8("why")},
                                               {u8("研修は？"), u8("研修呢？"), QString()}}};
  BriefingLivePanel panel(briefing_live::content(inputs), appearance_);
  auto* card = panel.findChild<QWidget*>(u"orvane.briefingLive.suggestions"_qs);
  ASSERT_NE(card, nullptr);
  // The title, two Japanese lines and one Chinese line; never the reason.
  const QStringList texts = labelTexts(*card);
  EXPECT_EQ(texts.size(), 4) << texts.join(u'|').toStdString();
  EXPECT_FALSE(texts.contains(u8("why")));
  EXPECT_TRUE(texts.contains(u8("研修呢？")));
}

TEST_F(BriefingLiveTest, UnderTraditionalChineseTheAskedLineIsConvertedWhole) {
  // The expected value converts prefix and question as one string, so a title in which only the
  // fixed prefix was converted would fail.
  test::UiLanguage language("zh-TW");
  const briefing_live::Content c = briefing_live::content(
      {.isCapturing = true, .statuses = {status(u8("说明会"), u8("是"), true)}});
  ASSERT_EQ(c.covered.size(), 1);
  EXPECT_EQ(c.covered[0].title, convertToTraditionalChinese(u8("我问了：说明会")));
}

// ---- Minutes view ----------------------------------------------------------------------------

TEST(MinutesRules, AFullFixtureShowsEverySectionInOrder) {
  // The section titles are localized, so the guard comes first. The rules are free functions and
  // need no page fixture.
  test::UiLanguage language("zh-CN");
  using K = minutes_view::SectionKind;
  QList<K> kinds;
  QStringList titles;
  for (const auto& s : minutes_view::sections(fullMinutes())) {
    kinds.append(s.kind);
    titles.append(s.title);
  }
  // Fifteen kinds in display order. The fixture also fills myQuestions, yet nothing for it appears
  // here, so this comparison also guards against that list leaking in.
  EXPECT_EQ(kinds, (QList<K>{K::summary, K::nameCheck, K::fit, K::cards, K::positionFocus,
                             K::business, K::idealPerson, K::training, K::workStyle, K::culture,
                             K::selection, K::prepared, K::quotable, K::reverse, K::research}));
  // These indexes hold only because the fixture fills all the sections. Dropping an earlier one
  // from fullMinutes() would shift them.
  EXPECT_EQ(titles[6], u8("求める人物像"));
  EXPECT_EQ(titles[7], u8("研修・配属"));
  EXPECT_EQ(titles[8], u8("働き方・福利厚生"));
  EXPECT_EQ(titles[1], u8("识别可能有误的专有名词"));
  EXPECT_EQ(minutes_view::sections(fullMinutes())[1].titleColor, DesignColor::warning);
  EXPECT_TRUE(minutes_view::sections(BriefingMinutes{}).isEmpty());
  // The emptiness rule does not trim: default minutes give no section, while a summary of three
  // spaces gives one.
  BriefingMinutes spaces;
  spaces.summary = u"   "_qs;
  EXPECT_EQ(minutes_view::sections(spaces).size(), 1) << "a summary of spaces shows";
}

TEST(MinutesRules, TheFitBarClampsItsWidthButColoursByTheStoredScore) {
  // Pairs a stored score with the expected bar fraction and colour. The fraction is score / 100
  // held within 0 to 1, so 130 fills the bar and -5 leaves it empty. The colour steps include
  // their lower edge: 44 is danger, 45 and 69 are warning, and 70 is success.
  struct Case {
    qint64 score;
    double fraction;
    ColorToken color;
  };
  for (const Case& c :
       {Case{130, 1.0, DesignColor::success}, Case{-5, 0.0, DesignColor::danger},
        Case{44, 0.44, DesignColor::danger}, Case{45, 0.45, DesignColor::warning},
        Case{69, 0.69, DesignColor::warning}, Case{70, 0.70, DesignColor::success}}) {
    SCOPED_TRACE(c.score);
    EXPECT_DOUBLE_EQ(minutes_view::fitFraction(c.score), c.fraction);
    EXPECT_EQ(minutes_view::fitColor(c.score), c.color);
  }
}

TEST(MinutesRules, TheIdealCandidateTakesTwoColumnsOnlyInNewStyleWithSomeoneWhoFitsOrNot) {
  BriefingMinutes old;
  // All three lists are filled, but there are neither cards nor research, so the minutes count as
  // old style and the lists stay in one column.
  old.idealPerson = {{u"a"_qs}, {u"b"_qs}, {u"c"_qs}};
  EXPECT_FALSE(minutes_view::idealPersonInColumns(old));
  BriefingMinutes wantedOnly;
  // A card makes the minutes new style. With only the wanted list filled there is nothing to set
  // side by side, so columns are still refused.
  wantedOnly.cards = {{u"t"_qs, u"b"_qs, {}}};
  wantedOnly.idealPerson.wanted = {u"a"_qs};
  EXPECT_FALSE(minutes_view::idealPersonInColumns(wantedOnly));
  BriefingMinutes fitOnly;
  // An empty Research value is enough for new style, because its presence counts and not its
  // contents. Together with one entry in the fit list, this gives two columns.
  fitOnly.research = BriefingMinutes::Research{};
  fitOnly.idealPerson.fit = {u"b"_qs};
  EXPECT_TRUE(minutes_view::idealPersonInColumns(fitOnly));
}

TEST(MinutesRules, OnlyAnExactStatusCountsAndOnlyHttpsIsALink) {
  test::UiLanguage language("zh-CN");
  EXPECT_EQ(minutes_view::statusLabel(u"answered"_qs).text, u8("已讲到"));
  // "partial" shares the success colour with "answered"; the warning colour is for texts that
  // match neither.
  EXPECT_EQ(minutes_view::statusLabel(u"partial"_qs).color, DesignColor::success);
  // Matching is case-sensitive, and an unknown or empty status falls back to not covered instead
  // of to an error.
  for (const QString& other : {u"Answered"_qs, QString(), u"not_covered"_qs}) {
    EXPECT_EQ(minutes_view::statusLabel(other).text, u8("还没讲到"));
    EXPECT_EQ(minutes_view::statusLabel(other).color, DesignColor::warning);
  }
  for (const QString& text :
       {u"http://acme.example"_qs, u"javascript:alert(1)"_qs, u"file:///x"_qs, QString(),
        u"::not a url::"_qs, u"HTTPS://acme.example"_qs, u"https://exa mple.com/%zz"_qs}) {
    EXPECT_FALSE(minutes_view::sourceLink(text).has_value()) << text.toStdString();
  }
  EXPECT_EQ(minutes_view::sourceLink(u"https://acme.example/about"_qs),
            QUrl(u"https://acme.example/about"_qs));
  // The separator appears only between two parts that are present: a note alone gives "note", date
  // and note give "d · n", and neither gives an empty text. The reverse-question detail follows
  // the same pattern with its own separator.
  EXPECT_EQ(minutes_view::stepDetail({u"a"_qs, QString(), u"note"_qs}), u"note"_qs);
  EXPECT_EQ(minutes_view::stepDetail({u"a"_qs, QString(), QString()}), QString());
  EXPECT_EQ(minutes_view::stepDetail({u"a"_qs, u"d"_qs, u"n"_qs}), u"d · n"_qs);
  EXPECT_EQ(minutes_view::reverseDetail({u"ja"_qs, QString(), QString()}), QString());
  EXPECT_EQ(minutes_view::reverseDetail({u"ja"_qs, u"zh"_qs, u"why"_qs}), u8("zh ／ why"));
}

TEST_F(BriefingLiveTest, TheMinutesViewShowsTheSectionsAndOpensOnlyHttpsSources) {
  test::UiLanguage language("zh-CN");
  test::RecordingWorkspace workspace;
  // The callback holds the recorder by reference. The recorder is declared first, so it is
  // destroyed after the view and stays valid for the view's whole life.
  MinutesView view(fullMinutes(), appearance_,
                   [&workspace](const QUrl& url) { workspace.openUrl(url); });
  const QStringList texts = labelTexts(view);
  // The labels are joined before searching so that the marker is found even as part of a longer
  // text; contains() on the list alone would match only whole labels.
  EXPECT_FALSE(texts.join(u'\n').contains(u"MYQUESTION"_qs));
  EXPECT_TRUE(texts.contains(u8("听成「阿克米」→ 应为「ACME」\u3000公司名")));
  EXPECT_TRUE(texts.contains(u8("没讲到")));  // the empty "doesn't fit" column
  EXPECT_TRUE(texts.contains(u8("查不到：平均年龄")));
  // This sentence belongs to research without a single item. Here there are items, so only the
  // line of missing facts may appear.
  EXPECT_FALSE(texts.contains(u8("没有查到可引用的公开资料。")));
  auto* row = view.findChild<QWidget*>(u"orvane.minutes.fitRow"_qs);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->accessibleName(), u8("匹配度 82%"));
  const auto markers = view.findChildren<QWidget*>(u"orvane.minutes.stepMarker"_qs);
  ASSERT_EQ(markers.size(), 3);
  // A step with another one after it must leave room for the connecting line, so its minimum
  // height is larger than the bare 10 of the final marker.
  EXPECT_GE(markers[0]->minimumHeight(), 22 + 10);
  EXPECT_EQ(markers[2]->minimumHeight(), 10) << "the last step has no line";

  const auto links = view.findChildren<QLabel*>(u"orvane.minutes.sourceLink"_qs);
  // The two research sources split into one link and one plain text. The http address is still
  // shown in full, so the reader can see it without being able to open it from here.
  ASSERT_EQ(links.size(), 1);
  const auto plain = view.findChildren<QLabel*>(u"orvane.minutes.sourceText"_qs);
  ASSERT_EQ(plain.size(), 1);
  EXPECT_EQ(plain[0]->text(), u"http://acme.example/ir"_qs);
  // Emits the label's own signal, which is what a click on the link would trigger, and so tests
  // the path to the callback without placing the mouse.
  emit links[0]->linkActivated(u"https://acme.example/about"_qs);
  ASSERT_EQ(workspace.openedUrls.size(), 1u);
  EXPECT_EQ(workspace.openedUrls[0], QUrl(u"https://acme.example/about"_qs));
  // Holds for link labels too: setting up a label for link clicks must not drop the flag that lets
  // its text be selected.
  for (const QLabel* label : view.findChildren<QLabel*>()) {
    EXPECT_TRUE(label->textInteractionFlags().testFlag(Qt::TextSelectableByMouse))
        << label->text().toStdString();
  }

  // Without a score there is no bar; the reasons still show. Without items the line says so.
  BriefingMinutes noScore;
  // An absent score is different from a score of 0: no bar row is created, but the reasons keep
  // their own lines.
  noScore.fit = BriefingMinutes::Fit{std::nullopt, {u8("理由")}, {}};
  noScore.research = BriefingMinutes::Research{{}, {u8("年收")}};
  // No callback is needed, since these minutes have no source to open.
  MinutesView second(noScore, appearance_, nullptr);
  EXPECT_EQ(second.findChild<QWidget*>(u"orvane.minutes.fitRow"_qs), nullptr);
  const QStringList secondTexts = labelTexts(second);
  EXPECT_TRUE(secondTexts.contains(u8("✓  理由")));
  EXPECT_TRUE(secondTexts.contains(u8("没有查到可引用的公开资料。")));
  EXPECT_TRUE(secondTexts.contains(u8("查不到：年收")));

  // Empty minutes produce no labels at all, so no headings or placeholder lines are left behind.
  MinutesView empty(BriefingMinutes{}, appearance_, nullptr);
  EXPECT_TRUE(empty.findChildren<QLabel*>().isEmpty());
}

// ---- Record card -----------------------------------------------------------------------------

class BriefingCardTest : public test::BriefingPageTest {
 protected:
  // Hands the card the fixture's own store, workflow and UI state, so a test can act through the
  // card and check the result on those objects, or the reverse.
  BriefingRecordCard::Dependencies deps() {
    return {.store = store_,
            .workflow = workflow_,
            .ui = ui_,
            .chooser = &chooser_,
            .appearance = appearance_,
            .openUrl = nullptr};
  }
  // Returns a copy of a stored record with minutes attached; the store itself is not changed. The
  // id must exist and the record must have a segment, because both are dereferenced unchecked. The
  // minutes are dated 60 seconds after the first segment ended, so that segment does not make them
  // stale.
  BriefingRecord withMinutes(const QUuid& id) {
    BriefingRecord record = *store_.record(id);
    record.minutes = fullMinutes();
    record.minutesTier = BriefingTier::deep;
    record.minutesGeneratedAt = record.segments.first().endedAt.addSecs(60);
    return record;
  }
  // Finds a chip by the last part of its object name. The result is null when the card did not
  // create that chip, which several tests use to check that an action is not offered.
  BriefingChip* chip(const BriefingRecordCard& card, const QString& name) {
    return card.findChild<BriefingChip*>(u"orvane.briefingCard."_qs + name);
  }
  test::FakeFileChooser chooser_;
};

TEST_F(BriefingCardTest, ARecordWithoutSegmentsCountsNothingAndIsDatedTheDistantPast) {
  test::UiLanguage language("zh-CN");
  BriefingRecord record;
  record.id = QUuid::createUuid();
  record.company = u"ACME"_qs;
  // The record is passed straight to the card and never stored, since a record with no segments is
  // the case under test. The counts fall to 0, and the title takes its date from
  // briefingDistantPast() for want of a segment.
  BriefingRecordCard card(record, true, deps());
  EXPECT_EQ(card.findChild<QLabel*>(u"orvane.briefingCard.summary"_qs)->text(),
            u8("未填职位 · 0 段 · 0 字"));
  EXPECT_EQ(card.findChild<QLabel*>(u"orvane.briefingCard.title"_qs)->text(),
            BriefingUI::chineseDateString(u8("yyyy年M月d日 HH:mm"), briefingDistantPast()));
  // No minutes: the standard chip is prominent, nothing to export.
  ASSERT_NE(chip(card, u"standard"_qs), nullptr);
  // Without minutes, generating them is the main action, so this chip stands out and the export
  // chips are not created.
  EXPECT_TRUE(chip(card, u"standard"_qs)->isProminent());
  EXPECT_EQ(chip(card, u"standard"_qs)->text(), u8("标准纪要"));
  EXPECT_EQ(chip(card, u"exportPdf"_qs), nullptr);
  EXPECT_EQ(card.findChild<QWidget*>(u"orvane.minutes"_qs), nullptr);
}

TEST_F(BriefingCardTest, CharactersAreGraphemesOfTheJoinedTranscriptCountedOncePerRecord) {
  // The two newlines count like any other character: 2 + 2 + 2 = 6.
  EXPECT_EQ(record_card::characterCount(u8("ab\n\ncd")), 6);
  // A letter with a combining accent is one character, and so is an emoji with its skin tone.
  // Counting UTF-16 units would give 6 here instead of 2.
  EXPECT_EQ(record_card::characterCount(u8("e\u0301👍🏽")), 2);
  const QDateTime start(QDate(2025, 3, 5), QTime(14, 7));
  const QUuid id = addRecord(u"ACME"_qs, u"ab"_qs, start);
  // The added segment lands in the same record, so the counted text is "ab", a blank-line join and
  // "cd", which is 6 characters.
  store_.appendSegment(
      {QUuid::createUuid(), start.addSecs(700), start.addSecs(800), u"cd"_qs, u"live"_qs},
      u"ACME"_qs, u"Engineer"_qs, QString(), {});
  const BriefingRecord record = *store_.record(id);
  ASSERT_EQ(record.segments.size(), 2);
  BriefingRecordCard card(record, true, deps());
  EXPECT_EQ(card.characterCount(), 6);
  // A rename or a phase change redraws without counting again.
  BriefingRecord renamed = record;
  // Only the company changes. The segments stay the same, so the earlier count is still valid and
  // must be reused.
  renamed.company = u"Beta"_qs;
  card.setRecord(renamed);
  workflow_.generateMinutes(id, BriefingTier::standard);
  scheduler_.runPending();
  EXPECT_EQ(card.characterCounts(), 1);
  BriefingRecord grown = renamed;
  // One more segment adds a join and one letter: 6 + 2 + 1 = 9. This is the change that has to
  // trigger the second count.
  grown.segments.append(
      {QUuid::createUuid(), start.addSecs(900), start.addSecs(950), u"e"_qs, u"live"_qs});
  card.setRecord(grown);
  EXPECT_EQ(card.characterCount(), 9);
  EXPECT_EQ(card.characterCounts(), 2);
}

// A long transcript is counted off the window's thread: the line leaves the count out until it
// arrives, and a count overtaken by a newer record is dropped.
TEST_F(BriefingCardTest, ALongTranscriptIsCountedOnThePoolAndAnOvertakenCountIsDropped) {
  test::UiLanguage language("en-US");
  const QDateTime start(QDate(2025, 3, 5), QTime(14, 7));
  // Two halves plus the two-character join reach the limit even if the limit is odd, so the card
  // takes the pool path without the test naming a size.
  const qsizetype half = BriefingRecordCard::kCountOnPoolFrom / 2;
  BriefingRecord record;
  record.id = QUuid::createUuid();
  record.company = u"ACME"_qs;
  record.segments = {
      {QUuid::createUuid(), start, start.addSecs(60), QString(half, u'a'), u"import:a.txt"_qs},
      {QUuid::createUuid(), start.addSecs(60), start.addSecs(120), QString(half, u'b'),
       u"import:b.txt"_qs}};
  BriefingRecordCard card(record, true, deps());
  auto summary = [&card] {
    return card.findChild<QLabel*>(u"orvane.briefingCard.summary"_qs)->text();
  };
  // The constructor has returned but no events have run, so the result cannot have been delivered
  // yet. The summary must leave the count out instead of showing 0.
  EXPECT_EQ(card.characterCount(), std::nullopt);
  EXPECT_EQ(summary(), u"No position · 2 segments"_qs);

  // A third segment arrives before the first count returns: only its count is shown.
  BriefingRecord grown = record;
  grown.segments.append(
      {QUuid::createUuid(), start.addSecs(120), start.addSecs(180), u"cd"_qs, u"live"_qs});
  card.setRecord(grown);
  const qsizetype expected = 2 * half + 2 + 2 * 2;  // the texts and two "\n\n" joins
  // The result comes back through the event loop, so the loop has to be pumped. The minute is only
  // an upper bound for slow machines; the wait ends as soon as a count is present.
  test::pumpEventsUntil([&card] { return card.characterCount().has_value(); },
                        std::chrono::minutes(1));
  EXPECT_EQ(card.characterCount(), std::optional<qsizetype>(expected));
  EXPECT_EQ(summary(),
            u"No position · 3 segments · "_qs + QString::number(expected) + u" characters"_qs);
  // Both counts were started, but only the newer one may reach the label. The length checked above
  // would be short by 4 if the first had won.
  EXPECT_EQ(card.characterCounts(), 2);
}

TEST_F(BriefingCardTest, MinutesAreStaleOnlyAfterALiveSegmentEndedLater) {
  const QDateTime generated(QDate(2025, 3, 5), QTime(15, 0));
  BriefingRecord record;
  record.minutes = BriefingMinutes{};
  record.minutesGeneratedAt = generated;
  // Builds a one-minute segment from its end time and source, the two values the staleness rule
  // depends on.
  const auto seg = [](const QDateTime& end, const char* source) {
    return BriefingSegment{QUuid::createUuid(), end.addSecs(-60), end, u"x"_qs,
                           QString::fromLatin1(source)};
  };
  // The comparison is strict: a segment ending at the very moment of generation is taken as
  // included, and one second later makes the minutes stale.
  record.segments = {seg(generated, "live")};
  EXPECT_FALSE(record_card::minutesAreStale(record));
  record.segments = {seg(generated.addSecs(1), "live")};
  EXPECT_TRUE(record_card::minutesAreStale(record));
  // An imported segment does not make the minutes stale, even when it ends ten minutes after they
  // were generated.
  record.segments = {seg(generated.addSecs(600), "import:talk.txt")};
  EXPECT_FALSE(record_card::minutesAreStale(record));
  // Without a generation time there is nothing to compare with, so the minutes are not called
  // stale.
  record.minutesGeneratedAt.reset();
  record.segments = {seg(generated.addSecs(600), "live")};
  EXPECT_FALSE(record_card::minutesAreStale(record));
}

TEST_F(BriefingCardTest, WhileWorkingOnlyTheChipsAreDisabledAndAFailureShowsItsMessage) {
  test::UiLanguage language("zh-CN");
  const QUuid id = addRecord(u"ACME"_qs, u8("说明会内容"));
  BriefingRecordCard card(*store_.record(id), true, deps());
  // The click starts the request at once, but its reply waits in the scheduler. The card therefore
  // stays in the working phase until runPending() below.
  chip(card, u"standard"_qs)->click();
  ASSERT_EQ(workflow_.minutesPhase(id), BriefingWorkflow::Phase::working());
  // Only the block of chips is disabled, not the card. Disabling the card would also disable what
  // sits inside it.
  EXPECT_FALSE(card.actionBlock()->isEnabled());
  EXPECT_NE(card.findChild<QWidget*>(u"orvane.briefingCard.working"_qs), nullptr);
  // The menu still opens its pages.
  QAction* rename = card.menu()->findChild<QAction*>(u"orvane.briefingCard.rename"_qs);
  ASSERT_NE(rename, nullptr);
  EXPECT_TRUE(rename->isEnabled());
  // Menu entries only set the modal on the shared UI state. The delete entry below replaces the
  // rename one without closing it first.
  rename->trigger();
  EXPECT_EQ(ui_.modal(), BriefingUI::Modal::rename(id));
  card.menu()->findChild<QAction*>(u"orvane.briefingCard.delete"_qs)->trigger();
  EXPECT_EQ(ui_.modal(), BriefingUI::Modal::deleteRecord(id));

  scheduler_.runPending();  // the fixture's reply never parses
  ASSERT_TRUE(workflow_.minutesPhase(id).has_value());
  EXPECT_EQ(workflow_.minutesPhase(id)->state, BriefingWorkflow::Phase::State::failed);
  // After a failure the chips come back, so the user can try again, and the message shown is the
  // one kept in the workflow's phase.
  EXPECT_TRUE(card.actionBlock()->isEnabled());
  auto* failure = card.findChild<QLabel*>(u"orvane.briefingCard.failure"_qs);
  ASSERT_NE(failure, nullptr);
  EXPECT_EQ(failure->text(), workflow_.minutesPhase(id)->message);

  // The deep tier asks for confirmation first, whereas the standard chip above began generating on
  // the click itself.
  chip(card, u"deep"_qs)->click();
  EXPECT_EQ(ui_.modal(), BriefingUI::Modal::confirmDeep(id));
  chip(card, u"transcript"_qs)->click();
  EXPECT_EQ(ui_.modal(), BriefingUI::Modal::transcript(id));
}

// A record without minutes has nothing to export: said in the interface language, and nothing
// is written.
TEST_F(BriefingCardTest, ARecordWithoutMinutesExportsNothingAndSaysSoInTheInterfaceLanguage) {
  const QUuid id = addRecord(u"ACME"_qs, u8("说明会内容"));
  const BriefingRecord record = *store_.record(id);
  ASSERT_FALSE(record.minutes);
  const QString target = path(u"minutes.md"_qs);
  // Pairs a language tag with its expected message. A null message means the text is derived by
  // conversion, so the loop below works it out instead of reading it from the table.
  const std::pair<const char*, const char*> expected[] = {
      {"en-US", "Export failed: there are no minutes to export yet"},
      {"ko-KR", "내보내기 실패: 내보낼 회의록이 아직 없습니다"},
      {"ja-JP", "書き出しに失敗しました：書き出す議事録がまだありません"},
      {"zh-CN", "导出失败：还没有可导出的纪要"},
      {"zh-TW", nullptr}};  // converted from the Simplified text
  for (const auto& [tag, message] : expected) {
    // The guard lives inside the loop body, so one language is released before the next is set.
    test::UiLanguage language(tag);
    const record_card::ExportOutcome outcome =
        record_card::exportMinutesOutcome(record, record_card::ExportKind::markdown, target);
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.message,
              message ? QString::fromUtf8(message)
                      : convertToTraditionalChinese(u8("导出失败：还没有可导出的纪要")))
        << tag;
  }
  // Checked once after all the attempts, because they share one target: a file left by any of them
  // would be found here.
  EXPECT_FALSE(QFile::exists(target));
}

TEST_F(BriefingCardTest, TheMarkdownExportWritesTheDocumentAndTheCardsOfItsRecordShowTheNotice) {
  test::UiLanguage language("zh-CN");
  // The slash is there on purpose. It would split the proposed file name into a folder and a file,
  // so the name must carry the full-width "／" instead, as checked below.
  const QUuid id = addRecord(u"ACME/Japan"_qs, u8("说明会内容"));
  const BriefingRecord record = withMinutes(id);
  BriefingRecordCard card(record, true, deps());
  // A second card for the same record, built with the flag off. It has no transcript chip but must
  // still show the export notice.
  BriefingRecordCard other(record, false, deps());
  EXPECT_EQ(other.findChild<BriefingChip*>(u"orvane.briefingCard.transcript"_qs), nullptr);
  // With minutes present the chip offers to generate them again and gives up its prominence.
  EXPECT_EQ(chip(card, u"standard"_qs)->text(), u8("重新生成"));
  EXPECT_FALSE(chip(card, u"standard"_qs)->isProminent());
  EXPECT_EQ(card.findChild<QLabel*>(u"orvane.briefingCard.tier"_qs)->text(), u8("深度版"));

  const QString target = path(u"out.md"_qs);
  // Sets the fake chooser's next answer. A path means the user picked it; an empty optional, used
  // further down, means a cancel.
  chooser_.nextSavePath = std::optional<QString>(target);
  chip(card, u"exportMarkdown"_qs)->click();
  ASSERT_EQ(chooser_.saveRequests.size(), 1u);
  EXPECT_EQ(chooser_.saveRequests[0].proposedName, BriefingDocument::fileName(record, u"md"_qs));
  EXPECT_TRUE(chooser_.saveRequests[0].proposedName.startsWith(u8("ACME／Japan_説明会_")));
  QFile file(target);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Compares the file with the document function's output, so the test checks that the export
  // writes it unchanged and does not repeat the format here.
  EXPECT_EQ(QString::fromUtf8(file.readAll()), BriefingDocument::markdown(record, *record.minutes));
  EXPECT_EQ(ui_.notice(), BriefingUI::Notice::ofRecord(id, u8("已导出：out.md")));
  // Every card of the exported record says so; the card of another record does not.
  BriefingRecordCard unrelated(withMinutes(addRecord(u"Globex"_qs, u8("别的说明会"))), true,
                               deps());
  // Both cards were built before the export, so they must pick up the notice while alive. The
  // clicked card has no special role: the notice is matched by record id.
  for (const BriefingRecordCard* each : {&card, &other}) {
    auto* notice = each->findChild<BriefingPageLabel*>(u"orvane.briefingCard.exportMessage"_qs);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), u8("已导出：out.md"));
    EXPECT_EQ(notice->color(), DesignColor::success);
  }
  EXPECT_EQ(unrelated.findChild<QLabel*>(u"orvane.briefingCard.exportMessage"_qs), nullptr);

  // A cancel keeps the message; a folder in the way fails, says why, in the error colour.
  chooser_.nextSavePath = std::optional<QString>();
  chip(card, u"exportPdf"_qs)->click();
  EXPECT_EQ(ui_.notice(), BriefingUI::Notice::ofRecord(id, u8("已导出：out.md")));
  // A folder at the target path cannot be opened as a file, which gives a write failure without
  // depending on permissions. The later isDir() check makes sure the export did not replace the
  // folder.
  const QString folder = path(u"taken.md"_qs);
  ASSERT_TRUE(QDir().mkpath(folder));
  chooser_.nextSavePath = std::optional<QString>(folder);
  chip(card, u"exportMarkdown"_qs)->click();
  ASSERT_TRUE(ui_.notice().has_value());
  EXPECT_TRUE(ui_.notice()->isError);
  EXPECT_TRUE(ui_.notice()->text.startsWith(u8("导出失败："))) << ui_.notice()->text.toStdString();
  auto* failure = card.findChild<BriefingPageLabel*>(u"orvane.briefingCard.exportMessage"_qs);
  ASSERT_NE(failure, nullptr);
  EXPECT_EQ(failure->color(), DesignColor::danger);
  EXPECT_TRUE(QFileInfo(folder).isDir());

  // Another company chosen: the export is over, and so is its notice.
  ui_.setSelectedCompanyKey(u"globex"_qs);
  // The label must be gone, not just emptied, once the selected company changes.
  EXPECT_EQ(card.findChild<QLabel*>(u"orvane.briefingCard.exportMessage"_qs), nullptr);

  chip(card, u"merge"_qs)->click();
  EXPECT_EQ(ui_.modal(), BriefingUI::Modal::mergeCard(id));
}

TEST_F(BriefingCardTest, APdfExportWritesAPdf) {
  const QUuid id = addRecord(u"ACME"_qs, u8("说明会内容"));
  BriefingRecordCard card(withMinutes(id), true, deps());
  const QString target = path(u"out.pdf"_qs);
  chooser_.nextSavePath = std::optional<QString>(target);
  chip(card, u"exportPdf"_qs)->click();
  QFile file(target);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Checks only the file signature, which shows that a PDF was written without tying the test to
  // its layout.
  EXPECT_TRUE(file.read(5).startsWith("%PDF"));
}

TEST_F(BriefingCardTest, AnExportIsTheUsersFileUnderTheirUmaskWhileTheRecordStaysPrivate) {
  // Returns the permission bits, or 07777 when the file cannot be read. That value matches neither
  // expected mode, so a missing file fails the comparison instead of passing by accident.
  const auto modeOf = [](const QString& file) {
    struct stat st {};
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_mode & 07777 : 07777;
  };
  // The umask belongs to the whole process, so the old value is kept and put back at the end. The
  // checks in between are EXPECTs, which do not leave the test before that happens.
  const mode_t previous = ::umask(022);
  const QUuid id = addRecord(u"ACME"_qs, u8("说明会内容"));
  BriefingRecordCard card(withMinutes(id), true, deps());
  for (const char* kind : {"exportMarkdown", "exportPdf"}) {
    const QString target = path(QString::fromLatin1(kind));
    chooser_.nextSavePath = std::optional<QString>(target);
    chip(card, QString::fromLatin1(kind))->click();
    // An ordinary new file gets 0666 with the umask bits removed: 0666 & ~022 = 0644. The stored
    // record must be 0600 under the same umask, so its mode has to be tightened separately.
    EXPECT_EQ(modeOf(target), 0644u) << kind;
  }
  EXPECT_EQ(modeOf(store_.recordUrl(id)), 0600u);
  ::umask(previous);
}

TEST_F(BriefingCardTest, ANarrowCardStacksItsChipsAndNeverSqueezesThem) {
  const QUuid id = addRecord(u"ACME"_qs, u8("说明会内容"));
  BriefingRecordCard card(withMinutes(id), true, deps());
  BriefingChipRow* row = card.generateRow();
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->chips().size(), 3);
  // The size hint is the exact limit: that width still fits in a row, and one pixel less does not.
  EXPECT_TRUE(row->fitsInRow(row->sizeHint().width()));
  EXPECT_FALSE(row->fitsInRow(row->sizeHint().width() - 1));
  // heightForWidth() is negative when a widget does not support it, hence the fixed tall fallback.
  // The width of 220 is what forces the chips to stack.
  card.resize(220, card.heightForWidth(220) > 0 ? card.heightForWidth(220) : 1400);
  card.show();
  // Layout happens while events are processed, so positions and sizes are not settled before this
  // call.
  QApplication::processEvents();
  EXPECT_TRUE(row->isStacked());
  // Compares width and height, so a chip that was stretched fails as well as one that was
  // squeezed.
  for (QWidget* each : row->chips()) EXPECT_EQ(each->size(), each->sizeHint());
  EXPECT_GT(row->chips()[1]->y(), row->chips()[0]->y());
}

// ---- Review ----------------------------------------------------------------------------------

class BriefingReviewTest : public BriefingLiveTest {
 protected:
  // The chooser is null because these tests do not export anything.
  BriefingReviewView::Dependencies deps(BriefingSessionController& briefing) {
    return {.briefing = briefing,
            .workbench = workbench_,
            .store = store_,
            .workflow = workflow_,
            .ui = ui_,
            .chooser = nullptr,
            .appearance = appearance_,
            .openUrl = nullptr};
  }
  // Runs one whole capture. An empty text adds no caption, which gives the blank capture. The
  // clock moves 30 seconds before the end, so a saved segment has a real length.
  void capture(BriefingSessionController& briefing, const QString& text) {
    briefing.beginCapture();
    if (!text.isEmpty()) briefing.ingest({line(text)}, true);
    scheduler_.advance(std::chrono::seconds(30));
    briefing.endCapture();
  }
  // Built from members of the base fixture, which are constructed before this one.
  WorkbenchModel workbench_{*defaults_, scheduler_};
};

TEST_F(BriefingReviewTest, TheLastCaptureShowsItsCardUntilItIsDeleted) {
  test::UiLanguage language("zh-CN");
  auto briefing = controller();
  briefing->setCompany(u"ACME"_qs);
  // The view is created before the first capture and kept throughout, so each later check depends
  // on it following changes by itself.
  BriefingReviewView view(deps(*briefing));
  EXPECT_EQ(view.card(), nullptr) << "empty after launch";
  capture(*briefing, QString());
  EXPECT_EQ(view.card(), nullptr) << "a blank capture saves nothing";

  capture(*briefing, u8("欢迎参加说明会。"));
  ASSERT_NE(view.card(), nullptr);
  EXPECT_EQ(view.findChild<QLabel*>(u"orvane.briefingReview.company"_qs)->text(), u"ACME"_qs);
  EXPECT_EQ(view.card()->record().segments.size(), 1);

  scheduler_.advance(std::chrono::minutes(5));
  // Five minutes after the first capture this still continues the same record, so the card shows
  // two segments and not a new record with one.
  capture(*briefing, u8("研修は三ヶ月です。"));
  ASSERT_NE(view.card(), nullptr);
  EXPECT_EQ(view.card()->record().segments.size(), 2) << "a continued capture adds its segment";

  // The id is copied because the card, and the record it holds, go away when the record is
  // deleted.
  const QUuid id = view.card()->record().id;
  // The rename goes straight to the store, so the label can change only if the view listens to the
  // store.
  store_.rename(id, u"Beta"_qs);
  EXPECT_EQ(view.findChild<QLabel*>(u"orvane.briefingReview.company"_qs)->text(), u"Beta"_qs);

  auto* all = view.findChild<QAbstractButton*>(u"orvane.briefingReview.seeAll"_qs);
  ASSERT_NE(all, nullptr);
  all->click();
  EXPECT_EQ(workbench_.step(), WorkbenchStep::companies);

  store_.deleteRecord(id);
  EXPECT_EQ(view.card(), nullptr);
  // The step is already companies from the earlier click. It is set back so that the final check
  // can pass only if the empty state's button works.
  workbench_.setStep(WorkbenchStep::review);
  auto* open = view.findChild<QAbstractButton*>(u"orvane.briefingReview.openCompanies"_qs);
  ASSERT_NE(open, nullptr);
  open->click();
  EXPECT_EQ(workbench_.step(), WorkbenchStep::companies);
}

// ---- Screenshots ------------------------------------------------------------------------------

// The canvas behind a view, in the appearance's colours, as the work window paints it.
class Backdrop : public QWidget {
 public:
  // Adding the content to the layout makes this widget its parent, so the content is deleted with
  // the backdrop. Callers may pass a plain new widget and must not use it afterwards.
  Backdrop(QWidget* content, const platform::DesktopAppearance& appearance, int width)
      : appearance_(appearance) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->addWidget(content);
    // Takes up the spare height, so short content stays at the top instead of being stretched.
    column->addStretch(1);
    // Sets the width first, then the height that suits it: the height for that width if the layout
    // offers one, otherwise the size hint, and at least 200.
    resize(width, 100);
    resize(width,
           std::max(200, heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height()));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // The colour is resolved at each paint, so switching the appearance changes the background
    // without rebuilding the widget.
    QPainter(this).fillRect(rect(), DesignColor::canvas.resolve(colorSchemeOf(appearance_)));
  }

 private:
  const platform::DesktopAppearance& appearance_;
};

class BriefingScreenshotTest : public BriefingCardTest {
 protected:
  // Grabs the content twice, dark then light, and returns the appearance to dark. The first
  // picture uses the scheme in force on entry, so that must be dark for its name to be right.
  void shoot(QWidget* content, int width, const QString& name) {
    Backdrop backdrop(content, appearance_, width);
    backdrop.show();
    QApplication::processEvents();
    // The height is taken again after the first round of events, when the widgets are shown and
    // their size hints have settled.
    backdrop.resize(width, std::max(200, backdrop.sizeHint().height()));
    QApplication::processEvents();
    grab(backdrop, name + u"-dark.png"_qs);
    appearance_.setPrefersDark(false);
    QApplication::processEvents();
    grab(backdrop, name + u"-light.png"_qs);
    appearance_.setPrefersDark(true);
  }
};

TEST_F(BriefingScreenshotTest, TheLiveSummaryMinutesAndCardStates) {
  test::UiLanguage language("zh-CN");
  {
    // Repeats the set-up of the live fixture's controller(), which is not available here because
    // this class derives from the card fixture.
    auto briefing = std::make_unique<BriefingSessionController>(
        store_, BriefingService(call(), *defaults_, [this] { return scheduler_.wallNow(); }),
        *defaults_, scheduler_, [](const QString&) { return BriefingPersona{}; });
    briefing->setCompany(u"ACME"_qs);
    briefing->setQuestions({{QUuid::createUuid(), u8("研修は何ヶ月ですか？")},
                            {QUuid::createUuid(), u8("配属はいつ決まりますか？")}});
    briefing->beginCapture();
    briefing->ingest({line(u8("本日はお集まりいただきありがとうございます。")),
                      line(u8("研修は三ヶ月です。その後配属が決まります。"))},
                     true);
    // The summary refers to the controller but is destroyed inside shoot(), before the controller
    // leaves this scope.
    auto* summary = new BriefingLiveSummary(*briefing, appearance_);
    shoot(summary, 640, u"briefing-live-summary"_qs);
    briefing->endCapture();
  }
  shoot(new MinutesView(fullMinutes(), appearance_, nullptr), 720, u"minutes-view-full"_qs);

  const QUuid id = addRecord(u"ACME"_qs, u8("本日はお集まりいただきありがとうございます。"));
  shoot(new BriefingRecordCard(*store_.record(id), true, deps()), 640,
        u"briefing-record-card-idle"_qs);
  {
    // The card is built before generation starts, so the picture shows a live change from idle to
    // working. The phase holds during shoot() because the reply waits for runPending() below.
    auto* card = new BriefingRecordCard(*store_.record(id), true, deps());
    workflow_.generateMinutes(id, BriefingTier::standard);
    shoot(card, 640, u"briefing-record-card-working"_qs);
  }
  scheduler_.runPending();
  ASSERT_EQ(workflow_.minutesPhase(id)->state, BriefingWorkflow::Phase::State::failed);
  shoot(new BriefingRecordCard(*store_.record(id), true, deps()), 640,
        u"briefing-record-card-failed"_qs);

  test::UiLanguage traditional("zh-TW");
  // Removing the fit, cards and research leaves old-style minutes, so this picture also covers the
  // single-column layout.
  BriefingRecord stale = withMinutes(id);
  stale.minutes->fit.reset();
  stale.minutes->cards.clear();
  stale.minutes->research.reset();
  // Overrides the time set by withMinutes() and moves it to 60 seconds before the segment ended,
  // the order that makes minutes stale for a live segment.
  stale.minutesGeneratedAt = stale.segments.first().endedAt.addSecs(-60);
  // The notice carries this record's id, so the card built next shows it as its export message.
  ui_.setNotice(
      BriefingUI::Notice::ofRecord(id, UIText::recordExported(u"ACME_説明会_2025-03-05.md"_qs)));
  shoot(new BriefingRecordCard(stale, true, deps()), 640, u"briefing-record-card-stale"_qs);
}

}  // namespace
}  // namespace orvane
