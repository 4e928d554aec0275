#pragma once

#include <functional>

#include "ui/briefing/briefing_record_page.h"

namespace orvane {

namespace platform {
class DesktopAppearance;
}
class BriefingPageButton;
class BriefingPageHeader;
class BriefingPageLabel;
class BriefingStore;

// What the delete page says and does.
struct DeletePageModel {
  // The company and the first segment's start in the Chinese form, whatever the language.
  static QString warning(const BriefingRecord& record);
  static void remove(const BriefingRecord& record, BriefingStore& store,
                     const std::function<void()>& close);
};

// Asks before one record and its file are deleted.
class DeletePage : public BriefingRecordPage {
 public:
  DeletePage(const BriefingRecord& record, BriefingStore& store, std::function<void()> close,
             const platform::DesktopAppearance& appearance, QWidget* parent = nullptr);

  BriefingPageHeader* header() const { return header_; }
  QString warning() const;
  BriefingPageButton* cancelButton() const { return cancel_; }
  BriefingPageButton* deleteButton() const { return delete_; }

 protected:
  void recordChanged() override;

 private:
  BriefingPageHeader* header_;
  BriefingPageLabel* warning_;
  BriefingPageButton* cancel_;
  BriefingPageButton* delete_;
};

}  // namespace orvane
