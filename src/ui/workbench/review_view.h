#pragma once

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "foundation/background.h"
#include "model/workbench_navigation.h"
#include "platform/desktop/desktop_appearance.h"
#include "ui/workbench/review_history.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace orvane {

class ReplyAssistStore;
class SegmentPicker;
class WorkbenchModel;

// What a report row does with its file.
struct ReviewFileActions {
  std::function<void(const QString& path)> open = nullptr;
  std::function<void(const QString& path)> reveal = nullptr;
};

// The collapsible list of saved debrief reports under the review page. Each appearance and each
// new root scans the folder off the main thread; the latest scan's result is the one kept.
class ReviewHistoryDrawer : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    std::optional<QString> root;
    std::function<void()> showLibrary = nullptr;
    ReviewFileActions files = {};
    platform::DesktopAppearance& appearance;
    // Where the scan runs; the general pool when none is given.
    BackgroundPool* pool = nullptr;
  };

  explicit ReviewHistoryDrawer(Options options, QWidget* parent = nullptr);

  bool isExpanded() const { return isExpanded_; }
  void setExpanded(bool expanded);
  const QList<ReviewHistoryItem>& loaded() const { return loaded_; }
  void setRoot(std::optional<QString> root);
  // Starts a scan of the root; none without a root.
  void scan();
  // The row buttons, newest first, while expanded.
  QList<QWidget*> rows() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void rebuild();
  void openContextMenu(const QString& path, QWidget* row, const QPoint& at);

  Options o_;
  bool isExpanded_ = false;
  QList<ReviewHistoryItem> loaded_;
  quint64 scanGeneration_ = 0;
  QAbstractButton* toggle_ = nullptr;
  QWidget* list_ = nullptr;
  QVBoxLayout* listRows_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QLabel* empty_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The review step of an interview: the title, the debrief page picker for a structured debrief,
// the debrief sheet on the chosen page, and the history drawer.
class ReviewView : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    ReplyAssistStore* assist = nullptr;
    WorkbenchModel& workbench;
    platform::DesktopAppearance& appearance;
    std::function<void()> showLibrary = nullptr;
    std::optional<QString> historyRoot = std::nullopt;
    ReviewFileActions files = {};
    BackgroundPool* pool = nullptr;
    // The debrief sheet; none: a page that says it has nothing yet.
    std::function<QWidget*(QWidget* parent)> makeDebriefSheet = nullptr;
  };

  explicit ReviewView(Options options, QWidget* parent = nullptr);

  // A debrief that could be read into sections offers the page picker.
  static bool showsPagePicker(bool hasDebrief, bool hasFallbackMarkdown) {
    return hasDebrief && !hasFallbackMarkdown;
  }
  SegmentPicker* pagePicker() const { return picker_; }
  ReviewHistoryDrawer& drawer() const { return *drawer_; }

 private:
  void debriefChanged();

  Options o_;
  SegmentPicker* picker_ = nullptr;
  ReviewHistoryDrawer* drawer_ = nullptr;
};

}  // namespace orvane
