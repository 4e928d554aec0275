#pragma once

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "foundation/scheduler.h"
#include "model/caption_reading_clock.h"
#include "ui/design/design_color.h"
#include "ui/design/design_motion.h"
#include "ui/prompter/caption_tail_layout.h"
#include "ui/prompter/prompter_environment.h"
#include "ui/prompter/prompter_line.h"
#include "ui/windows/prompter_source.h"

namespace orvane {

namespace platform {
class DesktopAppearance;
}
class TranslationSessionStore;

// The transcript's sizes for a source font size, and its small decisions.
namespace TranscriptMetrics {
// The chip's font size: max(0.7 × size, 10).
double chipFontSize(double fontSize);
// The translation's font size: max(0.8 × size, 11).
double translationFontSize(double fontSize);
// How far a labelled row's translation is indented: 2.6 chip font sizes.
double translationIndent(double fontSize, bool hasLabel);
// The least height the newest row keeps: one line, ceil(1.45 × size).
double newestFloor(double fontSize);
// A translation shows when there is one and it differs from the source.
bool showsTranslation(const PrompterLine& line);
// How much of `maxHeight` rows `height` high leave free, rounded, never below 0.
double shortfall(double maxHeight, double height);
// The chip's text and fill by its stored label: grey on faint white for the user's own "我",
// light blue on blue for the other party.
struct ChipColours {
  ColorToken text;
  ColorToken fill;
  bool operator==(const ChipColours&) const = default;
};
ChipColours chipColours(const QString& label);
}  // namespace TranscriptMetrics

// The newest row drawn into less height than it needs: as many whole lines of its source as fit,
// the end of the text showing, the first visible line fading in from the top when two or more
// show. Its translation never shows.
namespace SqueezedCaption {
// Whole lines of height `lineHeight` that fit in `height` (within half a point), at least one.
int visibleLines(double height, double lineHeight);
// The top fade: 0.8 lines from two visible lines on, else none.
double fadeHeight(int visibleLines, double lineHeight);
}  // namespace SqueezedCaption

// The live rows of a transcript: the session's newest lines as prompter lines with their reading
// holds, rebuilt whenever the session's lines or model change and 0.05 s after the earliest hold
// ends (so that row loses its hold). Main thread only.
class PrompterTranscriptLines final : public QObject {
  Q_OBJECT

 public:
  static constexpr double kHoldSlack = 0.05;  // seconds

  PrompterTranscriptLines(TranslationSessionStore& session, int count, Scheduler& scheduler,
                          QObject* parent = nullptr);

  const QList<PrompterLine>& rows() const { return rows_; }
  std::optional<TimePoint> nextHold() const { return nextHold_; }
  // Whether the session's model translates, so that rows carry translations.
  bool translates() const;
  void rebuild();

 signals:
  void rowsChanged();

 private:
  QPointer<TranslationSessionStore> session_;
  int count_;
  Scheduler& scheduler_;
  CaptionReadingClock clock_;
  QList<PrompterLine> rows_;
  std::optional<TimePoint> nextHold_;
  TimerHandle holdTimer_;
};

// One caption row: the speaker chip, the source text and under it the translation. A squeezing
// row given less height than it needs draws its squeezed form instead.
class CaptionRow final : public QWidget {
  Q_OBJECT

 public:
  CaptionRow(const PrompterLine& line, double fontSize, bool squeezes, QWidget* parent = nullptr);

  const PrompterLine& line() const { return line_; }
  bool squeezes() const { return squeezes_; }
  // The unsqueezed row's height at `width`.
  double naturalHeight(int width) const;
  // Whether it draws its squeezed form at its current size.
  bool isSqueezed() const;
  // The height of one source text line, measured on "あA".
  double oneLine() const;
  // The height of a row whose source, and translation when `translated`, take one line each,
  // measured on "あA" with the speaker chip and without, whichever is taller.
  static double wholeLineHeight(double fontSize, bool translated);
  // Squeezed: how many source lines show and how high the fade at their top is.
  int squeezedLineCount() const;
  double squeezedFade() const;
  QRectF chipRect() const;
  double sourceLeft() const;
  double translationTop() const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {0, 0}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Geometry;
  static Geometry measure(const PrompterLine& line, double fontSize, double width);
  Geometry measure(double width) const;
  void paintFull(QPainter& painter, const Geometry& geometry);
  void paintSqueezed(QPainter& painter);

  PrompterLine line_;
  double fontSize_;
  bool squeezes_;
};

// The transcript module: a title, then the newest caption rows with their chips and translations,
// the newest at the bottom, arranged by CaptionTailLayout. With the live source it follows the
// session and keeps rows for their reading holds; with the sample source it shows the sample rows.
class PrompterTranscript final : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    int lines = 3;
    double fontSize = 22;
    // The rows' height limit: the rows then stand at the top while they fit, without animation.
    std::optional<double> maxHeight = std::nullopt;
    std::optional<double> cap = std::nullopt;  // before maxHeight
    bool showsTitle = true;
    // How much of maxHeight the rows leave free.
    std::function<void(double)> onShortfall = {};
    bool squeezesNewest = true;
    // The rows keep the height of one whole caption line, with its translation where the rows
    // show translations, however little the module is given: the window form's smallest size.
    bool keepsWholeLine = false;
  };
  static constexpr double kRowSpacing = 10;
  static constexpr double kAnimationSeconds = 0.35;

  // `scheduler` and `appearance` (none: full motion) must outlive the transcript.
  PrompterTranscript(const PrompterSource& source, Options options,
                     const PrompterEnvironment& environment, Scheduler& scheduler,
                     const platform::DesktopAppearance* appearance, QWidget* parent = nullptr);

  const Options& options() const { return options_; }
  // The rows shown, oldest first.
  const QList<PrompterLine>& shownLines() const { return shown_; }
  QLabel* title() const { return title_; }
  // The text before anything was heard; none while rows show or with the sample source.
  QLabel* emptyText() const { return empty_; }
  // The rows area ("caption.area"), every row, and the newest ("caption.newest").
  QWidget* rowsArea() const { return area_; }
  QList<CaptionRow*> rows() const { return rowWidgets_; }
  CaptionRow* newestRow() const;
  // The newest row's unsqueezed height ("caption.newestNatural"); none without rows.
  std::optional<double> newestNaturalHeight() const;
  CaptionTailBoxLayout* tailLayout() const { return tail_; }
  bool animates() const;
  void setCap(std::optional<double> cap);
  // Whether the rows show translations: the live session translates, or a sample row shows one.
  bool showsTranslations() const;
  // The least height of the rows with `keepsWholeLine`, else none: one whole caption line, or
  // the waiting text whole at the rows' width while it shows.
  std::optional<double> leastRowsHeight() const;
  // With `keepsWholeLine`: the title, its gap and one whole caption line, whatever the cap.
  QSize minimumSizeHint() const override;
  // How many rows other than the newest were built; a revision of the newest line builds none.
  int olderRowBuilds() const { return olderRowBuilds_; }

 signals:
  // The rows or the empty text were built again.
  void rowsShown();

 private:
  void applyFill();
  void applyLeast();
  class RowsArea;
  void showRows(const QList<PrompterLine>& lines, bool live);
  void reportShortfall();

  PrompterSource source_;
  Options options_;
  Scheduler& scheduler_;
  const platform::DesktopAppearance* appearance_;
  PrompterTranscriptLines* live_ = nullptr;
  QList<PrompterLine> shown_;
  QLabel* title_ = nullptr;
  QLabel* empty_ = nullptr;
  QWidget* area_ = nullptr;  // a RowsArea
  CaptionTailBoxLayout* tail_ = nullptr;
  QList<CaptionRow*> rowWidgets_;
  MotionValue transition_;
  int olderRowBuilds_ = 0;
};

}  // namespace orvane
