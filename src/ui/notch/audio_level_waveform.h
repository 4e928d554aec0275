#pragma once

#include <QColor>
#include <QWidget>
#include <optional>

class QPainter;

namespace orvane {

// The bar meter's formulas, apart from drawing so they can be checked by value.
namespace waveform {
// Opacity term: how loud the level reads, 0..1 (0.18 without a level).
double opacityTerm(std::optional<float> levelDb);
// Height term (0.3276 without a level).
double amplitudeTerm(std::optional<float> levelDb);
double barOpacity(int index, std::optional<float> levelDb);
// `seconds` since 2001-01-01 00:00 UTC drives the wave; a fixed value gives a still picture.
double barHeight(int index, int barCount, double height, double seconds,
                 std::optional<float> levelDb);
}  // namespace waveform

struct AudioLevelWaveformLook {
  std::optional<float> level;
  double seconds = 0;
  int barCount = 0;
  double width = 0;
  double height = 0;
  double barWidth = 0;
  double barSpacing = 0;
  QColor tint;
};

// Paints the meter centred in `rect`; nothing for zero bars.
void paintAudioLevelWaveform(QPainter& painter, const QRectF& rect,
                             const AudioLevelWaveformLook& look);

// A still or live bar meter; decorative, so hidden from accessibility.
class AudioLevelWaveform : public QWidget {
 public:
  explicit AudioLevelWaveform(AudioLevelWaveformLook look, QWidget* parent = nullptr);
  void setLook(const AudioLevelWaveformLook& look);
  const AudioLevelWaveformLook& look() const { return look_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  AudioLevelWaveformLook look_;
};

inline constexpr double kTranscriptFadeHeight = 18;

// Fades the top edge (and the bottom one when asked) of `rect` already painted on `painter`'s
// device: the opaque part keeps the content, the clear part removes it.
void applyTranscriptScrollFadeMask(QPainter& painter, const QRectF& rect, bool showsBottomFade);

}  // namespace orvane
