#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "ui/design/design_motion.h"
#include "ui/notch/caption_feed_viewport.h"

namespace orvane {

class TranslationSessionStore;
class WorkbenchModel;
class NotchContentModel;
class CaptureStartFailureView;
class ToastMessageView;
namespace platform {
class DesktopAppearance;
}

// What the panel content hands the work view it hosts.
struct ContentWorkViewRequest {
  TranslationSessionStore& session;
  WorkbenchModel& workbench;
  // Whether its captions are on screen: the window is visible and the panel open.
  bool isCaptionVisible = false;
  // Owned by the content so that the reading position survives a rebuilt work view.
  CaptionFeedViewportState& captionViewport;
  // Opens the transcript library sheet.
  std::function<void()> showLibrary;
  // The panel's collapse button when the shell has no top band for it; may be null.
  QWidget* trailingAccessory = nullptr;
};

// The work view as the content hosts it: the widget and how to tell it that its captions went
// on or off screen.
struct ContentWorkView {
  QWidget* widget = nullptr;
  std::function<void(bool isCaptionVisible)> setCaptionVisible;
  // How far down from its top the failure card and the toast reach: the work view keeps that
  // free of its content. May be empty.
  std::function<void(int height)> setCoveredHeight = nullptr;
};

// The content of the expanded notch panel: the work view, with the start-failure card and the
// toast floating over its top (the work view gives them room), the transcript library sheet and
// the language-change dialog.
// Its decisions are the model's; it renders them and forwards input.
class ContentView : public QWidget {
  Q_OBJECT

 public:
  // The work view comes from a higher library, so the composition root supplies it.
  using WorkViewFactory =
      std::function<ContentWorkView(const ContentWorkViewRequest& request, QWidget* parent)>;
  // The transcript library, which closes the sheet through `dismiss`; none while the settings
  // views do not provide one.
  using LibraryViewFactory = std::function<QWidget*(
      TranslationSessionStore& session, std::function<void()> dismiss, QWidget* parent)>;

  struct Dependencies {
    NotchContentModel& model;
    TranslationSessionStore& session;
    WorkbenchModel& workbench;
    Scheduler& scheduler;
    platform::DesktopAppearance& appearance;
    bool isPanelOpen = false;
    QWidget* collapseButton = nullptr;
    WorkViewFactory makeWorkView;
    LibraryViewFactory makeLibraryView = nullptr;
  };

  explicit ContentView(Dependencies dependencies, QWidget* parent = nullptr);
  ~ContentView() override;

  void setPanelOpen(bool open);
  // What the window observer reports of the window showing this content.
  void setMainCaptionVisible(bool visible);
  bool isCaptionVisible() const;

  QWidget* workView() const { return workView_.widget; }
  // Present while the store holds their texts.
  CaptureStartFailureView* failureCard() const;
  ToastMessageView* toast() const;
  QMessageBox* languageDialog() const { return dialog_; }
  QWidget* librarySheet() const { return librarySheet_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void refreshFailureCard();
  void refreshToast();
  void refreshLanguageDialog();
  void refreshLibrarySheet();
  void layoutFloating();
  void updateCaptionVisibility();

  NotchContentModel& model_;
  TranslationSessionStore& session_;
  platform::DesktopAppearance& appearance_;
  LibraryViewFactory makeLibraryView_;
  bool isPanelOpen_;
  ContentWorkView workView_;
  CaptureStartFailureView* card_;
  ToastMessageView* toast_;
  QPointer<QMessageBox> dialog_;
  bool isClosingDialogForStore_ = false;
  QPointer<QWidget> librarySheet_;
  // The toast's way in and out: 0 above the top edge and clear, 1 in place.
  MotionValue toastMotion_;
  int toastSequence_ = 0;
};

}  // namespace orvane
