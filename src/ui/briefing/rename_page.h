#pragma once

#include <QLineEdit>
#include <functional>

#include "ui/briefing/briefing_record_page.h"

namespace orvane {

namespace platform {
class DesktopAppearance;
}
class BriefingPageButton;
class BriefingPageHeader;
class BriefingStore;

// What the rename page decides.
struct RenamePageModel {
  // A name counts once it has more than spaces (of any width) and tabs; line breaks count.
  static bool canSave(const QString& name);
  // Hands the name to the store exactly as typed (the store trims it), then closes.
  static void save(const BriefingRecord& record, const QString& name, BriefingStore& store,
                   const std::function<void()>& close);
};

// Moves one record to another company name.
class RenamePage : public BriefingRecordPage {
 public:
  RenamePage(const BriefingRecord& record, BriefingStore& store, std::function<void()> close,
             const platform::DesktopAppearance& appearance, QWidget* parent = nullptr);

  BriefingPageHeader* header() const { return header_; }
  QLineEdit* nameField() const { return field_; }
  BriefingPageButton* cancelButton() const { return cancel_; }
  BriefingPageButton* saveButton() const { return save_; }

 protected:
  // The typed name stays; only the record copy is new.
  void recordChanged() override {}

 private:
  void applyColors();

  const platform::DesktopAppearance& appearance_;
  BriefingPageHeader* header_;
  QLineEdit* field_;
  BriefingPageButton* cancel_;
  BriefingPageButton* save_;
};

}  // namespace orvane
