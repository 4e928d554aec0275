#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "foundation/scheduler.h"
#include "model/answer_display_mode.h"
#include "model/caption_reading_clock.h"
#include "model/prompter_layout.h"
#include "ui/prompter/caption_bar_qa_card.h"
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

// The prompter's content in one display form: the modules the layout turns on, stacked in its
// order (or the empty-layout text), each built with its inputs. In the caption bar it shows the
// question and answer card while a heard question has an answer, picks the card's live caption
// line, and measures the height the bar needs, which goes to the bar-need sink, nowhere under a
// fit sink, else to the prompter window's caption-bar growth. A change of the sources updates
// the widgets in place; modules are built again only when what shows changes shape.
class PrompterContentView final : public QWidget {
  Q_OBJECT

 public:
  // Receives the notch form's fit reports; none withdraws the last one.
  using FitSink = PrompterFitSink;

  // Reserved above the notch transcript's share of the screen.
  static constexpr double kNotchTranscriptReserve = 32;
  // The notch transcript's screen height when neither the host nor a screen gives one.
  static constexpr double kFallbackVisibleHeight = 900;
  // How long after a live line's hold the card looks again, in seconds.
  static constexpr double kLiveHoldSlack = 0.05;

  // `scheduler` and `appearance` (none: full motion) must outlive the view.
  PrompterContentView(AnswerDisplayMode mode, const PrompterLayout& layout, PrompterSource source,
                      PrompterEnvironment environment, Scheduler& scheduler,
                      const platform::DesktopAppearance* appearance, QWidget* parent = nullptr);
  PrompterContentView(AnswerDisplayMode mode, const PrompterLayout& layout, PrompterSource source,
                      Scheduler& scheduler, std::function<void(double)> reportBarNeed,
                      QWidget* parent = nullptr);
  ~PrompterContentView() override;

  AnswerDisplayMode mode() const { return mode_; }
  // The answer on screen (the rewrite, the bank answer or the first option; the sample answer).
  const QString& answerText() const { return state_.answerText; }
  // An answer is there: a live briefing, or an answer text with more than readings.
  bool hasAnswer() const { return state_.hasAnswer; }
  // The transcript's cap for `available` height while an answer is there.
  std::optional<double> transcriptCap(std::optional<double> available) const;
  const std::optional<PrompterLine>& cardQuestion() const { return state_.cardQuestion; }
  const std::optional<PrompterLine>& cardLiveLine() const { return liveLine_; }
  // The modules shown now, in layout order.
  const QList<PrompterModule>& shownModules() const { return shown_; }

  // The modules; none when not shown.
  PrompterTranscript* transcript() const { return transcript_; }
  PrompterAnswer* answerModule() const { return answerModule_; }
  // The answer's fit scroll (every form); none without the answer.
  PrompterFitScroll* fitScroll() const { return fitScroll_; }
  PrompterBankPager* pager() const { return pager_; }
  PrompterTabs* tabs() const { return tabs_; }
  PrompterRescue* rescue() const { return rescue_; }
  // The status module the environment's factory built; none without one or with it turned off.
  QWidget* statusModule() const { return status_; }
  QLabel* emptyText() const { return empty_; }
  // The caption bar without the card: the briefing note or waiting text, or the answer.
  QLabel* captionNote() const { return captionNote_; }
  CaptionBarQACard::Answer* captionAnswer() const { return captionAnswer_; }
  // The caption bar's card and its parts; none without it.
  QWidget* card() const { return card_; }
  CaptionBarQACard::Question* cardQuestionView() const { return questionView_; }
  // The scroll around a question taller than its cap; none while it fits.
  QScrollArea* cardQuestionScroll() const { return questionScroll_; }
  CaptionBarQACard::LiveLine* cardLiveLineView() const { return liveLineView_; }
  CaptionBarQACard::Answer* cardAnswer() const { return cardAnswer_; }
  CaptionBarQACard::Chip* cardAnswerChip() const { return cardAnswerChip_; }

  // The height the notch transcript lacks, as it last reported it.
  double captionShortfall() const { return captionShortfall_; }
  // The caption bar's frames as measured now, and the need last delivered.
  CaptionBarFrames barFrames() const;
  std::optional<double> lastBarNeed() const { return lastNeed_; }
  // The least height that shows each module at its own minimum, its spacing between: the status
  // row whole, in the window form one whole caption line. The window's minimum holds it.
  int minimumContentHeight() const;
  // How many times the module widgets were built.
  int moduleBuilds() const { return builds_; }

  // Reads the sources again.
  void refresh();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct State {
    QString answerText;
    bool liveBriefing = false;
    bool hasAnswer = false;
    std::optional<QString> heard;
    std::optional<PrompterLine> cardQuestion;
    std::optional<QString> briefingNote;
    CaptionBarQACard::Answer::Content answer;
  };
  enum class CaptionContent { none, note, answer };
  struct Shape {
    QList<PrompterModule> shown;
    bool card = false;
    CaptionContent caption = CaptionContent::none;
    bool operator==(const Shape&) const = default;
  };

  State readState() const;
  Shape shapeOf(const State& state) const;
  void rebuild();
  void clearModules();
  QWidget* buildModule(PrompterModule module);
  QWidget* buildTranscript();
  QWidget* buildAnswer();
  QWidget* buildCaptionAnswer();
  QWidget* buildCard();
  void applyInPlace();
  void updateCap();
  // The window form's answer keeps its least height whatever the captions above it ask.
  void updateAnswerLeast();
  void updateQuestionCap();
  void updateLiveLine();
  void updateAnswerForTab();
  void watch(QWidget* widget);
  void measureBar();
  bool live() const;

  AnswerDisplayMode mode_;
  PrompterLayout layout_;
  PrompterSource source_;
  PrompterEnvironment environment_;
  Scheduler& scheduler_;
  const platform::DesktopAppearance* appearance_;
  State state_;
  std::optional<Shape> built_;
  QList<PrompterModule> shown_;
  QVBoxLayout* column_;
  PrompterTranscript* transcript_ = nullptr;
  PrompterAnswer* answerModule_ = nullptr;
  PrompterFitScroll* fitScroll_ = nullptr;
  PrompterBankPager* pager_ = nullptr;
  PrompterTabs* tabs_ = nullptr;
  PrompterRescue* rescue_ = nullptr;
  QWidget* status_ = nullptr;
  QLabel* empty_ = nullptr;
  QLabel* captionNote_ = nullptr;
  CaptionBarQACard::Answer* captionAnswer_ = nullptr;
  QWidget* card_ = nullptr;
  QWidget* questionBlock_ = nullptr;
  QVBoxLayout* questionBox_ = nullptr;
  CaptionBarQACard::Question* questionView_ = nullptr;
  QScrollArea* questionScroll_ = nullptr;
  QVBoxLayout* cardColumn_ = nullptr;
  CaptionBarQACard::LiveLine* liveLineView_ = nullptr;
  QWidget* chipBox_ = nullptr;
  CaptionBarQACard::Chip* cardAnswerChip_ = nullptr;
  CaptionBarQACard::Answer* cardAnswer_ = nullptr;
  CaptionReadingClock liveClock_;
  std::optional<PrompterLine> liveLine_;
  std::optional<TimePoint> liveHold_;
  TimerHandle liveTimer_;
  double captionShortfall_ = 0;
  std::optional<double> lastNeed_;
  bool measuring_ = false;
  int builds_ = 0;
  QList<QPointer<QWidget>> retired_;
};

}  // namespace orvane
