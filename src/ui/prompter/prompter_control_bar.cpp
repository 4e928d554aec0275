/*
 * Builds the prompter's floating row of controls and paints the dark capsule behind it. Clicks go
 * out through the callbacks handed to the constructor, and those of the plain buttons do nothing
 * when their callback is empty. The end button alone depends on the session: its state is read
 * once at construction and again on each change of the running, starting or paused flag. When that
 * shows or hides the button, the bar takes its new size first and then signals it, so a listener
 * can place it by the size it has now.
 */
#include "ui/prompter/prompter_control_bar.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include "model/text/ui_text_prompter.h"
#include "model/text/ui_text_prompter_controls.h"
#include "model/text/ui_text_quit.h"
#include "session/translation_session_store.h"
#include "ui/design/design_color.h"
#include "ui/prompter/capture_button.h"
#include "ui/prompter/display_mode_switch.h"

namespace orvane {

namespace {

// Takes the notch's label colour as resolved for the dark scheme and replaces its alpha; `opacity`
// runs from 0 to 1.
QColor white(double opacity) {
  QColor colour = NotchColor::selectedLabel.resolve(ColorScheme::dark);
  colour.setAlphaF(opacity);
  return colour;
}

// The handle's symbol, with the window's drag surface over it.
class DragHandle final : public QWidget {
 public:
  // Without a `host.frame` the handle is a bare symbol that drags nothing. The fixed size has to
  // come before the surface is made, because the surface sits in no layout and copies rect() once,
  // here 26 by 22.
  DragHandle(FloatingFrameHost host, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("orvane.prompter.dragHandle"));
    setToolTip(UIText::prompterDragToMove());
    setAccessibleName(UIText::prompterDragToMove());
    setFixedSize(26, 22);
    if (host.frame) {
      auto* surface = new FloatingCaptionDragSurface(std::move(host), this);
      surface->setGeometry(rect());
    }
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintPrompterSymbol(painter, rect(),
                        QStringLiteral("arrow.up.and.down.and.arrow.left.and.right"), 11,
                        white(0.75));
  }
};

// The line is 1 wide with 2 of empty space on each side, which fills the width of 5 in addition to
// the row's spacing.
class Separator final : public QWidget {
 public:
  explicit Separator(QWidget* parent) : QWidget(parent) { setFixedSize(5, 14); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(QRectF(2, 0, 1, 14), white(0.2));
  }
};

}  // namespace

// Empty when the source has no live part or no session. That differs from a session with all three
// flags false, which is idle but there.
std::optional<prompter_controls::SessionState> prompterSessionState(const PrompterSource& source) {
  if (!source.live || !source.live->session) return std::nullopt;
  const TranslationSessionStore& session = *source.live->session;
  return prompter_controls::SessionState{session.isRunning(), session.isStarting(),
                                         session.isPaused()};
}

PrompterControlBar::PrompterControlBar(AnswerDisplayMode mode, PrompterSource source,
                                       PrompterControlActions actions, FloatingFrameHost dragHost,
                                       QWidget* parent)
    : QWidget(parent), mode_(mode), source_(std::move(source)), actions_(std::move(actions)) {
  setObjectName(QStringLiteral("orvane.prompter.controlBar"));
  setAttribute(Qt::WA_TranslucentBackground);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(6, 3, 6, 3);
  row->setSpacing(4);
  // Ties the bar's size to the row's size hint, so it can't be stretched by its parent and gets
  // narrower when the end button is hidden.
  row->setSizeConstraint(QLayout::SetFixedSize);

  row->addWidget(new DragHandle(std::move(dragHost), this));

  end_ = new PrompterIconButton(QStringLiteral("stop.fill"), UIText::prompterEndSession(),
                                NotchColor::danger.resolve(ColorScheme::dark), 11, this);
  end_->setObjectName(QStringLiteral("orvane.prompter.endButton"));
  end_->setIdleOpacity(1);
  connect(end_, &QAbstractButton::clicked, this, [this] {
    if (actions_.endSession) actions_.endSession();
  });
  row->addWidget(end_);

  switch_ = new DisplayModeSwitch(mode_, actions_.setMode, this);
  row->addWidget(switch_);
  row->addWidget(new Separator(this));

  auto* settings = new PrompterIconButton(QStringLiteral("gearshape"), UIText::prompterSettings(),
                                          white(1), 12, this);
  settings->setObjectName(QStringLiteral("orvane.prompter.settingsButton"));
  connect(settings, &QAbstractButton::clicked, this, [this] {
    if (actions_.openSettings) actions_.openSettings();
  });
  row->addWidget(settings);

  auto* quit = new PrompterIconButton(QStringLiteral("power"), UIText::quitOrvaneTitle(),
                                      NotchColor::danger.resolve(ColorScheme::dark), 12, this);
  quit->setObjectName(QStringLiteral("orvane.prompter.quitButton"));
  connect(quit, &QAbstractButton::clicked, this, [this] {
    if (actions_.quit) actions_.quit();
  });
  row->addWidget(quit);

  // The three signals share one signature, so one loop connects them. With the bar as receiver, Qt
  // drops the connections when either the bar or the session is destroyed.
  if (source_.live && source_.live->session) {
    TranslationSessionStore* session = source_.live->session;
    for (auto signal :
         {&TranslationSessionStore::isRunningChanged, &TranslationSessionStore::isStartingChanged,
          &TranslationSessionStore::isPausedChanged}) {
      connect(session, signal, this, &PrompterControlBar::updateEnd);
    }
  }
  // Sets the first state directly, without a size signal. An explicit false matters here: Qt then
  // keeps the button hidden when the bar itself is shown.
  end_->setVisible(prompter_controls::showsEndButton(mode_, sessionState()));
}

std::optional<prompter_controls::SessionState> PrompterControlBar::sessionState() const {
  return prompterSessionState(source_);
}

void PrompterControlBar::updateEnd() {
  const bool shows = prompter_controls::showsEndButton(mode_, sessionState());
  // Several flags can change without altering the answer, and then no resize is signalled.
  // isHidden() tells the button's own state, while isVisible() would also be false whenever the
  // bar is not on screen.
  if (shows == !end_->isHidden()) return;
  end_->setVisible(shows);
  adjustSize();
  emit sizeHintChanged();
}

// At 1 or more the effect is removed, which spares drawing the bar through an offscreen picture.
// Below 1 a single effect is reused: going from 0.4 to 0.7 just changes its value.
void PrompterControlBar::setOpacity(double opacity) {
  if (opacity == opacity_) return;
  opacity_ = opacity;
  if (opacity >= 1) {
    // Qt deletes the old effect here, so the code below looks it up again each time instead of
    // keeping a pointer.
    setGraphicsEffect(nullptr);
  } else {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
    if (effect == nullptr) {
      effect = new QGraphicsOpacityEffect(this);
      setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
  }
}

void PrompterControlBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The inset is half of the 0.5 pen, so the outline stays inside the widget and isn't clipped.
  // For a bar 28 high the shape is 27.5 high with a radius of 13.75, which makes the ends half
  // circles.
  const QRectF bounds = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
  const double radius = bounds.height() / 2;
  QPainterPath capsule;
  capsule.addRoundedRect(bounds, radius, radius);
  QColor fill = NotchColor::black.resolve(ColorScheme::dark);
  fill.setAlphaF(0.72);
  painter.fillPath(capsule, fill);
  // Drawn after the fill, so that the fill does not cover the inner half of the outline.
  painter.setPen(QPen(white(0.18), 0.5));
  painter.drawPath(capsule);
}

}  // namespace orvane
