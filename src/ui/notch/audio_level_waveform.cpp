/*
 * Draws a row of rounded bars that moves with time and grows with an audio level in decibels. The
 * level is turned into two separate factors, one for opacity and one for height, and the bar
 * functions combine these with the bar's index and the clock. The painting function keeps no
 * state, and the widget merely stores a look and paints it, so animation depends on the caller
 * passing a new look with later seconds.
 */
#include "ui/notch/audio_level_waveform.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "ui/design/scroll_edges.h"

namespace orvane::waveform {
namespace {
constexpr double kQuietDb = -60;
constexpr double kFullDb = -12;

// Maps -60 to -12 dB onto 0 to 1, so -36 dB gives 0.5. Only the top is clamped; callers must rule
// out quiet and NaN levels with isQuiet first.
double loudness(float levelDb) {
  return (std::min<double>(levelDb, kFullDb) - kQuietDb) / (kFullDb - kQuietDb);
}

// A NaN level reads as silence rather than poisoning the picture.
bool isQuiet(float levelDb) { return std::isnan(levelDb) || levelDb <= kQuietDb; }
}  // namespace

double opacityTerm(std::optional<float> levelDb) {
  if (!levelDb) {
    return 0.18;
  }
  return isQuiet(*levelDb) ? 0 : loudness(*levelDb);
}

// With no level at all the bars look faintly active: 0.3276 is 0.18 + 0.82 * 0.18, the height of a
// loudness of 0.18, matching the 0.18 in opacityTerm. Real silence falls lower, to 0.18.
double amplitudeTerm(std::optional<float> levelDb) {
  if (!levelDb) {
    return 0.3276;
  }
  return isQuiet(*levelDb) ? 0.18 : 0.18 + 0.82 * loudness(*levelDb);
}

double barOpacity(int index, std::optional<float> levelDb) {
  return std::min(0.92, (0.44 + 0.035 * index) * opacityTerm(levelDb) + 0.46);
}

// Bars are tallest near the middle and shrink by 0.055 per step outwards, down to 0.54. The wave
// factor runs from 0.66 to 1.08, so a loud bar can overshoot: at height 20, 5 + 15 * 1.08 is 21.2,
// and the outer min brings it back to 20.
double barHeight(int index, int barCount, double height, double seconds,
                 std::optional<float> levelDb) {
  const double wave = std::sin(0.82 * index + 7.5 * seconds);
  const double centre = std::max(0.54, 1 - 0.055 * std::abs(index - (barCount - 1) * 0.5));
  const double shape = ((wave + 1) * 0.5 * 0.42 + 0.66) * centre * amplitudeTerm(levelDb);
  return std::min(height, std::max(5.0, 5 + (height - 5) * shape));
}

}  // namespace orvane::waveform

namespace orvane {

void paintAudioLevelWaveform(QPainter& painter, const QRectF& rect,
                             const AudioLevelWaveformLook& look) {
  if (look.barCount <= 0) {
    return;
  }
  // There is one gap fewer than bars: 5 bars of 3 with gaps of 2 take 23.
  const double rowWidth = look.barCount * look.barWidth + (look.barCount - 1) * look.barSpacing;
  double x = rect.center().x() - rowWidth / 2;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  for (int i = 0; i < look.barCount; ++i) {
    const double h = waveform::barHeight(i, look.barCount, look.height, look.seconds, look.level);
    QColor colour = look.tint;
    // Multiplies the tint's own alpha, so a translucent tint stays translucent.
    colour.setAlphaF(static_cast<float>(colour.alphaF() * waveform::barOpacity(i, look.level)));
    painter.setBrush(colour);
    const QRectF bar(x, rect.center().y() - h / 2, look.barWidth, h);
    painter.drawRoundedRect(bar, look.barWidth / 2, look.barWidth / 2);
    x += look.barWidth + look.barSpacing;
  }
  painter.restore();
}

AudioLevelWaveform::AudioLevelWaveform(AudioLevelWaveformLook look, QWidget* parent)
    : QWidget(parent), look_(std::move(look)) {
  setFixedSize(sizeHint());
  setAccessibleName({});
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The update is needed even when the size stays the same, as a new time or level changes the
// picture alone.
void AudioLevelWaveform::setLook(const AudioLevelWaveformLook& look) {
  look_ = look;
  setFixedSize(sizeHint());
  update();
}

// Rounds up so that a fractional size such as 22.5 gets 23 pixels and isn't cut off.
QSize AudioLevelWaveform::sizeHint() const {
  return {static_cast<int>(std::ceil(look_.width)), static_cast<int>(std::ceil(look_.height))};
}

void AudioLevelWaveform::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintAudioLevelWaveform(painter, rect(), look_);
}

void applyTranscriptScrollFadeMask(QPainter& painter, const QRectF& rect, bool showsBottomFade) {
  // Limiting the fade to half the height keeps the top and bottom fades from overlapping in a
  // short area.
  const double fade = std::min(kTranscriptFadeHeight, rect.height() / 2);
  applyEdgeFadeMask(painter, rect, EdgeFades{fade, showsBottomFade ? fade : 0});
}

}  // namespace orvane
