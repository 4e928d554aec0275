#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "foundation/scheduler.h"
#include "model/answer_display_mode.h"
#include "model/display_frames.h"
#include "model/prompter_layout.h"
#include "ui/prompter/prompter_content.h"
#include "ui/prompter/prompter_environment.h"
#include "ui/windows/prompter_source.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace orvane {

namespace platform {
class DesktopAppearance;
}
class PrompterModel;
class PrompterTranscript;

// The prompter's content: the transcript module with the newest caption rows, and the answer on
// screen; for the sample source the sample rows and answer. In the caption bar it reports
// the height it needs, rounded up, whenever that changes. In the notch form the content scrolls
// and its natural and visible heights go to the fit sink, so the notch window can refit to it;
// the view withdraws its report when it goes.
class PrompterContentView final : public QWidget {
  Q_OBJECT

 public:
  // Receives the notch form's fit reports; none withdraws the last one.
  using FitSink = PrompterFitSink;

  // Reserved above the notch transcript's share of the screen.
  static constexpr double kNotchTranscriptReserve = 32;
  // The notch transcript's screen height when neither the host nor a screen gives one.
  static constexpr double kFallbackVisibleHeight = 900;

  // `scheduler` and `appearance` (none: full motion) must outlive the view. The environment's
  // bar-need sink receives the caption bar's needed height; its fit sink the notch form's fits.
  PrompterContentView(AnswerDisplayMode mode, const PrompterLayout& layout, PrompterSource source,
                      PrompterEnvironment environment, Scheduler& scheduler,
                      const platform::DesktopAppearance* appearance, QWidget* parent = nullptr);
  PrompterContentView(AnswerDisplayMode mode, const PrompterLayout& layout, PrompterSource source,
                      Scheduler& scheduler, std::function<void(double)> reportBarNeed,
                      QWidget* parent = nullptr);
  ~PrompterContentView() override;

  const PrompterContent& content() const { return content_; }
  // The transcript module; none when the layout turns it off.
  PrompterTranscript* transcript() const { return transcript_; }
  // The height the notch transcript lacks, as it last reported it.
  double captionShortfall() const { return captionShortfall_; }
  // The height the content needs at `width` points.
  double neededHeight(int width) const;
  void refresh();
  // Notch form only: reports at once and whenever the heights change.
  void setFitSink(FitSink sink);
  // The notch form's heights now: the content's natural height, rounded up, and the visible
  // height of its scroll area; none before the view has a size.
  std::optional<PrompterFitReport> measuredFit() const;
  QScrollArea* scrollArea() const { return scroll_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void buildTranscript();
  void rebuildAnswer();
  void updateCap();
  void reportNeed();
  void reportFit();

  AnswerDisplayMode mode_;
  PrompterLayout layout_;
  PrompterSource source_;
  PrompterEnvironment environment_;
  Scheduler& scheduler_;
  const platform::DesktopAppearance* appearance_;
  PrompterContent content_;
  bool hasContent_ = false;
  QScrollArea* scroll_ = nullptr;  // the notch form's
  QWidget* body_;
  QVBoxLayout* column_;
  PrompterTranscript* transcript_ = nullptr;
  QLabel* answer_ = nullptr;
  double captionShortfall_ = 0;
};

// The notch transcript's font size for the form's answer font size: max(0.7 × size, 13).
double notchTranscriptFontSize(double answerFontSize);
// The transcript's cap while an answer shows: none in the notch; in the window 40 % of the
// available height, rounded (none without one); in the caption bar two lines and 2 points.
std::optional<double> prompterTranscriptCap(AnswerDisplayMode mode, bool hasAnswer,
                                            std::optional<double> availableHeight,
                                            double answerFontSize);

// A fit sink that reports to the model's notch form under an owner of its own.
PrompterContentView::FitSink prompterModelFitSink(PrompterModel& model);

}  // namespace orvane
