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
class PrompterAnswer;
class PrompterBankPager;
class PrompterRescue;
class PrompterTabs;
class PrompterFitScroll;
class PrompterModel;
class PrompterTranscript;

// The prompter's content: the transcript module with the newest caption rows, and the answer
// module in a fit scroll; for the sample source the sample rows and answer. In the caption bar it
// reports the height it needs, rounded up, whenever that changes (its answer is still a plain
// label). In the notch form the answer's fit scroll reports its heights, with what the
// transcript lacks, to the fit sink or the model, so the notch window can refit to them.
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
  // bar-need sink receives the caption bar's needed height; its fit sink (else its model) the
  // notch form's fits.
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
  // The answer module and the fit scroll around it, in the notch and window forms; none in the
  // caption bar or when the layout turns the answer off.
  PrompterAnswer* answerModule() const { return answerModule_; }
  PrompterFitScroll* fitScroll() const { return fitScroll_; }
  // The bank pager, tabs and rescue phrases where the layout turns them on (notch and window
  // forms; tabs and rescue only with a selection model in the environment).
  PrompterBankPager* pager() const { return pager_; }
  PrompterTabs* tabs() const { return tabs_; }
  PrompterRescue* rescue() const { return rescue_; }
  // The status module the environment's factory built; none without one or with it turned off.
  QWidget* statusModule() const { return status_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void buildTranscript();
  void rebuildAnswer();
  void updateCap();
  void reportNeed();
  void buildAnswerModule();
  void buildExtraModules();
  void updateAnswerForTab();
  int moduleCount() const;

  AnswerDisplayMode mode_;
  PrompterLayout layout_;
  PrompterSource source_;
  PrompterEnvironment environment_;
  Scheduler& scheduler_;
  const platform::DesktopAppearance* appearance_;
  PrompterContent content_;
  bool hasContent_ = false;
  QWidget* body_;
  QVBoxLayout* column_;
  PrompterTranscript* transcript_ = nullptr;
  QLabel* answer_ = nullptr;  // the caption bar's
  PrompterAnswer* answerModule_ = nullptr;
  PrompterFitScroll* fitScroll_ = nullptr;
  PrompterBankPager* pager_ = nullptr;
  PrompterTabs* tabs_ = nullptr;
  PrompterRescue* rescue_ = nullptr;
  QWidget* status_ = nullptr;
  double captionShortfall_ = 0;
};

// The notch transcript's font size for the form's answer font size: max(0.7 × size, 13).
double notchTranscriptFontSize(double answerFontSize);
// The transcript's cap while an answer shows: none in the notch; in the window 40 % of the
// available height, rounded (none without one); in the caption bar two lines and 2 points.
std::optional<double> prompterTranscriptCap(AnswerDisplayMode mode, bool hasAnswer,
                                            std::optional<double> availableHeight,
                                            double answerFontSize);

}  // namespace orvane
