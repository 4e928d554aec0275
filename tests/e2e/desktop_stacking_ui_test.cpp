// Our windows among another program's, under the window manager with an xterm on screen: a
// chooser and the language-pack window go below the other program when the user raises it and
// come back on top when the user returns to them; the settings window opens above each form of
// the answers; the quit question is the topmost window with the keyboard in each form.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <QWindow>
#include <memory>

#include "app/application.h"
#include "app/application_views.h"
#include "app/reply_assist_stores.h"
#include "briefing/briefing_ui.h"
#include "e2e/app_ui_fixture.h"
#include "e2e/desktop_tools.h"
#include "model/language_option.h"
#include "model/text/ui_text_quit.h"
#include "platform/desktop/file_chooser.h"
#include "platform/desktop/qt_desktop_panel.h"
#include "session/translation_session_store.h"
#include "translation/translation_asset_downloader.h"
#include "ui/windows/notch_answer_window_controller.h"
#include "ui/windows/notch_shell_controller.h"
#include "ui/windows/translation_asset_download_window.h"

namespace orvane::test {
namespace {

using std::chrono::milliseconds;

const QString kOtherTitle = QStringLiteral("orvane-stacking-other-program");

class DesktopStackingUiTest : public DesktopUiTest {
 protected:
  void TearDown() override {
    if (other_ != nullptr) stopProgram(*other_);
    DesktopUiTest::TearDown();
  }

  // The other program, large over the middle of the screen, once the window manager manages it;
  // being new, it takes the focus.
  bool startOtherProgram() {
    other_ = std::make_unique<QProcess>();
    if (!startXterm(*other_, {QStringLiteral("-title"), kOtherTitle, QStringLiteral("-geometry"),
                              QStringLiteral("150x45+100+80")})) {
      return false;
    }
    return waitUntil(
        [this] {
          const auto found = runTool(
              QStringLiteral("xdotool"),
              {QStringLiteral("search"), QStringLiteral("--name"), u'^' + kOtherTitle + u'$'});
          if (!found) return false;
          const QList<quint64> order = stackingOrder();
          for (const QString& line : found->split(u'\n', Qt::SkipEmptyParts)) {
            if (order.contains(line.trimmed().toULongLong())) {
              otherId_ = line.trimmed().toULongLong();
              return true;
            }
          }
          return false;
        },
        kWindowTimeout);
  }

  // xdotool to its end while the application handles what it sends.
  static bool xdotool(const QStringList& arguments) {
    return xdotoolWhileRunning(arguments, kWindowTimeout).has_value();
  }

  // The user raises the other program, as a click on it or the task bar does.
  bool raiseOtherProgram() {
    return xdotool(
        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(otherId_)});
  }

  // Where `window` stands from the bottom of the stacking order; -1 when unmanaged.
  static qsizetype place(quint64 window, const QList<quint64>& order) {
    return order.indexOf(window);
  }

  // The top of the stacking order, with the keyboard.
  static bool topmostWithTheKeyboard(quint64 window) {
    const QList<quint64> order = stackingOrder();
    return !order.isEmpty() && order.last() == window && inputFocus() == window;
  }

  // Under the other program.
  bool belowTheOtherProgram(quint64 window) const {
    const QList<quint64> order = stackingOrder();
    const qsizetype at = place(window, order);
    return at >= 0 && at < place(otherId_, order);
  }

  QWidget* notchAnswers() const {
    auto* panel = dynamic_cast<platform::QtDesktopPanel*>(app().answers().notch().panel());
    return panel != nullptr && panel->widget().isVisible() ? &panel->widget() : nullptr;
  }
  // The window the answers show in for `form`, when it shows.
  QWidget* answersWindow(const QString& form) const {
    if (form == QLatin1String("notch")) return notchAnswers();
    QWidget* prompter = find(QStringLiteral("orvane.prompter"));
    return prompter != nullptr ? prompter->window() : nullptr;
  }
  QWidget* shellWindow() const {
    auto* panel = dynamic_cast<platform::QtDesktopPanel*>(app().shell().panel());
    return panel != nullptr ? &panel->widget() : nullptr;
  }

  // The shell opened by its pill, or, while the notch answers take the pill's place, as the tray
  // item's click opens it; then the user works in it.
  void openShell(Application& application) {
    if (waitUntil([this] { return find(QStringLiteral("orvane.shell.pill")) != nullptr; },
                  std::chrono::seconds(2))) {
      expandPanel();
    } else {
      application.shell().setExpanded(true);
    }
    ASSERT_TRUE(
        waitUntil([&] { return application.shell().state().isExpanded(); }, kWindowTimeout));
    ASSERT_NE(waitForWidget(QStringLiteral("orvane.workbench")), nullptr);
    settle();
    // As a click into it gives it the keyboard; Qt's own request would lose to the other
    // program's newer user time.
    ASSERT_TRUE(xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                         QString::number(windowIdOf(shellWindow()))}));
    ASSERT_TRUE(
        waitUntil([this] { return inputFocus() == windowIdOf(shellWindow()); }, kWindowTimeout))
        << "the user works in the shell";
  }

  // Launched with `form`, started from the prepare page, with the answers on screen and the
  // other program started beside them.
  void startWithTheOtherProgram(const QString& form) {
    Application& application = launchWithForm(form);
    QAbstractButton* start = waitForQuickStart();
    ASSERT_NE(start, nullptr);
    click(start);
    ASSERT_TRUE(waitUntilRunning(application));
    ASSERT_TRUE(waitUntil([&] { return answersWindow(form) != nullptr; }, kWindowTimeout));
    ASSERT_TRUE(startOtherProgram());
  }

  std::unique_ptr<QProcess> other_;
  quint64 otherId_ = 0;
};

// --- a chooser and the language-pack window ---

class RaisedProgramUiTest : public DesktopStackingUiTest,
                            public ::testing::WithParamInterface<const char*> {
 protected:
  static QFileDialog* visibleChooser() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* dialog = qobject_cast<QFileDialog*>(widget);
          dialog != nullptr && dialog->isVisible() &&
          dialog->objectName() == QLatin1String(platform::QtFileChooser::kDialogObjectName)) {
        return dialog;
      }
    }
    return nullptr;
  }
  static QWidget* visibleDownloadWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (qobject_cast<TranslationAssetDownloadWindow*>(widget) != nullptr && widget->isVisible()) {
        return widget;
      }
    }
    return nullptr;
  }
};

// Opened while the user works in Orvane: on top with the keyboard. The user raises the other
// program: the window goes below it and stays there. Back in the window, it is on top again.
TEST_P(RaisedProgramUiTest, TheWindowGoesBelowTheProgramTheUserRaises) {
  const QString kind = QString::fromLatin1(GetParam());
  writeSettings(returningUserSettings());
  Application& application = launch();
  QAbstractButton* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  ASSERT_TRUE(startOtherProgram());
  // The user comes back to Orvane.
  activate(start->window());

  std::optional<QCoro::Task<TranslationAssetDownloader::Result>> download;
  QWidget* window = nullptr;
  if (kind == QLatin1String("importChooser")) {
    // The briefing import in the shell: the chooser belongs to an always-on-top panel.
    application.replyStores().briefingUI().setModal(BriefingUI::Modal::importer());
    ASSERT_NE(waitForWidget(QStringLiteral("orvane.briefing.importPage")), nullptr);
    auto* choose = waitForWidget<QAbstractButton>(QStringLiteral("orvane.briefingImport.choose"));
    ASSERT_NE(choose, nullptr);
    click(choose);
    ASSERT_TRUE(waitUntil([] { return visibleChooser() != nullptr; }, kWindowTimeout));
    window = visibleChooser();
  } else if (kind == QLatin1String("settingsChooser")) {
    // The résumé's chooser over the settings window.
    press(start, Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_NE(waitForWidget(QStringLiteral("orvane.settings")), nullptr);
    auto* profile = waitForWidget<QAbstractButton>(QStringLiteral("orvane.settings.profile"));
    ASSERT_NE(profile, nullptr);
    click(profile);
    auto* upload = waitForWidget<QAbstractButton>(QStringLiteral("orvane.resume.uploadResume"));
    ASSERT_NE(upload, nullptr);
    click(upload);
    ASSERT_TRUE(waitUntil([] { return visibleChooser() != nullptr; }, kWindowTimeout));
    window = visibleChooser();
  } else {
    // A pair whose pack this computer lacks: the window waits for its installation.
    const auto french = LanguageOption::matching(QStringLiteral("fr-FR"));
    const auto spanish = LanguageOption::matching(QStringLiteral("es-ES"));
    ASSERT_TRUE(french && spanish);
    download = application.session().translationAssetDownloader().download(
        *french, *spanish, TranslationQuality::realtime);
    ASSERT_TRUE(waitUntil([] { return visibleDownloadWindow() != nullptr; }, kWindowTimeout));
    window = visibleDownloadWindow();
  }
  ASSERT_NE(window, nullptr);

  const quint64 id = windowIdOf(window);
  EXPECT_TRUE(waitUntil([&] { return topmostWithTheKeyboard(windowIdOf(window)); }, kWindowTimeout))
      << "opened: on top with the keyboard; stacking "
      << describeStacking(stackingOrder()).toStdString() << " / window "
      << QString::number(id, 16).toStdString();
  grabScreen(QStringLiteral("e2e-stacking-%1-opened").arg(kind));

  ASSERT_TRUE(raiseOtherProgram());
  EXPECT_TRUE(waitUntil([&] { return belowTheOtherProgram(windowIdOf(window)); }, kWindowTimeout))
      << "raised, the other program is above it; stacking "
      << describeStacking(stackingOrder()).toStdString() << " / window "
      << QString::number(windowIdOf(window), 16).toStdString() << ", other "
      << QString::number(otherId_, 16).toStdString();
  // And stays so: nothing of ours takes the place back.
  settle(milliseconds(1500));
  EXPECT_TRUE(belowTheOtherProgram(windowIdOf(window)))
      << describeStacking(stackingOrder()).toStdString();
  EXPECT_EQ(inputFocus(), otherId_) << "the other program keeps the keyboard";
  grabScreen(QStringLiteral("e2e-stacking-%1-under-other-program").arg(kind));

  // The user goes back to the window.
  ASSERT_TRUE(xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                       QString::number(windowIdOf(window))}));
  EXPECT_TRUE(waitUntil([&] { return topmostWithTheKeyboard(windowIdOf(window)); }, kWindowTimeout))
      << "back on top; stacking " << describeStacking(stackingOrder()).toStdString();

  if (download) {
    auto* cancel = window->findChild<QAbstractButton*>(QStringLiteral("cancel"));
    ASSERT_NE(cancel, nullptr);
    click(cancel);
    EXPECT_TRUE(waitUntil([&] { return download->isReady(); }, kWindowTimeout));
    // The window closes once its preparation has seen the cancellation.
    EXPECT_TRUE(waitUntil([] { return visibleDownloadWindow() == nullptr; }, kWindowTimeout));
    settle();
  } else if (auto* chooser = qobject_cast<QFileDialog*>(window)) {
    chooser->reject();
  }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, RaisedProgramUiTest,
                         ::testing::Values("importChooser", "settingsChooser", "downloadWindow"),
                         [](const ::testing::TestParamInfo<const char*>& kind) {
                           return std::string(kind.param);
                         });

// --- the settings window over the answers ---

class SettingsOverAnswersUiTest : public DesktopStackingUiTest,
                                  public ::testing::WithParamInterface<const char*> {};

// Opened from the shell while the answers show: above them and the other program, with the
// keyboard, and so again once its Display section moved the answers to another form. The other
// program raised: the settings window goes below it, the answers stay above it.
TEST_P(SettingsOverAnswersUiTest, TheSettingsWindowOpensAboveTheAnswers) {
  const QString form = QString::fromLatin1(GetParam());
  ASSERT_NO_FATAL_FAILURE(startWithTheOtherProgram(form));
  ASSERT_NO_FATAL_FAILURE(openShell(app()));
  ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+comma")}));
  QWidget* settings = waitForWidget(QStringLiteral("orvane.settings"));
  ASSERT_NE(settings, nullptr);
  settings = settings->window();
  ASSERT_TRUE(waitUntil([&] { return answersWindow(form) != nullptr; }, kWindowTimeout))
      << "the answers show beside the settings window";

  // Above the window of the answers in `shown` and above the other program, with the keyboard.
  const auto aboveTheAnswers = [&](const QString& shown) {
    const QList<quint64> order = stackingOrder();
    const qsizetype answers = place(windowIdOf(answersWindow(shown)), order);
    const qsizetype at = place(windowIdOf(settings), order);
    return answers >= 0 && at > answers && at > place(otherId_, order) &&
           inputFocus() == windowIdOf(settings);
  };
  const auto where = [&](const QString& shown) {
    return "stacking " + describeStacking(stackingOrder()).toStdString() + " / settings " +
           QString::number(windowIdOf(settings), 16).toStdString() + ", answers " +
           QString::number(windowIdOf(answersWindow(shown)), 16).toStdString();
  };
  EXPECT_TRUE(waitUntil([&] { return aboveTheAnswers(form); }, kWindowTimeout)) << where(form);
  settle();
  grabScreen(QStringLiteral("e2e-stacking-settings-over-") + form);

  // The Display section chooses another form: its window shows under the settings window.
  const QString next =
      form == QLatin1String("captionBar") ? QStringLiteral("window") : QStringLiteral("captionBar");
  auto* display = waitForWidget<QAbstractButton>(QStringLiteral("orvane.settings.notch"));
  ASSERT_NE(display, nullptr);
  click(display);
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.placement.page")), nullptr);
  QWidget* card = waitForWidget(QStringLiteral("orvane.placement.") + next);
  ASSERT_NE(card, nullptr);
  click(card);
  ASSERT_TRUE(waitUntil([&] { return answersWindow(next) != nullptr; }, kWindowTimeout));
  EXPECT_TRUE(waitUntil([&] { return aboveTheAnswers(next); }, kWindowTimeout)) << where(next);
  settle();
  grabScreen(QStringLiteral("e2e-stacking-settings-display-%1-to-%2").arg(form, next));

  ASSERT_TRUE(raiseOtherProgram());
  EXPECT_TRUE(waitUntil([&] { return belowTheOtherProgram(windowIdOf(settings)); }, kWindowTimeout))
      << describeStacking(stackingOrder()).toStdString();
  const QList<quint64> order = stackingOrder();
  EXPECT_GT(place(windowIdOf(answersWindow(next)), order), place(otherId_, order))
      << "the answers float over the other program";
  grabScreen(QStringLiteral("e2e-stacking-settings-under-other-program-") + form);
}

INSTANTIATE_TEST_SUITE_P(EveryForm, SettingsOverAnswersUiTest,
                         ::testing::Values("window", "captionBar", "notch"),
                         [](const ::testing::TestParamInfo<const char*>& form) {
                           return std::string(form.param);
                         });

// --- the quit question ---

class QuitQuestionBesideAProgramUiTest : public DesktopStackingUiTest,
                                         public ::testing::WithParamInterface<const char*> {};

// Ctrl+Q in the open shell while live, with the other program on screen: the question is the
// topmost window, has the keyboard and is answered by it.
TEST_P(QuitQuestionBesideAProgramUiTest, TheQuestionIsTopmostWithTheKeyboard) {
  const QString form = QString::fromLatin1(GetParam());
  ASSERT_NO_FATAL_FAILURE(startWithTheOtherProgram(form));
  ASSERT_NO_FATAL_FAILURE(openShell(app()));

  bool asked = false;
  bool onTop = false;
  bool focused = false;
  QString text;
  QString stacking;
  QTimer timer;
  timer.setInterval(100);
  int polls = 0;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    QWidget* question = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (qobject_cast<QMessageBox*>(widget) != nullptr && widget->isVisible()) question = widget;
    }
    if (question == nullptr) return;
    const quint64 id = windowIdOf(question);
    const QList<quint64> order = stackingOrder();
    onTop = !order.isEmpty() && order.last() == id;
    focused = inputFocus() == id;
    if (!(onTop && focused) && ++polls < 50) return;
    timer.stop();
    stacking = describeStacking(order) + QStringLiteral(" / question ") + QString::number(id, 16);
    text = static_cast<QMessageBox*>(question)->text();
    grabScreen(QStringLiteral("e2e-stacking-quit-question-") + form);
    asked = true;
    runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
  });
  timer.start();
  ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+q")}));
  EXPECT_TRUE(waitUntil([&] { return asked; }, kWindowTimeout));
  EXPECT_TRUE(onTop) << stacking.toStdString();
  EXPECT_TRUE(focused) << stacking.toStdString();
  EXPECT_EQ(text, UIText::quitConfirmationMessage());
  EXPECT_TRUE(waitUntil(
      [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
          if (qobject_cast<QMessageBox*>(widget) != nullptr && widget->isVisible()) return false;
        }
        return true;
      },
      kWindowTimeout))
      << "Escape answers it";
  EXPECT_TRUE(app().session().isRunning()) << "Escape keeps going";
}

INSTANTIATE_TEST_SUITE_P(EveryForm, QuitQuestionBesideAProgramUiTest,
                         ::testing::Values("window", "captionBar", "notch"),
                         [](const ::testing::TestParamInfo<const char*>& form) {
                           return std::string(form.param);
                         });

}  // namespace
}  // namespace orvane::test
