#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "foundation/scheduler.h"
#include "platform/desktop/alert.h"
#include "platform/desktop/desktop_panel.h"
#include "platform/desktop/file_chooser.h"
#include "platform/desktop/screen_list.h"
#include "session/kept_files.h"

namespace orvane {

class Clipboard;

class TranslationSessionStore;
class UserDefaults;

// Every way of quitting goes through requestQuit(): without an active live session the
// application ends at once; with one, the user confirms, the session is stopped and given a
// bounded time to end, and only then does the application end. While the session holds a
// transcript, or the application a record, that could not be saved, the user is asked first:
// save it elsewhere, copy it, or stay. It also shows, once per user, the hint that the application
// keeps running after its settings window closed. Main thread.
class QuitCoordinator final : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kHintShownKey = "orvane.stillInMenuBarHintShown";
  static constexpr int kMaximumPolls = 30;
  static constexpr Duration kPollInterval = std::chrono::milliseconds(100);
  static constexpr Duration kGrace = std::chrono::milliseconds(400);
  static constexpr Duration kHintDuration = std::chrono::milliseconds(4500);
  static constexpr Duration kHintFadeIn = std::chrono::milliseconds(220);
  static constexpr Duration kHintFadeOut = std::chrono::milliseconds(300);
  // The bubble hangs this far below the top of the usable area.
  static constexpr double kHintTopGap = 18;

  // A hint panel sized to fit `text`, not yet shown.
  using HintPanelFactory = std::function<std::unique_ptr<platform::DesktopPanel>(const QString&)>;

  // What the data folder did not take besides the session's transcripts (meeting and briefing
  // records): each failure as it was said, everything as one text, and each record as the files
  // it is kept in.
  struct HeldRecords {
    int count = 0;
    QStringList failures;
    QString text;
    QList<kept_files::Item> items;
    bool isEmpty() const { return count == 0; }
  };

  struct Dependencies {
    Scheduler& scheduler;
    UserDefaults& defaults;
    platform::Alert& alert;
    const platform::ScreenList& screens;
    // Ends the application's event loop.
    std::function<void()> quitApplication;
    // Brings the application to the front before the alert.
    std::function<void()> activateApplication = {};
    HintPanelFactory makeHintPanel = {};
    // The frame of the panel at the top of the screen while it shows (the pill), which the hint
    // hangs below: without a menu bar the usable area's top is where the pill is.
    std::function<std::optional<platform::Rect>()> keepClear = {};
    // Where an unsaved transcript may be saved and copied; without them a quit only asks.
    platform::FileChooser* fileChooser = nullptr;
    Clipboard* clipboard = nullptr;
    // Where the folder chooser of Save As opens; the home folder while the documents folder does
    // not exist.
    QString documentsFolder = {};
    QString homeFolder = {};
    // The records held that the user has not taken elsewhere yet; none without it.
    std::function<HeldRecords()> heldRecords = {};
    // The user saved or copied what heldRecords gave.
    std::function<void()> markHeldRecordsTaken = {};
    // Keeps everything held in the fallback folders as it stands (before the question, and on a
    // copy, which lives only as long as this process owns the clipboard); the folders that hold
    // it, none when none took it.
    std::function<QStringList()> keepHeldWork = {};
    // These items are saved in a folder the user chose: their fallback copies can go.
    std::function<void(const QList<kept_files::Item>&)> heldWorkSavedElsewhere = {};
  };

  explicit QuitCoordinator(Dependencies dependencies, QObject* parent = nullptr);
  ~QuitCoordinator() override;

  // The session whose activity quitting asks about; held weakly.
  void setSession(TranslationSessionStore* session);

  // The one entry of every quit path (menu, shortcut, quit button, the desktop's request).
  void requestQuit();
  // True while an ending session is being waited for.
  bool isQuitPending() const { return quitPending_; }

  // Asks when a session is active and starts its stop on "End and quit". True: go on quitting.
  bool confirmQuitIfSessionActive();

  void showStillInMenuBarHintOnce();
  void showHintBubble(const QString& text);
  // Where a hint of `size` shows: centred kHintTopGap below the usable top of `visible`, or
  // below `keepClear` when that stands in its way.
  static platform::Rect hintFrame(const platform::Rect& visible, platform::Size size,
                                  const std::optional<platform::Rect>& keepClear);
  platform::DesktopPanel* hintPanel() const { return hintPanel_.get(); }

 signals:
  // Just before the application ends, on every path.
  void willTerminate();

 private:
  bool isSessionActive() const;
  void poll(int done);
  // Ends the application unless an unsaved transcript keeps it.
  void finishQuit();
  // True: nothing stands in the way of ending now.
  bool askAboutUnsavedTranscript();
  HeldRecords heldRecords() const;
  bool holdsUnsavedWork() const;
  // Every held transcript and record the user has not taken, as one text.
  QString unsavedWorkText() const;
  // The same as the items they are kept in: the transcripts, then the records.
  QList<kept_files::Item> unsavedWorkItems() const;
  // Where Save As's chooser opens.
  QString saveStartFolder() const;
  void markUnsavedWorkTaken();
  void saveTranscriptElsewhere();
  void terminate();
  void fade(double from, double to, Duration duration, std::function<void()> done);
  void fadeTick();

  Dependencies deps_;
  QPointer<TranslationSessionStore> session_;
  bool quitPending_ = false;
  bool choosingPlace_ = false;
  TimerHandle waitTimer_;
  std::unique_ptr<platform::DesktopPanel> hintPanel_;
  TimerHandle hintTimer_;
  struct Fade {
    double from = 0;
    double to = 0;
    Duration step{};
    int index = 0;
    std::function<void()> done;
  } fade_;
};

}  // namespace orvane
