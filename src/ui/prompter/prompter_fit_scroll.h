#pragma once

// The prompter's measuring scroll container around one content widget: it measures the
// content's natural height and the height it is given, hugs the content when asked, keeps the
// tail of growing content in view (pausing while the user reads back, in the window and bar
// forms), fades cut-off edges, and in the notch form reports its heights so the notch window can
// fit them. Main thread only.

#include <QPointer>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <optional>

#include "foundation/scheduler.h"
#include "model/answer_display_mode.h"
#include "model/display_frames.h"
#include "ui/design/design_motion.h"
#include "ui/design/scroll_edges.h"
#include "ui/prompter/prompter_environment.h"

class QScrollArea;
class QVBoxLayout;

namespace orvane {

class PrompterModel;

// The fade heights at the top and bottom edge: 22 points where overflowing content is cut off,
// at the top while following the tail, at the bottom (when asked) while reading from the top.
using PrompterFitFades = EdgeFades;
inline constexpr double kPrompterFadeHeight = 22;
PrompterFitFades prompterFitFades(bool followsTail, bool fadesBottom, double natural,
                                  double viewport);

// Whether a user scroll leaves the tail: the visible bottom more than 4 points above the end.
bool prompterScrolledAwayFromTail(double visibleBottom, double contentHeight);

class PrompterFitScroll : public QWidget {
 public:
  static constexpr double kTailSlack = 4;
  static constexpr double kResumeSeconds = 3;
  static constexpr MotionToken kScrollBack{MotionToken::Curve::easeOut, 0.25};

  struct Options {
    AnswerDisplayMode mode = AnswerDisplayMode::window;
    bool followsTail = true;
    bool hugsContent = false;
    double extraNeeded = 0;
    bool fadesBottom = false;
  };

  // `content` becomes the scrolled widget. Notch reports go to `fitSink` when set, else to
  // `model` (none: nowhere) under an owner of this container's own.
  PrompterFitScroll(Options options, QWidget* content, PrompterFitSink fitSink,
                    PrompterModel* model, Scheduler& scheduler, bool reduceMotion,
                    QWidget* parent = nullptr);
  ~PrompterFitScroll() override;

  const Options& options() const { return options_; }
  QWidget* content() const { return content_; }
  QScrollArea* scrollArea() const { return area_; }
  double natural() const { return natural_; }
  double viewport() const { return viewport_; }
  bool isFollowing() const { return options_.followsTail && !userScrolledAt_; }
  const QUuid& owner() const { return owner_; }
  PrompterFitFades fades() const;

  void setExtraNeeded(double extra);
  // A new round (the heard question) restarts following and jumps to the tail.
  void setRoundKey(const std::optional<QString>& key);
  void setFollowsTail(bool follows);
  // Measures again now; the views call it after changing the content.
  void remeasure();
  // Runs after the content's natural height changed (the window keeps its answer's least height).
  std::function<void()> onNaturalChanged;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void measure();
  void report();
  void withdraw();
  void scrollToTail();
  void scrollToTop();
  void userScrolled();
  void updateFades();
  void setScrollValue(int value);

  Options options_;
  QWidget* content_;
  PrompterFitSink fitSink_;
  QPointer<PrompterModel> model_;
  Scheduler& scheduler_;
  bool reduceMotion_;
  QUuid owner_ = QUuid::createUuid();
  QScrollArea* area_;
  EdgeFadeEffect* fade_;
  UserScrollWatch* scrolls_;
  double natural_ = 0;
  double viewport_ = 0;
  std::optional<QString> roundKey_;
  std::optional<TimePoint> userScrolledAt_;
  TimerHandle resume_;
  MotionValue scrollBack_;
  bool measuring_ = false;
  // Hidden inside its window (another tab shows): its report is withdrawn until it shows again.
  bool withdrawn_ = false;
};

}  // namespace orvane
