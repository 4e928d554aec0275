#pragma once

// Text that grows a few characters at a time: new characters fade in at the end while the rest
// stays still, and a rewrite crossfades instead of jumping. Characters are grapheme clusters.

#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "foundation/scheduler.h"
#include "ui/design/design_motion.h"

namespace orvane {

// The state behind the view, on the Scheduler; everything runs on the main thread.
class StreamingTextReveal {
 public:
  static constexpr int kMaxAnimatedLength = 2400;
  static constexpr int kMaxAnimatedDelta = 360;
  static constexpr double kAppearingStartOpacity = 0.12;

  struct Options {
    bool chunked = true;            // reveal growth in up to 14 small chunks
    double crossfadeSeconds = 0.0;  // rewrites crossfade over this; <= 0 replaces at once
  };

  // `changed` runs after every change of what is shown, animation frames included.
  StreamingTextReveal(Scheduler& scheduler, std::function<void()> changed);

  void setOptions(Options options) { options_ = options; }
  const Options& options() const { return options_; }

  // Shows `text` next: growth is revealed, anything else replaced.
  void update(const QString& text, bool reduceMotion);
  // Shows `text` at once, crossfading when configured.
  void replace(const QString& text);
  // The view left the screen: stop and settle on `text`.
  void disappear(const QString& text);

  static QStringList chunks(const QString& text);
  static Duration stepDelay(qsizetype chunkCount, bool chunked);

  const QString& settledText() const { return settled_; }
  const QString& appearingText() const { return appearing_; }
  QString shownText() const { return settled_ + appearing_; }
  double appearingOpacity() const { return appearingOpacity_.value(); }
  bool isRevealing() const { return step_.isActive(); }

  // While a rewrite crossfades: the text fading out, and how far the new one has come in (0..1).
  const QString& crossfadeFrom() const { return crossfadeFrom_; }
  double crossfadeProgress() const { return crossfade_.value(); }
  bool isCrossfading() const { return crossfade_.isAnimating(); }

 private:
  void cancelReveal();
  void setAt(const QString& text);
  void revealStep(QStringList chunks, qsizetype index, Duration delay);

  Scheduler& scheduler_;
  std::function<void()> changed_;
  Options options_;
  QString settled_;
  QString appearing_;
  MotionValue appearingOpacity_;
  MotionValue crossfade_;
  QString crossfadeFrom_;
  TimerHandle step_;
};

// The painted view. A QLabel underneath, so selection, alignment and wrapping are the platform's.
class StreamingTranscriptText : public QLabel {
 public:
  enum class Truncation { head, middle, tail };

  StreamingTranscriptText(Scheduler& scheduler, QWidget* parent = nullptr);

  void setText(const QString& text);
  const QString& text() const { return text_; }
  void setReduceMotion(bool on) { reduceMotion_ = on; }
  void setOptions(StreamingTextReveal::Options options) { reveal_.setOptions(options); }
  void setForegroundColor(const QColor& color);
  void setTextSelectionEnabled(bool on);
  // Lines beyond the limit are cut with an ellipsis where `truncation` says.
  void setLineLimit(std::optional<int> lines, Truncation truncation = Truncation::tail);
  void setLineSpacing(double points);

  const StreamingTextReveal& reveal() const { return reveal_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void render();
  QString limited(const QString& text) const;

  StreamingTextReveal reveal_;
  QString text_;
  QColor color_{Qt::white};
  std::optional<int> lineLimit_;
  Truncation truncation_ = Truncation::tail;
  double lineSpacing_ = 0;
  bool reduceMotion_ = false;
  bool shown_ = false;
  QPixmap fadingOut_;
  QString fadingFrom_;
};

}  // namespace orvane
