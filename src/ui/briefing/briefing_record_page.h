#pragma once

#include <QWidget>

#include "briefing/briefing_record.h"

namespace orvane {

// A page about one record. The host hands it the store's current copy whenever the records
// change, so the page shows the record as it is now without losing what the user typed.
class BriefingRecordPage : public QWidget {
 public:
  using QWidget::QWidget;

  const BriefingRecord& record() const { return record_; }
  void setRecord(const BriefingRecord& record) {
    record_ = record;
    recordChanged();
  }

 protected:
  virtual void recordChanged() = 0;

  BriefingRecord record_;
};

}  // namespace orvane
