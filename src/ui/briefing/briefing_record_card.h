#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "briefing/briefing_record.h"
#include "briefing/briefing_ui.h"
#include "ui/briefing/briefing_view_rules.h"
#include "ui/briefing/minutes_view.h"

class QMenu;
class QAbstractButton;

namespace orvane {

namespace platform {
class DesktopAppearance;
class FileChooser;
}  // namespace platform
class BriefingChip;
class BriefingChipRow;
class BriefingStore;
class BriefingWorkflow;

// The card of one saved briefing: when it took place and how much transcript it holds, the
// minutes job's state, the minutes, and every action on the record. Generation goes through the
// workflow, every other action but export opens a page through `BriefingUI::modal`; export
// writes the file the user names and reports in the shared export notice.
class BriefingRecordCard : public QWidget {
 public:
  struct Dependencies {
    BriefingStore& store;
    BriefingWorkflow& workflow;
    BriefingUI& ui;
    // Without one the export chips ask nothing and write nothing.
    platform::FileChooser* chooser = nullptr;
    const platform::DesktopAppearance& appearance;
    MinutesView::OpenUrl openUrl = nullptr;
  };

  // A transcript of at least this many UTF-16 units is counted on the pool.
  static constexpr qsizetype kCountOnPoolFrom = 200'000;

  BriefingRecordCard(const BriefingRecord& record, bool showsTranscriptButton,
                     Dependencies dependencies, QWidget* parent = nullptr);

  const BriefingRecord& record() const { return record_; }
  // A new copy of the record from the store; the character count is kept while the segments are
  // the same.
  void setRecord(const BriefingRecord& record);
  // The transcript's characters; none while a long one is counted on the pool.
  std::optional<qsizetype> characterCount() const { return characters_; }
  // How often the character count was taken, for the benchmark and tests.
  int characterCounts() const { return counts_; }

  QMenu* menu() const { return menu_; }
  QList<BriefingChip*> chips() const;
  BriefingChipRow* generateRow() const { return generateRow_; }
  QWidget* actionBlock() const { return actions_; }

  void exportMinutes(record_card::ExportKind kind);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void rebuild();
  void chipPressed(record_card::Chip chip);
  void count(const BriefingRecord& record);
  QCoro::Task<> countOnPool(BriefingRecord record, int round);

  BriefingRecord record_;
  bool showsTranscript_;
  Dependencies deps_;
  std::optional<BriefingUI::Notice> shownNotice_;
  std::optional<qsizetype> characters_;
  int counts_ = 0;
  // The count under way; an older one that returns late is dropped.
  int countRound_ = 0;
  QWidget* content_ = nullptr;
  QMenu* menu_ = nullptr;
  BriefingChipRow* generateRow_ = nullptr;
  BriefingChipRow* exportRow_ = nullptr;
  QWidget* actions_ = nullptr;
};

}  // namespace orvane
