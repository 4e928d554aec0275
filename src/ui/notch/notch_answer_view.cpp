/*
 * Draws the notch answer panel and lays out its header, which is a band around the notch, a pill
 * or nothing, above content supplied by a factory. Free functions choose the shape, header and
 * indicator from plain values, and the view feeds them from the notch state, the prompter model,
 * the session and the optional reply assistant. Changes that can affect the content go through
 * rebuild(), which ends in relayout(); changes of recording state or size go straight to
 * relayout(). Taps and the close button only call the supplied callbacks, and the form changes
 * when the state reports it.
 */
#include "ui/notch/notch_answer_view.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "model/display_frames.h"
#include "model/text/ui_text_notch.h"
#include "session/translation_session_store.h"
#include "ui/design/design_font.h"
#include "ui/design/design_icons.h"
#include "ui/windows/notch_answer_state.h"
#include "ui/windows/prompter_model.h"
#include "ui/windows/reply_assistant.h"

namespace orvane {

namespace {

// Colours are resolved for the dark scheme whatever the desktop prefers, because the panel behind
// them is painted black.
constexpr ColorScheme kScheme = ColorScheme::dark;
constexpr double kPillHeight = 30;
constexpr double kDotSize = 7;
constexpr Duration kTick = std::chrono::seconds(1);

QFont semibold(double size) { return FontToken{size, QFont::DemiBold}.font(); }

// The running time should not jitter as its digits change: the fixed-pitch family keeps every
// digit as wide as the next.
QFont monospacedDigits(double size) {
  QFont font = semibold(size);
  font.setStyleHint(QFont::Monospace);
  // The generic family is the fallback when the named one is not installed.
  font.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
  return font;
}

}  // namespace

NotchShape notchAnswerShape(bool isExpanded) {
  return isExpanded ? NotchShape{12, 24} : NotchShape{6, 13};
}

// A positive band height gives the band in both forms, and only its parts differ. At zero the
// collapsed form gets the pill and the expanded form has no header, so its content starts near the
// top.
NotchAnswerHeader notchAnswerHeader(double topBandHeight, bool isExpanded) {
  if (topBandHeight > 0) return NotchAnswerHeader::band;
  return isExpanded ? NotchAnswerHeader::none : NotchAnswerHeader::pill;
}

// The indicator and the close button trade places: collapsed shows the indicator and a downward
// chevron, expanded shows the close button and an upward one.
NotchAnswerBandParts notchAnswerBandParts(bool isExpanded) {
  return {.showsIndicator = !isExpanded,
          .showsClose = isExpanded,
          .chevron = isExpanded ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down")};
}

// The prompter is hidden before its visibility change is announced, so listeners find it already
// hidden. Both steps are skipped when it has no panel, while the answer window is hidden either
// way. An empty step is passed over.
void runNotchAnswerClose(const NotchAnswerCloseSteps& steps) {
  if (steps.prompterHasPanel && steps.prompterHasPanel()) {
    if (steps.hidePrompter) steps.hidePrompter();
    if (steps.postVisibilityChange) steps.postVisibilityChange();
  }
  if (steps.hideAnswerWindow) steps.hideAnswerWindow();
}

// A forced sample wins even when a session exists, so sample mode never shows live facts.
RecordingIndicatorKind recordingIndicatorKind(bool forcesSample, bool hasSession) {
  if (forcesSample) return RecordingIndicatorKind::sample;
  return hasSession ? RecordingIndicatorKind::live : RecordingIndicatorKind::noSession;
}

// Dot, text and accessible label are chosen separately in the live case. A running session with
// stalled audio has a warning dot, its elapsed time and the recording label; a stalled one that is
// neither running nor paused has the warning dot, the stalled message and the not-recording label.
RecordingIndicatorLook recordingIndicatorLook(RecordingIndicatorKind kind,
                                              const RecordingFacts& facts, TimePoint now) {
  RecordingIndicatorLook look;
  switch (kind) {
    case RecordingIndicatorKind::sample:
      look.dot = prompterRecordingRed;
      // A fixed time, styled as elapsed time but independent of the clock and of now.
      look.text = QStringLiteral("12:48");
      look.textIsElapsedTime = true;
      look.accessibleLabel = UIText::notchAnswerRecording();
      return look;
    case RecordingIndicatorKind::noSession:
      // The text stays unset, so the indicator shrinks to its dot.
      look.dot = NotchColor::textTertiary;
      look.accessibleLabel = UIText::notchAnswerNotRecording();
      return look;
    case RecordingIndicatorKind::live:
      break;
  }
  const bool recording = facts.isRunning && !facts.isPaused;
  // A stall is tested first, so its colour covers both recording and paused.
  if (facts.isAudioStalled) {
    look.dot = NotchColor::warning;
  } else if (recording) {
    look.dot = prompterRecordingRed;
  } else if (facts.isPaused) {
    look.dot = DesignColor::paused;
  } else {
    look.dot = NotchColor::textTertiary;
  }
  // Elapsed time has priority over the stalled message, which appears only when there is no run to
  // time.
  if (facts.isRunning || facts.isPaused) {
    look.text = formatElapsedTime(facts.clock.elapsed(now));
    look.textIsElapsedTime = true;
  } else if (facts.isAudioStalled) {
    look.text = UIText::notchAnswerAudioStalled();
  }
  look.accessibleLabel = recording        ? UIText::notchAnswerRecording()
                         : facts.isPaused ? UIText::notchAnswerPaused()
                                          : UIText::notchAnswerNotRecording();
  return look;
}

// The dot and its text, one accessible element.
class NotchAnswerView::Indicator : public QWidget {
 public:
  Indicator(NotchAnswerView& view, QWidget* parent) : QWidget(parent), view_(view) {
    // Lets clicks on the indicator fall through to the tap area it lies on, which would otherwise
    // have a dead spot.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  // The dot, a gap of 6, the text and 2 spare: a text 40 wide gives 7 + 6 + 40 + 2 = 55. Without
  // text the width is 7.
  QSize sizeHint() const override {
    const auto look = view_.indicatorLook();
    double width = kDotSize;
    if (look.text) {
      width += 6 + QFontMetricsF(fontFor(look)).horizontalAdvance(*look.text) + 2;
    }
    return QSizeF(width, 16).toSize();
  }
  // No layout manages this widget, so it resizes itself to the current text. relayout() calls this
  // before it reads the height for centring.
  void refresh() {
    const auto look = view_.indicatorLook();
    setAccessibleName(look.accessibleLabel);
    resize(sizeHint());
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const auto look = view_.indicatorLook();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double midY = height() / 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.dot.resolve(kScheme));
    painter.drawEllipse(QRectF(0, midY - kDotSize / 2, kDotSize, kDotSize));
    if (!look.text) return;
    painter.setFont(fontFor(look));
    // Elapsed time is drawn in the primary text colour, while a message takes the dot's colour.
    painter.setPen((look.textIsElapsedTime ? NotchColor::textPrimary : look.dot).resolve(kScheme));
    painter.drawText(QRectF(kDotSize + 6, 0, width() - kDotSize - 6, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, *look.text);
  }

 private:
  // Measuring and painting both take the font from here; if they differed, the text could be cut
  // off.
  static QFont fontFor(const RecordingIndicatorLook& look) {
    return look.textIsElapsedTime ? monospacedDigits(12) : semibold(11);
  }
  NotchAnswerView& view_;
};

class NotchAnswerView::Chevron : public QWidget {
 public:
  Chevron(NotchAnswerView& view, QWidget* parent) : QWidget(parent), view_(view) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(11, 11);
  }

 protected:
  // The icon name is read at paint time, so a change of form needs only an update().
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    DesignIcons::paint(painter, QRectF(rect()), view_.chevronName(),
                       view_.deps_.secondary.resolve(kScheme));
  }

 private:
  NotchAnswerView& view_;
};

// A rectangle whose every point toggles the form.
class NotchAnswerView::TapArea : public QWidget {
 public:
  TapArea(std::function<void()> onTap, QWidget* parent)
      : QWidget(parent), onTap_(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  // The tap counts on release and only inside the rectangle, so a press can be abandoned by
  // dragging off it.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (rect().contains(event->position().toPoint()) && onTap_) onTap_();
  }

 private:
  std::function<void()> onTap_;
};

namespace {

// Lies on the right wing, itself a tap area. As a button it consumes the left click, so closing
// does not also toggle the form.
class CloseButton : public QAbstractButton {
 public:
  CloseButton(const ColorToken& tint, QWidget* parent) : QAbstractButton(parent), tint_(tint) {
    setFixedSize(15, 15);
    setCursor(Qt::PointingHandCursor);
    setToolTip(UIText::notchAnswerCloseHelp());
    setAccessibleName(UIText::notchAnswerCloseHelp());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isDown() ? 0.78 : 1.0);
    // The 11-point icon is centred in the 15-point square with 2 on each side.
    DesignIcons::paint(painter, QRectF(2, 2, 11, 11), QStringLiteral("xmark"),
                       tint_.resolve(kScheme));
  }

 private:
  ColorToken tint_;
};

}  // namespace

// assist_ is read from deps_, not from the parameter, which has been moved from by then. It may be
// null, and its uses here allow for that.
NotchAnswerView::NotchAnswerView(Dependencies dependencies, QWidget* parent)
    : QWidget(parent), deps_(std::move(dependencies)), assist_(deps_.assist) {
  // paintEvent() fills only the panel's outline; the rest of the widget stays see-through.
  setAttribute(Qt::WA_TranslucentBackground);
  const auto toggle = [this] {
    if (deps_.toggle) deps_.toggle();
  };
  leftWing_ = new TapArea(toggle, this);
  notchGap_ = new QWidget(this);
  rightWing_ = new TapArea(toggle, this);
  pill_ = new TapArea(toggle, this);
  leftWing_->setObjectName(QStringLiteral("orvane.notchAnswer.leftWing"));
  rightWing_->setObjectName(QStringLiteral("orvane.notchAnswer.rightWing"));
  pill_->setObjectName(QStringLiteral("orvane.notchAnswer.pill"));
  pill_->setToolTip(UIText::notchAnswerPillHelp());
  leftWing_->setToolTip(UIText::notchAnswerBandHelp());
  rightWing_->setToolTip(UIText::notchAnswerBandHelp());
  // A widget has one parent, so band and pill each get their own indicator and chevron, and
  // relayout() refreshes those of the header in use.
  bandIndicator_ = new Indicator(*this, leftWing_);
  pillIndicator_ = new Indicator(*this, pill_);
  bandChevron_ = new Chevron(*this, rightWing_);
  pillChevron_ = new Chevron(*this, pill_);
  auto* close = new CloseButton(deps_.secondary, rightWing_);
  closeButton_ = close;
  close->setObjectName(QStringLiteral("orvane.notchAnswer.closeButton"));
  QObject::connect(close, &QAbstractButton::clicked, this, [this] {
    if (deps_.close) deps_.close();
  });

  auto& state = deps_.state;
  // The five signals need one common member-pointer type to be listed together; one with a
  // different signature has to be connected separately.
  for (auto signal : {&NotchAnswerState::isExpandedChanged, &NotchAnswerState::topBandHeightChanged,
                      &NotchAnswerState::notchWidthChanged, &NotchAnswerState::collapsedSizeChanged,
                      &NotchAnswerState::expandedSizeChanged}) {
    connect(&state, signal, this, [this] { rebuild(); });
  }
  // The clock alters only the indicator, so a relayout is enough. A changed layout may mean other
  // content and needs a rebuild.
  connect(&deps_.model, &PrompterModel::captureClockChanged, this, [this] { relayout(); });
  connect(&deps_.model, &PrompterModel::layoutsChanged, this, [this] { rebuild(); });
  if (assist_) {
    connect(assist_, &ReplyAssistant::isAudioStalledChanged, this, [this] { relayout(); });
  }
  rebuild();
}

NotchAnswerView::~NotchAnswerView() = default;

// Moves the running and paused connections to the model's current session. Both rebuild() and
// relayout() call it first, so it returns at once when the session is unchanged. Disconnecting an
// empty connection, as on first use, does nothing.
void NotchAnswerView::followSession() {
  TranslationSessionStore* session = deps_.model.session();
  if (session == session_) return;
  disconnect(sessionRunning_);
  disconnect(sessionPaused_);
  session_ = session;
  if (session_) {
    sessionRunning_ =
        connect(session_, &TranslationSessionStore::isRunningChanged, this, [this] { relayout(); });
    sessionPaused_ =
        connect(session_, &TranslationSessionStore::isPausedChanged, this, [this] { relayout(); });
  }
}

QWidget* NotchAnswerView::leftWing() const { return leftWing_; }

QWidget* NotchAnswerView::rightWing() const { return rightWing_; }

NotchAnswerHeader NotchAnswerView::header() const {
  return notchAnswerHeader(deps_.state.topBandHeight(), deps_.state.isExpanded());
}

// Null when the panel is expanded without a band, so callers must check.
QWidget* NotchAnswerView::headerWidget() const {
  switch (header()) {
    case NotchAnswerHeader::band:
      return leftWing_;
    case NotchAnswerHeader::pill:
      return pill_;
    case NotchAnswerHeader::none:
      break;
  }
  return nullptr;
}

QString NotchAnswerView::chevronName() const {
  return notchAnswerBandParts(deps_.state.isExpanded()).chevron;
}

// Gathers the facts afresh on each call, so sizing and painting use current values. Without a
// session the run flags keep their defaults, and the kind chosen above ignores them. The time
// comes from the scheduler that also drives the tick.
RecordingIndicatorLook NotchAnswerView::indicatorLook() const {
  TranslationSessionStore* session = deps_.model.session();
  const auto kind = recordingIndicatorKind(deps_.model.forcesSample(), session != nullptr);
  RecordingFacts facts;
  if (session) {
    facts.isRunning = session->isRunning();
    facts.isPaused = session->isPaused();
  }
  facts.isAudioStalled = assist_ && assist_->isAudioStalled();
  facts.clock = deps_.model.captureClock();
  return recordingIndicatorLook(kind, facts, deps_.scheduler.now());
}

// Centred across the widget and flush with its top: a panel 360 wide in a widget 800 wide starts
// at x = 220. Layout and painting both use this rectangle.
QRect NotchAnswerView::panelRect() const {
  const auto size = deps_.state.currentSize();
  return QRectF((width() - size.width) / 2, 0, size.width, size.height).toRect();
}

// Content exists only while expanded. Collapsing deletes it, and expanding again makes a new one,
// so nothing kept only in the content widget survives a collapse.
void NotchAnswerView::rebuild() {
  followSession();
  const bool expanded = deps_.state.isExpanded();
  const bool wantsSample = PrompterSource::from(deps_.model, assist_).isSample();
  const bool hasContent = content_ != nullptr;
  // Remembers which kind of source the present content was built from; it matters only while
  // content exists.
  const bool contentIsSample = property("contentIsSample").toBool();
  const bool layoutChanged = contentLayout_ != deps_.model.layout(AnswerDisplayMode::notch);
  if (hasContent && (!expanded || contentIsSample != wantsSample || layoutChanged)) {
    delete content_;
    content_ = nullptr;
  }
  // Runs after the deletion above, so outdated content is replaced within the same call. A factory
  // that returns null is asked again at the next rebuild.
  if (expanded && content_ == nullptr && deps_.makeContent) {
    content_ = deps_.makeContent(this, PrompterSource::from(deps_.model, assist_));
    contentLayout_ = deps_.model.layout(AnswerDisplayMode::notch);
    setProperty("contentIsSample", wantsSample);
    // A child added to a parent that is already visible stays hidden until shown.
    if (content_) content_->show();
  }
  relayout();
}

void NotchAnswerView::relayout() {
  followSession();
  const auto& state = deps_.state;
  const bool expanded = state.isExpanded();
  const QRect panel = panelRect();
  const double ear = notchAnswerShape(expanded).earRadius;
  // The ears at both sides belong to the outline but not to the usable area, so header and content
  // are placed between them.
  const QRectF inner = QRectF(panel).adjusted(ear, 0, -ear, 0);
  const auto kind = header();
  const auto parts = notchAnswerBandParts(expanded);

  leftWing_->setVisible(kind == NotchAnswerHeader::band);
  rightWing_->setVisible(kind == NotchAnswerHeader::band);
  notchGap_->setVisible(kind == NotchAnswerHeader::band);
  pill_->setVisible(kind == NotchAnswerHeader::pill);
  double headerHeight = 0;
  if (kind == NotchAnswerHeader::band) {
    headerHeight = state.topBandHeight();
    // Capping the notch at the inner width keeps the wings from going negative. With 400 inside
    // and a notch of 180, each wing is 110 and the right one starts at 290.
    const double notch = std::min(state.notchWidth(), inner.width());
    const double wing = (inner.width() - notch) / 2;
    leftWing_->setGeometry(QRectF(inner.left(), 0, wing, headerHeight).toRect());
    notchGap_->setGeometry(QRectF(inner.left() + wing, 0, notch, headerHeight).toRect());
    rightWing_->setGeometry(QRectF(inner.left() + wing + notch, 0, wing, headerHeight).toRect());
    bandIndicator_->setVisible(parts.showsIndicator);
    bandIndicator_->refresh();
    bandIndicator_->move(12, int((headerHeight - bandIndicator_->height()) / 2));
    auto* chevron = bandChevron_;
    // Measured within the right wing, the chevron's parent. A wing of 110 puts the 11-wide chevron
    // at 87, 12 from the edge, and the 15-wide close button at 87 - 8 - 15 = 64.
    const double chevronX = wing - 12 - 11;
    chevron->move(int(chevronX), int((headerHeight - 11) / 2));
    chevron->update();
    closeButton_->setVisible(parts.showsClose);
    closeButton_->move(int(chevronX - 8 - closeButton_->width()),
                       int((headerHeight - closeButton_->height()) / 2));
  } else if (kind == NotchAnswerHeader::pill) {
    headerHeight = kPillHeight;
    pill_->setGeometry(QRectF(inner.left(), 0, inner.width(), kPillHeight).toRect());
    pillIndicator_->refresh();
    pillIndicator_->move(12, int((kPillHeight - pillIndicator_->height()) / 2));
    auto* chevron = pillChevron_;
    chevron->move(int(inner.width() - 12 - 11), int((kPillHeight - 11) / 2));
    chevron->update();
  }
  if (content_) {
    // Leaves 18 at each side, 6 below the header and 14 at the bottom: a panel 300 high with a 32
    // band gives 300 - 32 - 20 = 248. The zero limits cover a panel smaller than these margins.
    content_->setGeometry(QRectF(inner.left() + 18, headerHeight + 6,
                                 std::max(0.0, inner.width() - 36),
                                 std::max(0.0, panel.height() - headerHeight - 6 - 14))
                              .toRect());
  }
  const QPainterPath outline = notchAnswerShape(expanded).path(QRectF(panel));
  // Only a header that shows the indicator needs the elapsed time renewed each second; the
  // expanded forms do not ask for ticks.
  const bool ticking =
      kind == NotchAnswerHeader::pill || (kind == NotchAnswerHeader::band && parts.showsIndicator);
  // relayout() also runs on signals and resizes, so a tick already waiting is kept and no second
  // one is armed beside it.
  if (ticking && !tick_.isActive()) {
    tick_ = deps_.scheduler.after(kTick, [this] { relayout(); });
  }
  // The outline depends on the form and the panel size, which can change while the widget's own
  // size does not, so a repaint is requested explicitly.
  update();
}

// The panel is centred by the widget's width, so its parts must move when that changes.
void NotchAnswerView::resizeEvent(QResizeEvent*) { relayout(); }

void NotchAnswerView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Uses the same form and rectangle as relayout(), which keeps the painted edge in line with the
  // placed children.
  const QPainterPath outline = notchAnswerShape(deps_.state.isExpanded()).path(QRectF(panelRect()));
  painter.fillPath(outline, NotchColor::black.resolve(kScheme));
  painter.setPen(QPen(NotchColor::hairline.resolve(kScheme), 0.5));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(outline);
}

}  // namespace orvane
