#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "foundation/scheduler.h"
#include "model/caption_line.h"
#include "ui/notch/caption_feed_rows.h"
#include "ui/notch/turn_transcript_model.h"

namespace orvane {

namespace platform {
class DesktopAppearance;
}
class Clipboard;
class TurnTranscriptText;

// One caption line: the stage block, the speaker chip when the line has a label, and its source
// and translation columns.
class CaptionLineView : public QWidget {
 public:
  CaptionLineView(const CaptionLine& line, bool showsTranslationPane, bool isLive,
                  Scheduler& scheduler, platform::DesktopAppearance& appearance,
                  Clipboard& clipboard, QWidget* parent = nullptr);
  ~CaptionLineView() override;

  const CaptionFeedRowKey& key() const { return key_; }
  const std::vector<TurnTranscriptText*>& columns() const { return columns_; }
  // The texts of a revision of the same line; the live flag may change with it.
  void update(const CaptionLine& line, bool isLive);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  CaptionFeedRowKey key_;
  platform::DesktopAppearance& appearance_;
  std::vector<TurnTranscriptText*> columns_;
};

}  // namespace orvane
