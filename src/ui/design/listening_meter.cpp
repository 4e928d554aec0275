/*
 * Turns an audio level in decibels into three rounded bars that pulse and ease between heights.
 * Each refresh samples the level function, scales the answer to 0…1, computes target heights for
 * the scheduler's current time and stores them with the start and time of a new easing; painting
 * interpolates between the two at the moment it runs. While active with motion allowed, a
 * self-renewing timer drives the refreshes; otherwise they come from changes in level, activity or
 * appearance. The session-bound meter adds only a level function and signal connections that
 * switch the activity on and off.
 */
#include "ui/design/listening_meter.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <limits>

#include "session/translation_session_store.h"
#include "ui/design/accessibility.h"
#include "ui/design/design_motion.h"

namespace orvane {
namespace {

// The middle bar can rise the full 10 above rest, to 14; the outer two reach 4 + 7.8 = 11.8.
constexpr std::array<double, 3> kWeights{0.78, 1.0, 0.78};
// Roughly a third of a turn (2π / 3 ≈ 2.094) apart, so the bars peak one after another instead of
// together.
constexpr std::array<double, 3> kPhases{0, 2.1, 4.2};
constexpr double kPulseRadiansPerSecond = 9;

double timelineSeconds(TimePoint now) { return toSeconds(now.time_since_epoch()); }

}  // namespace

double ListeningMeterModel::normalizedLevel(std::optional<float> levelDb, bool active) {
  // The finite check has to come before the clamps: NaN fails both comparisons below and would
  // pass through as a height.
  if (!active || !levelDb || !std::isfinite(*levelDb)) return 0;
  double level = (static_cast<double>(*levelDb) - kFloorDb) / kSpanDb;
  if (level <= 0) level = 0;
  if (level > 1) level = 1;
  return level;
}

ListeningMeterModel::Heights ListeningMeterModel::barHeights(double level, double seconds) {
  Heights heights{};
  for (size_t i = 0; i < heights.size(); ++i) {
    // Silence gives exactly the rest height whatever the time, which lets refresh() recognise an
    // unchanged target by plain equality.
    if (level <= 0) {
      heights[i] = kRestHeight;
      continue;
    }
    // The sine is moved from -1…1 to 0…1 and then to 0.6…1.0; 0.8 is the middle of that range. At
    // level 0.5 and pulse 0.8 the middle bar is 4 + 10 * 0.5 * 0.8 = 8.
    const double pulse =
        std::isfinite(seconds)
            ? 0.6 + 0.4 * (std::sin(kPulseRadiansPerSecond * seconds + kPhases[i]) + 1) / 2
            : 0.8;
    heights[i] = kRestHeight + 10 * kWeights[i] * level * pulse;
  }
  return heights;
}

std::array<QRectF, 3> ListeningMeterModel::barRects(const Heights& heights) {
  const double rowWidth = 3 * kBarWidth + 2 * kBarSpacing;
  double x = (kWidth - rowWidth) / 2;
  std::array<QRectF, 3> rects;
  for (size_t i = 0; i < rects.size(); ++i) {
    rects[i] = QRectF(x, (kHeight - heights[i]) / 2, kBarWidth, heights[i]);
    x += kBarWidth + kBarSpacing;
  }
  return rects;
}

ListeningMeterModel::Heights ListeningMeterModel::eased(const Heights& from, const Heights& to,
                                                        double elapsedSeconds) {
  const double progress =
      DesignMotion::meterHeights.progress(elapsedSeconds / DesignMotion::meterHeights.seconds);
  Heights heights{};
  for (size_t i = 0; i < heights.size(); ++i) {
    heights[i] = from[i] + (to[i] - from[i]) * progress;
  }
  return heights;
}

ListeningMeter::ListeningMeter(LevelFunction level, bool active, const ColorToken& tint,
                               Scheduler& scheduler, platform::DesktopAppearance& appearance,
                               QWidget* parent)
    : QWidget(parent),
      level_(std::move(level)),
      active_(active),
      tint_(tint),
      scheduler_(scheduler),
      appearance_(appearance) {
  // Decoration only: no focus, no pointer, nothing for assistive technology to read.
  setFixedSize(sizeHint());
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  hideFromAccessibility(this);
  // Equal endpoints make the first frame appear at its height without easing in.
  from_ = to_ = ListeningMeterModel::barHeights(
      ListeningMeterModel::normalizedLevel(active_ && level_ ? level_() : std::nullopt, active_),
      appearance_.reducesMotion() ? std::numeric_limits<double>::quiet_NaN()
                                  : timelineSeconds(scheduler_.now()));
  changedAt_ = scheduler_.now();
  connect(&appearance_, &platform::DesktopAppearance::changed, this, [this] {
    followTimeline();
    refresh(false);
  });
  followTimeline();
}

QSize ListeningMeter::sizeHint() const {
  return QSize(static_cast<int>(ListeningMeterModel::kWidth),
               static_cast<int>(ListeningMeterModel::kHeight));
}

void ListeningMeter::setActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  followTimeline();
  refresh(false);
  // Needed even when refresh() finds the same target: a silent meter stays at rest either way, but
  // its opacity still changes.
  update();
}

void ListeningMeter::levelDidChange() {
  // While ticking the timeline reads the level itself.
  if (!isTicking()) refresh(false);
}

ListeningMeterModel::Heights ListeningMeter::displayedHeights() const {
  return ListeningMeterModel::eased(from_, to_, toSeconds(scheduler_.now() - changedAt_));
}

// Leaves a running tick alone, so repeated appearance signals neither restart its interval nor
// start a second chain.
void ListeningMeter::followTimeline() {
  if (ListeningMeterModel::ticks(active_, appearance_.reducesMotion())) {
    if (!tick_.isActive()) scheduleTick();
  } else {
    tick_.cancel();
  }
}

void ListeningMeter::scheduleTick() {
  tick_ = scheduler_.after(secondsToDuration(ListeningMeterModel::kRedrawSeconds), [this] {
    // Arms the next tick before refreshing, so the chain continues until followTimeline() cancels
    // it.
    scheduleTick();
    refresh(true);
  });
}

void ListeningMeter::refresh(bool fromTick) {
  const bool reduceMotion = appearance_.reducesMotion();
  const std::optional<float> level = active_ && level_ ? level_() : std::nullopt;
  const ListeningMeterModel::Heights target = ListeningMeterModel::barHeights(
      ListeningMeterModel::normalizedLevel(level, active_),
      reduceMotion ? std::numeric_limits<double>::quiet_NaN() : timelineSeconds(scheduler_.now()));
  // A tick always starts a new easing; other callers do so only for a new target, so level changes
  // while idle cost no redraw.
  if (!fromTick && target == to_) return;
  // Must be read before to_ and changedAt_ are overwritten. Ticks come every 0.083 s but easing
  // takes 0.12 s, so the bars are usually still moving and continue from where they are.
  from_ = displayedHeights();
  to_ = target;
  changedAt_ = scheduler_.now();
  ++redrawCount_;
  update();
  if (fromTick) return;
  // Off the timeline one more frame lands the easing on its end.
  settle_ = scheduler_.after(secondsToDuration(DesignMotion::meterHeights.seconds), [this] {
    ++redrawCount_;
    update();
  });
}

void ListeningMeter::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor color = tint_.resolve(colorSchemeOf(appearance_));
  // Scales the tint's own alpha instead of replacing it, so a translucent tint stays
  // proportionally translucent.
  color.setAlphaF(static_cast<float>(color.alphaF() * barOpacity()));
  for (const QRectF& bar : ListeningMeterModel::barRects(displayedHeights())) {
    QPainterPath path;
    path.addRoundedRect(bar, ListeningMeterModel::kBarRadius, ListeningMeterModel::kBarRadius);
    painter.fillPath(path, color);
  }
}

SourceListeningMeter::SourceListeningMeter(TranslationSessionStore* session, Scheduler& scheduler,
                                           platform::DesktopAppearance& appearance, QWidget* parent)
    : ListeningMeter(
          [guarded = QPointer<TranslationSessionStore>(session),
           live = session != nullptr]() -> std::optional<float> {
            // `live` remembers whether a session was given at all; a session destroyed later
            // yields no level instead of falling back to the sample. The lambda holds its own
            // pointer because the base constructor calls it before session_ is initialised.
            if (!live) return ListeningMeterModel::kSampleLevelDb;
            return guarded ? guarded->latestAudioLevel() : std::nullopt;
          },
          session ? activeFor(session->isRunning(), session->isStarting(), session->isPaused())
                  : true,
          NotchColor::success, scheduler, appearance, parent),
      session_(session) {
  if (!session_) return;
  connect(session_, &TranslationSessionStore::isRunningChanged, this,
          &SourceListeningMeter::followSession);
  connect(session_, &TranslationSessionStore::isStartingChanged, this,
          &SourceListeningMeter::followSession);
  connect(session_, &TranslationSessionStore::isPausedChanged, this,
          &SourceListeningMeter::followSession);
  connect(session_, &TranslationSessionStore::latestAudioLevelChanged, this,
          &ListeningMeter::levelDidChange);
  // session_ is already null when this signal arrives, so followSession() would return early; the
  // meter is switched off directly.
  connect(session_, &QObject::destroyed, this, [this] { setActive(false); });
}

void SourceListeningMeter::followSession() {
  if (!session_) return;
  setActive(activeFor(session_->isRunning(), session_->isStarting(), session_->isPaused()));
}

}  // namespace orvane
