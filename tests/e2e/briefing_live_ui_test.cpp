// The live briefing summary, the briefing review with its record card and the card's exports in
// the real application: briefing mode on for ACME with two prepared questions, the cloud's live
// hints and minutes from the fake service (this computer's device secret in a keyring on a
// private session bus).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include "app/application.h"
#include "app/reply_assist_stores.h"
#include "briefing/briefing_store.h"
#include "briefing/briefing_ui.h"
#include "e2e/app_ui_fixture.h"
#include "e2e/briefing_settings.h"
#include "e2e/heard_lines.h"
#include "model/text/ui_text_briefing_live.h"
#include "platform/desktop/file_chooser.h"
#include "session/translation_session_store.h"
#include "support/private_secret_service.h"
#include "ui/windows/notch_shell_controller.h"
#include "ui/workbench/workbench_view.h"

namespace orvane::test {
namespace {

// Takes one briefing through its whole life in the application: recorded, hinted at live,
// reviewed, summarised, exported, renamed and deleted. The JSON builders supply the cloud's
// answers, and answerAiByTask picks one by the task named in each request. The fixture adds a
// private keyring bus and helpers that read labels, fill in the save dialog and reopen the folded
// panel. The bus, the replies and the settings must be in place before launch. After that the
// stages depend on each other, since all of them work on the single record saved when the session
// stops.
QString u8(const char* text) { return QString::fromUtf8(text); }

// One server-sent event: a "data: " line closed by a blank line. Compact JSON keeps it on one
// line, as a raw line break would split the event.
QByteArray delta(const QString& text) {
  return "data: " +
         QJsonDocument(QJsonObject{{QStringLiteral("delta"), text}})
             .toJson(QJsonDocument::Compact) +
         "\n\n";
}

// The object travels as text inside the delta, so it is encoded twice: {"asked":[]} is sent as
// {"delta":"{\"asked\":[]}"}. A separate event then marks the end of the stream.
ScriptedReply streamed(const QJsonObject& object) {
  return ScriptedReply::eventStream(
      {delta(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact))),
       "data: {\"done\":true}\n\n"});
}

// The counts checked later come from here. The one `answered` entry has index 0, the first
// prepared question, and moves the covered count from 0 / 2 to 1 / 2; the two points give the
// noted count of 2.
QJsonObject liveReply() {
  return QJsonObject{{QStringLiteral("points"), QJsonArray{u8("公司介绍"), u8("研修三个月")}},
                     {QStringLiteral("answered"),
                      QJsonArray{QJsonObject{{QStringLiteral("i"), 0},
                                             {QStringLiteral("quote"), u8("研修は三ヶ月です")}}}},
                     {QStringLiteral("asked"), QJsonArray{}},
                     {QStringLiteral("suggestions"),
                      QJsonArray{QJsonObject{{QStringLiteral("ja"), u8("配属はいつ決まりますか")},
                                             {QStringLiteral("zh"), u8("什么时候定部门")},
                                             {QStringLiteral("why"), u8("关心职业规划")}}}}};
}

// Serves the standard and the deep request alike, so the text cannot tell which tier was stored.
// The exports are searched for its company and its training line, so a change to either must be
// made there too. Some lists and strings are left empty on purpose of the format: the reply has
// every key even when there is nothing to say.
QJsonObject minutesReply() {
  return QJsonObject{
      {QStringLiteral("company"), QStringLiteral("ACME")},
      {QStringLiteral("summary"), u8("ACME 做企业软件，新人研修三个月，配属在研修后决定。")},
      {QStringLiteral("business"), QJsonArray{u8("面向制造业的生产管理软件")}},
      {QStringLiteral("ideal_person"),
       QJsonObject{{QStringLiteral("wanted"), QJsonArray{u8("主动提问的人")}},
                   {QStringLiteral("fit"), QJsonArray{}},
                   {QStringLiteral("not_fit"), QJsonArray{}}}},
      {QStringLiteral("training"), QJsonArray{u8("三个月集中研修")}},
      {QStringLiteral("selection"),
       QJsonObject{{QStringLiteral("steps"),
                    QJsonArray{QJsonObject{{QStringLiteral("label"), QStringLiteral("ES")},
                                           {QStringLiteral("date"), u8("4月10日")},
                                           {QStringLiteral("note"), QString()}},
                               QJsonObject{{QStringLiteral("label"), u8("一面")},
                                           {QStringLiteral("date"), QString()},
                                           {QStringLiteral("note"), u8("线上")}}}},
                   {QStringLiteral("notes"), QJsonArray{}}}},
      {QStringLiteral("prepared_questions"),
       QJsonArray{QJsonObject{{QStringLiteral("question"), QStringLiteral("How is training done?")},
                              {QStringLiteral("status"), QStringLiteral("answered")},
                              {QStringLiteral("answer"), u8("三个月集中研修")},
                              {QStringLiteral("quote"), u8("研修は三ヶ月です")},
                              {QStringLiteral("asked"), QStringLiteral("no")}}}},
      {QStringLiteral("reverse_questions"),
       QJsonArray{QJsonObject{{QStringLiteral("ja"), u8("配属はいつ決まりますか")},
                              {QStringLiteral("zh"), u8("什么时候定部门")},
                              {QStringLiteral("why"), QString()}}}}};
}

class BriefingLiveUiTest : public ApplicationUiTest {
 protected:
  void TearDown() override {
    // The base class goes first, while the bus and its address still exist. In the opposite order,
    // whatever it still has to shut down would lose the bus underneath it.
    ApplicationUiTest::TearDown();
    secrets_.reset();
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }

  // Has to run before launch, because the application learns of the private bus through the
  // environment. FAIL only returns from this function, so the test wraps the call in
  // ASSERT_NO_FATAL_FAILURE to stop as well.
  void startSecretService() {
    auto secrets = PrivateSecretService::start(path(QStringLiteral("bus")), home(),
                                               path(QStringLiteral("run")));
    // Installed by scripts/install-deps: a bus or keyring that does not start is a failure.
    if (!secrets) FAIL() << "no Secret Service: " << secrets.error().toStdString();
    // Moved into the fixture so that the bus outlives this function and lasts until TearDown.
    secrets_ = std::move(*secrets);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", secrets_->address().toUtf8().constData(), 1);
  }

  // Replies to each AI request by its task; records the tasks asked.
  void answerAiByTask() {
    // The choice rests on the request body alone, so requests may come in any order and be
    // repeated, unlike with a fixed list of replies.
    cloud().respond("POST", "/v1/ai/stream", [](const RecordedRequest& request) {
      const QString task = request.jsonBody().value(QStringLiteral("task")).toString();
      if (task == QLatin1String("briefing_live")) return streamed(liveReply());
      if (task == QLatin1String("briefing_minutes") || task == QLatin1String("briefing_deep")) {
        return streamed(minutesReply());
      }
      // A task the test does not expect gets an error instead of a plausible answer.
      return ScriptedReply::json(404, R"({"error":"not_found"})");
    });
  }

  // Built afresh from the fake cloud's request log at each call, in log order and with repeats.
  // The test therefore asks whether a task is contained, not how often, and prints the list when a
  // wait fails.
  QStringList tasksAsked() {
    QStringList tasks;
    for (const RecordedRequest& request : cloud().requests("/v1/ai/stream")) {
      tasks.append(request.jsonBody().value(QStringLiteral("task")).toString());
    }
    return tasks;
  }

  // A missing label gives an empty string instead of a failure, so this can be polled before the
  // label exists.
  QString labelText(const QString& name) const {
    auto* label = find<QLabel>(name);
    return label ? label->text() : QString();
  }

  // Types `file` into the open save dialog and saves.
  void saveInDialog(const QString& file) {
    // A failed ASSERT in here leaves only this helper; the caller then goes on to wait for the
    // exported file and stops there.
    auto* dialog =
        waitForWidget<QFileDialog>(QString::fromLatin1(platform::QtFileChooser::kDialogObjectName));
    ASSERT_NE(dialog, nullptr);
    // "fileNameEdit" and "buttonBox" are the object names inside Qt's own file dialog, so this
    // works only while the chooser shows that dialog and not a native one.
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    // The suggested name starts with the record's company, so this prefix holds only as long as
    // the record is still called ACME.
    EXPECT_TRUE(name->text().startsWith(QStringLiteral("ACME_"))) << name->text().toStdString();
    click(name);
    // Replaces the whole suggestion, folder included, with the test's path.
    name->setText(file);
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(buttons, nullptr);
    QAbstractButton* save = buttons->button(QDialogButtonBox::Save);
    ASSERT_NE(save, nullptr);
    click(save);
  }

  // The start folds the panel into its pill; a tap on the pill opens it again once the fold is
  // over: the panel is folded with its pill showing, or open with the work view.
  QWidget* openPanel() {
    // Both the state and the pill are required, so a panel still on its way between the two forms
    // counts as neither folded nor open.
    const auto folded = [&] {
      return !app().shell().state().isExpanded() &&
             find(QStringLiteral("orvane.shell.pill")) != nullptr;
    };
    const auto open = [&] {
      return app().shell().state().isExpanded() &&
             find(QStringLiteral("orvane.workbench")) != nullptr;
    };
    if (!waitUntil([&] { return folded() || open(); }, kWindowTimeout)) {
      ADD_FAILURE() << "the panel is neither folded into its pill nor open";
      return nullptr;
    }
    // Only a folded panel needs the tap; an open one already has the work view that the next line
    // waits for.
    if (folded()) click(find(QStringLiteral("orvane.shell.pill")));
    return waitForWidget(QStringLiteral("orvane.workbench"));
  }

  // Owns the private bus and keyring; TearDown releases it after the base class is done.
  std::unique_ptr<PrivateSecretService> secrets_;
};

TEST_F(BriefingLiveUiTest, TheLiveSummaryTheReviewAndTheMinutesExports) {
  ASSERT_NO_FATAL_FAILURE(startSecretService());
  // Answers the device's sign-in with a token.
  cloud().script("POST", "/v1/device/session",
                 {ScriptedReply::json(200, R"({"token":"device-1","account":{}})")});
  answerAiByTask();
  QJsonObject settings = returningUserSettings();
  const QJsonObject briefing = briefingSettings(QStringLiteral("ACME"));
  // insert() replaces a key that is already there, so the briefing settings win over the returning
  // user's.
  for (auto it = briefing.begin(); it != briefing.end(); ++it) settings.insert(it.key(), *it);
  writeSettings(settings);
  Application& application = launch();
  TranslationSessionStore& session = application.session();

  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  QWidget* panel = start->window();
  press(panel, Qt::Key_Return, Qt::ControlModifier);
  // Waits for the session's own state and for actual recording, as the first alone would not show
  // that sound is being captured.
  ASSERT_TRUE(waitUntil([&] { return session.isRunning() && isRecording(); }, kSessionTimeout))
      << session.statusMessage().toStdString();
  ASSERT_NE(openPanel(), nullptr);
  // The start leaves the work view on the prepare step; the top bar's button returns to live.
  if (auto* back = find<QAbstractButton>(QStringLiteral("orvane.workbench.returnToLive"))) {
    // The button is optional: without it there is nothing to return from, and the wait below
    // decides whether the live view is there.
    click(back);
  }
  QWidget* live = waitForWidget(QStringLiteral("orvane.briefingLive"));
  // Only gathers the names of the visible widgets for the failure message; the ASSERT after it is
  // what ends the test.
  if (live == nullptr) {
    QStringList names;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (!top->isVisible()) continue;
      for (QWidget* w : top->findChildren<QWidget*>()) {
        if (w->isVisible() && w->objectName().startsWith(u"orvane."_qs))
          names.append(w->objectName());
      }
    }
    ADD_FAILURE() << names.join(u' ').toStdString();
  }
  ASSERT_NE(live, nullptr);
  // Taken again from the live view, so that later key presses and screenshots go to the window
  // that holds it.
  panel = live->window();
  // Two questions were prepared in the settings, and no reply has covered one yet.
  EXPECT_EQ(labelText(QStringLiteral("orvane.briefingLive.coveredCount")), u"0 / 2"_qs);
  EXPECT_NE(find(QStringLiteral("orvane.briefingLive.toAsk")), nullptr);

  // Speech played before the application listens could be lost, so the sentence waits for this.
  ASSERT_TRUE(waitUntilListening()) << app().session().statusMessage().toStdString();
  ASSERT_TRUE(speak(QStringLiteral("my name is john")));
  ASSERT_TRUE(waitUntil([&] { return !heardLines(session).isEmpty(); }, kCaptionTimeout));
  settle(std::chrono::milliseconds(800));
  grab(panel, QStringLiteral("e2e-briefing-live"));

  // 刷新提示 asks the cloud; its reply covers the first question and suggests one to ask.
  auto* refresh = waitForWidget<QAbstractButton>(QStringLiteral("orvane.briefingLive.refresh"));
  ASSERT_NE(refresh, nullptr);
  ASSERT_TRUE(refresh->isEnabled());
  click(refresh);
  // The label is read anew at each poll; the count can only change once the streamed reply has
  // been taken in.
  ASSERT_TRUE(waitUntil(
      [&] { return labelText(QStringLiteral("orvane.briefingLive.coveredCount")) == u"1 / 2"_qs; },
      std::chrono::seconds(20)))
      << tasksAsked().join(u',').toStdString();
  EXPECT_TRUE(tasksAsked().contains(QStringLiteral("briefing_live")));
  EXPECT_EQ(labelText(QStringLiteral("orvane.briefingLive.notedPoints")), u"2"_qs);
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.briefingLive.suggestions")), nullptr);
  EXPECT_NE(find(QStringLiteral("orvane.briefingLive.covered")), nullptr);
  settle(std::chrono::milliseconds(800));
  grab(panel, QStringLiteral("e2e-briefing-live-hints"));

  // Stopping saves the talk under ACME; Ctrl+2 is the review step.
  press(panel, Qt::Key_Return, Qt::ControlModifier);
  // isStarting() is checked too, because a session that is still starting is not running either
  // and would pass for a stopped one.
  ASSERT_TRUE(
      waitUntil([&] { return !session.isRunning() && !session.isStarting(); }, kSessionTimeout));
  QWidget* work = openPanel();
  ASSERT_NE(work, nullptr);
  // The panel may have folded and opened again since, so its window is looked up once more before
  // the next key press.
  panel = work->window();
  press(panel, Qt::Key_2, Qt::ControlModifier);
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.briefingReview")), nullptr);
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.briefingCard")), nullptr);
  EXPECT_EQ(labelText(QStringLiteral("orvane.briefingReview.company")), u"ACME"_qs);
  settle(std::chrono::milliseconds(800));
  grab(panel, QStringLiteral("e2e-briefing-review"));

  // The standard chip asks for the minutes; the card shows them.
  auto* standard = waitForWidget<QAbstractButton>(QStringLiteral("orvane.briefingCard.standard"));
  ASSERT_NE(standard, nullptr);
  click(standard);
  // On a timeout the message gives the tasks asked and the card's own failure text, which
  // separates a request never sent from a reply the card turned down.
  ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("orvane.minutes")) != nullptr; },
                        std::chrono::seconds(30)))
      << tasksAsked().join(u',').toStdString() << " "
      << labelText(QStringLiteral("orvane.briefingCard.failure")).toStdString();
  EXPECT_TRUE(tasksAsked().contains(QStringLiteral("briefing_minutes")));
  settle(std::chrono::milliseconds(800));
  grab(panel, QStringLiteral("e2e-briefing-minutes"));

  // Both exports through the real save dialog.
  const QString pdf = path(QStringLiteral("exports/acme.pdf"));
  const QString markdown = path(QStringLiteral("exports/acme.md"));
  // The target folder is created up front, so that the dialog is given a path it can save to.
  ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("exports"))));
  click(waitForWidget<QAbstractButton>(QStringLiteral("orvane.briefingCard.exportPdf")));
  saveInDialog(pdf);
  ASSERT_TRUE(waitUntil([&] { return QFile::exists(pdf); }, std::chrono::seconds(10)));
  // The message may come after the file, hence its own wait. Ending in "acme.pdf" also shows that
  // the typed name was used, not the suggested "ACME_" one.
  EXPECT_TRUE(waitUntil(
      [&] {
        return labelText(QStringLiteral("orvane.briefingCard.exportMessage"))
            .endsWith(QStringLiteral("acme.pdf"));
      },
      std::chrono::seconds(5)));
  const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  // The PDF's text is checked only where pdftotext is installed; the "-" argument sends the text
  // to standard output.
  if (!pdftotext.isEmpty()) {
    QProcess text;
    text.start(pdftotext, {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(20000));
    EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains(QStringLiteral("ACME")));
  }
  click(waitForWidget<QAbstractButton>(QStringLiteral("orvane.briefingCard.exportMarkdown")));
  saveInDialog(markdown);
  ASSERT_TRUE(waitUntil([&] { return QFile::exists(markdown); }, std::chrono::seconds(10)));
  QFile written(markdown);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QString body = QString::fromUtf8(written.readAll());
  EXPECT_TRUE(body.contains(QStringLiteral("ACME")));
  // This line comes from minutesReply, so the export must hold the generated minutes and not just
  // the record's heading.
  EXPECT_TRUE(body.contains(u8("三个月集中研修")));

  // The card's pages: the transcript, closed again by its close symbol.
  click(waitForWidget<QAbstractButton>(QStringLiteral("orvane.briefingCard.transcript")));
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.briefing.transcriptPage")), nullptr);
  settle(std::chrono::milliseconds(800));
  grab(panel, QStringLiteral("e2e-briefing-transcript-page"));
  click(waitForWidget<QAbstractButton>(QStringLiteral("orvane.briefingPage.close")));
  // The page must be gone before the next click, which is meant for the card behind it.
  ASSERT_TRUE(
      waitUntil([&] { return find(QStringLiteral("orvane.briefing.transcriptPage")) == nullptr; },
                std::chrono::seconds(5)));

  // The deep chip asks first; the confirmation sends the deep request and the record keeps its
  // tier.
  BriefingStore& store = application.replyStores().briefings();
  ASSERT_EQ(store.records().size(), 1);
  // The id stays valid through the rename and the deletion, so the record is looked up by it from
  // here on rather than by company or position.
  const QUuid id = store.records().first().id;
  click(waitForWidget<QAbstractButton>(QStringLiteral("orvane.briefingCard.deep")));
  auto* confirm = waitForWidget<QAbstractButton>(QStringLiteral("orvane.briefingPage.confirm"));
  ASSERT_NE(confirm, nullptr);
  click(confirm);
  ASSERT_TRUE(waitUntil(
      [&] {
        // Fetched again at each poll, since a copy taken earlier would not show the new tier. The
        // tier is the evidence here, because both kinds of minutes have the same text.
        const auto record = store.record(id);
        return record && record->minutesTier == BriefingTier::deep;
      },
      std::chrono::seconds(30)))
      << tasksAsked().join(u',').toStdString();
  EXPECT_TRUE(tasksAsked().contains(QStringLiteral("briefing_deep")));
  // Record files are named by the id in upper case without braces; on a case-sensitive file system
  // a lower-case name would not be found.
  QFile stored(store.directory() + QStringLiteral("/records/") +
               id.toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".json"));
  if (stored.open(QIODevice::ReadOnly)) {
    EXPECT_EQ(QJsonDocument::fromJson(stored.readAll()).object().value("minutesTier").toString(),
              QStringLiteral("deep"));
  }

  // Rename from the card's menu: the header follows.
  click(waitForWidget<QAbstractButton>(QStringLiteral("orvane.briefingCard.more")));
  ASSERT_TRUE(
      chooseMenuEntry(QStringLiteral("orvane.briefingCard.menu"), UIText::recordRenameMenuItem()));
  auto* field = waitForWidget<QLineEdit>(QStringLiteral("orvane.briefingPage.nameField"));
  ASSERT_NE(field, nullptr);
  // Without the selection, "Beta" would be typed into the old name instead of replacing it.
  field->selectAll();
  QTest::keyClicks(field, QStringLiteral("Beta"));
  click(waitForWidget<QAbstractButton>(QStringLiteral("orvane.briefingPage.save")));
  ASSERT_TRUE(waitUntil(
      [&] { return labelText(QStringLiteral("orvane.briefingReview.company")) == u"Beta"_qs; },
      std::chrono::seconds(5)));

  // The merge chip opens the card-merge case of the shared page state.
  // The merge chip opens the card-merge case of the shared page state (its page comes with the
  // company pages; without it the host closes the case again).
  BriefingUI& pages = application.replyStores().briefingUI();
  // Counts changes because the case may be closed again at once: modal() would then read empty
  // afterwards, though it had been open.
  int changes = 0;
  const QMetaObject::Connection watch =
      QObject::connect(&pages, &BriefingUI::modalChanged, [&changes] { ++changes; });
  click(waitForWidget<QAbstractButton>(QStringLiteral("orvane.briefingCard.merge")));
  // The lambda holds a reference to the local counter, so the connection must not outlast it.
  // Cutting it here also keeps the reset below out of the count.
  QObject::disconnect(watch);
  EXPECT_GE(changes, 1);
  // If the case stayed open, it is cleared by hand so that it does not stand in the way of the
  // card's menu.
  if (pages.modal()) pages.setModal(std::nullopt);
  settle();
  // The panel may have folded into its pill meanwhile; open it on the review again.
  if (find(QStringLiteral("orvane.briefingCard.more")) == nullptr) {
    QWidget* again = openPanel();
    ASSERT_NE(again, nullptr);
    panel = again->window();
    // A reopened panel need not be on the review step, so it is chosen again to bring the card
    // back.
    press(panel, Qt::Key_2, Qt::ControlModifier);
  }

  // Delete from the menu: the review turns to its empty state.
  click(waitForWidget<QAbstractButton>(QStringLiteral("orvane.briefingCard.more")));
  ASSERT_TRUE(
      chooseMenuEntry(QStringLiteral("orvane.briefingCard.menu"), UIText::recordDeleteMenuItem()));
  click(waitForWidget<QAbstractButton>(QStringLiteral("orvane.briefingPage.delete")));
  // The record leaving the store is the proof of deletion; the empty review is checked separately
  // below.
  ASSERT_TRUE(waitUntil([&] { return !store.record(id).has_value(); }, std::chrono::seconds(5)));
  settle();
  // openPanel copes with either form of the panel, so it does not matter whether the deletion left
  // it open or folded.
  QWidget* shown = openPanel();
  ASSERT_NE(shown, nullptr);
  press(shown->window(), Qt::Key_2, Qt::ControlModifier);
  QWidget* empty = waitForWidget(QStringLiteral("orvane.briefingReview.empty"));
  ASSERT_NE(empty, nullptr);
  grab(empty->window(), QStringLiteral("e2e-briefing-review-empty"));
}

}  // namespace
}  // namespace orvane::test
