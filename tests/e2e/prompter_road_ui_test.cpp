// The road a new user walks past the first hour, under the window manager: Escape in the sheets
// of the panel, the answer forms after a briefing ends, and a save that failed said where the
// session is shown.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QWindow>

#include "app/application.h"
#include "app/reply_assist_stores.h"
#include "briefing/briefing_ui.h"
#include "e2e/app_ui_fixture.h"
#include "e2e/briefing_settings.h"
#include "e2e/heard_lines.h"
#include "e2e/returning_user_settings.h"
#include "interview/reply/reply_assist_store.h"
#include "model/caption_line.h"
#include "model/text/ui_text_capture.h"
#include "model/text/ui_text_debrief_sheet.h"
#include "model/text/ui_text_prompter.h"
#include "model/text/ui_text_prompter_status.h"
#include "model/text/ui_text_storage.h"
#include "platform/desktop/file_chooser.h"
#include "session/translation_session_store.h"
#include "ui/design/chip.h"
#include "ui/prompter/prompter_fit_scroll.h"
#include "ui/prompter/prompter_status_row.h"
#include "ui/windows/notch_shell_controller.h"
#include "ui/windows/workbench_model.h"

namespace orvane::test {
namespace {

class PrompterRoadUiTest : public ApplicationUiTest {
 protected:
  bool expanded() const { return app().shell().state().isExpanded(); }

  QString labelText(const QString& name) const {
    auto* label = find<QLabel>(name);
    return label != nullptr ? label->text() : QString();
  }

  // The answers in `form`, for a returning user.
  QJsonObject settingsWithForm(const QString& form) const {
    QJsonObject settings = returningUserSettings();
    settings.insert(QStringLiteral("orvane.answerDisplay.mode"), form);
    return settings;
  }

  void writeBytes(const QString& file, const QByteArray& bytes) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
  }

  // Keys as the keyboard gives them, to whichever window has the X server's focus, once `window`
  // has it on the server as in Qt.
  bool keyboardKey(QWidget* window, const QString& chord) {
    const auto focused = [window] {
      QWindow* handle = window->windowHandle();
      if (handle == nullptr || QGuiApplication::focusWindow() != handle) return false;
      QProcess focus;
      focus.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")});
      return focus.waitForFinished(10000) &&
             focus.readAllStandardOutput().trimmed().toULongLong() == handle->winId();
    };
    if (!waitUntil(focused, kWindowTimeout)) {
      ADD_FAILURE() << "the window never had the keyboard";
      return false;
    }
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), chord});
    if (!tool.waitForStarted(10000)) return false;
    const bool ended =
        waitUntil([&] { return tool.state() == QProcess::NotRunning; }, kWindowTimeout);
    return ended && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
  }

  // Escape by the keyboard on the open panel: the sheet `name` closes and the panel stays open.
  void escapeClosesOnly(QWidget* panel, const QString& name, const char* when) {
    ASSERT_TRUE(keyboardKey(panel, QStringLiteral("Escape"))) << when;
    EXPECT_TRUE(waitUntil([&] { return find(name) == nullptr; }, std::chrono::seconds(5)))
        << "Escape leaves " << name.toStdString() << " open " << when;
    settle();
    EXPECT_TRUE(expanded()) << "Escape folded the panel " << when;
  }

  // Starts with Ctrl+Return on the work window and waits for the recording.
  bool startByKeyboard(QWidget* panel) {
    typeKey(panel, Qt::Key_Return, Qt::ControlModifier);
    return waitUntil([&] { return app().session().isRunning() && isRecording(); }, kSessionTimeout);
  }
};

// Escape in the Saved Transcripts sheet and in the Import sheet closes that sheet only: the panel
// stays open, and the sheet is gone when the panel is opened again.
TEST_F(PrompterRoadUiTest, EscapeClosesTheSavedTranscriptsAndImportSheetsNotThePanel) {
  writeSettings(returningUserSettings());
  launch();
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  QWidget* panel = start->window();
  ASSERT_TRUE(expanded());

  // The review step's "All transcripts" opens the library over the work view.
  typeKey(panel, Qt::Key_2, Qt::ControlModifier);
  auto* all = waitForWidget<QAbstractButton>(QStringLiteral("orvane.review.allTranscripts"));
  ASSERT_NE(all, nullptr);
  click(all);
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.library.view")), nullptr);
  settle();
  grab(panel, QStringLiteral("road-library-sheet"));
  typeKey(panel, Qt::Key_Escape);
  EXPECT_TRUE(waitUntil([&] { return find(QStringLiteral("orvane.library.view")) == nullptr; },
                        std::chrono::seconds(5)))
      << "Escape leaves the library open";
  settle();
  EXPECT_TRUE(expanded()) << "Escape in the library collapsed the panel";
  EXPECT_NE(find(QStringLiteral("orvane.review.allTranscripts")), nullptr);
  grab(panel, QStringLiteral("road-library-escaped"));

  // The companies' import sheet.
  typeKey(panel, Qt::Key_3, Qt::ControlModifier);
  auto* import = waitForWidget<QAbstractButton>(QStringLiteral("orvane.companies.importBriefing"));
  ASSERT_NE(import, nullptr);
  click(import);
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.briefing.importPage")), nullptr);
  settle(std::chrono::milliseconds(800));
  grab(panel, QStringLiteral("road-import-sheet"));
  typeKey(panel, Qt::Key_Escape);
  EXPECT_TRUE(
      waitUntil([&] { return find(QStringLiteral("orvane.briefing.importPage")) == nullptr; },
                std::chrono::seconds(5)))
      << "Escape leaves the import sheet open";
  settle();
  EXPECT_TRUE(expanded()) << "Escape in the import sheet collapsed the panel";
  EXPECT_EQ(app().replyStores().briefingUI().modal(), std::nullopt);
  grab(panel, QStringLiteral("road-import-escaped"));

  // Folded and opened again, the panel shows its page, no sheet left over it.
  app().shell().setExpanded(false);
  expandPanel();
  settle();
  EXPECT_EQ(find(QStringLiteral("orvane.briefing.importPage")), nullptr);
  EXPECT_EQ(find(QStringLiteral("orvane.library.view")), nullptr);
}

// Escape by the keyboard closes the sheet on top wherever the focus is in the panel: right after
// the import's file chooser closed, after the panel was folded and opened again with the sheet
// on it, and with the focus left on the panel itself.
TEST_F(PrompterRoadUiTest, EscapeClosesTheSheetWhereverTheFocusIsInThePanel) {
  writeSettings(returningUserSettings());
  launch();
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  QWidget* panel = start->window();
  ASSERT_TRUE(expanded());
  const QString importPage = QStringLiteral("orvane.briefing.importPage");
  const QString library = QStringLiteral("orvane.library.view");
  const auto openImport = [&] {
    typeKey(panel, Qt::Key_3, Qt::ControlModifier);
    auto* import =
        waitForWidget<QAbstractButton>(QStringLiteral("orvane.companies.importBriefing"));
    if (import == nullptr) return false;
    click(import);
    return waitForWidget(importPage) != nullptr;
  };
  const auto openLibrary = [&] {
    typeKey(panel, Qt::Key_2, Qt::ControlModifier);
    auto* all = waitForWidget<QAbstractButton>(QStringLiteral("orvane.review.allTranscripts"));
    if (all == nullptr) return false;
    click(all);
    return waitForWidget(library) != nullptr;
  };
  const auto foldAndOpen = [&] {
    // As a click outside folds it; the pill opens it again.
    app().shell().setExpanded(false);
    expandPanel();
    return expanded();
  };

  // The file chooser, closed by its own Escape.
  ASSERT_TRUE(openImport());
  auto* choose = waitForWidget<QAbstractButton>(QStringLiteral("orvane.briefingImport.choose"));
  ASSERT_NE(choose, nullptr);
  click(choose);
  auto* chooser = waitForWidget(QString::fromLatin1(platform::QtFileChooser::kDialogObjectName));
  ASSERT_NE(chooser, nullptr);
  ASSERT_TRUE(keyboardKey(chooser->window(), QStringLiteral("Escape")));
  ASSERT_TRUE(waitUntil(
      [&] {
        return find(QString::fromLatin1(platform::QtFileChooser::kDialogObjectName)) == nullptr;
      },
      kWindowTimeout));
  EXPECT_NE(find(importPage), nullptr) << "the chooser's Escape is the chooser's own";
  grab(panel, QStringLiteral("road-import-after-chooser"));
  escapeClosesOnly(panel, importPage, "after the chooser closed");

  // Folded and opened again with the sheet on it.
  ASSERT_TRUE(openImport());
  ASSERT_TRUE(foldAndOpen());
  ASSERT_NE(find(importPage), nullptr) << "the sheet stays over the folded panel";
  grab(panel, QStringLiteral("road-import-reopened"));
  escapeClosesOnly(panel, importPage, "in the import sheet after the panel opened again");
  EXPECT_EQ(app().replyStores().briefingUI().modal(), std::nullopt);

  ASSERT_TRUE(openLibrary());
  ASSERT_TRUE(foldAndOpen());
  ASSERT_NE(find(library), nullptr);
  grab(panel, QStringLiteral("road-library-reopened"));
  escapeClosesOnly(panel, library, "in the library after the panel opened again");

  // The focus on the panel itself, not in the sheet.
  ASSERT_TRUE(openLibrary());
  panel->setFocus(Qt::OtherFocusReason);
  ASSERT_FALSE(find(library)->isAncestorOf(QApplication::focusWidget()));
  escapeClosesOnly(panel, library, "with the focus outside the library");

  // With no sheet left, Escape folds the panel.
  ASSERT_TRUE(keyboardKey(panel, QStringLiteral("Escape")));
  EXPECT_TRUE(waitUntil([&] { return !expanded(); }, kWindowTimeout)) << "Escape folds the panel";
}

// Long captions in the window form, at its size and made as small as it goes: the captions give
// way above the answer, which stays in view with its least height.
TEST_F(PrompterRoadUiTest, LongCaptionsInTheWindowLeaveTheAnswerInView) {
  writeSettings(settingsWithForm(QStringLiteral("window")));
  launch();
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  ASSERT_TRUE(startByKeyboard(start->window())) << app().session().statusMessage().toStdString();
  QWidget* prompter = waitForWidget(QStringLiteral("orvane.prompter"));
  ASSERT_NE(prompter, nullptr);
  ASSERT_TRUE(waitUntilListening()) << app().session().statusMessage().toStdString();
  for (const char* sentence :
       {"my name is john and i live in a small house near the river with my family",
        "we like to walk in the park every day and talk about the work we do"}) {
    // Each sentence is heard to its end, a line of its own, before the next begins.
    const qsizetype before = heardLines(app().session()).size();
    ASSERT_TRUE(speak(QString::fromLatin1(sentence)));
    ASSERT_TRUE(
        waitUntil([&] { return heardLines(app().session()).size() > before; }, kCaptionTimeout))
        << "no line heard of: " << sentence;
  }
  const auto heard = [&] {
    qsizetype characters = 0;
    for (const CaptionLine& line : app().session().lines()) characters += line.sourceText.size();
    return characters;
  };
  ASSERT_TRUE(waitUntil([&] { return heard() > 60; }, kCaptionTimeout)) << heard();
  QWidget* window = prompter->window();
  // The window's own answer, not the notch panel's.
  const auto answerScroll = [&] {
    // The type has no meta-object of its own.
    return dynamic_cast<PrompterFitScroll*>(
        window->findChild<QWidget*>(QStringLiteral("orvane.prompter.answerScroll")));
  };
  const auto answerInView = [&] {
    PrompterFitScroll* scroll = answerScroll();
    if (scroll == nullptr || !scroll->isVisible() || scroll->minimumHeight() <= 0) return false;
    const QRect shown(scroll->mapTo(window, QPoint(0, 0)), scroll->size());
    return scroll->height() >= scroll->minimumHeight() && window->rect().contains(shown);
  };
  const auto said = [&] {
    PrompterFitScroll* scroll = answerScroll();
    if (scroll == nullptr) return std::string("no answer scroll");
    return QStringLiteral("least %1, height %2, natural %3, at %4 in %5")
        .arg(scroll->minimumHeight())
        .arg(scroll->height())
        .arg(scroll->natural())
        .arg(scroll->mapTo(window, QPoint(0, 0)).y())
        .arg(window->height())
        .toStdString();
  };
  EXPECT_TRUE(waitUntil(answerInView, kWindowTimeout)) << said();
  settle(std::chrono::milliseconds(800));
  grab(window, QStringLiteral("road-window-long-captions"));

  // As small as the window goes: once it has that size, the answer is still in view.
  const QSize smallest = window->minimumSizeHint().expandedTo(window->minimumSize());
  window->resize(smallest);
  EXPECT_TRUE(
      waitUntil([&] { return window->size() == smallest && answerInView(); }, kWindowTimeout))
      << window->width() << 'x' << window->height() << " for " << smallest.width() << 'x'
      << smallest.height() << ": " << said();
  grab(window, QStringLiteral("road-window-long-captions-smallest"));
}

// The caption bar, listening and then idle with the captions it heard: each caption line shows
// whole.
TEST_F(PrompterRoadUiTest, TheCaptionBarShowsItsCaptionLinesWholeListeningAndIdle) {
  writeSettings(settingsWithForm(QStringLiteral("captionBar")));
  launch();
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  ASSERT_TRUE(startByKeyboard(start->window())) << app().session().statusMessage().toStdString();
  QWidget* prompter = waitForWidget(QStringLiteral("orvane.prompter"));
  ASSERT_NE(prompter, nullptr);
  ASSERT_TRUE(waitUntilListening()) << app().session().statusMessage().toStdString();
  ASSERT_TRUE(speak(QStringLiteral("my name is john and i live in a small house")));
  ASSERT_TRUE(waitUntil([&] { return !app().session().lines().isEmpty(); }, kCaptionTimeout));
  settle(std::chrono::milliseconds(1500));
  grab(prompter->window(), QStringLiteral("road-caption-bar-listening"));

  app().session().stopIfActive();
  ASSERT_TRUE(
      waitUntil([&] { return !app().session().isRunning() && !app().session().isStarting(); },
                kSessionTimeout));
  QWidget* idle = waitForWidget(QStringLiteral("orvane.prompter"));
  ASSERT_NE(idle, nullptr);
  // Every caption row that shows lies whole inside the bar's window, and the captions it heard
  // show.
  QWidget* window = idle->window();
  const auto shownRows = [&] {
    QList<QWidget*> shown;
    for (QWidget* row : window->findChildren<QWidget*>(QStringLiteral("caption.newest")) +
                            window->findChildren<QWidget*>(QStringLiteral("caption.older"))) {
      if (row->isVisible() && row->geometry().top() >= -1000) shown.append(row);
    }
    return shown;
  };
  ASSERT_TRUE(waitUntil([&] { return !shownRows().isEmpty(); }, kWindowTimeout))
      << "the idle bar shows no caption row";
  settle();
  const QList<QWidget*> rows = shownRows();
  ASSERT_FALSE(rows.isEmpty()) << "the idle bar shows no caption row";
  for (QWidget* row : rows) {
    const QRect shown(row->mapTo(window, QPoint(0, 0)), row->size());
    EXPECT_TRUE(window->rect().contains(shown)) << "a caption row is cut: " << shown.y() << "+"
                                                << shown.height() << " in " << window->height();
  }
  grab(window, QStringLiteral("road-caption-bar-idle"));
}

// A briefing ended leaves the window form idle for the next briefing: no "in progress" beside
// the stopped clock and Start.
TEST_F(PrompterRoadUiTest, AfterABriefingEndsTheWindowShowsTheIdleStateOfTheNextBriefing) {
  QJsonObject settings = settingsWithForm(QStringLiteral("window"));
  const QJsonObject briefing = briefingSettings(QStringLiteral("ACME"));
  for (auto it = briefing.begin(); it != briefing.end(); ++it) settings.insert(it.key(), *it);
  writeSettings(settings);
  launch();
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  ASSERT_TRUE(startByKeyboard(start->window())) << app().session().statusMessage().toStdString();
  QWidget* prompter = waitForWidget(QStringLiteral("orvane.prompter"));
  ASSERT_NE(prompter, nullptr);
  EXPECT_TRUE(waitUntil(
      [&] { return labelText(QStringLiteral("orvane.prompter.briefingNote")).contains(u"ACME"); },
      kWindowTimeout));
  settle(std::chrono::milliseconds(800));
  grab(prompter->window(), QStringLiteral("road-briefing-window-live"));

  // The window's own End.
  auto* end = waitForWidget<QAbstractButton>(QStringLiteral("orvane.prompter.statusCapture"));
  ASSERT_NE(end, nullptr);
  click(end);
  ASSERT_TRUE(
      waitUntil([&] { return !app().session().isRunning() && !app().session().isStarting(); },
                kSessionTimeout));
  QWidget* window = waitForWidget(QStringLiteral("orvane.prompter"));
  ASSERT_NE(window, nullptr);
  const QString next = UIText::prompterBriefingNextNote(QStringLiteral("ACME"));
  // The note is drawn as coloured markup around the text.
  EXPECT_TRUE(waitUntil(
      [&] { return labelText(QStringLiteral("orvane.prompter.briefingNote")).contains(next); },
      kWindowTimeout))
      << labelText(QStringLiteral("orvane.prompter.briefingNote")).toStdString();
  EXPECT_FALSE(labelText(QStringLiteral("orvane.prompter.briefingNote"))
                   .contains(UIText::prompterBriefingNote(QStringLiteral("ACME"), 0)));
  EXPECT_EQ(labelText(QStringLiteral("orvane.prompter.statusClock")), QStringLiteral("00:00"));
  auto* capture = find<PrompterPill>(QStringLiteral("orvane.prompter.statusCapture"));
  ASSERT_NE(capture, nullptr);
  EXPECT_EQ(capture->look().text, UIText::prompterStatusStart());
  settle(std::chrono::milliseconds(800));
  grab(window->window(), QStringLiteral("road-briefing-window-ended"));
}

// A briefing ended in the caption bar: the bar idles for the next briefing with the captions it
// heard, each caption row whole, and the note below them without room left empty under it.
TEST_F(PrompterRoadUiTest, AfterABriefingEndsTheCaptionBarShowsItsCaptionsWholeOverTheNote) {
  QJsonObject settings = settingsWithForm(QStringLiteral("captionBar"));
  const QJsonObject briefing = briefingSettings(QStringLiteral("ACME"));
  for (auto it = briefing.begin(); it != briefing.end(); ++it) settings.insert(it.key(), *it);
  writeSettings(settings);
  launch();
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  ASSERT_TRUE(startByKeyboard(start->window())) << app().session().statusMessage().toStdString();
  QWidget* prompter = waitForWidget(QStringLiteral("orvane.prompter"));
  ASSERT_NE(prompter, nullptr);
  ASSERT_TRUE(waitUntilListening()) << app().session().statusMessage().toStdString();
  for (const char* sentence : {"my name is john and i live in a small house near the river",
                               "we like to walk in the park every day"}) {
    const qsizetype before = heardLines(app().session()).size();
    ASSERT_TRUE(speak(QString::fromLatin1(sentence)));
    ASSERT_TRUE(
        waitUntil([&] { return heardLines(app().session()).size() > before; }, kCaptionTimeout))
        << "no line heard of: " << sentence;
  }
  settle(std::chrono::milliseconds(1500));
  grab(prompter->window(), QStringLiteral("road-briefing-caption-bar-live"));

  app().session().stopIfActive();
  ASSERT_TRUE(
      waitUntil([&] { return !app().session().isRunning() && !app().session().isStarting(); },
                kSessionTimeout));
  const QString next = UIText::prompterBriefingNextNote(QStringLiteral("ACME"));
  ASSERT_TRUE(waitUntil(
      [&] { return labelText(QStringLiteral("orvane.prompter.captionNote")).contains(next); },
      kWindowTimeout))
      << labelText(QStringLiteral("orvane.prompter.captionNote")).toStdString();
  QWidget* window = waitForWidget(QStringLiteral("orvane.prompter"))->window();
  auto* note = find<QLabel>(QStringLiteral("orvane.prompter.captionNote"));
  ASSERT_NE(note, nullptr);
  const auto shownRows = [&] {
    QList<QWidget*> shown;
    for (QWidget* row : window->findChildren<QWidget*>(QStringLiteral("caption.newest")) +
                            window->findChildren<QWidget*>(QStringLiteral("caption.older"))) {
      if (row->isVisible() && row->geometry().top() >= -1000) shown.append(row);
    }
    return shown;
  };
  // What of `widget` shows in the window: its rectangle cut by each parent's.
  const auto visiblePart = [&](QWidget* widget) {
    QRect part(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (QWidget* up = widget->parentWidget(); up != nullptr && up != window;
         up = up->parentWidget()) {
      part &= QRect(up->mapTo(window, QPoint(0, 0)), up->size());
    }
    return part & window->rect();
  };
  ASSERT_TRUE(waitUntil([&] { return !shownRows().isEmpty(); }, kWindowTimeout))
      << "the idle bar shows no caption row";
  settle(std::chrono::milliseconds(800));
  grab(window, QStringLiteral("road-briefing-caption-bar-ended"));
  for (QWidget* row : shownRows()) {
    const QRect whole(row->mapTo(window, QPoint(0, 0)), row->size());
    EXPECT_EQ(visiblePart(row), whole)
        << "a caption row is cut: " << whole.y() << "+" << whole.height() << " shows "
        << visiblePart(row).y() << "+" << visiblePart(row).height();
  }
  // The note's line and the room under it: no more than a line left empty.
  const int noteBottom = note->mapTo(window, QPoint(0, note->heightForWidth(note->width()))).y();
  EXPECT_LE(window->height() - noteBottom, note->fontMetrics().height() + 12)
      << "empty under the note: the window is " << window->height() << " high, the note ends at "
      << noteBottom;
}

// A transcripts folder that takes nothing: "Not saved" in the window's status row, the reason
// with its path in the live step's notice, and the caption board's badges kept whole.
TEST_F(PrompterRoadUiTest, AFailedSaveIsSaidInTheStatusRowAndTheLiveStep) {
  writeSettings(settingsWithForm(QStringLiteral("window")));
  // A file where the transcripts folder belongs: every save fails.
  const QString folder = dataHome() + QStringLiteral("/Orvane/Transcripts");
  writeBytes(folder, "in the way");
  launch();
  TranslationSessionStore& session = app().session();
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  QWidget* panel = start->window();
  ASSERT_TRUE(startByKeyboard(panel)) << session.statusMessage().toStdString();
  ASSERT_TRUE(waitUntilListening()) << app().session().statusMessage().toStdString();
  ASSERT_TRUE(speak(QStringLiteral("my name is john")));
  ASSERT_TRUE(waitUntil([&] { return session.transcriptSaveFailure().has_value(); },
                        std::chrono::seconds(60)));

  auto* badge = waitForWidget<PrompterPill>(QStringLiteral("orvane.prompter.statusNotSaved"));
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->look().text, UIText::transcriptNotSavedTitle());
  EXPECT_TRUE(badge->toolTip().contains(folder)) << badge->toolTip().toStdString();
  settle(std::chrono::milliseconds(800));
  grab(badge->window(), QStringLiteral("road-not-saved-window"));

  expandPanel();
  auto* notice = waitForWidget<QLabel>(QStringLiteral("orvane.saveFailureNotice"));
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->text(),
            UIText::couldNotSaveTranscriptLibrary(*session.transcriptSaveFailure()));
  EXPECT_TRUE(notice->text().contains(folder));
  settle(std::chrono::milliseconds(800));
  grab(notice->window(), QStringLiteral("road-not-saved-live-step"));

  // Ended, the caption board's badge stays short and its neighbours whole.
  auto* end = waitForWidget<QAbstractButton>(QStringLiteral("orvane.workbench.liveEnd"));
  ASSERT_NE(end, nullptr);
  click(end);
  ASSERT_TRUE(
      waitUntil([&] { return !session.isRunning() && !session.isStarting(); }, kSessionTimeout));
  ASSERT_TRUE(session.transcriptSaveFailure().has_value());
  app().workbench().setCaptionsPresented(true);
  auto* pill = waitForWidget<Chip>(QStringLiteral("orvane.console.statusPill"));
  ASSERT_NE(pill, nullptr);
  EXPECT_EQ(pill->text(), UIText::transcriptNotSavedTitle());
  auto* pair = find<QWidget>(QStringLiteral("orvane.stageHeader.languagePair"));
  ASSERT_NE(pair, nullptr);
  EXPECT_GE(pair->width(), pair->sizeHint().width()) << "the language badge is squeezed";
  auto* boardNotice = waitForWidget<QLabel>(QStringLiteral("orvane.saveFailureNotice"));
  ASSERT_NE(boardNotice, nullptr);
  EXPECT_TRUE(boardNotice->text().contains(folder));
  settle(std::chrono::milliseconds(800));
  grab(pill->window(), QStringLiteral("road-not-saved-caption-board"));
}

// The caption bar says "Not saved" as the window does, in its strip beside the clock, running
// and ended, with the reason and its path as the badge's hover text.
TEST_F(PrompterRoadUiTest, AFailedSaveIsSaidInTheCaptionBar) {
  writeSettings(settingsWithForm(QStringLiteral("captionBar")));
  // A file where the transcripts folder belongs: every save fails.
  const QString folder = dataHome() + QStringLiteral("/Orvane/Transcripts");
  writeBytes(folder, "in the way");
  launch();
  TranslationSessionStore& session = app().session();
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  ASSERT_TRUE(startByKeyboard(start->window())) << session.statusMessage().toStdString();
  ASSERT_TRUE(waitUntilListening()) << session.statusMessage().toStdString();
  ASSERT_TRUE(speak(QStringLiteral("my name is john")));
  ASSERT_TRUE(waitUntil([&] { return session.transcriptSaveFailure().has_value(); },
                        std::chrono::seconds(60)));

  auto* badge = waitForWidget<PrompterPill>(QStringLiteral("orvane.prompter.captionNotSaved"));
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->look().text, UIText::transcriptNotSavedTitle());
  EXPECT_TRUE(badge->toolTip().contains(folder)) << badge->toolTip().toStdString();
  QWidget* bar = badge->window();
  const QRect shown(badge->mapTo(bar, QPoint(0, 0)), badge->size());
  EXPECT_TRUE(bar->rect().contains(shown)) << "the badge is cut";
  settle(std::chrono::milliseconds(800));
  grab(bar, QStringLiteral("road-not-saved-caption-bar"));

  session.stopIfActive();
  ASSERT_TRUE(
      waitUntil([&] { return !session.isRunning() && !session.isStarting(); }, kSessionTimeout));
  ASSERT_TRUE(session.transcriptSaveFailure().has_value());
  badge = waitForWidget<PrompterPill>(QStringLiteral("orvane.prompter.captionNotSaved"));
  ASSERT_NE(badge, nullptr) << "ended, the transcript is still unsaved";
  settle(std::chrono::milliseconds(800));
  grab(badge->window(), QStringLiteral("road-not-saved-caption-bar-ended"));
}

// After a relaunch the review reads the record the last session saved: its lines are counted,
// the review can be made now, and the record opens from there.
TEST_F(PrompterRoadUiTest, AfterARelaunchTheReviewReadsTheLastSavedRecord) {
  writeSettings(returningUserSettings());
  launch();
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  ASSERT_TRUE(startByKeyboard(start->window())) << app().session().statusMessage().toStdString();
  ASSERT_TRUE(waitUntilListening()) << app().session().statusMessage().toStdString();
  ASSERT_TRUE(speak(QStringLiteral("my name is john")));
  ASSERT_TRUE(waitUntil(
      [&] {
        for (const CaptionLine& line : app().session().lines()) {
          if (line.isFinal && !line.sourceText.trimmed().isEmpty()) return true;
        }
        return false;
      },
      kCaptionTimeout));
  expandPanel();
  auto* end = waitForWidget<QAbstractButton>(QStringLiteral("orvane.workbench.liveEnd"));
  ASSERT_NE(end, nullptr);
  click(end);
  ASSERT_TRUE(waitUntil([&] { return app().replyStores().store().savedRecordUrl().has_value(); },
                        kSessionTimeout));
  const QString record = *app().replyStores().store().savedRecordUrl();

  relaunch();
  expandPanel();
  QWidget* work = waitForWidget(QStringLiteral("orvane.workbench"));
  ASSERT_NE(work, nullptr);
  typeKey(work->window(), Qt::Key_2, Qt::ControlModifier);
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.workbench.reviewPage")), nullptr);
  ReplyAssistStore& store = app().replyStores().store();
  ASSERT_TRUE(waitUntil([&] { return store.lastSavedRecord().has_value(); }, kWindowTimeout));
  EXPECT_EQ(store.lastSavedRecord()->path, record);
  ASSERT_GT(store.lastSavedRecord()->lineCount, 0);
  const QString counted = UIText::debriefSavedRecordLineCount(store.lastSavedRecord()->lineCount,
                                                              QFileInfo(record).fileName());
  EXPECT_TRUE(
      waitUntil([&] { return labelText(QStringLiteral("orvane.debrief.lineCount")) == counted; },
                kWindowTimeout))
      << labelText(QStringLiteral("orvane.debrief.lineCount")).toStdString();
  auto* generate = waitForWidget<QAbstractButton>(QStringLiteral("orvane.debrief.generate"));
  ASSERT_NE(generate, nullptr);
  EXPECT_TRUE(generate->isEnabled()) << "the review of the last record can be made now";
  auto* open = waitForWidget<QAbstractButton>(QStringLiteral("orvane.debrief.openRecord"));
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->toolTip(), record);
  settle(std::chrono::milliseconds(800));
  grab(open->window(), QStringLiteral("road-review-after-relaunch"));
}

}  // namespace
}  // namespace orvane::test
