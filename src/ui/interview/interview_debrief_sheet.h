#pragma once

#include <QDialog>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <QWidget>
#include <functional>

#include "model/workbench_navigation.h"
#include "platform/desktop/desktop_appearance.h"
#include "ui/interview/debrief_sheet_model.h"

class QScrollArea;
class QVBoxLayout;

namespace orvane {

// The preview of an append to a company bank: target, write policy, the whole diff, confirm or
// cancel (Escape). Window-modal over the sheet; closes itself once the preview is gone.
class DebriefAppendPreviewDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMinimumWidth = 620;
  static constexpr int kMinimumHeight = 460;
  static constexpr int kDiffMinimumHeight = 260;
  static constexpr int kDiffMaximumHeight = 380;

  DebriefAppendPreviewDialog(DebriefSheetModel& model, platform::DesktopAppearance& appearance,
                             QWidget* parent);

 private:
  void rebuild();

  DebriefSheetModel& model_;
  platform::DesktopAppearance& appearance_;
  QWidget* body_ = nullptr;
};

// The debrief of the interview that just ended: generate, follow, cancel, retry; the saved
// report with copy, open and reveal; the summary and the page the work window picked.
class InterviewDebriefSheet : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    DebriefSheetModel::Services services;
    platform::DesktopAppearance& appearance;
    DebriefPage embeddedPage = DebriefPage::questions;
    // The panel of this session's missed questions on the drafts page; none: no panel.
    std::function<QWidget*(QWidget* parent)> makeMissedQuestionsPanel = nullptr;
  };

  explicit InterviewDebriefSheet(Options options, QWidget* parent = nullptr);

  DebriefSheetModel& model() const { return *model_; }
  DebriefPage embeddedPage() const { return page_; }
  void setEmbeddedPage(DebriefPage page);
  // The append preview while it is up.
  DebriefAppendPreviewDialog* appendPreviewDialog() const { return dialog_; }

 private:
  void rebuild();
  QWidget* buildHeader(QWidget* parent);
  QWidget* buildNotice(QWidget* parent);
  QWidget* buildUnopened(QWidget* parent);
  QWidget* buildContent(QWidget* parent);
  QWidget* buildReport(QWidget* parent);
  QWidget* buildQuestionsPage(QWidget* parent);
  QWidget* buildFollowUpsPage(QWidget* parent);
  QWidget* buildDraftsPage(QWidget* parent);
  QWidget* buildDraftCard(const MissingBankDraft& draft, QWidget* parent);
  QWidget* buildFallback(QWidget* parent);
  void showPreview();

  platform::DesktopAppearance& appearance_;
  DebriefPage page_;
  std::function<QWidget*(QWidget*)> makeMissedQuestionsPanel_;
  DebriefSheetModel* model_;
  QVBoxLayout* root_ = nullptr;
  QWidget* body_ = nullptr;
  QPointer<DebriefAppendPreviewDialog> dialog_;
  QSet<QUuid> expandedSources_;
  int pageScroll_ = 0;
  QScrollArea* pageScrollArea_ = nullptr;
  QPointer<QWidget> missedPanel_;
  QPointer<QScrollArea> missedScroll_;
};

}  // namespace orvane
