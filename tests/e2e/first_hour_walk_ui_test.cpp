// A new user's first hour, walked as a user walks it, under the window manager: the guide with
// its defaults, a start by keyboard, two sentences heard and translated, the end and the review,
// the companies, a company chosen on the prepare page, a relaunch that shows it, and the answers
// toggled.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>

#include "app/application.h"
#include "app/reply_assist_stores.h"
#include "e2e/app_ui_fixture.h"
#include "e2e/heard_lines.h"
#include "interview/reply/reply_assist_store.h"
#include "model/caption_line.h"
#include "model/workbench_navigation.h"
#include "session/translation_session_store.h"
#include "ui/briefing/companies_view.h"
#include "ui/design/menu_value_label.h"
#include "ui/notch/caption_line_view.h"
#include "ui/notch/turn_transcript_model.h"
#include "ui/notch/turn_transcript_text.h"
#include "ui/windows/notch_shell_controller.h"
#include "ui/windows/workbench_model.h"

namespace orvane::test {
namespace {

class FirstHourWalkUiTest : public ApplicationUiTest {
 protected:
  static QString onboarding(const char* control) {
    return QStringLiteral("orvane.onboarding.") + QString::fromLatin1(control);
  }

  // The panel is open on its content and keeps so for a while.
  bool staysExpanded() {
    settle(std::chrono::milliseconds(800));
    return app().shell().state().isExpanded() &&
           find(QStringLiteral("orvane.workbench")) != nullptr;
  }

  // Whether an answer display is on screen: the window or caption bar, or the notch's answer.
  bool answersShown() const {
    return find(QStringLiteral("orvane.prompter")) != nullptr ||
           find(QStringLiteral("orvane.notchAnswer.pill")) != nullptr ||
           find(QStringLiteral("orvane.notchAnswer.leftWing")) != nullptr;
  }

  // Whether `text` reads as the Spanish of `source` rather than a notice in the English of the
  // interface: it has none of the English words a notice has and no Spanish sentence has.
  static bool readsAsSpanish(const QString& text, const QString& source) {
    static const QStringList english{
        QStringLiteral("the"),    QStringLiteral("can't"),       QStringLiteral("cannot"),
        QStringLiteral("your"),   QStringLiteral("this"),        QStringLiteral("account"),
        QStringLiteral("may"),    QStringLiteral("translation"), QStringLiteral("unavailable"),
        QStringLiteral("failed"), QStringLiteral("not"),         QStringLiteral("keyring")};
    const QStringList heard = source.toLower().split(u' ', Qt::SkipEmptyParts);
    for (const QString& word : text.toLower().split(
             QRegularExpression(QStringLiteral("[\\s.,:;!?]+")), Qt::SkipEmptyParts)) {
      if (english.contains(word) && !heard.contains(word)) return false;
    }
    return !text.trimmed().isEmpty() && text.trimmed() != source.trimmed();
  }

  // A finished line with its translation, not a notice.
  static std::optional<CaptionLine> translatedLine(const TranslationSessionStore& session) {
    for (const CaptionLine& line : session.lines()) {
      if (line.isFinal && !line.translatedSourceText.trimmed().isEmpty() &&
          readsAsSpanish(line.translatedText, line.sourceText)) {
        return line;
      }
    }
    return std::nullopt;
  }

  // Whether a caption row of the open captions page shows `text` in a column.
  bool boardShows(const QString& text) const {
    QWidget* feed = find(QStringLiteral("orvane.captionFeed.scrollArea"));
    if (feed == nullptr) return false;
    for (QWidget* child : feed->findChildren<QWidget*>()) {
      // The row type has no meta-object of its own.
      auto* row = dynamic_cast<CaptionLineView*>(child);
      if (row == nullptr || !row->isVisible()) continue;
      for (TurnTranscriptText* column : row->columns()) {
        if (column->model().shownText().contains(text)) return true;
      }
    }
    return false;
  }

  // The meeting records saved under the home, with their texts.
  QStringList savedRecords() const {
    QStringList texts;
    QDirIterator files(home(), {QStringLiteral("*会议记录*.md")},
                       QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
      QFile file(files.next());
      if (file.open(QIODevice::ReadOnly)) texts.append(QString::fromUtf8(file.readAll()));
    }
    return texts;
  }

  static QString kind(const char* segment) {
    return QStringLiteral("orvane.workbench.quickKindPicker.") + QString::fromLatin1(segment);
  }

  MenuValueButton* companyPicker() const {
    return find<MenuValueButton>(QStringLiteral("orvane.workbench.companyPicker"));
  }
};

TEST_F(FirstHourWalkUiTest, ANewUserGoesFromTheGuideThroughASessionToAChosenCompanyAndBack) {
  ASSERT_FALSE(QFile::exists(settingsFile()));
  launch();

  // The guide with its defaults: Next, Next, Get started.
  auto* primary = waitForWidget<QAbstractButton>(onboarding("primary"));
  ASSERT_NE(primary, nullptr);
  QWidget* panel = primary->window();
  settle();
  grabScreen(QStringLiteral("walk-01-guide-languages"));
  click(primary);
  ASSERT_NE(waitForWidget(onboarding("permissionsPage")), nullptr);
  // The sound server records the computer's audio: the card says so by itself.
  EXPECT_NE(waitForWidget(onboarding("systemAudioAllowed")), nullptr);
  settle();
  grabScreen(QStringLiteral("walk-02-guide-permissions"));
  click(primary);
  ASSERT_NE(waitForWidget(onboarding("profilePage")), nullptr);
  grabScreen(QStringLiteral("walk-03-guide-profile"));
  click(primary);
  ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("orvane.onboarding")) == nullptr; },
                        kWindowTimeout));
  ASSERT_NE(waitForQuickStart(), nullptr);
  EXPECT_TRUE(staysExpanded());
  grabScreen(QStringLiteral("walk-04-prepare"));

  // Ctrl+Return starts; the work window turns to the live step with the answers shown.
  TranslationSessionStore& session = app().session();
  typeKey(panel, Qt::Key_Return, Qt::ControlModifier);
  ASSERT_TRUE(waitUntil([&] { return session.isRunning() && isRecording(); }, kSessionTimeout))
      << session.statusMessage().toStdString();
  EXPECT_EQ(app().workbench().step(), WorkbenchStep::live);
  EXPECT_TRUE(waitUntil([&] { return answersShown(); }, kWindowTimeout)) << "the answer form";
  ASSERT_TRUE(waitUntilListening()) << app().session().statusMessage().toStdString();
  grabScreen(QStringLiteral("walk-05-live"));

  // Two sentences; a translated line, not a notice, on screen.
  ASSERT_TRUE(speak(QStringLiteral("my name is john")));
  // The first sentence is heard to its end, a line of its own, before the second begins.
  ASSERT_TRUE(waitUntil([&] { return !heardLines(session).isEmpty(); }, kCaptionTimeout))
      << "no line heard of the first sentence";
  ASSERT_TRUE(speak(QStringLiteral("i live in a small house")));
  ASSERT_TRUE(waitUntil([&] { return translatedLine(session).has_value(); }, kCaptionTimeout))
      << session.lines().size() << " lines, the last translated as: "
      << (session.lines().isEmpty() ? std::string()
                                    : session.lines().last().translatedText.toStdString());
  const CaptionLine line = *translatedLine(session);
  ASSERT_NE(openCaptionsPage(), nullptr);
  EXPECT_TRUE(waitUntil([&] { return boardShows(line.translatedText.trimmed()); }, kWindowTimeout))
      << line.translatedText.toStdString();
  settle(std::chrono::milliseconds(800));
  grabScreen(QStringLiteral("walk-06-captions"));
  typeKey(panel, Qt::Key_Escape);
  ASSERT_TRUE(
      waitUntil([&] { return find(QStringLiteral("orvane.captionFeed.scrollArea")) == nullptr; },
                kWindowTimeout));

  // End, then the review step; the saved record holds the translation.
  expandPanel();
  auto* end = waitForWidget<QAbstractButton>(QStringLiteral("orvane.workbench.liveEnd"));
  ASSERT_NE(end, nullptr);
  click(end);
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.workbench.reviewPage"), kSessionTimeout), nullptr);
  EXPECT_FALSE(session.isRunning());
  settle();
  grabScreen(QStringLiteral("walk-07-review"));
  const auto recorded = [&] {
    for (const QString& text : savedRecords()) {
      if (text.contains(QStringLiteral("→ ") + line.translatedText.trimmed())) return true;
    }
    return false;
  };
  EXPECT_TRUE(waitUntil(recorded, kWindowTimeout))
      << savedRecords().join(QStringLiteral("\n---\n")).toStdString();

  // Companies: a new company of the user's own.
  press(panel, Qt::Key_3, Qt::ControlModifier);
  auto* companies = waitForWidget<CompaniesView>(QStringLiteral("orvane.workbench.companiesPage"));
  ASSERT_NE(companies, nullptr);
  auto* add = waitForWidget<QAbstractButton>(QStringLiteral("orvane.companies.newCompany"));
  ASSERT_NE(add, nullptr);
  click(add);
  auto* name = waitForWidget<QLineEdit>(QStringLiteral("orvane.companies.newCompanyName"));
  ASSERT_NE(name, nullptr);
  click(name);
  QTest::keyClicks(name, QStringLiteral("Globex"));
  auto* create = find<QAbstractButton>(QStringLiteral("orvane.companies.createCompany"));
  ASSERT_NE(create, nullptr);
  click(create);
  ASSERT_TRUE(waitUntil(
      [&] { return companies->detail() && companies->detail()->company().name == u"Globex"_qs; },
      kWindowTimeout));
  settle();
  grabScreen(QStringLiteral("walk-08-companies"));

  // The prepare page's drop-down picks it; the panel stays open.
  press(panel, Qt::Key_1, Qt::ControlModifier);
  ASSERT_NE(waitForQuickStart(), nullptr);
  MenuValueButton* picker = companyPicker();
  ASSERT_NE(picker, nullptr);
  click(picker);
  ASSERT_TRUE(chooseMenuEntry(QStringLiteral("orvane.workbench.companyPicker.menu"),
                              QStringLiteral("Globex")));
  EXPECT_TRUE(waitUntil([&] { return picker->label().text() == u"Globex"_qs; }, kWindowTimeout));
  EXPECT_TRUE(staysExpanded()) << "a menu of the panel is no click outside it";
  grabScreen(QStringLiteral("walk-09-company-picked"));

  EXPECT_EQ(app().replyStores().store().interviewCompany(), std::optional<QString>(u"Globex"_qs));

  // A briefing with the same company: the kind too is stored as it is chosen.
  auto* briefing = find<QAbstractButton>(kind("briefing"));
  ASSERT_NE(briefing, nullptr);
  click(briefing);
  EXPECT_TRUE(waitUntil([&] { return briefing->isChecked(); }, kWindowTimeout));
  EXPECT_EQ(picker->label().text(), u"Globex"_qs);
  EXPECT_TRUE(staysExpanded());

  // A quit and a new launch: the prepare page shows the stored company and kind.
  relaunch();
  // The launch shows the pill, as it does for anyone past the guide; a click opens the panel.
  expandPanel();
  ASSERT_NE(waitForQuickStart(), nullptr);
  panel = waitForWidget(QStringLiteral("orvane.workbench"));
  ASSERT_NE(panel, nullptr);
  panel = panel->window();
  picker = companyPicker();
  ASSERT_NE(picker, nullptr);
  EXPECT_TRUE(waitUntil([&] { return picker->label().text() == u"Globex"_qs; }, kWindowTimeout))
      << picker->label().text().toStdString();
  briefing = find<QAbstractButton>(kind("briefing"));
  auto* interview = find<QAbstractButton>(kind("interview"));
  ASSERT_NE(briefing, nullptr);
  ASSERT_NE(interview, nullptr);
  EXPECT_TRUE(briefing->isChecked());
  EXPECT_FALSE(interview->isChecked());
  settle();
  grabScreen(QStringLiteral("walk-10-relaunched"));

  // Back to an interview, with the company the first pick stored for it.
  click(interview);
  EXPECT_TRUE(waitUntil([&] { return interview->isChecked(); }, kWindowTimeout));
  EXPECT_EQ(picker->label().text(), u"Globex"_qs);

  // Ctrl+Shift+A shows the answers, and again hides them (or the other way round).
  const bool before = answersShown();
  typeKey(panel, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(waitUntil([&] { return answersShown() != before; }, std::chrono::seconds(5)))
      << "the first press";
  grabScreen(QStringLiteral("walk-11-answers-toggled"));
  // To whichever of our windows has the keyboard now.
  QWidget* active = QApplication::activeWindow();
  typeKey(active != nullptr ? active : panel, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(waitUntil([&] { return answersShown() == before; }, std::chrono::seconds(5)))
      << "the second press";
  grabScreen(QStringLiteral("walk-12-answers-toggled-back"));
}

}  // namespace
}  // namespace orvane::test
