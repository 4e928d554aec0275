#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "ui/notch/caption_feed_viewport.h"

namespace orvane {

class TranslationSessionStore;
class ReplyAssistant;
class WorkbenchModel;

// What the work views ask of the window that hosts them.
struct WorkbenchWindowActions {
  // Opens the transcript library.
  std::function<void()> showLibrary = nullptr;
};

// The work window's view as the notch panel hosts it: the caption board under a row that ends
// in the trailing accessory. The board widget comes from a factory and gets the caption
// viewport binding, so its reading position lives with the host.
class WorkbenchView : public QWidget {
  Q_OBJECT

 public:
  // Builds the caption board over `viewport`, whose owner outlives the board.
  using CaptionBoardFactory =
      std::function<QWidget*(CaptionFeedViewportState& viewport, QWidget* parent)>;

  struct Options {
    TranslationSessionStore& session;
    ReplyAssistant* assist = nullptr;
    WorkbenchModel& workbench;
    bool isCaptionVisible = false;
    CaptionFeedViewportState& captionViewport;
    WorkbenchWindowActions windowActions = {};
    std::optional<double> fixedWidth = std::nullopt;
    bool isEmbedded = false;
    // The panel's collapse button when the shell has no top band; may be null.
    QWidget* trailingAccessory = nullptr;
    std::function<void(const QString& name, const QRectF& frame)> onFrames = nullptr;
    std::optional<double> liveElapsedOverride = std::nullopt;
    CaptionBoardFactory makeCaptionBoard = nullptr;
    // The update banner row, absent on the live step.
    std::function<QWidget*(QWidget* parent)> makeBanner = nullptr;
  };

  explicit WorkbenchView(Options options, QWidget* parent = nullptr);

  bool isCaptionVisible() const { return isCaptionVisible_; }
  void setCaptionVisible(bool visible);
  bool isEmbedded() const { return isEmbedded_; }
  QWidget* captionBoard() const { return board_; }
  QWidget* trailingAccessory() const { return accessory_; }
  CaptionFeedViewportState& captionViewport() { return viewport_; }
  const WorkbenchWindowActions& windowActions() const { return actions_; }

 signals:
  void isCaptionVisibleChanged();

 private:
  CaptionFeedViewportState& viewport_;
  WorkbenchWindowActions actions_;
  bool isEmbedded_;
  bool isCaptionVisible_;
  QWidget* board_ = nullptr;
  QWidget* accessory_ = nullptr;
};

}  // namespace orvane
