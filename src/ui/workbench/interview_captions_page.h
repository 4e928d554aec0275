#pragma once

#include <QWidget>
#include <functional>

#include "foundation/scheduler.h"
#include "platform/desktop/desktop_appearance.h"
#include "ui/workbench/session_status_pill.h"

namespace orvane {

class ConsoleBarView;
class TranslationSessionStore;

// The body of the captions page: the stage header, the caption board and the console bar pinned
// under it, compact below 940 pt of width. The board keeps its follow state and reading anchor in
// the work window's viewport state, so a reopened page finds them as they were.
class InterviewCaptionsPage : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    TranslationSessionStore& session;
    Scheduler& scheduler;
    platform::DesktopAppearance& appearance;
    // The caption board, taken over by the page.
    QWidget* board = nullptr;
    PermissionActionButton::HasPane hasPane = nullptr;
    // The console's start; empty starts the store alone.
    std::function<void()> startSession = nullptr;
  };

  explicit InterviewCaptionsPage(Options options, QWidget* parent = nullptr);

  ConsoleBarView& console() const { return *console_; }
  QWidget* board() const { return board_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  ConsoleBarView* console_ = nullptr;
  QWidget* board_ = nullptr;
};

// The captions page over the work window: its header ("Live captions", Done) above the page.
class InterviewCaptionsSheet : public QWidget {
  Q_OBJECT

 public:
  InterviewCaptionsSheet(InterviewCaptionsPage::Options options, std::function<void()> close,
                         QWidget* parent = nullptr);

  InterviewCaptionsPage& page() const { return *page_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  platform::DesktopAppearance& appearance_;
  InterviewCaptionsPage* page_ = nullptr;
};

}  // namespace orvane
