// The prompter's controls in the real application: the window form's bar appears under the
// pointer and ends the session; in the caption bar one click on the strip's end button ends the
// session while the work window keeps the focus, and the transcript is saved.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QProcess>

#include "app/application.h"
#include "e2e/app_ui_fixture.h"
#include "model/prompter_layout.h"
#include "session/translation_session_store.h"
#include "ui/prompter/prompter_content_view.h"
#include "ui/prompter/prompter_control_bar.h"
#include "ui/prompter/prompter_line.h"
#include "ui/prompter/prompter_transcript.h"

namespace orvane::test {
namespace {

// Runs live sessions from the prepare page and checks the prompter's controls, module switching,
// minimum-size layout and the saving of a transcript. Each test stores its settings through
// startSession(), which launches the application and clicks Start but doesn't wait, so the tests
// themselves wait for the session to run before they look for prompter widgets. Pointer moves, the
// hot key, the resize and the strip's click go through xdotool and so reach the application by way
// of the X server. The results are read back from the Qt widgets, the session store and the
// transcript folder.
class PrompterControlsUiTest : public ApplicationUiTest {
 protected:
  // True only when the tool finishes within ten seconds with exit code 0; an xdotool that can't be
  // started gives false as well.
  static bool xdotool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    return tool.waitForFinished(10000) && tool.exitCode() == 0;
  }

  // Moves the desktop's real pointer to the widget's centre. Qt's global coordinates are passed on
  // as screen pixels, which holds at a scale factor of 1.
  static bool movePointer(const QWidget* widget) {
    const QPoint centre = widget->mapToGlobal(widget->rect().center());
    return xdotool(
        {QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y())});
  }

  static QString u8(const char* text) { return QString::fromUtf8(text); }

  // Starts a session from the prepare page; the prompter shows in the stored form.
  TranslationSessionStore& startSession(const QString& form, QJsonObject settings = {}) {
    // Settings passed in replace the returning user's defaults and are not merged with them, so a
    // caller starts from returningUserSettings() and adds its own keys. The form is written last
    // and wins over one already there.
    if (settings.isEmpty()) settings = returningUserSettings();
    settings.insert(QStringLiteral("orvane.answerDisplay.mode"), form);
    writeSettings(settings);
    Application& application = launch();
    auto* start = waitForQuickStart();
    // ASSERT_NE can't be used in a function that returns a value. Without a Start button the
    // failure is recorded, nothing is clicked, and the caller's wait for a running session fails.
    EXPECT_NE(start, nullptr);
    if (start != nullptr) click(start);
    return application.session();
  }

  // A folder that doesn't exist yet lists no files and counts as 0, so this works before the first
  // transcript is saved.
  int savedTranscripts() const {
    return int(QDir(dataHome() + QStringLiteral("/Orvane/Transcripts"))
                   .entryList({QStringLiteral("*.txt")}, QDir::Files)
                   .size());
  }
};

// A社's bank with its notes, and the window form's stored layout with the pager, the tabs and the
// rescue phrases on, as the layout editor stores it.
TEST_F(PrompterControlsUiTest, TheModulesShowInTheWindowAndTheTabKeySwitchesToReverseQuestions) {
  const QString data = home() + QStringLiteral("/OrvaneData");
  ASSERT_TRUE(QDir().mkpath(data + u8("/InterviewBank/题库")));
  QFile bank(data + u8("/InterviewBank/题库/A社.md"));
  ASSERT_TRUE(bank.open(QIODevice::WriteOnly));
  bank.write(
      "# A社 题库\n\n## 公司速查卡\n\n## 公司亮点\n- 地域の物流を支える\n\n## 逆質問\n"
      "- 配属はどのように決まりますか？\n\n## 面试常见问题 + 参考回答\n\n"
      "**Q1. 志望動機を教えてください**\n> 地域のお店を支えたいからです。\n\n");
  // Writes out what QFile still buffers; the object outlives the launch below, and the application
  // could otherwise find an incomplete bank.
  bank.close();
  PrompterLayout layout = PrompterLayout::defaults(AnswerDisplayMode::window);
  for (PrompterModule module :
       {PrompterModule::bankPager, PrompterModule::tabs, PrompterModule::rescue}) {
    layout.setModule(module, true);
  }
  const auto json = layout.toJson();
  ASSERT_TRUE(json.has_value());
  QJsonObject settings = returningUserSettings();
  settings.insert(QStringLiteral("orvane.dataFolder"), data);
  settings.insert(QStringLiteral("orvane.interviewCompany"), u8("A社"));
  // The layout is stored as bytes, which JSON can't hold directly, so they go in as base64 text
  // under the $data key. Base64 is plain ASCII, and fromLatin1 keeps it unchanged.
  settings.insert(QStringLiteral("orvane.display.layout.window"),
                  QJsonObject{{QStringLiteral("$data"), QString::fromLatin1(json->toBase64())}});
  TranslationSessionStore& session = startSession(QStringLiteral("window"), settings);
  ASSERT_TRUE(waitUntil([&] { return session.isRunning(); }, kSessionTimeout))
      << session.statusMessage().toStdString();
  QWidget* prompter = waitForWidget(QStringLiteral("orvane.prompter"));
  ASSERT_NE(prompter, nullptr);
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.prompter.bankPager")), nullptr);
  ASSERT_NE(find(QStringLiteral("orvane.prompter.tabs")), nullptr);
  ASSERT_NE(find(QStringLiteral("orvane.prompter.rescue")), nullptr);
  ASSERT_TRUE(movePointer(prompter));
  auto* bar = find<PrompterControlBar>(QStringLiteral("orvane.prompter.controlBar"));
  ASSERT_NE(bar, nullptr);
  // An opacity of exactly 1 means the fade has ended, so the picture shows the controls in full.
  ASSERT_TRUE(waitUntil([&] { return bar->opacity() == 1; }, kWindowTimeout));
  settle(std::chrono::milliseconds(500));
  grab(prompter->window(), QStringLiteral("e2e-prompter-controls"));

  // The tab hot key as the desktop sends it to whoever holds it.
  ASSERT_TRUE(waitUntil(
      [&] {
        // Looked for before each press, so no key is sent once the tab has switched. A press that
        // comes to nothing, or a failed xdotool run, is simply followed by another after 300 ms.
        if (find(QStringLiteral("orvane.prompter.reverseQuestion")) != nullptr) return true;
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+2")});
        settle(std::chrono::milliseconds(300));
        return false;
      },
      kWindowTimeout))
      << "the reverse questions replace the answer";
  // The answer's area must be gone, which tells a switch of tabs from a question added beside the
  // answer.
  EXPECT_EQ(find(QStringLiteral("orvane.prompter.answerScroll")), nullptr);
  settle(std::chrono::milliseconds(500));
  grab(prompter->window(), QStringLiteral("e2e-prompter-tabs"));
}

// Made as small as it goes, the window form still shows its status row whole and the first
// caption line, with its translation, below it.
TEST_F(PrompterControlsUiTest, AtItsMinimumTheWindowShowsItsStatusRowWhole) {
  TranslationSessionStore& session = startSession(QStringLiteral("window"));
  ASSERT_TRUE(waitUntil([&] { return session.isRunning(); }, kSessionTimeout))
      << session.statusMessage().toStdString();
  QWidget* prompter = waitForWidget(QStringLiteral("orvane.prompter"));
  ASSERT_NE(prompter, nullptr);
  QWidget* row = waitForWidget(QStringLiteral("orvane.prompter.statusRow"));
  ASSERT_NE(row, nullptr);
  QWidget* window = prompter->window();
  settle();
  // Asks for 280 by 160 from outside, through the X server. Neither side may exceed the window's
  // minimum, or the wait below for exactly the minimum size couldn't succeed.
  ASSERT_TRUE(xdotool({QStringLiteral("windowsize"), QString::number(window->winId()),
                       QStringLiteral("280"), QStringLiteral("160")}));
  ASSERT_TRUE(waitUntil(
      [&] {
        return window->width() == window->minimumWidth() &&
               window->height() == window->minimumHeight();
      },
      kWindowTimeout))
      << window->width() << 'x' << window->height() << " of at least " << window->minimumWidth()
      << 'x' << window->minimumHeight();
  settle(std::chrono::milliseconds(800));
  for (const char* part : {"orvane.prompter.statusClock", "orvane.prompter.statusPause",
                           "orvane.prompter.statusCapture"}) {
    QWidget* shown = find(QString::fromLatin1(part));
    ASSERT_NE(shown, nullptr) << part;
    // Mapped into the window's coordinates, since a part's own geometry is relative to its parent
    // and can't be compared with the window's rectangle.
    const QRect inWindow(shown->mapTo(window, QPoint(0, 0)), shown->size());
    EXPECT_TRUE(window->rect().contains(inWindow)) << part << " is cut by the window";
    // Lying inside the window isn't enough: a layout short of room can shrink a part below its
    // size hint without pushing it over the edge.
    EXPECT_GE(shown->width(), shown->sizeHint().width()) << part << " is squeezed";
  }

  // Before anything is heard, the waiting text shows whole.
  auto* content = find<PrompterContentView>(QStringLiteral("orvane.prompter.content"));
  ASSERT_NE(content, nullptr);
  ASSERT_NE(content->transcript(), nullptr);
  // Has to be checked before speak(), while the transcript has no caption to show.
  const QLabel* waiting = content->transcript()->emptyText();
  ASSERT_NE(waiting, nullptr) << "nothing heard yet: the transcript waits";
  const QWidget* rows = content->transcript()->rowsArea();
  EXPECT_TRUE(rows->rect().contains(waiting->geometry()))
      << "the waiting text at " << waiting->y() << " to " << waiting->geometry().bottom()
      << " in rows " << rows->height() << " high";
  grab(window, QStringLiteral("e2e-prompter-window-minimum-waiting"));

  // A live caption at that size: its first line, source and translation, lies whole inside the
  // transcript's rows, and those inside the window.
  ASSERT_TRUE(speak(QStringLiteral("my name is john")));
  ASSERT_TRUE(waitUntil(
      [&] {
        // Fetched anew on each poll, with null allowed for both the transcript and its newest row.
        // A row counts only once it carries a real translation, so a source line still waiting for
        // one doesn't end the wait.
        const PrompterTranscript* transcript = content->transcript();
        const CaptionRow* newest = transcript ? transcript->newestRow() : nullptr;
        return newest && PrompterText::isRealTranslation(newest->line().translation);
      },
      kCaptionTimeout))
      << "a caption with its translation";
  settle(std::chrono::milliseconds(800));
  // Had the caption made the window grow, the checks below would pass with more room than the
  // minimum gives.
  EXPECT_EQ(window->size(), window->minimumSize()) << "the window stays at its minimum";
  PrompterTranscript* transcript = content->transcript();
  ASSERT_NE(transcript, nullptr);
  QWidget* area = transcript->rowsArea();
  const QRect areaInWindow(area->mapTo(window, QPoint(0, 0)), area->size());
  EXPECT_TRUE(window->rect().contains(areaInWindow))
      << "rows at " << areaInWindow.y() << " to " << areaInWindow.bottom() << " in a window "
      << window->height() << " high";
  const QRect status(row->mapTo(window, QPoint(0, 0)), row->size());
  // QRect::bottom() is the last row of pixels inside the rectangle, so strictly greater means no
  // overlap: a status row at 0 that is 24 high has bottom 23, and the captions may start at 24.
  EXPECT_GT(areaInWindow.top(), status.bottom()) << "the caption stands under the status row";
  const CaptionRow* first = nullptr;
  for (const CaptionRow* shownRow : transcript->rows()) {
    // Passes over rows scrolled out above the area. A row at -40 that is 40 high ends at -1 and is
    // skipped; one at -10 ends at 29 and is taken, though cut at the top, so that the containment
    // check below fails on it.
    if (shownRow->geometry().bottom() >= 0) {
      first = shownRow;
      break;
    }
  }
  ASSERT_NE(first, nullptr) << "a caption line shows";
  const QRect firstInWindow(first->mapTo(window, QPoint(0, 0)), first->size());
  EXPECT_TRUE(areaInWindow.contains(firstInWindow))
      << "the first line at " << firstInWindow.y() << " to " << firstInWindow.bottom()
      << ", the rows at " << areaInWindow.y() << " to " << areaInWindow.bottom();
  EXPECT_FALSE(first->isSqueezed()) << "the line shows whole, with its translation";
  EXPECT_GT(first->translationTop(), 0) << first->line().translation.toStdString();
  grab(window, QStringLiteral("e2e-prompter-window-minimum"));
}

TEST_F(PrompterControlsUiTest, ThePointerOverTheWindowShowsTheBarWhichEndsTheSession) {
  TranslationSessionStore& session = startSession(QStringLiteral("window"));
  ASSERT_TRUE(waitUntil([&] { return session.isRunning(); }, kSessionTimeout))
      << session.statusMessage().toStdString();
  QWidget* prompter = waitForWidget(QStringLiteral("orvane.prompter"));
  ASSERT_NE(prompter, nullptr);
  auto* bar = find<PrompterControlBar>(QStringLiteral("orvane.prompter.controlBar"));
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(movePointer(prompter));
  // The bar is brought up by the pointer alone, and the end button is used only after the fade has
  // finished.
  ASSERT_TRUE(waitUntil([&] { return bar->opacity() == 1; }, kWindowTimeout))
      << "the controls fade in under the pointer";
  auto* end = find(QStringLiteral("orvane.prompter.endButton"));
  ASSERT_NE(end, nullptr) << "a running session can be ended from the bar";
  EXPECT_NE(find(QStringLiteral("orvane.prompter.displayForm.window")), nullptr);
  settle(std::chrono::milliseconds(500));
  grab(prompter->window(), QStringLiteral("e2e-prompter-window-bar"));

  click(end);
  // Polled, as the session may take a while to stop after the click.
  EXPECT_TRUE(waitUntil([&] { return !session.isRunning(); }, kSessionTimeout));
}

TEST_F(PrompterControlsUiTest, OneClickOnTheStripsEndButtonEndsTheSessionAndSavesIt) {
  TranslationSessionStore& session = startSession(QStringLiteral("captionBar"));
  ASSERT_TRUE(waitUntil([&] { return session.isRunning() && isRecording(); }, kSessionTimeout))
      << session.statusMessage().toStdString();
  ASSERT_TRUE(waitUntilListening()) << app().session().statusMessage().toStdString();
  ASSERT_TRUE(speak(QStringLiteral("my name is john")));
  ASSERT_TRUE(waitUntil(
      [&] {
        // Waits for a final line, so the session holds finished text before it is ended and its
        // transcript is expected on disk.
        for (const CaptionLine& line : session.lines()) {
          if (line.isFinal) return true;
        }
        return false;
      },
      kCaptionTimeout));

  auto* end = waitForWidget(QStringLiteral("orvane.prompter.captionEndButton"));
  ASSERT_NE(end, nullptr);
  QWidget* strip = find(QStringLiteral("orvane.prompter.captionStrip"));
  ASSERT_NE(strip, nullptr);
  grab(strip->window(), QStringLiteral("e2e-prompter-caption-strip"));
  // Noted before the click, to compare with the active window afterwards.
  QWidget* shell = QApplication::activeWindow();
  // Counted before the click because the file may appear as soon as the session ends. Only the
  // increase matters, not how many transcripts were there.
  const int before = savedTranscripts();
  const QPoint centre = end->mapToGlobal(end->rect().center());
  // Move and click go in one xdotool call as real pointer input, so the desktop gets its usual
  // chance to shift the focus, which the check on the active window relies on. Button 1 is the
  // left one.
  ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(centre.x()),
                       QString::number(centre.y()), QStringLiteral("click"), QStringLiteral("1")}));
  EXPECT_TRUE(waitUntil([&] { return !session.isRunning(); }, kSessionTimeout))
      << "the first click ends the session";
  EXPECT_EQ(QApplication::activeWindow(), shell) << "the strip never takes the focus";
  // Waited for separately, since the session can stop running before its file is in the folder.
  EXPECT_TRUE(waitUntil([&] { return savedTranscripts() > before; }, kWindowTimeout))
      << "the session's transcript is saved";
}

}  // namespace
}  // namespace orvane::test
