#pragma once

#include <QTextEdit>
#include <functional>

#include "ui/briefing/briefing_record_page.h"

namespace orvane {

namespace platform {
class DesktopAppearance;
}
class BriefingPageHeader;

// What the transcript page shows of a record.
struct TranscriptPageModel {
  // The company with the page's name, converted as a whole under Traditional Chinese.
  static QString title(const BriefingRecord& record);
  // Never converted.
  static QString text(const BriefingRecord& record) { return record.fullTranscript(); }
};

// The whole transcript of one record, read-only and selectable, under a fixed header.
class TranscriptPage : public BriefingRecordPage {
 public:
  TranscriptPage(const BriefingRecord& record, std::function<void()> close,
                 const platform::DesktopAppearance& appearance, QWidget* parent = nullptr);

  BriefingPageHeader* header() const { return header_; }
  QTextEdit* transcript() const { return text_; }

 protected:
  void recordChanged() override;

 private:
  void applyColors();

  const platform::DesktopAppearance& appearance_;
  BriefingPageHeader* header_;
  QTextEdit* text_;
};

}  // namespace orvane
