#pragma once

// The briefing views of the work window's live and review steps.

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "ui/briefing/briefing_page_kit.h"
#include "ui/briefing/briefing_record_card.h"
#include "ui/briefing/briefing_view_rules.h"

class QLabel;
class QScrollArea;

namespace orvane {

namespace platform {
class DesktopAppearance;
}
class BriefingSessionController;
class BriefingStore;
class BriefingUI;
class BriefingWorkflow;
class WorkbenchModel;

// What is still to ask, the new reverse questions and what was covered, from the controller.
class BriefingLivePanel : public QWidget {
 public:
  BriefingLivePanel(const briefing_live::Content& content,
                    const platform::DesktopAppearance& appearance, QWidget* parent = nullptr);
};

// The live step in briefing mode: the explanatory line before anything happened, else the
// counters, the Q&A badge, the refresh button and the panel. It follows the controller; a caption
// update reaches it through refresh().
class BriefingLiveSummary : public QWidget {
 public:
  BriefingLiveSummary(BriefingSessionController& briefing,
                      const platform::DesktopAppearance& appearance, QWidget* parent = nullptr);

  void refresh();
  const briefing_live::Content& content() const { return content_; }
  // How often the content was laid out again, for tests and the benchmark.
  int rebuilds() const { return rebuilds_; }

 private:
  void rebuild();

  BriefingSessionController& briefing_;
  const platform::DesktopAppearance& appearance_;
  briefing_live::Content content_;
  QWidget* body_ = nullptr;
  int rebuilds_ = 0;
};

// The review step in briefing mode: the record of the last capture with its card, else the empty
// state; both buttons open the companies step.
class BriefingReviewView : public QWidget {
 public:
  struct Dependencies {
    BriefingSessionController& briefing;
    WorkbenchModel& workbench;
    BriefingStore& store;
    BriefingWorkflow& workflow;
    BriefingUI& ui;
    platform::FileChooser* chooser = nullptr;
    const platform::DesktopAppearance& appearance;
    MinutesView::OpenUrl openUrl = nullptr;
  };

  explicit BriefingReviewView(Dependencies dependencies, QWidget* parent = nullptr);

  // The card shown; null in the empty state.
  BriefingRecordCard* card() const { return card_; }
  void refresh();

  // Opens the companies step unless it is already shown.
  static void openCompanies(WorkbenchModel& workbench);

 private:
  void showEmpty();
  void showRecord(const BriefingRecord& record);
  void placeBody();

  Dependencies deps_;
  QWidget* stack_ = nullptr;
  QWidget* body_ = nullptr;
  QPointer<BriefingRecordCard> card_;
  BriefingPageLabel* company_ = nullptr;
};

}  // namespace orvane
