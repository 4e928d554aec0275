#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/scheduler.h"
#include "ui/design/design_buttons.h"
#include "ui/notch/caption_board_model.h"
#include "ui/notch/caption_feed_rows.h"
#include "ui/notch/caption_feed_viewport.h"

class QLabel;
class QProgressBar;
class QScrollArea;
class QVBoxLayout;

namespace orvane {

class AudioLevelWaveform;
class CaptionFeedScrollAdapter;
class CaptionLineView;
class Clipboard;
class TranslationSessionStore;
namespace platform {
class DesktopAppearance;
}

// Everything the board's views need besides the store; all outlive the board.
struct CaptionBoardServices {
  Scheduler& scheduler;
  platform::DesktopAppearance& appearance;
  Clipboard& clipboard;
  // The prepare page's start, so that the board's start lands where that one does; empty
  // starts the store alone.
  std::function<void()> startSession = nullptr;
};

// The pill with a symbol before its title.
class SymbolPillButton : public PillButton {
 public:
  SymbolPillButton(PillButtonKind kind, const QString& text, const QString& symbolName,
                   Scheduler& scheduler, platform::DesktopAppearance& appearance,
                   QWidget* parent = nullptr);
  const QString& symbolName() const { return symbolName_; }
  void setSymbolName(const QString& name);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString symbolName_;
  platform::DesktopAppearance& appearance_;
};

// The small prominent button that brings the reader back to the newest line.
class JumpToLatestButton : public QAbstractButton {
 public:
  JumpToLatestButton(platform::DesktopAppearance& appearance, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  static QString symbolName() { return QStringLiteral("chevron.down"); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  platform::DesktopAppearance& appearance_;
};

// The permission card's row: the lock, the title and the status, and the button that opens the
// permission page.
class CaptionPermissionCard : public QWidget {
 public:
  CaptionPermissionCard(TranslationSessionStore& session, const CaptionBoardServices& services,
                        QWidget* parent = nullptr);
  void setStatus(const QString& statusMessage);
  QAbstractButton* actionButton() const { return action_; }
  QLabel* statusLabel() const { return status_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  platform::DesktopAppearance& appearance_;
  QLabel* status_ = nullptr;
  QAbstractButton* action_ = nullptr;
};

// Before anything was heard: the still meter or the progress of a start, the titles, the
// permission card, the start (or cancel) button and the hint.
class StageEmptyStateView : public QWidget {
 public:
  StageEmptyStateView(TranslationSessionStore& session, QString description,
                      const CaptionBoardServices& services, QWidget* parent = nullptr);

  const StageEmptyStateLook& look() const { return look_; }
  QLabel* titleLabel() const { return title_; }
  QLabel* subtitleLabel() const { return subtitle_; }
  QLabel* hintLabel() const { return hint_; }
  SymbolPillButton* startButton() const { return button_; }
  CaptionPermissionCard* permissionCard() const { return card_; }
  QProgressBar* progress() const { return progress_; }
  AudioLevelWaveform* waveform() const { return waveform_; }

  void refresh();

 private:
  void pressed();

  TranslationSessionStore& session_;
  std::function<void()> startSession_;
  QString description_;
  StageEmptyStateLook look_;
  QProgressBar* progress_ = nullptr;
  AudioLevelWaveform* waveform_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* subtitle_ = nullptr;
  CaptionPermissionCard* card_ = nullptr;
  SymbolPillButton* button_ = nullptr;
  QLabel* hint_ = nullptr;
};

// The scrolling feed: the last 12 displayed lines as rows keyed by line id, pinned to the bottom,
// with the placeholder, the top fade and the jump button; it follows the newest line or keeps
// the reader's place through the viewport machine.
class CaptionTranscriptFeed : public QWidget {
 public:
  CaptionTranscriptFeed(TranslationSessionStore& session, CaptionFeedViewportState& viewportState,
                        const CaptionBoardServices& services, QWidget* parent = nullptr);
  ~CaptionTranscriptFeed() override;

  // Rows top to bottom.
  std::vector<CaptionLineView*> rows() const;
  // Rows built or rebuilt since the feed was made, by line id.
  const std::map<QUuid, int>& rebuildsById() const { return rebuilds_; }
  QLabel* placeholder() const { return placeholder_; }
  JumpToLatestButton* jumpButton() const { return jumpButton_; }
  QScrollArea* scrollArea() const { return area_; }
  CaptionFeedViewport& viewport() { return *viewport_; }

  // Brings the rows in line with the store's displayed lines.
  void sync();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void settleLayout();
  void reportFrames();
  void placeJumpButton();
  void refreshJumpButton();

  TranslationSessionStore& session_;
  CaptionFeedViewportState& viewportState_;
  CaptionBoardServices services_;
  QScrollArea* area_ = nullptr;
  QWidget* content_ = nullptr;
  QVBoxLayout* stack_ = nullptr;
  QLabel* placeholder_ = nullptr;
  JumpToLatestButton* jumpButton_ = nullptr;
  std::unique_ptr<CaptionFeedScrollAdapter> adapter_;
  std::unique_ptr<CaptionFeedViewport> viewport_;
  std::vector<CaptionFeedRowKey> keys_;
  std::vector<CaptionLineView*> rows_;
  std::optional<CaptionFeedLatestLineKey> latest_;
  std::map<QUuid, int> rebuilds_;
  bool opened_ = false;
  bool syncing_ = false;
};

// The live-caption stage: the empty state until something runs or was heard, then the feed;
// at most 928 pt wide, centred, with 24 pt on each side.
class CaptionBoardView : public QWidget {
 public:
  CaptionBoardView(TranslationSessionStore& session, CaptionFeedViewportState& viewportState,
                   const CaptionBoardServices& services, QWidget* parent = nullptr);

  StageEmptyStateView* emptyState() const { return empty_; }
  CaptionTranscriptFeed* feed() const { return feed_; }
  bool showsEmptyState() const;

 private:
  void refresh();

  TranslationSessionStore& session_;
  StageEmptyStateView* empty_ = nullptr;
  CaptionTranscriptFeed* feed_ = nullptr;
};

}  // namespace orvane
