#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "foundation/scheduler.h"
#include "platform/desktop/desktop_appearance.h"
#include "ui/settings/draft_text_editor.h"
#include "ui/settings/transcript_library_logic.h"

class QAbstractButton;
class QBoxLayout;
class QLabel;
class QListView;
class QMessageBox;
class QModelIndex;
class QProgressBar;
class QStackedWidget;

namespace orvane {

class Clipboard;
class CopyFeedback;
class TranscriptLibraryListModel;
class TranslationSessionStore;
class WorkbenchCapsuleButton;

// The library of saved transcripts: a header with Close and the toolbar (the saved-content
// choice, the save folder, Delete All), then either the empty state or the list beside the
// selected transcript's editors with fix, copy, save and delete. The list, the selection and
// the drafts are the session store's; the view keeps only the dialogs, the focus request and
// the copy feedback.
class TranscriptLibraryView : public QWidget {
  Q_OBJECT

 public:
  struct Dependencies {
    TranslationSessionStore& session;
    Scheduler& scheduler;
    platform::DesktopAppearance& appearance;
    Clipboard& clipboard;
    // Closes whatever presents the library.
    std::function<void()> dismiss;
  };

  explicit TranscriptLibraryView(Dependencies dependencies, QWidget* parent = nullptr);
  ~TranscriptLibraryView() override;

  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

  bool showsEmptyState() const;
  bool isToolbarWide() const { return isToolbarWide_; }
  bool areEditorsSideBySide() const { return areEditorsSideBySide_; }
  QListView& list() const { return *list_; }
  DraftTextEditor& sourceEditor() const { return *sourceEditor_; }
  DraftTextEditor& translationEditor() const { return *translationEditor_; }
  const CopyFeedback& copyFeedback() const { return *copyFeedback_; }
  // The open confirmation, if any.
  QMessageBox* confirmation() const;
  // The notice line under the header: what the last action did; none when hidden.
  const std::optional<transcript_library::Notice>& notice() const { return shownNotice_; }
  // Asks one editor to take the keyboard focus once it can.
  void setFocusedDraftEditor(std::optional<DraftEditorField> field);

  // Copies the drafts; false when there was nothing to copy.
  bool copyDraftsToPasteboard();
  void syncSelection();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* makeHeader();
  QWidget* makeEmptyState();
  QWidget* makeColumns();
  QWidget* makeDetail();
  void render();
  void renderDetail();
  void renderMode();
  void applyLayouts();
  void applyColors();
  void confirm(const QString& title, const QString& destructiveTitle, std::function<void()> action,
               const QString& objectName);
  void selectRow(const QModelIndex& index);
  void saveEdits();
  void openFolder();
  void fixTypos();
  void showNotice(std::optional<transcript_library::Notice> notice);

  Dependencies deps_;
  TranslationSessionStore& session_;
  bool hasAppeared_ = false;
  qsizetype lastCount_ = 0;
  bool isToolbarWide_ = true;
  bool areEditorsSideBySide_ = true;
  std::optional<DraftEditorField> focusedDraftEditor_;
  CopyFeedback* copyFeedback_;
  TranscriptLibraryListModel* listModel_;

  QLabel* title_ = nullptr;
  QLabel* subtitle_ = nullptr;
  QLabel* icon_ = nullptr;
  QBoxLayout* toolbar_ = nullptr;
  QLabel* modeCaption_ = nullptr;
  QLabel* modeTitle_ = nullptr;
  QWidget* modePicker_ = nullptr;
  WorkbenchCapsuleButton* close_ = nullptr;
  WorkbenchCapsuleButton* openFolder_ = nullptr;
  WorkbenchCapsuleButton* deleteAll_ = nullptr;
  QWidget* rule_ = nullptr;
  QStackedWidget* main_ = nullptr;
  QWidget* empty_ = nullptr;
  QLabel* emptyTitle_ = nullptr;
  QLabel* emptyHelp_ = nullptr;
  QListView* list_ = nullptr;
  QStackedWidget* detailStack_ = nullptr;
  QWidget* detail_ = nullptr;
  QWidget* placeholder_ = nullptr;
  QLabel* placeholderIcon_ = nullptr;
  QLabel* placeholderText_ = nullptr;
  QLabel* detailTitle_ = nullptr;
  QAbstractButton* fix_ = nullptr;
  QProgressBar* fixProgress_ = nullptr;
  QAbstractButton* copy_ = nullptr;
  QBoxLayout* editors_ = nullptr;
  QWidget* sourceColumn_ = nullptr;
  QWidget* translationColumn_ = nullptr;
  QLabel* sourceCaption_ = nullptr;
  QLabel* translationCaption_ = nullptr;
  DraftTextEditor* sourceEditor_ = nullptr;
  DraftTextEditor* translationEditor_ = nullptr;
  WorkbenchCapsuleButton* save_ = nullptr;
  WorkbenchCapsuleButton* delete_ = nullptr;
  QWidget* listRule_ = nullptr;
  QWidget* noticeRow_ = nullptr;
  QLabel* notice_ = nullptr;
  WorkbenchCapsuleButton* copyPath_ = nullptr;
  std::optional<transcript_library::Notice> shownNotice_;
  QWidget* saveFiles_ = nullptr;
};

}  // namespace orvane
