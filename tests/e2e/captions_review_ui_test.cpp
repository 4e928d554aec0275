// The work window's captions page and review page in the real application: the console over a
// running and a paused interview, and the history of saved debrief reports.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <optional>

#include "app/application.h"
#include "e2e/app_ui_fixture.h"
#include "foundation/env.h"
#include "session/translation_session_store.h"
#include "ui/windows/workbench_model.h"
#include "ui/workbench/console_bar_view.h"

namespace orvane::test {
namespace {

// Runs an interview in the real application through the console's running and paused states, then
// ends it and opens the list of old reports. The session store holds the true state, and the tests
// compare the widgets with it after each click. The reports have to be written and their folder
// override set before launch. A second, shorter test goes from the prepare page to the persona
// sheet and checks that closing it with Done changes the workbench state.
QString u8(const char* text) { return QString::fromUtf8(text); }

class CaptionsReviewUiTest : public ApplicationUiTest {
 protected:
  // Two saved debrief reports under ORVANE_MEETINGS_DIR, one per company.
  void writeReports() {
    const QString root = home() + QStringLiteral("/meetings");
    // The folder gives the company, and the file name starts with date and time. The later report
    // belongs to B社, so the expected order, newest first, differs from the order in which the
    // files are written.
    for (const QString& report :
         {u8("A社/2024-05-01 14-30 面试复盘.md"), u8("B社/2024-05-02 09-00 面试复盘.md")}) {
      const QString file = root + QLatin1Char('/') + report;
      ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
      QFile out(file);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly));
      out.write("# 面试复盘\n");
    }
    // The override is kept in a member because a local one would end with this method, before the
    // application is launched.
    meetings_.emplace("ORVANE_MEETINGS_DIR", root);
  }

 private:
  // Empty until writeReports() has written both files, so a test that does not call it runs
  // without the override.
  std::optional<env::ScopedOverride> meetings_;
};

TEST_F(CaptionsReviewUiTest, TheCaptionsPageRunsPausesAndClosesAndTheEndShowsTheHistory) {
  writeReports();
  writeSettings(returningUserSettings());
  Application& application = launch();
  TranslationSessionStore& session = application.session();
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  click(start);
  ASSERT_TRUE(waitUntil([&] { return session.isRunning() && isRecording(); }, kSessionTimeout))
      << session.statusMessage().toStdString();

  ASSERT_NE(openCaptionsPage(), nullptr);
  // This pointer is used again after the pause: the same button is expected to change its look in
  // place.
  auto* button = waitForWidget<StartStopButton>(QStringLiteral("orvane.console.startStop"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), u8("Stop"));
  EXPECT_TRUE(button->look().showsWaveform);
  EXPECT_NE(find(QStringLiteral("orvane.console.audioInputSummary")), nullptr);
  EXPECT_NE(find(QStringLiteral("orvane.console.lock")), nullptr);
  EXPECT_EQ(find(QStringLiteral("orvane.console.audioInput")), nullptr) << "locked while running";
  settle(std::chrono::milliseconds(1000));
  QWidget* window = button->window();
  grab(window, QStringLiteral("captions-page-running"));

  auto* pause = find<QAbstractButton>(QStringLiteral("orvane.console.pause"));
  ASSERT_NE(pause, nullptr);
  click(pause);
  ASSERT_TRUE(waitUntil([&] { return session.isPaused(); }, kWindowTimeout));
  // The text stays "Stop" while paused, so the pause shows only in the missing waveform and the
  // button's kind.
  EXPECT_EQ(button->text(), u8("Stop"));
  EXPECT_FALSE(button->look().showsWaveform);
  EXPECT_EQ(button->look().kind, PillButtonKind::paused);
  settle();
  grab(window, QStringLiteral("captions-page-paused"));

  // Escape is sent to the button, which lies inside the page; the page closes, but the session
  // must go on so that it can be ended from the live step.
  press(button, Qt::Key_Escape);
  ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("orvane.console.startStop")) == nullptr; },
                        kWindowTimeout));
  EXPECT_TRUE(session.isRunning()) << "closing the page leaves the session running";

  auto* end = waitForWidget<QAbstractButton>(QStringLiteral("orvane.workbench.liveEnd"));
  ASSERT_NE(end, nullptr);
  click(end);
  QWidget* review = waitForWidget(QStringLiteral("orvane.workbench.reviewPage"), kSessionTimeout);
  ASSERT_NE(review, nullptr);
  auto* toggle =
      waitForWidget<QAbstractButton>(QStringLiteral("orvane.review.reviewHistoryToggle"));
  ASSERT_NE(toggle, nullptr);
  click(toggle);
  // Waiting for the second row means both reports are listed before the first row is read.
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.review.historyRow.1")), nullptr);
  auto* newest = find<QAbstractButton>(QStringLiteral("orvane.review.historyRow.0"));
  ASSERT_NE(newest, nullptr);
  // The row is built from the path: "B社/2024-05-02 09-00 …" becomes "2024-05-02 09:00  B社", with a
  // colon in the time and the company last.
  EXPECT_EQ(newest->text(), u8("2024-05-02 09:00  B社"));
  settle();
  grab(toggle->window(), QStringLiteral("review-history"));
}

TEST_F(CaptionsReviewUiTest, ThePreparePagesEditOpensThePersonaPage) {
  writeSettings(returningUserSettings());
  Application& application = launch();
  ASSERT_NE(waitForQuickStart(), nullptr);
  auto* edit = waitForWidget<QAbstractButton>(QStringLiteral("orvane.workbench.personaEdit"));
  ASSERT_NE(edit, nullptr);
  click(edit);
  QWidget* sheet = waitForWidget(QStringLiteral("orvane.personaSheet"));
  ASSERT_NE(sheet, nullptr);
  ASSERT_NE(find(QStringLiteral("orvane.personaSheet.persona")), nullptr);
  settle();
  grab(sheet->window(), QStringLiteral("persona-page"));
  auto* done = find<QAbstractButton>(QStringLiteral("orvane.sheetHeader.done"));
  ASSERT_NE(done, nullptr);
  click(done);
  // The sheet has to be gone before the persona state is read, so the check sees the result of a
  // finished closing.
  ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("orvane.personaSheet")) == nullptr; },
                        kWindowTimeout));
  EXPECT_TRUE(application.workbench().isPersonaConfirmed()) << "Done confirms the persona";
}

}  // namespace
}  // namespace orvane::test
