/*
 * Assembles the panel from a drag surface, a body and either a control bar or a caption strip, and
 * replaces them all when the model reports new layouts. rebuild() deletes the old children, reads
 * layout and source afresh and creates the new ones from bottom to top; updateControls() then
 * settles what shows, and placeChildren() sets the geometry by hand. A change of control
 * visibility alone runs updateControls(), with a fade where there is a control bar. Without a
 * model the default layout and the sample source are used and the controls stay hidden.
 */
#include "ui/prompter/prompter_panel_root.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QScreen>

#include "platform/desktop/desktop_appearance.h"
#include "ui/design/design_color.h"
#include "ui/design/listening_meter.h"
#include "ui/prompter/prompter_caption_strip.h"
#include "ui/prompter/prompter_content_view.h"
#include "ui/prompter/prompter_control_bar.h"
#include "ui/prompter/prompter_panel_body.h"
#include "ui/prompter/prompter_sample.h"
#include "ui/windows/floating_caption_handles.h"
#include "ui/windows/prompter_model.h"
#include "ui/windows/prompter_panel_style.h"

namespace orvane {

namespace {

constexpr MotionToken kControlsFade{MotionToken::Curve::easeOut, 0.15};
constexpr int kGripSide = 28;

}  // namespace

PrompterPanelRoot::PrompterPanelRoot(const PrompterViewContext& context, Scheduler& scheduler,
                                     platform::DesktopAppearance& appearance, QWidget* parent,
                                     PrompterStatusServices status)
    : QWidget(parent),
      context_(context),
      scheduler_(scheduler),
      appearance_(appearance),
      status_(std::move(status)),
      controlsOpacity_(scheduler, 0, [this] {
        // The value outlives the bars: after a rebuild controls_ points to another bar, and in the
        // caption bar to none.
        if (controls_) controls_->setOpacity(controlsOpacity_.value());
      }) {
  setObjectName(QStringLiteral("orvane.prompter"));
  setAttribute(Qt::WA_TranslucentBackground);
  rebuild();
  if (context_.model) {
    connect(context_.model, &PrompterModel::layoutsChanged, this, &PrompterPanelRoot::rebuild);
    connect(context_.model, &PrompterModel::controlsVisibleChanged, this,
            [this] { updateControls(true); });
  }
}

void PrompterPanelRoot::rebuild() {
  // Deleted at once rather than by deleteLater(), so the show() loop at the end finds only new
  // children. The pointers are cleared because updateControls() and placeChildren() test them to
  // tell which parts exist.
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
  drag_ = nullptr;
  body_ = nullptr;
  controls_ = nullptr;
  strip_ = nullptr;
  grip_ = nullptr;

  const AnswerDisplayMode mode = context_.mode;
  layout_ = context_.model ? context_.model->layout(mode) : PrompterLayout::defaults(mode);
  const PrompterSource source = context_.model
                                    ? PrompterSource::from(*context_.model, context_.assistant)
                                    : PrompterSource::sample();

  // Siblings stack in order of creation, so the drag surface lies under the body, which covers the
  // same area. Presses get to it through this widget's mouse handlers, not by hit testing.
  drag_ = new FloatingCaptionDragSurface(context_.dragHost, this);
  PrompterEnvironment environment;
  if (context_.model) {
    environment.sampleAnswer = PrompterSample::answer(context_.model->defaults());
    environment.defaults = &context_.model->defaults();
    environment.selectionModel = context_.model;
  }
  environment.shortcuts = context_.shortcuts;
  // A copy, as it is filled in and moved away here while status_ must serve the next rebuild too.
  PrompterStatusServices status = status_;
  if (status.model == nullptr) status.model = context_.model;
  environment.statusRow = makePrompterStatusRow(std::move(status), scheduler_, appearance_);
  // The content's need already holds the bar's paddings.
  environment.barNeedSink = context_.reportBarNeed;
  if (const QScreen* panelScreen = screen()) {
    environment.visibleHeight = panelScreen->availableGeometry().height();
  }
  body_ = new PrompterPanelBody(mode, layout_, source, std::move(environment), scheduler_,
                                appearance_, this);

  const bool controlsVisible = context_.model && context_.model->controlsVisible();
  if (mode == AnswerDisplayMode::captionBar) {
    strip_ = new PrompterCaptionStrip(source, context_.actions, context_.model, scheduler_,
                                      context_.dragHost, this);
    strip_->setControlsVisible(controlsVisible);
  } else {
    controls_ = new PrompterControlBar(mode, source, context_.actions, context_.dragHost, this);
    // The bar is anchored by its right edge, so a new width means a new x.
    connect(controls_, &PrompterControlBar::sizeHintChanged, this,
            &PrompterPanelRoot::placeChildren);
  }
  // No fade here: a layout change while the controls show must not make them appear anew.
  updateControls(false);
  placeChildren();
  // Children added to a parent already on screen stay hidden until shown.
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->show();
  if (grip_) grip_->setVisible(controlsVisible);
  // Another font size or module set needs another minimum.
  updateGeometry();
  update();
}

QSize PrompterPanelRoot::minimumSizeHint() const {
  return body_ ? body_->minimumSizeHint() : QWidget::minimumSizeHint();
}

// The caption bar creates and deletes its grip without a fade; the other forms keep their bar and
// change its opacity.
void PrompterPanelRoot::updateControls(bool animated) {
  const bool visible = context_.model && context_.model->controlsVisible();
  if (context_.mode == AnswerDisplayMode::captionBar) {
    if (strip_) strip_->setControlsVisible(visible);
    if (visible && !grip_) {
      grip_ = new FloatingCaptionResizeHandle(context_.gripHost, {280, 90}, this);
      placeChildren();
      grip_->show();
    } else if (!visible && grip_) {
      delete grip_;
      grip_ = nullptr;
    }
    return;
  }
  if (!controls_) return;
  // Clicks reach the controls only while they show.
  controls_->setAttribute(Qt::WA_TransparentForMouseEvents, !visible);
  if (animated) {
    controlsOpacity_.animateTo(visible ? 1 : 0, kControlsFade, appearance_.reducesMotion());
  } else {
    controlsOpacity_.set(visible ? 1 : 0);
  }
  // Gives a bar just made by rebuild() its opacity directly, without counting on the value's
  // callback.
  controls_->setOpacity(controlsOpacity_.value());
}

void PrompterPanelRoot::placeChildren() {
  const QRect all = rect();
  if (drag_) drag_->setGeometry(all);
  if (body_) body_->setGeometry(all);
  if (controls_) {
    const QSize size = controls_->sizeHint();
    controls_->setGeometry(all.width() - 8 - size.width(), 5, size.width(), size.height());
  }
  if (strip_) {
    // Below a width of 16 the difference turns negative: 10 would give -6, which is held at 0.
    strip_->setGeometry(8, 3, std::max(0, all.width() - 16), strip_->sizeHint().height());
  }
  if (grip_) {
    grip_->setGeometry(all.width() - kGripSide, all.height() - kGripSide, kGripSide, kGripSide);
    grip_->raise();
  }
}

void PrompterPanelRoot::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeChildren();
}

void PrompterPanelRoot::mousePressEvent(QMouseEvent* event) {
  // Qt passes a press the body ignores up to here with its position mapped. The drag surface fills
  // this widget from (0, 0), so that position holds for it unchanged.
  if (drag_) QCoreApplication::sendEvent(drag_, event);
}

void PrompterPanelRoot::mouseMoveEvent(QMouseEvent* event) {
  if (drag_) QCoreApplication::sendEvent(drag_, event);
}

PrompterContentView* PrompterPanelRoot::content() const {
  return body_ ? body_->content() : nullptr;
}

SourceListeningMeter* PrompterPanelRoot::meter() const { return body_ ? body_->meter() : nullptr; }

PrompterWindowController::RootFactory makePrompterRootFactory(
    Scheduler& scheduler, platform::DesktopAppearance& appearance, PrompterStatusServices status) {
  // The references are used at each later call, so both objects must outlive the returned function
  // as well as the roots; status is copied into each root.
  return [&scheduler, &appearance, status = std::move(status)](const PrompterViewContext& context) {
    return std::make_unique<PrompterPanelRoot>(context, scheduler, appearance, nullptr, status);
  };
}

}  // namespace orvane
