#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "foundation/scheduler.h"
#include "model/capture_clock.h"
#include "ui/design/design_color.h"
#include "ui/notch/notch_panel_backdrop.h"
#include "ui/windows/prompter_source.h"

namespace orvane {

namespace platform {
class DesktopAppearance;
}
class NotchAnswerState;
class PrompterModel;
class ReplyAssistant;
class TranslationSessionStore;

// The outline of the answer panel: 12 / 24 expanded, 6 / 13 compact.
NotchShape notchAnswerShape(bool isExpanded);

// The header strip: the band around a notch in both forms, the 30-high pill when compact on a
// screen without one, and nothing when expanded there.
enum class NotchAnswerHeader { band, pill, none };
NotchAnswerHeader notchAnswerHeader(double topBandHeight, bool isExpanded);

// What the band shows of its controls in each form.
struct NotchAnswerBandParts {
  bool showsIndicator = false;  // left wing
  bool showsClose = false;      // right wing
  QString chevron;
};
NotchAnswerBandParts notchAnswerBandParts(bool isExpanded);

// The close action: the prompter window goes first, and only when it has a panel.
struct NotchAnswerCloseSteps {
  std::function<bool()> prompterHasPanel;
  std::function<void()> hidePrompter;
  std::function<void()> postVisibilityChange;
  std::function<void()> hideAnswerWindow;
};
void runNotchAnswerClose(const NotchAnswerCloseSteps& steps);

// The recording indicator before the session's label: a demonstration's fixed sample, a grey dot
// once the session is gone, else the session's own label.
enum class RecordingIndicatorKind { sample, noSession, live };
RecordingIndicatorKind recordingIndicatorKind(bool forcesSample, bool hasSession);

struct RecordingIndicatorLook {
  ColorToken dot;
  // The text after the dot: the running time, the stalled note, or none.
  std::optional<QString> text;
  bool textIsElapsedTime = false;
  QString accessibleLabel;
};
struct RecordingFacts {
  bool isRunning = false;
  bool isPaused = false;
  bool isAudioStalled = false;
  CaptureClock clock;
};
RecordingIndicatorLook recordingIndicatorLook(RecordingIndicatorKind kind,
                                              const RecordingFacts& facts, TimePoint now);

// The root view of the notch answer window: a black notch-shaped panel with a header strip and,
// expanded, the answer content. It draws the state it is given and sends taps to the actions.
// Main thread only.
class NotchAnswerView : public QWidget {
 public:
  // Builds the answer content (the prompter's notch form) for `source`.
  using ContentFactory = std::function<QWidget*(QWidget* parent, const PrompterSource& source)>;

  struct Dependencies {
    NotchAnswerState& state;
    ReplyAssistant* assist = nullptr;
    PrompterModel& model;
    Scheduler& scheduler;
    const platform::DesktopAppearance& appearance;
    // The controller's setExpanded with the negation of the current form.
    std::function<void()> toggle;
    std::function<void()> close;
    ContentFactory makeContent;
    ColorToken secondary = NotchColor::textSecondary;
    ColorToken primary = NotchColor::textPrimary;
    ColorToken tertiary = NotchColor::textTertiary;
  };

  explicit NotchAnswerView(Dependencies dependencies, QWidget* parent = nullptr);
  ~NotchAnswerView() override;

  NotchAnswerHeader header() const;
  QWidget* headerWidget() const;
  QWidget* leftWing() const;
  QWidget* rightWing() const;
  QWidget* notchGap() const { return notchGap_; }
  QWidget* closeButton() const { return closeButton_; }
  QWidget* content() const { return content_; }
  RecordingIndicatorLook indicatorLook() const;
  QString chevronName() const;
  QRect panelRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  class Indicator;
  class Chevron;
  class TapArea;
  void rebuild();
  void relayout();
  void followSession();

  Dependencies deps_;
  QPointer<ReplyAssistant> assist_;
  QPointer<TranslationSessionStore> session_;
  QMetaObject::Connection sessionRunning_;
  QMetaObject::Connection sessionPaused_;
  TapArea* leftWing_ = nullptr;
  QWidget* notchGap_ = nullptr;
  TapArea* rightWing_ = nullptr;
  TapArea* pill_ = nullptr;
  QWidget* closeButton_ = nullptr;
  Indicator* bandIndicator_ = nullptr;
  Indicator* pillIndicator_ = nullptr;
  Chevron* bandChevron_ = nullptr;
  Chevron* pillChevron_ = nullptr;
  QWidget* content_ = nullptr;
  // The notch layout the content was made with; a new one makes it again.
  std::optional<PrompterLayout> contentLayout_;
  QWidget* contentFrame_ = nullptr;
  TimerHandle tick_;
};

}  // namespace orvane
