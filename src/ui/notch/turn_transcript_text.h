#pragma once

#include <QAbstractButton>
#include <QGraphicsEffect>
#include <QPlainTextEdit>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

#include "foundation/scheduler.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/notch/turn_transcript_model.h"

class QLabel;

namespace orvane {

class Clipboard;
class StreamingTranscriptText;
namespace platform {
class DesktopAppearance;
}

inline constexpr double kScrollableTranscriptNearEndDistance = 24;
inline constexpr double kScrollableTranscriptMinimumHeight = 90;
inline constexpr double kScrollableTranscriptMaximumHeight = 180;
inline constexpr double kScrollableTranscriptRelayoutTolerance = 0.5;

struct ScrollableTranscriptReport {
  bool isOverflowing = false;
  bool isReadingBack = false;
  friend bool operator==(const ScrollableTranscriptReport&,
                         const ScrollableTranscriptReport&) = default;
};

// The long text view's plain decisions, in pixels of the text view.
namespace scrollable_transcript {
// Within 24 pt of the end, or nothing to scroll at all.
bool isNearEnd(double documentHeight, double viewportHeight, double visibleBottom);
// Lays out again only for a new text, a new weight or a width change of more than 0.5 pt.
bool needsLayout(std::optional<double> lastWidth, double width, bool textChanged,
                 bool weightChanged);
// Measured heights within 90..180 pt.
double viewHeight(double textHeight);
}  // namespace scrollable_transcript

// Fades the top edge of a widget (and its bottom one when asked) with the transcript fade mask.
class TranscriptScrollFadeEffect : public QGraphicsEffect {
 public:
  explicit TranscriptScrollFadeEffect(bool showsBottomFade, QObject* parent = nullptr);

 protected:
  void draw(QPainter* painter) override;

 private:
  bool showsBottomFade_;
};

// Texts of more than 4000 characters: a read-only text view that stays at the end while the
// reader is there, tells whether the text overflows and whether the reader scrolled back, and
// fades its edges while the reader is back in the text.
class ScrollableTranscriptText : public QPlainTextEdit {
 public:
  using Reported = std::function<void(const ScrollableTranscriptReport&)>;

  explicit ScrollableTranscriptText(QWidget* parent = nullptr);

  void setReported(Reported reported) { reported_ = std::move(reported); }
  void setTranscript(const QString& text, const FontToken& font, const QColor& color);
  const ScrollableTranscriptReport& report() const { return report_; }
  // How many times the text was laid out and measured.
  int layoutCount() const { return layoutCount_; }
  double measuredTextHeight() const { return measured_; }
  bool showsFades() const { return graphicsEffect() != nullptr; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void refresh();
  bool isNearEnd() const;
  double textHeight() const;
  double lineHeight() const;
  void contentBoundsChanged();
  void publish(const ScrollableTranscriptReport& report);

  QString text_;
  FontToken font_;
  QColor color_;
  std::optional<double> lastWidth_;
  std::optional<QFont::Weight> lastWeight_;
  ScrollableTranscriptReport report_;
  Reported reported_;
  int layoutCount_ = 0;
  double measured_ = 0;
  bool refreshing_ = false;
  bool followsEnd_ = true;
};

// The copy control: a 24 x 24 symbol, painted only while it should show but always in the
// layout and in the focus chain.
class TranscriptCopyButton : public QAbstractButton {
 public:
  TranscriptCopyButton(platform::DesktopAppearance& appearance, QWidget* parent = nullptr);
  void setShown(bool shown);
  bool isShown() const { return shown_; }
  void setConfirmed(bool confirmed);
  bool isConfirmed() const { return confirmed_; }
  QString symbolName() const;
  QSize sizeHint() const override { return {24, 24}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  platform::DesktopAppearance& appearance_;
  bool shown_ = false;
  bool confirmed_ = false;
};

struct TurnTranscriptLook {
  FontToken font;
  ColorToken color;
  double lineSpacing = 0;
};

// One titled column of a caption line: the header with its copy control, then the text, which
// the model holds back while the live line is rewritten.
class TurnTranscriptText : public QWidget {
 public:
  TurnTranscriptText(const QString& title, QUuid lineId, TurnTranscriptModel::Column column,
                     const TurnTranscriptLook& look, Scheduler& scheduler,
                     platform::DesktopAppearance& appearance, Clipboard& clipboard,
                     QWidget* parent = nullptr);
  ~TurnTranscriptText() override;

  void setText(const QString& text, const QString& displayText, bool copyable = true);
  void setHoldsLiveRewrites(bool holds);

  const TurnTranscriptModel& model() const { return *model_; }
  StreamingTranscriptText* shortText() const { return shortText_; }
  ScrollableTranscriptText* longText() const { return longText_; }
  TranscriptCopyButton* copyButton() const { return copyButton_; }
  // Hovered, focused or confirming a copy.
  bool showsCopyControl() const;

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void render();
  void applyAppearance();
  void renderCopyControl();
  void copy();

  QString title_;
  TurnTranscriptLook look_;
  Scheduler& scheduler_;
  platform::DesktopAppearance& appearance_;
  Clipboard& clipboard_;
  QLabel* titleLabel_ = nullptr;
  TranscriptCopyButton* copyButton_ = nullptr;
  StreamingTranscriptText* shortText_ = nullptr;
  ScrollableTranscriptText* longText_ = nullptr;
  bool isHovering_ = false;
  std::unique_ptr<TurnTranscriptModel> model_;
};

}  // namespace orvane
