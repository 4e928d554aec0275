/*
 * Builds the prompter's status line from small painted widgets and keeps it in step with the
 * capture session. PrompterStatusRow creates its controls once, in its constructor, according to
 * the source and the display mode. Afterwards session, briefing and appearance signals lead to
 * refresh(), which reads the state again and hands the looks chosen by the prompter_status rules
 * to the widgets. Clicks on the pills go the other way, to the session store or a service
 * callback, and their effect comes back through those signals. The clock text has two paths of its
 * own: a one-second tick and the model's clock signal.
 */
#include "ui/prompter/prompter_status_row.h"

#include "ui/windows/prompter_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QVBoxLayout>
#include <cmath>

#include "interview/reply/reply_assist_store.h"
#include "model/text/ui_text_capture.h"
#include "model/text/ui_text_company.h"
#include "model/text/ui_text_prompter.h"
#include "model/text/ui_text_prompter_status.h"
#include "model/text/ui_text_quit.h"
#include "platform/desktop/desktop_appearance.h"
#include "session/translation_session_store.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/design/listening_meter.h"
#include "ui/prompter/capture_button.h"
#include "ui/prompter/display_mode_switch.h"
#include "ui/prompter/seal_mark.h"
#include "ui/windows/prompter_model.h"
#include "ui/windows/workbench_model.h"

namespace orvane {

using namespace prompter_status;

namespace {

constexpr int kDotSide = 11;
// Measured outwards from the dot's edge: with an 11-point dot the glow ends 5.5 + 4 = 9.5 points
// from the centre.
constexpr double kGlowRadius = 4;
constexpr int kPillHeight = 28;
constexpr int kPillPadding = 12;
constexpr int kPillSpacing = 5;
constexpr double kPillSymbolSize = 10;
constexpr FontToken kPillFont{13, QFont::DemiBold};
constexpr int kGearSide = 26;

ColorScheme schemeOf(const platform::DesktopAppearance& appearance) {
  return appearance.prefersDark() ? ColorScheme::dark : ColorScheme::light;
}

// Works on a copy of the widget's palette, so its other roles stay as they were. Both text roles
// are set because labels draw with WindowText and buttons with ButtonText.
void setTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::ButtonText, colour);
  widget->setPalette(palette);
}

// The filled status dot; its glow is drawn by the row behind it, outside its frame.
class StatusDot final : public QWidget {
 public:
  explicit StatusDot(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("orvane.prompter.statusDot"));
    setFixedSize(kDotSide, kDotSide);
  }

  void setColour(const QColor& colour) {
    // refresh() calls this on any change of the row, so an unchanged colour must not cost a
    // repaint.
    if (colour == colour_) return;
    colour_ = colour;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour_);
    painter.drawEllipse(QRectF(rect()));
  }

 private:
  QColor colour_;
};

// The row's line of items; it paints the recording dot's glow, which reaches past the dot.
class StatusStrip final : public QWidget {
 public:
  explicit StatusStrip(QWidget* parent) : QWidget(parent) {}

  void setGlow(QWidget* dot, bool glows) {
    // Stored before the early return, so the dot is known even when the first call leaves the glow
    // off.
    dot_ = dot;
    if (glows == glows_) return;
    glows_ = glows;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!glows_ || dot_ == nullptr) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The dot's geometry is in its parent's coordinates, which are this widget's only while the
    // dot is a direct child of the strip.
    const QPointF centre = QRectF(dot_->geometry()).center();
    const double outer = kDotSide / 2.0 + kGlowRadius;
    QColor red = prompterRecordingRed.resolve(ColorScheme::dark);
    QRadialGradient glow(centre, outer);
    red.setAlphaF(0.7);
    glow.setColorAt(0, red);
    // Stops run from 0 at the centre to 1 at the outer edge. The dot's own edge falls at 5.5 /
    // 9.5, about 0.58: up to there the red keeps its 0.7 alpha, and from there it fades to
    // nothing.
    glow.setColorAt(kDotSide / 2.0 / outer, red);
    red.setAlphaF(0);
    glow.setColorAt(1, red);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(centre, outer, outer);
  }

 private:
  QWidget* dot_ = nullptr;
  bool glows_ = false;
};

// One line of text that gives up its width to the controls, cut at its end when it must.
class ElidedLabel final : public QLabel {
 public:
  using QLabel::QLabel;

  // QLabel would ask for its whole text as the least width and push the pills aside; a minimum of
  // 0 lets the layout squeeze the title first. The height is still QLabel's.
  QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    // Cut afresh at each paint from the current width, while text() keeps the full title.
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, width());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
  }
};

// The gear: a symbol in a 26 x 26 frame whose whole square takes the click.
class GearButton final : public QAbstractButton {
 public:
  explicit GearButton(QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("orvane.prompter.statusGear"));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(UIText::prompterStatusSettingsTooltip());
    setAccessibleName(UIText::prompterStatusOpenSettings());
    setFixedSize(kGearSide, kGearSide);
  }

  QSize sizeHint() const override { return {kGearSide, kGearSide}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintPrompterSymbol(painter, QRectF(rect()), QStringLiteral("gearshape"), 14,
                        NotchColor::textSecondary.resolve(ColorScheme::dark));
  }
};

// A button drawn as a link: its title in the accent colour, nothing behind it.
class LinkButton final : public QAbstractButton {
 public:
  LinkButton(const QString& title, QWidget* parent) : QAbstractButton(parent) {
    setText(title);
    setAccessibleName(title);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setFont(FontToken{11, QFont::Medium}.font());
  }

  // Until the first call the colour is an invalid QColor; the row's constructor ends in refresh(),
  // which sets it before anything is painted.
  void setColour(const QColor& colour) {
    colour_ = colour;
    update();
  }

  QSize sizeHint() const override {
    const QFontMetrics metrics(font());
    // Two points wider than the measured title, one on each side once the text is centred.
    return {metrics.horizontalAdvance(text()) + 2, metrics.height()};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(colour_);
    painter.drawText(rect(), Qt::AlignCenter, text());
  }

 private:
  QColor colour_;
};

}  // namespace

// The two parts are independent: without a workbench, or when the step needs no change, the notch
// is still expanded. The step is set first, so it is already in place when expandNotch runs.
void fillInCompany(WorkbenchModel* workbench, const std::function<void()>& expandNotch) {
  if (workbench != nullptr && fillCompanyChangesStep(workbench->step())) {
    workbench->setStep(WorkbenchStep::prepare);
  }
  if (expandNotch) expandNotch();
}

// --- PrompterPill ---

PrompterPill::PrompterPill(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
  setFont(kPillFont.font());
}

void PrompterPill::setLook(const PillLook& look) {
  // An equal look ends here, which lets refresh() pass the look each time without a new layout or
  // paint.
  if (look == look_) return;
  look_ = look;
  // The pill is painted from look_.text; the button's own text and accessible name are kept equal
  // to it for whoever reads the widget from outside.
  setText(look.text);
  setAccessibleName(look.text);
  // The width follows the text, so the layout has to ask for sizeHint() again; update() alone
  // would redraw the new text in the old width.
  updateGeometry();
  update();
}

QSize PrompterPill::sizeHint() const {
  const QFontMetrics metrics(font());
  // 10 * 1.15 = 11.5, rounded to 12. A text 60 points wide then gives 12 + 12 + 5 + 60 + 12 = 101.
  // paintEvent() repeats this sum, so the two must change together.
  const int symbol = int(std::round(kPillSymbolSize * 1.15));
  return {
      kPillPadding + symbol + kPillSpacing + metrics.horizontalAdvance(look_.text) + kPillPadding,
      kPillHeight};
}

void PrompterPill::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF bounds(rect());
  QPainterPath capsule;
  // A corner radius of half the height turns the short sides into half circles.
  capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
  painter.fillPath(capsule, look_.background.resolve(ColorScheme::dark));
  const QColor foreground = look_.foreground.resolve(ColorScheme::dark);
  const int symbol = int(std::round(kPillSymbolSize * 1.15));
  const QRectF symbolFrame(kPillPadding, (height() - symbol) / 2.0, symbol, symbol);
  paintPrompterSymbol(painter, symbolFrame, look_.symbol, kPillSymbolSize, foreground);
  painter.setFont(font());
  painter.setPen(foreground);
  // With the symbol's right edge at 24, the text starts at 29 and gets the width less 41. In a
  // pill of its hinted width that is exactly the measured text; a narrower one would cut it.
  const QRectF textFrame(symbolFrame.right() + kPillSpacing, 0,
                         width() - symbolFrame.right() - kPillSpacing - kPillPadding, height());
  painter.drawText(textFrame, Qt::AlignLeft | Qt::AlignVCenter, look_.text);
}

// --- PrompterStatusRow ---

PrompterStatusRow::PrompterStatusRow(PrompterSource source, AnswerDisplayMode mode,
                                     PrompterStatusServices services, Scheduler& scheduler,
                                     platform::DesktopAppearance& appearance, QWidget* parent)
    : QWidget(parent),
      source_(std::move(source)),
      mode_(mode),
      services_(std::move(services)),
      scheduler_(scheduler),
      appearance_(appearance) {
  setObjectName(QStringLiteral("orvane.prompter.statusRow"));
  // Its window's smallest size shows this row whole.
  setProperty(kFixedRowProperty, true);
  // Needed this early because the meter below is created with meterActive(state_). It reads
  // source_, since the constructor's own parameter has been moved from.
  state_ = rowState(sessionState());
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);

  auto* strip = new StatusStrip(this);
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(10);
  column->addWidget(strip);

  seal_ = new SealMark(16, nullptr, strip);
  row->addWidget(seal_, 0, Qt::AlignVCenter);
  dot_ = new StatusDot(strip);
  row->addWidget(dot_, 0, Qt::AlignVCenter);

  // The sample has no audio, so its meter is fed one constant level.
  ListeningMeter::LevelFunction level = [] { return std::optional<float>(kSampleLevel); };
  if (source_.live) {
    // Holds its own copy of the session handle instead of the row, and tests it at each call;
    // without a session the meter gets no level.
    level = [session = source_.live->session]() -> std::optional<float> {
      return session ? session->latestAudioLevel() : std::nullopt;
    };
  }
  meter_ = new ListeningMeter(std::move(level), meterActive(state_), NotchColor::success,
                              scheduler_, appearance_, strip);
  row->addWidget(meter_, 0, Qt::AlignVCenter);

  clock_ = new QLabel(strip);
  clock_->setObjectName(QStringLiteral("orvane.prompter.statusClock"));
  // The application's sans-serif draws its digits at one width, so the clock keeps still.
  clock_->setFont(FontToken{22, QFont::DemiBold}.font());
  setTextColour(clock_, NotchColor::textPrimary.resolve(ColorScheme::dark));
  row->addWidget(clock_, 0, Qt::AlignVCenter);

  // Only the sample has a title, and only the title has a stretch factor among the strip's
  // widgets, so spare width goes to it.
  if (source_.isSample()) {
    title_ = new ElidedLabel(QStringLiteral("· ") + sampleTitle(), strip);
    title_->setObjectName(QStringLiteral("orvane.prompter.statusTitle"));
    title_->setFont(FontToken{13, QFont::Normal}.font());
    setTextColour(title_, NotchColor::textSecondary.resolve(ColorScheme::dark));
    title_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    row->addWidget(title_, 1, Qt::AlignVCenter);
  }
  if (source_.live) {
    // Says the failure where the session is shown; the reason with its path is its hover text.
    notSaved_ = new PrompterPill(strip);
    notSaved_->setObjectName(QStringLiteral("orvane.prompter.statusNotSaved"));
    // PrompterPill sets a pointing hand for itself; this pill is a badge with no click handler, so
    // it goes back to the arrow.
    notSaved_->setCursor(Qt::ArrowCursor);
    notSaved_->hide();
    row->addWidget(notSaved_, 0, Qt::AlignVCenter);
  }
  // The row's spacing on both sides of a gap of at least 4 points.
  row->addSpacerItem(new QSpacerItem(14, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));

  pause_ = new PrompterPill(strip);
  pause_->setObjectName(QStringLiteral("orvane.prompter.statusPause"));
  connect(pause_, &QAbstractButton::clicked, this, &PrompterStatusRow::togglePause);
  row->addWidget(pause_, 0, Qt::AlignVCenter);
  capture_ = new PrompterPill(strip);
  capture_->setObjectName(QStringLiteral("orvane.prompter.statusCapture"));
  connect(capture_, &QAbstractButton::clicked, this, &PrompterStatusRow::toggleCapture);
  row->addWidget(capture_, 0, Qt::AlignVCenter);

  // mode_ is fixed for the row's lifetime, so whether the switch and the gear exist is settled
  // here. Outside their modes the pointers stay null.
  if (showsModeSwitch(mode_)) {
    switch_ = new DisplayModeSwitch(
        mode_, [this](AnswerDisplayMode chosen) { setMode(chosen); }, strip);
    row->addWidget(switch_, 0, Qt::AlignVCenter);
  }
  if (showsGearMenu(mode_)) {
    gear_ = new GearButton(strip);
    // A new menu is built for each click and deletes itself on closing; otherwise the menus would
    // gather as children of the row. popup() returns at once, and the point (0, height) puts the
    // menu's corner at the gear's lower left.
    connect(gear_, &QAbstractButton::clicked, this, [this] {
      QMenu* menu = makeGearMenu(this);
      menu->setAttribute(Qt::WA_DeleteOnClose);
      menu->popup(gear_->mapToGlobal(QPoint(0, gear_->height())));
    });
    row->addWidget(gear_, 0, Qt::AlignVCenter);
  }

  if (source_.live) {
    hint_ = new QWidget(this);
    auto* hint = new QHBoxLayout(hint_);
    hint->setContentsMargins(0, 0, 0, 0);
    hint->setSpacing(8);
    hintText_ = new QLabel(UIText::briefingNeedsCompanyName(), hint_);
    hintText_->setObjectName(QStringLiteral("orvane.prompter.needsCompanyHint"));
    hintText_->setFont(FontToken{11, QFont::Normal}.font());
    auto* fill = new LinkButton(UIText::prompterFillCompany(), hint_);
    fill->setObjectName(QStringLiteral("orvane.prompter.fillCompany"));
    connect(fill, &QAbstractButton::clicked, this,
            [this] { fillInCompany(services_.workbench, services_.expandNotch); });
    fill_ = fill;
    hint->addWidget(hintText_, 0, Qt::AlignBaseline);
    hint->addWidget(fill, 0, Qt::AlignBaseline);
    hint->addStretch(1);
    column->addWidget(hint_);

    // State signals all lead to refresh(), which reads everything again, so their order does not
    // matter. The audio level goes straight to the meter, because running the whole refresh for
    // each level would be wasted work.
    if (TranslationSessionStore* session = source_.live->session) {
      for (auto signal :
           {&TranslationSessionStore::isRunningChanged, &TranslationSessionStore::isStartingChanged,
            &TranslationSessionStore::isPausedChanged}) {
        connect(session, signal, this, &PrompterStatusRow::refresh);
      }
      connect(session, &TranslationSessionStore::transcriptSaveFailureChanged, this,
              &PrompterStatusRow::refresh);
      connect(session, &TranslationSessionStore::latestAudioLevelChanged, meter_,
              &ListeningMeter::levelDidChange);
    }
    if (ReplyAssistStore* store = source_.live->store) {
      connect(store, &ReplyAssistStore::briefingChanged, this, &PrompterStatusRow::refresh);
    }
    if (services_.model != nullptr) {
      connect(services_.model, &PrompterModel::captureClockChanged, this,
              &PrompterStatusRow::updateClock);
    }
    // Only a live row ticks; the sample's clock text is set by refresh() alone.
    tick();
  }
  connect(&appearance_, &platform::DesktopAppearance::changed, this, &PrompterStatusRow::refresh);
  // Gives the pills, the dot and the clock their first content. It must stay last: refresh() uses
  // the dot, meter, clock and both pills without a null test, and checks only the badge and the
  // hint, which a sample row lacks.
  refresh();
}

PrompterStatusRow::~PrompterStatusRow() = default;

// No value means the source is not live, which the rules must be able to tell from a live session
// with all three flags false.
std::optional<SessionState> PrompterStatusRow::sessionState() const {
  if (!source_.live) return std::nullopt;
  // A live source whose session is gone reads as idle, never as the sample.
  const TranslationSessionStore* session = source_.live->session;
  if (session == nullptr) return SessionState{};
  return SessionState{session->isRunning(), session->isStarting(), session->isPaused()};
}

// The namespace is spelled out because the member of the same name hides the rule function; the
// pill rules in refresh() need it for the same reason.
DotState PrompterStatusRow::dotState() const { return prompter_status::dotState(state_); }

// Can be run at any time and any number of times. state_ is renewed first, since the dot, the
// meter, the pills and the clock are all derived from it.
void PrompterStatusRow::refresh() {
  state_ = rowState(sessionState());
  const ColorScheme scheme = schemeOf(appearance_);
  const DotLook dot = dotLook(dotState());
  static_cast<StatusDot*>(dot_)->setColour(dot.fill.resolve(scheme));
  dot_->setAccessibleName(dot.accessibleLabel);
  // The cast relies on the constructor having made the dot a direct child of the StatusStrip; a
  // wrapper widget between them would break it.
  static_cast<StatusStrip*>(dot_->parentWidget())->setGlow(dot_, dot.glows);
  meter_->setActive(meterActive(state_));

  const std::optional<PillLook> pause = prompter_status::pausePill(state_);
  // Without a pause look the pill keeps its last one and is merely hidden, and the layout then
  // gives its room away.
  if (pause) pause_->setLook(*pause);
  pause_->setVisible(pause.has_value());
  capture_->setLook(prompter_status::capturePill(state_));
  if (notSaved_ != nullptr) {
    const TranslationSessionStore* session = source_.live->session;
    const std::optional<QString> failure =
        session != nullptr ? session->transcriptSaveFailure() : std::nullopt;
    // The badge depends on the session's state as well as on the failure, so a failure can exist
    // while the badge stays hidden.
    const std::optional<PillLook> badge = prompter_status::notSavedBadge(sessionState(), failure);
    if (badge) notSaved_->setLook(*badge);
    // An empty string clears the hover text of an earlier failure.
    notSaved_->setToolTip(failure ? UIText::couldNotSaveTranscriptLibrary(*failure) : QString());
    notSaved_->setAccessibleDescription(notSaved_->toolTip());
    notSaved_->setVisible(badge.has_value());
  }

  if (hint_ != nullptr) {
    const SessionState session = sessionState().value_or(SessionState{});
    const ReplyAssistStore* store = source_.live->store;
    // Without a reply store both answers are false, and showsCompanyHint() decides from that.
    const bool enabled = store != nullptr && store->briefing().isEnabled();
    const bool hasCompany = store != nullptr && store->briefing().hasCompany();
    hint_->setVisible(showsCompanyHint(session, enabled, hasCompany));
    setTextColour(hintText_, DesignColor::warning.resolve(scheme));
    static_cast<LinkButton*>(fill_)->setColour(DesignColor::accent.resolve(scheme));
  }
  updateClock();
}

// Reads state_ as refresh() left it, so refresh() calls this only after renewing the state.
void PrompterStatusRow::updateClock() {
  const CaptureClock clock =
      services_.model != nullptr ? services_.model->captureClock() : CaptureClock{};
  clock_->setText(clockText(state_, clock, scheduler_.now()));
}

void PrompterStatusRow::tick() {
  // A timer that fires once and is set again from its own callback. The text is worked out from
  // scheduler_.now() and not by counting ticks, so a late tick delays the display but adds no
  // lasting error.
  ticker_ = scheduler_.after(std::chrono::seconds(1), [this] {
    updateClock();
    tick();
  });
}

void PrompterStatusRow::toggleCapture() {
  if (!source_.live) return;
  TranslationSessionStore* session = source_.live->session;
  if (session == nullptr) return;
  // Asks the session at the moment of the click instead of trusting the stored state_. The value
  // is present because source_.live was tested above.
  const std::optional<SessionState> state = sessionState();
  if (captureAction(*state) == CaptureAction::stop) {
    // Nothing in the row is changed here; the session's signals bring the new state to refresh().
    // A start prefers the host's startSession and falls back to the session's own.
    session->stopIfActive();
  } else if (services_.startSession) {
    services_.startSession();
  } else {
    session->startSession();
  }
}

void PrompterStatusRow::togglePause() {
  if (!source_.live) return;
  TranslationSessionStore* session = source_.live->session;
  if (session == nullptr) return;
  if (pauseAction(*sessionState()) == PauseAction::resume) {
    session->resumeSession();
  } else {
    session->pauseSession();
  }
}

void PrompterStatusRow::setMode(AnswerDisplayMode mode) {
  // Passes the choice on together with the live assistant; this row's mode_ and its controls stay
  // as they are. A sample row ignores the choice.
  if (!source_.live || !services_.setMode) return;
  services_.setMode(mode, source_.live->assistant);
}

// The menu belongs to `parent`, while its actions are connected to this row and read services_
// when triggered.
QMenu* PrompterStatusRow::makeGearMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  menu->setObjectName(QStringLiteral("orvane.prompter.gearMenu"));
  QAction* settings = menu->addAction(UIText::prompterSettings());
  settings->setObjectName(QStringLiteral("orvane.prompter.gearMenu.settings"));
  connect(settings, &QAction::triggered, this, [this] {
    if (services_.openSettings) services_.openSettings();
  });
  menu->addSeparator();
  QAction* quit = menu->addAction(UIText::quitOrvaneTitle());
  quit->setObjectName(QStringLiteral("orvane.prompter.gearMenu.quit"));
  // The posted function carries its own copy of the quit callback and not the row, so it can still
  // run once the row has been destroyed.
  connect(quit, &QAction::triggered, this, [this] {
    // On a later turn: the quit flow may take this row's window down with the menu still open.
    scheduler_.post([quit = services_.quit] {
      if (quit) quit();
    });
  });
  return menu;
}

PrompterStatusRowFactory makePrompterStatusRow(PrompterStatusServices services,
                                               Scheduler& scheduler,
                                               platform::DesktopAppearance& appearance) {
  // Each row gets its own copy of the services, though the model and workbench pointers in them
  // are shared. The scheduler and the appearance are held by reference and must outlive the
  // factory as well as its rows. A row made without a parent belongs to the caller.
  return [services = std::move(services), &scheduler, &appearance](
             const PrompterSource& source, AnswerDisplayMode mode, QWidget* parent) -> QWidget* {
    return new PrompterStatusRow(source, mode, services, scheduler, appearance, parent);
  };
}

}  // namespace orvane
