/*
 * Holds a content widget in a scroll area, measures the height it would like and reports that with
 * the height it has. Events on the content and resizes lead to measure(), which on a new height
 * updates the size limits, the fit report and the edge fades, then keeps the view at the tail
 * while following. Fit reports are made in the notch form only; pausing the follow after a user's
 * scroll happens only in the other forms.
 */
#include "ui/prompter/prompter_fit_scroll.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <cmath>

#include "ui/design/design_color.h"
#include "ui/windows/prompter_model.h"

namespace orvane {

PrompterFitFades prompterFitFades(bool followsTail, bool fadesBottom, double natural,
                                  double viewport) {
  // The spare pixel keeps near-equal heights from fading: 301 in 300 does not overflow, 302 does.
  // At most one edge fades, the top when following the tail and the bottom otherwise.
  const bool overflows = natural > viewport + 1;
  PrompterFitFades fades;
  if (followsTail && overflows) fades.top = kPrompterFadeHeight;
  if (fadesBottom && !followsTail && overflows) fades.bottom = kPrompterFadeHeight;
  return fades;
}

bool prompterScrolledAwayFromTail(double visibleBottom, double contentHeight) {
  return visibleBottom < contentHeight - PrompterFitScroll::kTailSlack;
}

PrompterFitScroll::PrompterFitScroll(Options options, QWidget* content, PrompterFitSink fitSink,
                                     PrompterModel* model, Scheduler& scheduler, bool reduceMotion,
                                     QWidget* parent)
    : QWidget(parent),
      options_(options),
      content_(content),
      fitSink_(std::move(fitSink)),
      model_(model),
      scheduler_(scheduler),
      reduceMotion_(reduceMotion),
      area_(new QScrollArea(this)),
      fade_(new EdgeFadeEffect(this)),
      scrolls_(new UserScrollWatch(
          *area_->verticalScrollBar(), [this] { userScrolled(); }, this)),
      scrollBack_(scheduler, 0, [this] { setScrollValue(int(std::lround(scrollBack_.value()))); }) {
  area_->setFrameShape(QFrame::NoFrame);
  area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area_->setWidgetResizable(true);
  area_->setAutoFillBackground(false);
  area_->viewport()->setAutoFillBackground(false);
  area_->setWidget(content_);
  // Comes after setWidget(), which turns the content's background fill on.
  content_->setAutoFillBackground(false);
  area_->setGraphicsEffect(fade_);
  content_->installEventFilter(this);
  // A content that lays itself out at once tells the viewport instead.
  area_->viewport()->installEventFilter(this);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  measure();
}

PrompterFitScroll::~PrompterFitScroll() {
  // Done while the members still exist; the child widgets are deleted later, in QWidget's
  // destructor.
  content_->removeEventFilter(this);
  withdraw();
}

void PrompterFitScroll::withdraw() {
  if (options_.mode != AnswerDisplayMode::notch) return;
  if (fitSink_) {
    fitSink_(std::nullopt);
  } else if (model_) {
    model_->removeFitOwner(owner_, AnswerDisplayMode::notch);
  }
}

void PrompterFitScroll::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // A whole window going away (the panel collapsing) keeps the report: it fits the same content
  // when it comes back. Hidden within the window, the container no longer shows, as if removed.
  if (withdrawn_ || isVisibleTo(window())) return;
  // Stops report() until the next showEvent(), so a measure while hidden cannot bring the
  // withdrawn report back.
  withdrawn_ = true;
  withdraw();
}

void PrompterFitScroll::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!withdrawn_) return;
  withdrawn_ = false;
  report();
}

PrompterFitFades PrompterFitScroll::fades() const {
  return prompterFitFades(options_.followsTail, options_.fadesBottom, natural_, viewport_);
}

// The extra only raises the reported need: a natural height of 240 with 30 extra reports 270, and
// the layout stays as it is.
void PrompterFitScroll::setExtraNeeded(double extra) {
  if (extra == options_.extraNeeded) return;
  options_.extraNeeded = extra;
  report();
}

// A new key ends any pause the user's scrolling caused and jumps to where the new content is read
// from: the tail when following, else the top.
void PrompterFitScroll::setRoundKey(const std::optional<QString>& key) {
  if (key == roundKey_) return;
  roundKey_ = key;
  userScrolledAt_.reset();
  resume_ = {};
  if (options_.followsTail) {
    scrollToTail();
  } else {
    scrollToTop();
  }
}

// Turning it off returns to the top at once. Turning it on does not scroll here; the next measure
// or resize does.
void PrompterFitScroll::setFollowsTail(bool follows) {
  if (follows == options_.followsTail) return;
  options_.followsTail = follows;
  if (!follows) {
    userScrolledAt_.reset();
    resume_ = {};
    scrollToTop();
  }
  updateFades();
}

void PrompterFitScroll::remeasure() { measure(); }

QSize PrompterFitScroll::sizeHint() const {
  const QSize hint = content_->sizeHint();
  return QSize(hint.width(), natural_ > 0 ? int(std::ceil(natural_)) : hint.height());
}

// Lets a layout squeeze this below its content's height, which is when scrolling starts.
QSize PrompterFitScroll::minimumSizeHint() const { return QSize(0, 0); }

bool PrompterFitScroll::eventFilter(QObject* watched, QEvent* event) {
  if (watched == content_ &&
      (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize)) {
    measure();
  } else if (watched == area_->viewport() && event->type() == QEvent::LayoutRequest) {
    measure();
  }
  return QWidget::eventFilter(watched, event);
}

void PrompterFitScroll::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  area_->setGeometry(rect());
  // A new width can change the content's height, so it is measured before the new viewport height
  // is stored and reported.
  measure();
  if (double(height()) != viewport_) {
    viewport_ = height();
    report();
    if (isFollowing()) scrollToTail();
    updateFades();
  }
}

void PrompterFitScroll::measure() {
  // The calls below can trigger layout events that lead back here; the flag cuts that loop.
  if (measuring_) return;
  measuring_ = true;
  const int width = area_->viewport()->width() > 0 ? area_->viewport()->width() : this->width();
  // Content whose height depends on its width is asked for the height at this width; -1 marks no
  // answer and falls back to the size hint.
  int height = content_->hasHeightForWidth() && width > 0 ? content_->heightForWidth(width) : -1;
  if (height < 0) height = content_->sizeHint().height();
  const double natural = std::max(0, height);
  if (natural != natural_) {
    natural_ = natural;
    setMaximumHeight(options_.hugsContent && natural_ > 0 ? int(std::ceil(natural_))
                                                          : QWIDGETSIZE_MAX);
    updateGeometry();
    report();
    updateFades();
    if (onNaturalChanged) onNaturalChanged();
  }
  // Runs even when the natural height is unchanged, since a resized content can move the tail.
  if (isFollowing()) scrollToTail();
  measuring_ = false;
}

void PrompterFitScroll::report() {
  // Other forms report nothing. Below, a sink takes precedence over the model.
  if (options_.mode != AnswerDisplayMode::notch || withdrawn_) return;
  const PrompterFitReport fit{natural_ + options_.extraNeeded, viewport_};
  if (fitSink_) {
    fitSink_(fit);
  } else if (model_) {
    model_->reportFit(owner_, AnswerDisplayMode::notch, fit.natural, fit.viewport);
  }
}

void PrompterFitScroll::setScrollValue(int value) {
  // The bar learns the content's new height only after this turn; the tail is known now.
  const int end = std::max(
      0, std::max(content_->height(), int(std::ceil(natural_))) - area_->viewport()->height());
  scrolls_->setValue(value, end);
}

void PrompterFitScroll::scrollToTail() {
  // Settles a scroll back in progress first, so that it does not compete with the jump.
  if (scrollBack_.isAnimating()) scrollBack_.set(scrollBack_.target());
  const int end = std::max(
      0, std::max(content_->height(), int(std::ceil(natural_))) - area_->viewport()->height());
  setScrollValue(end);
}

void PrompterFitScroll::scrollToTop() {
  if (scrollBack_.isAnimating()) scrollBack_.set(0);
  setScrollValue(0);
}

void PrompterFitScroll::userScrolled() {
  // The notch form never tracks user scrolls.
  if (options_.mode == AnswerDisplayMode::notch || !options_.followsTail) return;
  const QScrollBar* bar = area_->verticalScrollBar();
  const double visibleBottom = bar->value() + area_->viewport()->height();
  const double contentHeight = std::max(double(content_->height()), natural_);
  // Back at the tail within the slack, the pause ends at once. Further away, the scroll is noted
  // and a return is scheduled.
  if (!prompterScrolledAwayFromTail(visibleBottom, contentHeight)) {
    userScrolledAt_.reset();
    resume_ = {};
    return;
  }
  userScrolledAt_ = scheduler_.now();
  resume_ = scheduler_.after(secondsToDuration(kResumeSeconds), [this] {
    // Cleared before the animation, so content growing meanwhile is followed again.
    userScrolledAt_.reset();
    scrollBack_.set(area_->verticalScrollBar()->value());
    // Computed when the wait is over, so content added during it is included.
    const int end = std::max(
        0, std::max(content_->height(), int(std::ceil(natural_))) - area_->viewport()->height());
    scrollBack_.animateTo(end, kScrollBack, reduceMotion_);
  });
  updateFades();
}

void PrompterFitScroll::updateFades() { fade_->setFades(fades()); }

}  // namespace orvane
