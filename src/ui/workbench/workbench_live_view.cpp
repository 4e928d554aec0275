/*
 * Builds the page shown while a session is live, along with the status dot and the ticking clock
 * it is made of. The constructor lays out the header, the save-failure notice and then one of two
 * bodies, chosen by the briefing flag. After that the widgets are kept current by signals: session
 * changes and, in an interview, a changed answer display mode lead to refresh, which reads the
 * state again instead of trusting stored copies. The clock runs apart from this, rescheduling
 * itself on the scheduler each second.
 */
#include "ui/workbench/workbench_live_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "foundation/user_defaults.h"
#include "model/answer_display_mode.h"
#include "model/display_frames.h"
#include "model/text/ui_text_company.h"
#include "model/text/ui_text_display.h"
#include "model/text/ui_text_workbench.h"
#include "session/translation_session_store.h"
#include "ui/design/dark_scroll_bar.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/design/workbench_capsule_button.h"
#include "ui/windows/workbench_model.h"
#include "ui/workbench/session_status_pill.h"
#include "ui/workbench/workbench_empty_page.h"
#include "ui/workbench/workbench_rules.h"

namespace orvane {

namespace {

// Labels draw with WindowText and buttons with ButtonText; setting both lets one helper serve
// either kind.
void setTextColor(QWidget& widget, const ColorToken& token, ColorScheme scheme) {
  QPalette colours = widget.palette();
  colours.setColor(QPalette::WindowText, token.resolve(scheme));
  colours.setColor(QPalette::ButtonText, token.resolve(scheme));
  widget.setPalette(colours);
}

}  // namespace

LiveStatusDot::LiveStatusDot(TranslationSessionStore& session,
                             platform::DesktopAppearance& appearance, QWidget* parent)
    : QWidget(parent), session_(session), appearance_(appearance) {
  setFixedSize(7, 7);
  for (auto signal :
       {&TranslationSessionStore::isRunningChanged, &TranslationSessionStore::isPausedChanged,
        &TranslationSessionStore::isStartingChanged}) {
    // QWidget has several update overloads, so the bare name would be ambiguous; qOverload<> picks
    // the one without arguments.
    connect(&session_, signal, this, qOverload<>(&QWidget::update));
  }
  connect(&appearance_, &platform::DesktopAppearance::changed, this, qOverload<>(&QWidget::update));
}

// Computed from the session on each call and never cached, so a repaint is all that a state change
// needs.
QColor LiveStatusDot::color() const {
  return workbench_rules::liveDotColor(session_.isRunning(), session_.isPaused())
      .resolve(colorSchemeOf(appearance_));
}

void LiveStatusDot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color());
  painter.drawEllipse(QRectF(0, 0, 7, 7));
}

LiveClockText::LiveClockText(Scheduler& scheduler, ClockSource clock,
                             std::optional<double> override, double size,
                             platform::DesktopAppearance& appearance, QWidget* parent)
    : QLabel(parent),
      scheduler_(scheduler),
      clock_(std::move(clock)),
      override_(override),
      appearance_(appearance) {
  setFont(FontToken{size, QFont::Medium}.font());
  applyColor();
  connect(&appearance_, &platform::DesktopAppearance::changed, this, &LiveClockText::applyColor);
  // Comes last because it both sets the first text and starts the chain of timers.
  tick();
}

QString LiveClockText::elapsedText(std::optional<double> override, const CaptureClock& clock,
                                   TimePoint now) {
  // An override bypasses the clock and the current time altogether, so the text then stays the
  // same from tick to tick.
  return formatElapsedTime(override ? *override : clock.elapsed(now));
}

// Each run sets the text and then asks the scheduler for the next run one second later. A missing
// clock source is replaced by a default CaptureClock, since calling an empty std::function would
// throw.
void LiveClockText::tick() {
  setText(elapsedText(override_, clock_ ? clock_() : CaptureClock{}, scheduler_.now()));
  timer_ = scheduler_.after(std::chrono::seconds(1), [this] { tick(); });
}

void LiveClockText::applyColor() {
  setTextColor(*this, DesignColor::textSecondary, colorSchemeOf(appearance_));
}

// The options are a by-value parameter that is gone once the constructor returns. Whatever a later
// signal or click needs is therefore kept in a member or captured on its own.
WorkbenchLiveView::WorkbenchLiveView(Options o, QWidget* parent)
    : QWidget(parent),
      session_(o.session),
      defaults_(o.defaults),
      appearance_(o.appearance),
      isBriefing_(o.isBriefing),
      hasNotchedScreen_(std::move(o.hasNotchedScreen)) {
  setObjectName(QStringLiteral("orvane.workbench.livePage"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  // Lets the content follow the viewport's width, which is what makes the word-wrapped hint break
  // into lines.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  // The selectors go by object name: qt_scrollarea_viewport is the name Qt gives the viewport, and
  // pageContent must match the name set on the content below.
  scroll->setStyleSheet(
      QStringLiteral("QScrollArea, QWidget#qt_scrollarea_viewport, QWidget#pageContent { "
                     "background: transparent; }"));
  outer->addWidget(scroll);
  // The desktop style's light bar would stand out on the dark panel.
  if (colorSchemeOf(appearance_) == ColorScheme::dark) DarkScrollBar::apply(*scroll);
  auto* content = new QWidget();
  content->setObjectName(QStringLiteral("pageContent"));
  content->setAttribute(Qt::WA_TranslucentBackground);
  content->setAutoFillBackground(false);
  // The scroll area takes ownership here, which is why the content was created without a parent.
  scroll->setWidget(content);
  scroll->viewport()->setAutoFillBackground(false);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(48, 44, 48, 28);
  // With no spacing of its own, the column's gaps come from the margins and the explicit
  // addSpacing calls.
  column->setSpacing(0);

  const ColorScheme scheme = colorSchemeOf(appearance_);
  auto* header = new QHBoxLayout();
  header->setSpacing(12);
  header->addWidget(new LiveStatusDot(session_, appearance_, content), 0, Qt::AlignVCenter);
  title_ = new QLabel(content);
  QFont titleFont = FontToken{22, QFont::DemiBold}.font();
  titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.4);
  title_->setFont(titleFont);
  setTextColor(*title_, DesignColor::textPrimary, scheme);
  title_->setObjectName(QStringLiteral("orvane.workbench.liveTitle"));
  header->addWidget(title_);
  dot_ = new QLabel(QStringLiteral("·"), content);
  dot_->setFont(FontToken{22, QFont::Normal}.font());
  setTextColor(*dot_, DesignColor::textTertiary, scheme);
  header->addWidget(dot_);
  auto* clock =
      new LiveClockText(o.scheduler, o.clock, o.elapsedOverride, 22, appearance_, content);
  clock->setObjectName(QStringLiteral("orvane.workbench.liveClock"));
  header->addWidget(clock);
  // The stretch pushes End to the right edge; the fixed 16 keeps it off the clock when the page is
  // too narrow for any stretch.
  header->addSpacing(16);
  header->addStretch(1);
  auto* end = new QuietCapsuleButton(UIText::liveEnd(), appearance_, content);
  end->setObjectName(QStringLiteral("orvane.workbench.liveEnd"));
  // Ending only tells the session to stop; the title follows through the session signals connected
  // to refresh.
  connect(end, &QAbstractButton::clicked, this, [this] { session_.stopIfActive(); });
  header->addWidget(end);
  column->addLayout(header);
  // A save that failed is said here too, with its path, where the session is shown.
  auto* notice = new SaveFailureNotice(session_, appearance_, content);
  // The dot's width of 7 plus the header spacing of 12 makes 19, so the notice starts under the
  // title's left edge. The hint row below uses the same 19.
  notice->setContentsMargins(19, 10, 0, 0);
  column->addWidget(notice);

  if (isBriefing_) {
    column->addSpacing(28);
    // A missing factory and one that returns null are treated alike: both lead to the empty page.
    // This branch leaves hint_ null, which refresh has to check.
    QWidget* summary = o.makeBriefingSummary ? o.makeBriefingSummary(content) : nullptr;
    if (!summary) {
      summary = new WorkbenchEmptyPage(QStringLiteral("orvane.workbench.briefingSummary"),
                                       appearance_, content);
    }
    column->addWidget(summary);
  } else {
    column->addSpacing(10);
    auto* row = new QHBoxLayout();
    row->setContentsMargins(19, 0, 0, 0);
    row->setSpacing(16);
    hint_ = new QLabel(content);
    hint_->setObjectName(QStringLiteral("orvane.workbench.liveHint"));
    hint_->setFont(FontToken{14, QFont::Normal}.font());
    hint_->setWordWrap(true);
    setTextColor(*hint_, DesignColor::textSecondary, scheme);
    row->addWidget(hint_, 1);
    auto* captions = new QPushButton(UIText::liveCaptions(), content);
    captions->setObjectName(QStringLiteral("orvane.workbench.liveCaptions"));
    captions->setFlat(true);
    captions->setCursor(Qt::PointingHandCursor);
    captions->setFont(FontToken{14, QFont::Normal}.font());
    captions->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; color: %1; }")
                                .arg(DesignColor::accent.resolve(scheme).name()));
    // The handler captures the model's own address, because a reference to the options would
    // dangle by the time of the click.
    WorkbenchModel* workbench = &o.workbench;
    connect(captions, &QAbstractButton::clicked, this,
            [workbench] { workbench->setCaptionsPresented(true); });
    row->addWidget(captions, 0, Qt::AlignVCenter);
    column->addLayout(row);
    // Connected in this branch only, as the hint is the one text here that depends on a stored
    // default; changes to other keys are ignored.
    connect(&defaults_, &UserDefaults::valueChanged, this, [this](const QString& key) {
      if (key == QLatin1String(kAnswerDisplayModeKey)) refresh();
    });
  }
  // Takes up the spare height so that the content above stays at the top.
  column->addStretch(1);

  for (auto signal :
       {&TranslationSessionStore::isRunningChanged, &TranslationSessionStore::isPausedChanged,
        &TranslationSessionStore::isStartingChanged}) {
    connect(&session_, signal, this, &WorkbenchLiveView::refresh);
  }
  // Must follow the layout code: the title and the hint were created without text and get their
  // first one here.
  refresh();
}

// Safe to repeat at any time, as it only reads state and sets text. The notch is asked about on
// each call, so a changed answer shows at the next refresh; without a callback the screen counts
// as having none.
void WorkbenchLiveView::refresh() {
  title_->setText(
      UIText::sessionStatusTitle(isBriefing_, session_.isPaused(), session_.isStarting()));
  if (hint_) {
    hint_->setText(
        workbench_rules::liveHint(defaults_.stringValue(QString::fromLatin1(kAnswerDisplayModeKey)),
                                  hasNotchedScreen_ ? hasNotchedScreen_() : false));
  }
}

}  // namespace orvane
