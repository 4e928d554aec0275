#include "ui/windows/quit_coordinator.h"

#include <QFileInfo>

#include "foundation/files.h"
#include "foundation/user_defaults.h"
#include "model/text/ui_text_capture.h"
#include "model/text/ui_text_quit.h"
#include "model/text/ui_text_storage.h"
#include "platform/desktop/clipboard.h"
#include "session/translation_session_store.h"

namespace orvane {

namespace {

constexpr int kFadeSteps = 10;

}  // namespace

QuitCoordinator::QuitCoordinator(Dependencies dependencies, QObject* parent)
    : QObject(parent), deps_(std::move(dependencies)) {}

QuitCoordinator::~QuitCoordinator() = default;

void QuitCoordinator::setSession(TranslationSessionStore* session) { session_ = session; }

bool QuitCoordinator::isSessionActive() const {
  return session_ && (session_->isRunning() || session_->isStarting());
}

void QuitCoordinator::requestQuit() {
  // A second request while the first waits changes nothing: the first ends the application.
  if (quitPending_ || choosingPlace_) return;
  if (!isSessionActive()) {
    finishQuit();
    return;
  }
  if (!confirmQuitIfSessionActive()) return;
  quitPending_ = true;
  poll(0);
}

bool QuitCoordinator::confirmQuitIfSessionActive() {
  if (!isSessionActive()) return true;
  const platform::Alert::Message message{
      .text = UIText::quitConfirmationMessage(),
      .informativeText = UIText::quitConfirmationDetail(session_->isTranscriptPersistenceEnabled()),
      .firstButton = UIText::endAndQuitButtonTitle(),
      .secondButton = UIText::keepGoingButtonTitle(),
  };
  if (deps_.activateApplication) deps_.activateApplication();
  if (deps_.alert.run(message) != platform::Alert::Response::first) return false;
  // The alert's modal loop may have outlived the session.
  if (session_) session_->stopIfActive();
  return true;
}

void QuitCoordinator::poll(int done) {
  // A session that never ends does not keep the application alive.
  if (isSessionActive() && done < kMaximumPolls) {
    waitTimer_ = deps_.scheduler.after(kPollInterval, [this, done] { poll(done + 1); });
    return;
  }
  waitTimer_ = deps_.scheduler.after(kGrace, [this] { finishQuit(); });
}

void QuitCoordinator::finishQuit() {
  quitPending_ = false;
  if (askAboutUnsavedTranscript()) terminate();
}

QuitCoordinator::HeldRecords QuitCoordinator::heldRecords() const {
  return deps_.heldRecords ? deps_.heldRecords() : HeldRecords{};
}

bool QuitCoordinator::holdsUnsavedWork() const {
  return (session_ && session_->holdsUnsavedTranscript()) || !heldRecords().isEmpty();
}

QList<kept_files::Item> QuitCoordinator::unsavedWorkItems() const {
  QList<kept_files::Item> items;
  if (session_) items = session_->unsavedTranscriptItems();
  items.append(heldRecords().items);
  return items;
}

QString QuitCoordinator::saveStartFolder() const {
  // A chooser told to open in a folder that is not there opens in the working folder instead.
  return QFileInfo(deps_.documentsFolder).isDir() ? deps_.documentsFolder : deps_.homeFolder;
}

QString QuitCoordinator::unsavedWorkText() const {
  QStringList parts;
  if (session_ && session_->holdsUnsavedTranscript())
    parts.append(session_->unsavedTranscriptText());
  if (const HeldRecords records = heldRecords(); !records.isEmpty()) parts.append(records.text);
  return parts.join(QStringLiteral("\n\n"));
}

void QuitCoordinator::markUnsavedWorkTaken() {
  if (session_) session_->markUnsavedTranscriptTaken();
  if (deps_.markHeldRecordsTaken) deps_.markHeldRecordsTaken();
}

bool QuitCoordinator::askAboutUnsavedTranscript() {
  if (!holdsUnsavedWork()) return true;
  // Taken transcripts are still held (for the data folder) but no longer asked about.
  const qsizetype transcripts = session_ ? session_->unsavedTranscriptItems().size() : 0;
  const HeldRecords records = heldRecords();
  QStringList reasons;
  if (transcripts > 0) {
    reasons.append(UIText::couldNotSaveTranscriptLibrary(
        session_->transcriptSaveFailure().value_or(QString())));
  }
  reasons.append(records.failures);
  // Brought up to date first: what the question says about the copies must hold.
  const QStringList kept = deps_.keepHeldWork ? deps_.keepHeldWork() : QStringList();
  const platform::Alert::Message message{
      .text = UIText::unsavedWorkQuitMessage(int(transcripts), records.count),
      .informativeText = UIText::unsavedTranscriptQuitDetail(reasons.join(QLatin1Char('\n')), kept),
      .firstButton = UIText::saveTranscriptAsButtonTitle(),
      .secondButton = UIText::cancelQuitButtonTitle(),
      .thirdButton = deps_.clipboard ? UIText::copyTranscriptButtonTitle() : QString(),
  };
  if (deps_.activateApplication) deps_.activateApplication();
  const platform::Alert::Response response = deps_.alert.run(message);
  if (!holdsUnsavedWork()) return true;
  switch (response) {
    case platform::Alert::Response::first:
      saveTranscriptElsewhere();
      return false;
    case platform::Alert::Response::third: {
      // The clipboard's owner is this process: quitting now would empty it again. So the
      // application stays, and a file keeps it too in case the user quits before pasting.
      if (deps_.clipboard) deps_.clipboard->putPlainText(unsavedWorkText());
      const QStringList keptNow = deps_.keepHeldWork ? deps_.keepHeldWork() : QStringList();
      markUnsavedWorkTaken();
      if (session_) session_->showNotice(UIText::transcriptCopiedBeforeQuit(keptNow));
      return false;
    }
    case platform::Alert::Response::second:
      return false;
  }
  return false;
}

void QuitCoordinator::saveTranscriptElsewhere() {
  if (!deps_.fileChooser) return;
  choosingPlace_ = true;
  deps_.fileChooser->chooseFolder(
      {.message = UIText::saveUnsavedWorkFolderMessage(),
       .confirmTitle = UIText::saveUnsavedWorkFolderButtonTitle(),
       .allowsNewFolders = true,
       .startFolder = saveStartFolder()},
      nullptr, [self = QPointer(this)](std::optional<QString> folder) {
        if (!self) return;
        self->choosingPlace_ = false;
        if (folder) {
          // Each session and record a file of its own, named as the fallback folder names it.
          const QList<kept_files::Item> items = self->unsavedWorkItems();
          // A place the user chose, as any program writes there: their umask holds.
          const auto written = kept_files::writeInto(*folder, items, files::kUserMode);
          if (written) {
            self->markUnsavedWorkTaken();
            if (self->deps_.heldWorkSavedElsewhere) self->deps_.heldWorkSavedElsewhere(items);
            self->terminate();
            return;
          }
          if (self->session_) {
            self->session_->showNotice(
                UIText::couldNotSaveTranscriptAs(UIText::fileErrorText(written.error())));
          }
        }
        // Cancelled or failed: the question stands until the user picks another way.
        self->deps_.scheduler.post([self] {
          if (self) self->finishQuit();
        });
      });
}

void QuitCoordinator::terminate() {
  quitPending_ = false;
  emit willTerminate();
  if (deps_.quitApplication) deps_.quitApplication();
}

void QuitCoordinator::showStillInMenuBarHintOnce() {
  if (deps_.defaults.boolValue(kHintShownKey).value_or(false)) return;
  deps_.defaults.set(kHintShownKey, true);
  showHintBubble(UIText::stillInMenuBarHintText());
}

platform::Rect QuitCoordinator::hintFrame(const platform::Rect& visible, platform::Size size,
                                          const std::optional<platform::Rect>& keepClear) {
  const double x = visible.midX() - size.width * 0.5;
  double top = visible.maxY();
  // The screen grows upwards: a panel in the bubble's column reaching down past the top
  // pushes the bubble under it.
  if (keepClear && keepClear->minX() < x + size.width && keepClear->maxX() > x &&
      keepClear->minY() < top && keepClear->maxY() > visible.minY()) {
    top = keepClear->minY();
  }
  return {x, top - size.height - kHintTopGap, size.width, size.height};
}

void QuitCoordinator::showHintBubble(const QString& text) {
  hintTimer_.cancel();
  if (hintPanel_) hintPanel_->orderOut();
  if (!deps_.makeHintPanel) return;
  hintPanel_ = deps_.makeHintPanel(text);
  if (!hintPanel_) return;
  platform::Rect frame = hintPanel_->frame();
  frame.x = 0;
  frame.y = 0;
  if (const auto main = deps_.screens.mainScreen()) {
    frame = hintFrame(main->visibleFrame, frame.size(),
                      deps_.keepClear ? deps_.keepClear() : std::nullopt);
  }
  hintPanel_->setFrame(frame);
  hintPanel_->setOpacity(0);
  hintPanel_->orderFront();
  const TimePoint shownAt = deps_.scheduler.now();
  fade(0, 1, kHintFadeIn, [this, shownAt] {
    hintTimer_ = deps_.scheduler.after(kHintDuration - (deps_.scheduler.now() - shownAt), [this] {
      fade(1, 0, kHintFadeOut, [this] {
        if (hintPanel_) hintPanel_->orderOut();
      });
    });
  });
}

void QuitCoordinator::fade(double from, double to, Duration duration, std::function<void()> done) {
  fade_ = {from, to, duration / kFadeSteps, 0, std::move(done)};
  fadeTick();
}

void QuitCoordinator::fadeTick() {
  if (!hintPanel_) return;
  hintPanel_->setOpacity(fade_.from + (fade_.to - fade_.from) * fade_.index / kFadeSteps);
  if (fade_.index == kFadeSteps) {
    auto done = std::move(fade_.done);
    if (done) done();
    return;
  }
  ++fade_.index;
  hintTimer_ = deps_.scheduler.after(fade_.step, [this] { fadeTick(); });
}

}  // namespace orvane
