#include "ui/prompter/prompter_content_view.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

#include "interview/reply/reply_assist_store.h"
#include "model/data_layout.h"
#include "platform/desktop/desktop_appearance.h"
#include "session/translation_session_store.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/prompter/prompter_answer.h"
#include "ui/prompter/prompter_bank_pager.h"
#include "ui/prompter/prompter_fit_scroll.h"
#include "ui/prompter/prompter_label.h"
#include "ui/prompter/prompter_rescue.h"
#include "ui/prompter/prompter_sample.h"
#include "ui/prompter/prompter_tabs.h"
#include "ui/prompter/prompter_transcript.h"
#include "ui/windows/prompter_model.h"
#include "ui/windows/reply_assistant.h"

namespace orvane {

namespace {

PrompterEnvironment withBarNeed(std::function<void(double)> reportBarNeed) {
  PrompterEnvironment environment;
  environment.barNeedSink = std::move(reportBarNeed);
  return environment;
}

}  // namespace

double notchTranscriptFontSize(double answerFontSize) {
  return std::max(0.7 * answerFontSize, 13.0);
}

std::optional<double> prompterTranscriptCap(AnswerDisplayMode mode, bool hasAnswer,
                                            std::optional<double> availableHeight,
                                            double answerFontSize) {
  if (!hasAnswer) return std::nullopt;
  switch (mode) {
    case AnswerDisplayMode::notch:
      return std::nullopt;
    case AnswerDisplayMode::window:
      if (!availableHeight) return std::nullopt;
      return std::round(0.4 * *availableHeight);
    case AnswerDisplayMode::captionBar:
      return std::ceil(1.45 * answerFontSize) * 2 + 2;
  }
  return std::nullopt;
}

PrompterContentView::PrompterContentView(AnswerDisplayMode mode, const PrompterLayout& layout,
                                         PrompterSource source, Scheduler& scheduler,
                                         std::function<void(double)> reportBarNeed, QWidget* parent)
    : PrompterContentView(mode, layout, std::move(source), withBarNeed(std::move(reportBarNeed)),
                          scheduler, nullptr, parent) {}

PrompterContentView::PrompterContentView(AnswerDisplayMode mode, const PrompterLayout& layout,
                                         PrompterSource source, PrompterEnvironment environment,
                                         Scheduler& scheduler,
                                         const platform::DesktopAppearance* appearance,
                                         QWidget* parent)
    : QWidget(parent),
      mode_(mode),
      layout_(layout),
      source_(std::move(source)),
      environment_(std::move(environment)),
      scheduler_(scheduler),
      appearance_(appearance),
      body_(this) {
  column_ = new QVBoxLayout(body_);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(12);
  if (source_.live) {
    if (ReplyAssistant* assistant = source_.live->assistant) {
      connect(assistant, &ReplyAssistant::answerChanged, this, &PrompterContentView::refresh);
    }
  }
  buildTranscript();
  buildAnswerModule();
  buildExtraModules();
  refresh();
}

PrompterContentView::~PrompterContentView() = default;

void PrompterContentView::buildTranscript() {
  if (!layout_.isEnabled(PrompterModule::transcript)) return;
  PrompterTranscript::Options options;
  options.lines = layout_.transcriptLines;
  options.showsTitle = mode_ != AnswerDisplayMode::captionBar;
  options.squeezesNewest = true;
  if (mode_ == AnswerDisplayMode::notch) {
    options.fontSize = notchTranscriptFontSize(layout_.answerFontSize);
    double visible = kFallbackVisibleHeight;
    if (environment_.visibleHeight) {
      visible = *environment_.visibleHeight;
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      visible = screen->availableGeometry().height();
    }
    options.maxHeight = layout_.transcriptHeight(visible, kNotchTranscriptReserve);
    options.onShortfall = [this](double shortfall) {
      captionShortfall_ = shortfall;
      if (fitScroll_ != nullptr) fitScroll_->setExtraNeeded(shortfall);
    };
  } else {
    options.fontSize = layout_.answerFontSize;
  }
  transcript_ = new PrompterTranscript(source_, std::move(options), environment_, scheduler_,
                                       appearance_, body_);
  column_->addWidget(transcript_, transcript_->options().maxHeight ? 0 : 1);
  // The caption bar grows and shrinks with its rows.
  connect(transcript_, &PrompterTranscript::rowsShown, this, [this] {
    column_->activate();
    reportNeed();
  });
}

void PrompterContentView::buildAnswerModule() {
  if (mode_ == AnswerDisplayMode::captionBar || !layout_.isEnabled(PrompterModule::answer)) return;
  const bool reduceMotion = appearance_ != nullptr && appearance_->reducesMotion();
  const bool notch = mode_ == AnswerDisplayMode::notch;
  answerModule_ = new PrompterAnswer(source_, layout_.answerFontSize, notch, environment_,
                                     scheduler_, reduceMotion);
  // The notch window reads the viewport as the height the answer area is given and the rest of
  // the panel as chrome: a hugged viewport would count the free space as chrome, and the panel
  // would never shrink back to a shorter answer. Its content still sits at the top.
  PrompterFitScroll::Options options{.mode = mode_,
                                     .followsTail = true,
                                     .hugsContent = !notch,
                                     .extraNeeded = notch ? captionShortfall_ : 0,
                                     .fadesBottom = false};
  fitScroll_ = new PrompterFitScroll(options, answerModule_, environment_.fitSink,
                                     environment_.model, scheduler_, reduceMotion, body_);
  fitScroll_->setObjectName(QStringLiteral("orvane.prompter.answerScroll"));
  // Reported in the same turn as the change, so the notch refits to the answer it shows.
  answerModule_->setChanged([this] { fitScroll_->remeasure(); });
  fitScroll_->setRoundKey(answerModule_->roundKey());
  if (source_.live && source_.live->store) {
    connect(source_.live->store, &ReplyAssistStore::interviewHeardChanged, fitScroll_,
            [this] { fitScroll_->setRoundKey(answerModule_->roundKey()); });
  }
  column_->addWidget(fitScroll_, notch ? 1 : 0);
}

int PrompterContentView::moduleCount() const {
  return (status_ ? 1 : 0) + (transcript_ ? 1 : 0) + (fitScroll_ ? 1 : 0) + (pager_ ? 1 : 0) +
         (tabs_ ? 1 : 0) + (rescue_ ? 1 : 0);
}

void PrompterContentView::buildExtraModules() {
  if (mode_ == AnswerDisplayMode::captionBar) return;
  const bool reduceMotion = appearance_ != nullptr && appearance_->reducesMotion();
  PrompterModel* selection = environment_.selectionModel;
  for (PrompterModule module : layout_.visibleModules(mode_)) {
    if (module == PrompterModule::status && environment_.statusRow) {
      status_ = environment_.statusRow(source_, mode_, body_);
      if (status_ != nullptr) column_->addWidget(status_);
    } else if (module == PrompterModule::bankPager) {
      pager_ =
          new PrompterBankPager(source_, layout_.answerFontSize, environment_.shortcuts, body_);
    } else if (module == PrompterModule::tabs && selection != nullptr) {
      tabs_ =
          new PrompterTabs(source_, layout_.answerFontSize, mode_, *selection,
                           environment_.shortcuts, environment_, scheduler_, reduceMotion, body_);
      connect(selection, &PrompterModel::selectionChanged, this,
              &PrompterContentView::updateAnswerForTab);
    } else if (module == PrompterModule::rescue && selection != nullptr) {
      const QString file =
          environment_.defaults != nullptr
              ? NotchRescuePhrase::fileLocation(DataLayout::current(*environment_.defaults))
              : QString();
      rescue_ = new PrompterRescue(layout_.answerFontSize, *selection, file, environment_.clipboard,
                                   body_);
    }
  }
  if (!status_ && !pager_ && !tabs_ && !rescue_) return;
  // Stacked in the layout's order, with the transcript and the answer where the layout puts them.
  QList<QPair<QWidget*, int>> stacked;
  for (PrompterModule module : layout_.visibleModules(mode_)) {
    QWidget* widget = nullptr;
    switch (module) {
      case PrompterModule::transcript:
        widget = transcript_;
        break;
      case PrompterModule::answer:
        widget = fitScroll_;
        break;
      case PrompterModule::bankPager:
        widget = pager_;
        break;
      case PrompterModule::tabs:
        widget = tabs_;
        break;
      case PrompterModule::rescue:
        widget = rescue_;
        break;
      case PrompterModule::status:
        widget = status_;
        break;
    }
    if (widget == nullptr) continue;
    stacked.append({widget, column_->stretch(column_->indexOf(widget))});
  }
  for (const auto& [widget, stretch] : stacked) column_->removeWidget(widget);
  for (const auto& [widget, stretch] : stacked) column_->addWidget(widget, stretch);
  updateAnswerForTab();
}

void PrompterContentView::updateAnswerForTab() {
  if (!tabs_) return;
  // Another tab's content takes the answer's place and its share of the height.
  const bool showsAnswer = environment_.selectionModel->selection().tab == NotchAnswerTab::answer;
  if (fitScroll_) fitScroll_->setVisible(showsAnswer);
  const int answerStretch = mode_ == AnswerDisplayMode::notch ? 1 : 0;
  column_->setStretchFactor(tabs_, showsAnswer ? 0 : std::max(answerStretch, 1));
}

void PrompterContentView::refresh() {
  const QString sampleAnswer = environment_.sampleAnswer.value_or(PrompterSample::shortAnswer());
  PrompterContent next = prompterContent(source_, sampleAnswer);
  if (hasContent_ && next == content_) return;
  content_ = std::move(next);
  hasContent_ = true;
  rebuildAnswer();
  updateCap();
  reportNeed();
}

void PrompterContentView::rebuildAnswer() {
  answer_ = nullptr;
  const int kept = moduleCount();
  while (column_->count() > kept) {
    QLayoutItem* item = column_->takeAt(column_->count() - 1);
    delete item->widget();
    delete item;
  }
  if (mode_ == AnswerDisplayMode::captionBar && content_.answer &&
      layout_.isEnabled(PrompterModule::answer)) {
    const FontToken answerFont{layout_.answerFontSize, QFont::Medium};
    answer_ = prompterWrappedLabel(*content_.answer, answerFont, NotchColor::answerPrimary, body_);
    column_->addWidget(answer_);
    // A widget added to a visible parent shows only on a later turn, and a layout measures no
    // hidden widget: the heights reported right after a change would leave the answer out.
    answer_->show();
  }
  // With the transcript taking the height there is, nothing else needs to stretch.
  const bool answerFills = mode_ == AnswerDisplayMode::notch && fitScroll_ != nullptr;
  if (!answerFills &&
      (!transcript_ || transcript_->options().maxHeight || transcript_->options().cap)) {
    column_->addStretch(1);
  }
  // Laid out now: the heights reported next must see the new answer in place.
  column_->activate();
}

void PrompterContentView::updateCap() {
  if (!transcript_) return;
  const std::optional<double> available =
      testAttribute(Qt::WA_Resized) ? std::optional<double>(height()) : std::nullopt;
  const bool hasAnswer = content_.answer && layout_.isEnabled(PrompterModule::answer);
  const std::optional<double> cap =
      prompterTranscriptCap(mode_, hasAnswer, available, layout_.answerFontSize);
  if (cap == transcript_->options().cap) return;
  transcript_->setCap(cap);
  column_->setStretchFactor(transcript_, transcript_->options().maxHeight || cap ? 0 : 1);
  rebuildAnswer();
}

double PrompterContentView::neededHeight(int width) const {
  return column_->hasHeightForWidth() ? column_->totalHeightForWidth(width)
                                      : column_->totalSizeHint().height();
}

void PrompterContentView::reportNeed() {
  if (mode_ != AnswerDisplayMode::captionBar || !environment_.barNeedSink || width() <= 0) return;
  environment_.barNeedSink(std::ceil(neededHeight(width())));
}

void PrompterContentView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  updateCap();
  reportNeed();
}

}  // namespace orvane
