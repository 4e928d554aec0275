/*
 * Checks the bar meter's formulas by value first, then its painting and the transcript fade on
 * small off-screen images. The formula tests pass fixed levels and seconds, so the wave has the
 * same value on each run. The image tests read single pixels by alpha, which tells painted from
 * clear without comparing whole pictures.
 */
#include "ui/notch/audio_level_waveform.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>

namespace orvane {
namespace {

TEST(AudioLevelWaveformTest, OpacityAndAmplitudeByLevel) {
  for (int i = 0; i < 13; ++i) {
    EXPECT_NEAR(waveform::barOpacity(i, std::nullopt), 0.5392 + 0.0063 * i, 1e-9) << i;
  }
  EXPECT_NEAR(waveform::amplitudeTerm(std::nullopt), 0.3276, 1e-12);
  struct Case {
    float level;
    double opacityAt0;
    double amplitude;
  };
  // The level counts from -60 to -12 dB: -36 is halfway, so its amplitude is 0.18 + 0.82 * 0.5 =
  // 0.59. Anything lower, and NaN, reads as the bottom of that range.
  const Case cases[] = {
      {-80, 0.46, 0.18}, {-60, 0.46, 0.18},           {-36, 0.44 * 0.5 + 0.46, 0.18 + 0.82 * 0.5},
      {-12, 0.90, 1.0},  {std::nanf(""), 0.46, 0.18},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(waveform::barOpacity(0, c.level), c.opacityAt0, 1e-9) << c.level;
    EXPECT_NEAR(waveform::amplitudeTerm(c.level), c.amplitude, 1e-9) << c.level;
  }
  // Louder than -12 dB reads as -12 dB; the opacity tops out at 0.92.
  for (int i = 0; i < 13; ++i) {
    EXPECT_EQ(waveform::barOpacity(i, -5.0f), waveform::barOpacity(i, -12.0f));
    EXPECT_EQ(waveform::barHeight(i, 13, 54, 3.3, -5.0f),
              waveform::barHeight(i, 13, 54, 3.3, -12.0f));
  }
  // Bar 0 already has 0.90 at this level and later bars add to it, so the last bar must hit the
  // cap exactly.
  EXPECT_EQ(waveform::barOpacity(12, -12.0f), 0.92);
}

TEST(AudioLevelWaveformTest, HeightsStayInRangeAndPeakInTheMiddle) {
  for (double t : {0.0, 0.4, 17.25}) {
    for (int i = 0; i < 13; ++i) {
      const double h = waveform::barHeight(i, 13, 54, t, -12.0f);
      EXPECT_GE(h, 5);
      EXPECT_LE(h, 54);
    }
  }
  // Still picture at the reference instant: bar 6 is the centre.
  const double wave0 = std::sin(0.0);
  // Worked through: 0.87 for the wave, 0.67 for six bars off centre and 0.3276 for no level give 5
  // + 49 * 0.191, about 14.36.
  EXPECT_NEAR(waveform::barHeight(0, 13, 54, 0, std::nullopt),
              5 + 49 * ((wave0 + 1) * 0.21 + 0.66) * std::max(0.54, 1 - 0.055 * 6) * 0.3276, 1e-9);
  // Never below 5 pt, unless the meter itself is shorter.
  EXPECT_GE(waveform::barHeight(3, 5, 10, 0, -80.0f), 5);
  EXPECT_EQ(waveform::barHeight(3, 5, 4, 0, -80.0f), 4);
}

TEST(AudioLevelWaveformTest, ZeroBarsPaintNothingAndBarsPaintTint) {
  for (int bars : {0, 13}) {
    // Thirteen bars of 5 with twelve gaps of 5 take 125 of the 132 pixels, so the middle bar
    // covers x = 66, the pixel read below.
    QImage image(132, 54, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintAudioLevelWaveform(painter, image.rect(),
                            {std::nullopt, 0, bars, 132, 54, 5, 5, QColor(0x4CC49A)});
    painter.end();
    EXPECT_EQ(qAlpha(image.pixel(66, 27)) > 0, bars > 0) << bars;
  }
}

TEST(AudioLevelWaveformTest, FadeMaskClearsTheEdgesOnly) {
  for (bool bottom : {false, true}) {
    QImage image(40, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    applyTranscriptScrollFadeMask(painter, image.rect(), bottom);
    painter.end();
    EXPECT_LT(qAlpha(image.pixel(20, 0)), 20);
    EXPECT_EQ(qAlpha(image.pixel(20, 50)), 255);
    EXPECT_EQ(qAlpha(image.pixel(20, 99)) < 20, bottom);
  }
}

}  // namespace
}  // namespace orvane
