// Small things of the running application a first walk through it meets: a menu entry with an
// ampersand, the new-company form's notes and fields, the hint after the settings window closes.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <algorithm>

#include "app/application.h"
#include "e2e/app_ui_fixture.h"
#include "platform/desktop/desktop_panel.h"
#include "platform/desktop/qt_screen_list.h"
#include "session/translation_session_store.h"
#include "ui/windows/menu_bar_panel_controller.h"
#include "ui/windows/notch_shell_controller.h"
#include "ui/windows/quit_coordinator.h"
#include "ui/windows/workbench_model.h"

namespace orvane::test {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

class WalkDetailsUiTest : public ApplicationUiTest {
 protected:
  QString bankFolder() const { return home() + QStringLiteral("/bank"); }

  // A bank file of `company` in the bank folder, and the settings that point there.
  void writeBank(const QString& company, const QString& markdown) {
    ASSERT_TRUE(QDir().mkpath(bankFolder() + u8("/题库")));
    QFile file(bankFolder() + u8("/题库/") + company + QStringLiteral(".md"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(markdown.toUtf8());
    file.close();
    QJsonObject settings = returningUserSettings();
    settings.insert(QStringLiteral("orvane.interviewBankFolder"), bankFolder());
    writeSettings(settings);
  }

  // The bank page's visible entry rows.
  static QList<QWidget*> entryRows() {
    QList<QWidget*> rows;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      for (QWidget* row : top->findChildren<QWidget*>(QStringLiteral("orvane.bankPage.entry"))) {
        if (row->isVisible()) rows.append(row);
      }
    }
    return rows;
  }

  // Every line of `labels` reads whole in its width: nothing elided, nothing cut below.
  static void expectWhole(const QList<QLabel*>& labels) {
    for (QLabel* line : labels) {
      if (!line->isVisible() || line->text().isEmpty()) continue;
      EXPECT_FALSE(line->text().endsWith(u8("…"))) << line->text().toStdString();
      const QRect needed = line->fontMetrics().boundingRect(
          QRect(0, 0, line->contentsRect().width(), 10000), Qt::TextWordWrap, line->text());
      EXPECT_GE(line->contentsRect().height(), needed.height())
          << line->text().toStdString() << " is cut";
    }
  }
};

// "Company briefing / Q&A session" shows its "&": the menu entry is no mnemonic.
TEST_F(WalkDetailsUiTest, TheAnswerStyleMenuShowsTheAmpersand) {
  writeSettings(returningUserSettings());
  launch();
  ASSERT_NE(waitForQuickStart(), nullptr);
  auto* picker =
      waitForWidget<QAbstractButton>(QStringLiteral("orvane.workbench.answerTemplatePicker"));
  ASSERT_NE(picker, nullptr);
  click(picker);
  auto* menu = waitForWidget<QMenu>(QStringLiteral("orvane.workbench.answerTemplatePicker.menu"));
  ASSERT_NE(menu, nullptr);
  bool found = false;
  for (QAction* action : menu->actions()) {
    if (!action->text().contains(u8("Q&"))) continue;
    found = true;
    // What Qt draws of the text, its mnemonic marks taken out.
    EXPECT_EQ(action->iconText(), u8("Company briefing / Q&A session"));
  }
  EXPECT_TRUE(found);
  settle();
  grabScreen(QStringLiteral("walk-answer-style-menu"));
  menu->close();
}

// "Foo/Bar" is said to be stored as "Foo／Bar" before it is; the form's note fields are plain
// boxes of one line, without a scroll bar while they hold less than they show.
TEST_F(WalkDetailsUiTest, TheNewCompanyFormSaysWhatTheNameBecomes) {
  writeSettings(returningUserSettings());
  launch();
  QAbstractButton* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  QWidget* panel = start->window();
  press(panel, Qt::Key_3, Qt::ControlModifier);
  auto* add = waitForWidget<QAbstractButton>(QStringLiteral("orvane.companies.newCompany"));
  ASSERT_NE(add, nullptr);
  click(add);
  auto* name = waitForWidget<QLineEdit>(QStringLiteral("orvane.companies.newCompanyName"));
  ASSERT_NE(name, nullptr);
  click(name);
  QTest::keyClicks(name, QStringLiteral("Foo/Bar"));
  auto* note = waitForWidget<QLabel>(QStringLiteral("orvane.companies.nameShortened"));
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->text().contains(u8("“／”"))) << note->text().toStdString();
  expectWhole({note});
  for (const char* field :
       {"orvane.companies.newCompanyRequirements", "orvane.companies.newCompanyBriefingNotes",
        "orvane.companies.newCompanyNotes"}) {
    auto* box = find<QPlainTextEdit>(QString::fromLatin1(field));
    ASSERT_NE(box, nullptr) << field;
    EXPECT_FALSE(box->verticalScrollBar()->isVisible()) << field;
  }
  auto* requirements =
      find<QPlainTextEdit>(QStringLiteral("orvane.companies.newCompanyRequirements"));
  ASSERT_NE(requirements, nullptr);
  click(requirements);
  QTest::keyClicks(requirements, QStringLiteral("Robotics degree"));
  settle();
  EXPECT_FALSE(requirements->verticalScrollBar()->isVisible()) << "one line typed";
  grab(panel, QStringLiteral("walk-new-company-slash"));
}

// The hint that Orvane keeps running hangs below the pill, not over it.
TEST_F(WalkDetailsUiTest, TheKeepsRunningHintLeavesThePillReadable) {
  writeSettings(returningUserSettings());
  Application& application = launch();
  QAbstractButton* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  press(start, Qt::Key_Comma, Qt::ControlModifier);
  QWidget* settings = waitForWidget(QStringLiteral("orvane.settings"));
  ASSERT_NE(settings, nullptr);
  application.shell().setExpanded(false);
  ASSERT_TRUE(waitUntil([&] { return !application.shell().state().isExpanded(); }, kWindowTimeout));
  settings->window()->close();
  QWidget* hint = waitForWidget(QStringLiteral("orvane.hintBubble"));
  ASSERT_NE(hint, nullptr);
  platform::DesktopPanel* pill = application.shell().panel();
  ASSERT_NE(pill, nullptr);
  ASSERT_TRUE(pill->isVisible());
  settle();
  const QRectF primary = QGuiApplication::primaryScreen()->geometry();
  const platform::Rect bubble = platform::fromQtRect(QRectF(hint->geometry()), primary);
  const platform::Rect pillFrame = pill->frame();
  EXPECT_EQ(bubble.intersectionArea(pillFrame), 0)
      << "pill from " << pillFrame.minY() << " to " << pillFrame.maxY() << ", hint from "
      << bubble.minY() << " to " << bubble.maxY();
  grabScreen(QStringLiteral("walk-keeps-running-hint"));
}

}  // namespace
}  // namespace orvane::test
