#pragma once

#include <functional>

#include "ui/briefing/briefing_record_page.h"

namespace orvane {

namespace platform {
class DesktopAppearance;
}
class BriefingPageButton;
class BriefingPageHeader;
class BriefingWorkflow;

// What the deep-confirm page decides.
struct DeepConfirmPageModel {
  // The website notice shows only when the record has no address at all.
  static bool showsMissingWebsite(const BriefingRecord& record) {
    return record.companyUrl.isEmpty();
  }
  // Starts the deep minutes (the workflow ignores it while the record's job works), then closes
  // without waiting.
  static void confirm(const BriefingRecord& record, BriefingWorkflow& workflow,
                      const std::function<void()>& close);
};

// Asks before the deep minutes of one record are generated.
class DeepConfirmPage : public BriefingRecordPage {
 public:
  DeepConfirmPage(const BriefingRecord& record, BriefingWorkflow& workflow,
                  std::function<void()> close, const platform::DesktopAppearance& appearance,
                  QWidget* parent = nullptr);

  BriefingPageHeader* header() const { return header_; }
  QWidget* notice() const { return notice_; }
  BriefingPageButton* cancelButton() const { return cancel_; }
  BriefingPageButton* confirmButton() const { return confirm_; }

 protected:
  void recordChanged() override;

 private:
  BriefingPageHeader* header_;
  QWidget* notice_;
  BriefingPageButton* cancel_;
  BriefingPageButton* confirm_;
};

}  // namespace orvane
