/*
 * Shows the newest captions as a column of rows, fed either by a running translation session or by
 * a fixed sample. PrompterTranscriptLines turns the session's lines into prompter lines and
 * signals when they differ. PrompterTranscript::showRows then reconciles its CaptionRow widgets
 * with that list, hands them to a CaptionTailBoxLayout and starts the move from the old places.
 * Each row measures and paints itself through one shared geometry calculation, so layout and
 * drawing agree. The order matters in showRows: old positions are read first, the layout is
 * activated next, and the transition starts last.
 */
#include "ui/prompter/prompter_transcript.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "model/intelligence_model.h"
#include "model/text/ui_text_prompter.h"
#include "platform/desktop/desktop_appearance.h"
#include "session/translation_session_store.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/prompter/prompter_sample.h"

namespace orvane {

namespace {

constexpr double kChipPaddingX = 7;
constexpr double kChipPaddingY = 2;
constexpr double kChipRadius = 6;
constexpr double kChipGap = 8;
constexpr double kTranslationGap = 3;
constexpr double kTitleSize = 11;
constexpr double kTitleGap = 5;
constexpr MotionToken kRowMotion{MotionToken::Curve::easeOut,
                                 PrompterTranscript::kAnimationSeconds};

QFont sourceFont(double size) { return FontToken{size, QFont::Medium}.font(); }
QFont chipFont(double size) {
  return FontToken{TranscriptMetrics::chipFontSize(size), QFont::DemiBold}.font();
}
QFont translationFont(double size) {
  return FontToken{TranscriptMetrics::translationFontSize(size), QFont::Normal}.font();
}

// A text wrapped to a width, measured and drawn line by line.
class WrappedText {
 public:
  // Stacks the lines from y = 0, each placed under the one before, so the sum of their heights is
  // the height of the whole text. Words longer than the width break inside the word.
  WrappedText(const QString& text, const QFont& font, double width) : layout_(text, font) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout_.setTextOption(option);
    // QTextLayout drops most of its layout data after endLayout unless caching is on; here the
    // same object is asked for line counts and drawn afterwards.
    layout_.setCacheEnabled(true);
    layout_.beginLayout();
    double y = 0;
    for (QTextLine line = layout_.createLine(); line.isValid(); line = layout_.createLine()) {
      // The width passed in can be zero or negative, for example when a chip takes more room than
      // the row has. It is raised to 1, so the text still wraps instead of being given an invalid
      // width.
      line.setLineWidth(std::max(width, 1.0));
      line.setPosition({0, y});
      y += line.height();
    }
    layout_.endLayout();
    height_ = y;
  }
  double height() const { return height_; }
  int lineCount() const { return layout_.lineCount(); }
  double firstAscent() const { return layout_.lineCount() > 0 ? layout_.lineAt(0).ascent() : 0; }
  void draw(QPainter& painter, QPointF at) const { layout_.draw(&painter, at); }

 private:
  QTextLayout layout_;
  double height_ = 0;
};

// Colours resolve for the dark scheme whatever the desktop's own scheme is.
QColor colour(const ColorToken& token) { return token.resolve(ColorScheme::dark); }

}  // namespace

// Positions are relative to the row's top left corner. Without a label there is no chip and the
// source starts at x = 0; without a shown translation translationTop stays 0, so 0 there means
// none.
struct CaptionRow::Geometry {
  std::optional<QRectF> chip;
  double sourceLeft = 0;
  double sourceTop = 0;
  double sourceHeight = 0;
  double translationTop = 0;
  double height = 0;
};

// Both heightForWidth and painting depend on this result, so a change to fonts, gaps or widths
// here must be matched in paintFull. With a label, a chip text 14 wide gives a chip of 14 + 2 × 7
// = 28 and a source that starts at 28 + 8 = 36.
CaptionRow::Geometry CaptionRow::measure(const PrompterLine& line, double fontSize, double width) {
  Geometry g;
  double chipTop = 0;
  double sourceTop = 0;
  double chipHeight = 0;
  if (line.label) {
    const QFontMetricsF chipMetrics(chipFont(fontSize));
    const QSizeF text(chipMetrics.horizontalAdvance(UIText::prompterSpeakerChip(*line.label)),
                      chipMetrics.height());
    const QSizeF size(text.width() + 2 * kChipPaddingX, text.height() + 2 * kChipPaddingY);
    g.sourceLeft = size.width() + kChipGap;
    chipHeight = size.height();
    // The chip's text stands on the source's first baseline.
    const double sourceAscent = QFontMetricsF(sourceFont(fontSize)).ascent();
    chipTop = sourceAscent - chipMetrics.ascent() - kChipPaddingY;
    // With small fonts the chip can rise above the row. For a source ascent of 10 and a chip
    // ascent of 9, chipTop is 10 - 9 - 2 = -1; the source then moves down by 1 and the chip to 0,
    // which keeps their baselines together.
    if (chipTop < 0) {
      sourceTop = -chipTop;
      chipTop = 0;
    }
    g.chip = QRectF(QPointF(0, chipTop), size);
  }
  const WrappedText source(line.text, sourceFont(fontSize), width - g.sourceLeft);
  g.sourceTop = sourceTop;
  g.sourceHeight = source.height();
  // The chip can reach lower than a single source line, so the lower of the two edges counts, and
  // the translation starts below it.
  g.height = std::max(sourceTop + source.height(), chipTop + chipHeight);
  if (TranscriptMetrics::showsTranslation(line)) {
    // The indent comes from the font size and not from the chip's measured width, so translations
    // line up under labels of different lengths. At size 22 it is 2.6 × 15.4, about 40.
    const double indent = TranscriptMetrics::translationIndent(fontSize, line.label.has_value());
    const WrappedText translation(line.translation, translationFont(fontSize), width - indent);
    g.translationTop = g.height + kTranslationGap;
    g.height = g.translationTop + translation.height();
  }
  return g;
}

// --- metrics ---

namespace TranscriptMetrics {

// At size 22 this gives 15.4; below about 14.3 the floor of 10 takes over.
double chipFontSize(double fontSize) { return std::max(0.7 * fontSize, 10.0); }
double translationFontSize(double fontSize) { return std::max(0.8 * fontSize, 11.0); }
double translationIndent(double fontSize, bool hasLabel) {
  return hasLabel ? chipFontSize(fontSize) * 2.6 : 0;
}
// At size 22 this is 31.9 rounded up to 32.
double newestFloor(double fontSize) { return std::ceil(1.45 * fontSize); }
bool showsTranslation(const PrompterLine& line) {
  return !line.translation.isEmpty() && line.translation != line.text;
}
// A limit of 100 with rows 87.4 high leaves 12.6, reported as 13. Rows higher than the limit give
// 0, not a negative number.
double shortfall(double maxHeight, double height) {
  return std::max(std::round(maxHeight - height), 0.0);
}
ChipColours chipColours(const QString& label) {
  // The test is on the stored label, not on the text that prompterSpeakerChip returns for display,
  // so changing the displayed wording does not change the colours.
  if (label == QStringLiteral("我")) {
    return {NotchColor::textSecondary, NotchColor::selectedLabel.withOpacity(0.10)};
  }
  return {NotchColor::accent, NotchColor::selectedFill.withOpacity(0.35)};
}

}  // namespace TranscriptMetrics

namespace SqueezedCaption {

int visibleLines(double height, double lineHeight) {
  // Guards the division below when a font measures no height.
  if (lineHeight <= 0) return 1;
  return std::max(int(std::floor((height + 0.5) / lineHeight)), 1);
}
double fadeHeight(int visibleLines, double lineHeight) {
  return visibleLines >= 2 ? 0.8 * lineHeight : 0;
}

}  // namespace SqueezedCaption

// --- live rows ---

PrompterTranscriptLines::PrompterTranscriptLines(TranslationSessionStore& session, int count,
                                                 Scheduler& scheduler, QObject* parent)
    : QObject(parent), session_(&session), count_(count), scheduler_(scheduler) {
  for (auto signal :
       {&TranslationSessionStore::linesChanged, &TranslationSessionStore::dualLinesChanged,
        &TranslationSessionStore::hasDualTranscriptChanged,
        &TranslationSessionStore::selectedModelChanged}) {
    connect(&session, signal, this, &PrompterTranscriptLines::rebuild);
  }
  connect(&session, &TranslationSessionStore::captionLineAppended, this,
          &PrompterTranscriptLines::rebuild);
  connect(&session, &TranslationSessionStore::captionLineReplaced, this,
          &PrompterTranscriptLines::rebuild);
  // Fills the rows before a listener can be connected, so the signal sent here reaches nobody. The
  // owner has to read rows() once itself, as PrompterTranscript does.
  rebuild();
}

// The session pointer becomes null when the store is destroyed, which counts as not translating.
bool PrompterTranscriptLines::translates() const {
  return session_ && session_->selectedModel() != IntelligenceModel::transcriptionOnly;
}

// Works out the rows afresh, rearms the timer for the earliest hold, and signals only when the
// rows differ. The timer is handled before the comparison, because a hold can change its place in
// time while this method still has to arrange the next wake-up.
void PrompterTranscriptLines::rebuild() {
  if (!session_) return;
  const TimePoint now = scheduler_.now();
  QList<PrompterLine> next = PrompterText::segmentedPrompterLines(
      session_->displayedLines(), count_, translates(), now, &clock_, session_->cloudTranslator());
  std::optional<TimePoint> hold;
  for (const PrompterLine& row : next) {
    if (row.heldUntil && (!hold || *row.heldUntil < *hold)) hold = row.heldUntil;
  }
  // An unchanged earliest hold keeps its running timer, so frequent session signals do not start
  // it again.
  if (hold != nextHold_) {
    nextHold_ = hold;
    holdTimer_ = {};
    if (hold) {
      const Duration slack = secondsToDuration(kHoldSlack);
      // A hold that ends in 2 s wakes after 2.05 s. One that ended a second ago would give -0.95 s
      // and is raised to 0.05 s, so an expired hold cannot cause a string of immediate rebuilds.
      holdTimer_ = scheduler_.after(std::max(*hold + slack - now, slack), [this] {
        holdTimer_ = {};
        // Forgetting the hold first lets rebuild arm a new timer even if it finds the same end
        // time again; otherwise the comparison would see no change and no timer would run.
        nextHold_.reset();
        rebuild();
      });
    }
  }
  // Equal rows end here, which spares the transcript a needless pass through showRows.
  if (next == rows_) return;
  rows_ = std::move(next);
  emit rowsChanged();
}

// --- one row ---

CaptionRow::CaptionRow(const PrompterLine& line, double fontSize, bool squeezes, QWidget* parent)
    : QWidget(parent), line_(line), fontSize_(fontSize), squeezes_(squeezes) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // The wrapped text makes the height depend on the width, so layouts must ask heightForWidth.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  // A continuing piece is announced without its speaker, just as it is painted without its chip.
  QString name =
      line.continues || !line.label ? QString() : UIText::prompterSpeakerChip(*line.label) + u' ';
  name += line.text;
  if (TranscriptMetrics::showsTranslation(line)) {
    name += u'\n' + UIText::prompterTranslationPrefix() + line.translation;
  }
  setAccessibleName(name);
}

CaptionRow::Geometry CaptionRow::measure(double width) const {
  return measure(line_, fontSize_, width);
}

// Measures with a width of a million so that nothing wraps. Both variants are needed because the
// chip, with its padding, can make a labelled row taller than a plain one.
double CaptionRow::wholeLineHeight(double fontSize, bool translated) {
  const QString oneLine = QStringLiteral("あA");
  double tallest = 0;
  for (const std::optional<QString>& label :
       {std::optional<QString>(), std::optional<QString>(QStringLiteral("我"))}) {
    // A translation differs from its source, or it would not show.
    const PrompterLine line{.label = label,
                            .text = oneLine,
                            .translation = translated ? QStringLiteral("Aあ") : QString()};
    tallest = std::max(tallest, measure(line, fontSize, 1e6).height);
  }
  return std::ceil(tallest);
}

double CaptionRow::naturalHeight(int width) const { return measure(width).height; }

// Rounded up, since a height of 31.2 cut to 31 would clip the last line.
int CaptionRow::heightForWidth(int width) const { return int(std::ceil(naturalHeight(width))); }

QSize CaptionRow::sizeHint() const {
  // A row without a width yet is measured as if 400 wide, since wrapping to nothing would give a
  // very tall hint.
  const int width = this->width() > 0 ? this->width() : 400;
  return {width, heightForWidth(width)};
}

bool CaptionRow::isSqueezed() const {
  // The slack keeps a tiny difference between the given height and the fractional natural height
  // from switching the row to its squeezed form. Rows not allowed to squeeze paint in full even
  // when they are too low.
  return squeezes_ && height() + CaptionTailLayout::kFitSlack < naturalHeight(width());
}

double CaptionRow::oneLine() const {
  const double measured = WrappedText(QStringLiteral("あA"), sourceFont(fontSize_), 1e6).height();
  // The fallback keeps the result above zero for a font that measures nothing, as callers divide
  // by it.
  return measured > 0 ? measured : TranscriptMetrics::newestFloor(fontSize_);
}

int CaptionRow::squeezedLineCount() const {
  // Never more lines than the text has, so that the chip stays beside its first shown line.
  const double textWidth = width() - measure(width()).sourceLeft;
  const int lines = WrappedText(line_.text, sourceFont(fontSize_), textWidth).lineCount();
  // With a height of 95 and lines of 30 three lines fit, but a text of two lines gives 2.
  return std::min(SqueezedCaption::visibleLines(height(), oneLine()), std::max(lines, 1));
}

double CaptionRow::squeezedFade() const {
  return SqueezedCaption::fadeHeight(squeezedLineCount(), oneLine());
}

// A continuing row with a label still returns a rectangle here, though no chip is painted in it.
// Without a label the result is a null rectangle.
QRectF CaptionRow::chipRect() const { return measure(width()).chip.value_or(QRectF()); }
double CaptionRow::sourceLeft() const { return measure(width()).sourceLeft; }
double CaptionRow::translationTop() const { return measure(width()).translationTop; }

namespace {

void paintChip(QPainter& painter, const PrompterLine& line, const QRectF& rect, double fontSize) {
  // The line must have a label. Callers make sure of it by testing the geometry's chip, which
  // measure sets only for labelled lines.
  const TranscriptMetrics::ChipColours colours = TranscriptMetrics::chipColours(*line.label);
  QPainterPath shape;
  shape.addRoundedRect(rect, kChipRadius, kChipRadius);
  painter.fillPath(shape, colour(colours.fill));
  painter.setFont(chipFont(fontSize));
  painter.setPen(colour(colours.text));
  painter.drawText(rect, Qt::AlignCenter, UIText::prompterSpeakerChip(*line.label));
}

}  // namespace

void CaptionRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  if (isSqueezed()) {
    paintSqueezed(painter);
  } else {
    paintFull(painter, measure(width()));
  }
}

void CaptionRow::paintFull(QPainter& painter, const Geometry& g) {
  // A continuing piece keeps the chip's room without the chip.
  if (g.chip && !line_.continues) paintChip(painter, line_, *g.chip, fontSize_);
  painter.setPen(colour(NotchColor::textPrimary));
  // Font and width must be those used in measure; a different wrap would make the source run into
  // the translation.
  WrappedText(line_.text, sourceFont(fontSize_), width() - g.sourceLeft)
      .draw(painter, {g.sourceLeft, g.sourceTop});
  if (TranscriptMetrics::showsTranslation(line_)) {
    const double indent = TranscriptMetrics::translationIndent(fontSize_, line_.label.has_value());
    painter.setPen(colour(NotchColor::textSecondary));
    WrappedText(line_.translation, translationFont(fontSize_), width() - indent)
        .draw(painter, {indent, g.translationTop});
  }
}

// Shows the tail of the source, standing on the bottom edge. With a height of 70, lines of 30 and
// a text of four lines, two lines show in a frame of 60 that starts at y = 10; the text is drawn
// at 60 - 120 = -60, so its last two lines fall inside the frame.
void CaptionRow::paintSqueezed(QPainter& painter) {
  const Geometry g = measure(width());
  const double line = oneLine();
  const int k = squeezedLineCount();
  // The row stands on the bottom edge of the height it was given.
  const double frameHeight = k * line;
  const double chipHeight = g.chip ? g.chip->height() : 0;
  // The row stands on the bottom edge; chip and text frame are aligned at their tops.
  const double top = height() - std::max(frameHeight, chipHeight);
  if (g.chip && !line_.continues) {
    paintChip(painter, line_, QRectF(QPointF(0, top), g.chip->size()), fontSize_);
  }
  const double textWidth = width() - g.sourceLeft;
  // Nothing is left for the text, for instance when the chip fills the row, and an image of no
  // size cannot be painted on.
  if (textWidth <= 0 || frameHeight <= 0) return;
  const WrappedText source(line_.text, sourceFont(fontSize_), textWidth);
  const qreal ratio = devicePixelRatioF();
  // The text goes through its own image so that the fade erases text alone and not the chip or
  // what lies behind the row. The image is sized in device pixels: 300 by 60 at ratio 2 becomes
  // 600 by 120, and setting the ratio lets the drawing below keep using logical units.
  QImage frame(QSize(int(std::ceil(textWidth * ratio)), int(std::ceil(frameHeight * ratio))),
               QImage::Format_ARGB32_Premultiplied);
  frame.setDevicePixelRatio(ratio);
  // A new QImage holds undefined pixels until it is filled.
  frame.fill(Qt::transparent);
  {
    // The inner block ends this painter before the image is drawn onto the widget.
    QPainter text(&frame);
    text.setRenderHint(QPainter::TextAntialiasing);
    text.setPen(colour(NotchColor::textPrimary));
    // The end of a longer text shows; a text shorter than the frame (its lines lower than the
    // measured "あA" line) stands at the top, beside the chip.
    source.draw(text, {0, std::min(0.0, frameHeight - source.height())});
    const double fade = SqueezedCaption::fadeHeight(k, line);
    if (fade > 0) {
      QLinearGradient gradient(0, 0, 0, fade);
      QColor from = colour(NotchColor::black);
      from.setAlphaF(0.25);
      gradient.setColorAt(0, from);
      gradient.setColorAt(1, colour(NotchColor::black));
      // DestinationIn multiplies what is already drawn by the gradient's alpha, so only the alpha
      // matters and not the black. It rises from a quarter at the top to full at the end of the
      // fade, 24 down for lines of 30.
      text.setCompositionMode(QPainter::CompositionMode_DestinationIn);
      text.fillRect(QRectF(0, 0, textWidth, fade), gradient);
    }
  }
  painter.drawImage(QPointF(g.sourceLeft, top), frame);
}

// --- the module ---

class PrompterTranscript::RowsArea final : public QWidget {
 public:
  explicit RowsArea(PrompterTranscript& owner, QWidget* parent) : QWidget(parent), owner_(owner) {}

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    // The waiting text wraps to the new width.
    if (owner_.empty_) owner_.applyLeast();
    // This is the one place that reports the shortfall, so the callback hears of a new height when
    // the area is resized, not when rows change within the same size.
    owner_.reportShortfall();
  }

 private:
  PrompterTranscript& owner_;
};

PrompterTranscript::PrompterTranscript(const PrompterSource& source, Options options,
                                       const PrompterEnvironment& environment, Scheduler& scheduler,
                                       const platform::DesktopAppearance* appearance,
                                       QWidget* parent)
    : QWidget(parent),
      source_(source),
      options_(std::move(options)),
      scheduler_(scheduler),
      appearance_(appearance),
      transition_(scheduler, 1, [this] {
        // The transition is constructed before the layout exists, hence the test.
        if (tail_) tail_->setProgress(transition_.value());
      }) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(int(kTitleGap));
  if (options_.showsTitle) {
    title_ = new QLabel(UIText::prompterTranscriptTitle(), this);
    title_->setFont(FontToken{kTitleSize, QFont::DemiBold}.font());
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, colour(NotchColor::textTertiary));
    title_->setPalette(palette);
    column->addWidget(title_);
  }
  area_ = new RowsArea(*this, this);
  tail_ = new CaptionTailBoxLayout(area_);
  column->addWidget(area_);
  // Needs the area in the column already, because it sets the area's stretch factor there.
  applyFill();

  // A live source whose session is null takes the sample branch below.
  TranslationSessionStore* session = source_.live ? source_.live->session.data() : nullptr;
  if (session) {
    live_ = new PrompterTranscriptLines(*session, options_.lines, scheduler_, this);
    connect(live_, &PrompterTranscriptLines::rowsChanged, this,
            [this] { showRows(live_->rows(), true); });
    // Another model may bring translations or take them away, rows or none.
    connect(session, &TranslationSessionStore::selectedModelChanged, this,
            &PrompterTranscript::applyLeast);
    // The first rows were built before the connection above, so they are shown by hand.
    showRows(live_->rows(), true);
  } else {
    const QList<PrompterLine>& sample =
        environment.sampleLines
            ? *environment.sampleLines
            : PrompterSample::lines(PrompterSample::targetLanguage(environment));
    // Takes the newest part of the sample: with 3 lines asked for out of 5, rows 2 to 4 counted
    // from zero. A negative line count becomes 0.
    const qsizetype count = std::min<qsizetype>(std::max(options_.lines, 0), sample.size());
    showRows(sample.mid(sample.size() - count), false);
  }
}

void PrompterTranscript::setCap(std::optional<double> cap) {
  if (cap == options_.cap) return;
  // The cap is stored in the options as well as in the current arrangement, because showRows
  // builds a new arrangement from the options on each pass.
  options_.cap = cap;
  CaptionTailLayout arrangement = tail_->arrangement();
  arrangement.cap = cap;
  tail_->setArrangement(arrangement);
  applyFill();
}

void PrompterTranscript::applyFill() {
  // Without limits the rows take all the height there is; with a cap the module keeps its ideal
  // height.
  const bool fills = !options_.cap && !options_.maxHeight;
  QSizePolicy area(QSizePolicy::Preferred, fills ? QSizePolicy::Expanding : QSizePolicy::Fixed);
  area.setHeightForWidth(true);
  area_->setSizePolicy(area);
  QSizePolicy module(QSizePolicy::Preferred, fills ? QSizePolicy::Expanding : QSizePolicy::Fixed);
  module.setHeightForWidth(true);
  setSizePolicy(module);
  if (auto* column = qobject_cast<QVBoxLayout*>(layout())) column->setStretchFactor(area_, fills);
  area_->updateGeometry();
  updateGeometry();
}

bool PrompterTranscript::showsTranslations() const {
  // Asks the model and not the rows, so the room for a translation is held before the first one
  // arrives.
  if (live_) return live_->translates();
  return std::ranges::any_of(shown_, TranscriptMetrics::showsTranslation);
}

std::optional<double> PrompterTranscript::leastRowsHeight() const {
  if (!options_.keepsWholeLine) return std::nullopt;
  double least = CaptionRow::wholeLineHeight(options_.fontSize, showsTranslations());
  // The waiting text stands where the first line will: it shows whole too, at the rows' width.
  if (empty_ && area_->width() > 0) {
    least = std::max(least, double(empty_->heightForWidth(area_->width())));
  }
  return least;
}

QSize PrompterTranscript::minimumSizeHint() const {
  const std::optional<double> least = leastRowsHeight();
  if (!least) return QWidget::minimumSizeHint();
  int height = int(std::ceil(*least));
  // The gap is cut to a whole number exactly as for the column's spacing. With rows of 55 and a
  // title of 14 the result is 55 + 14 + 5 = 74.
  if (title_) height += title_->sizeHint().height() + int(kTitleGap);
  return {0, height};
}

void PrompterTranscript::applyLeast() {
  CaptionTailLayout arrangement = tail_->arrangement();
  const std::optional<double> least = leastRowsHeight();
  // The rows area calls this while it is being resized; stopping on an equal value keeps that from
  // asking for another layout each time.
  if (arrangement.least == least) return;
  arrangement.least = least;
  tail_->setArrangement(arrangement);
  area_->updateGeometry();
  updateGeometry();
}

bool PrompterTranscript::animates() const { return live_ != nullptr && !options_.maxHeight; }

CaptionRow* PrompterTranscript::newestRow() const {
  return rowWidgets_.isEmpty() ? nullptr : rowWidgets_.last();
}

std::optional<double> PrompterTranscript::newestNaturalHeight() const {
  if (CaptionRow* row = newestRow()) return row->naturalHeight(area_->width());
  return std::nullopt;
}

// Reconciles the widgets with the new lines in steps: note old places, empty the layout, reuse or
// build rows, delete the leftovers, lay out at once, then animate.
void PrompterTranscript::showRows(const QList<PrompterLine>& lines, bool live) {
  // Where each kept row stood, so that a change of rows can move them from there.
  QHash<QUuid, QRect> before;
  for (CaptionRow* row : rowWidgets_) before.insert(row->line().id, row->geometry());
  // Compared against the old list, so it must run before shown_ is replaced. Going from a, b, c to
  // b, c, d counts as a change; a new wording under the same ids does not, and so does not
  // animate.
  const bool idsChanged = [&] {
    if (lines.size() != shown_.size()) return true;
    for (qsizetype i = 0; i < lines.size(); ++i) {
      if (lines.at(i).id != shown_.at(i).id) return true;
    }
    return false;
  }();

  // Rows whose line is unchanged are kept: a revision of the newest line builds only its row.
  QHash<QUuid, CaptionRow*> kept;
  for (CaptionRow* row : rowWidgets_) kept.insert(row->line().id, row);
  // takeAt hands over the layout item but leaves the widget alive as a child of the area, so the
  // two are dealt with separately. Deleted here are the waiting text and a row whose id a later
  // row shares.
  while (QLayoutItem* item = tail_->takeAt(0)) {
    QWidget* widget = item->widget();
    delete item;
    auto* row = qobject_cast<CaptionRow*>(widget);
    if (row == nullptr || kept.value(row->line().id) != row) delete widget;
  }
  rowWidgets_.clear();
  empty_ = nullptr;
  // Set before applyLeast runs, which with the sample reads these lines to decide whether
  // translations show.
  shown_ = lines;

  CaptionTailLayout arrangement;
  arrangement.spacing = kRowSpacing;
  arrangement.height = options_.maxHeight;
  arrangement.cap = options_.cap;
  arrangement.topWhenFits = options_.maxHeight.has_value();
  if (options_.squeezesNewest && !lines.isEmpty()) {
    arrangement.newestFloor = TranscriptMetrics::newestFloor(options_.fontSize);
  }
  // The least height is set once the rows, or the waiting text, are in (applyLeast below).
  tail_->setArrangement(arrangement);

  if (lines.isEmpty() && live) {
    empty_ = new QLabel(UIText::prompterTranscriptEmpty(), area_);
    empty_->setWordWrap(true);
    empty_->setFont(FontToken{options_.fontSize, QFont::Normal}.font());
    QPalette palette = empty_->palette();
    palette.setColor(QPalette::WindowText, colour(NotchColor::textTertiary));
    empty_->setPalette(palette);
    tail_->addRow(empty_, false, false);
  }
  QList<std::optional<QRect>> from;
  for (const PrompterLine& line : lines) {
    const bool newest = line.id == lines.last().id;
    const bool squeezes = options_.squeezesNewest && newest;
    // Taking the row out of the map leaves only rows without a matching line, which are deleted
    // after the loop.
    CaptionRow* row = kept.take(line.id);
    // A row is also rebuilt when it stops being the newest, since whether it squeezes is fixed at
    // construction. Going from a, b to a, b, c with squeezing on keeps a, rebuilds b and builds c,
    // and olderRowBuilds_ grows by one.
    if (row != nullptr && (row->line() != line || row->squeezes() != squeezes)) {
      delete row;
      row = nullptr;
    }
    if (row == nullptr) {
      row = new CaptionRow(line, options_.fontSize, squeezes, area_);
      if (!newest) ++olderRowBuilds_;
    }
    row->setObjectName(newest ? QStringLiteral("caption.newest") : QStringLiteral("caption.older"));
    tail_->addRow(row, line.heldUntil.has_value(),
                  !PrompterText::isRealTranslation(line.translation));
    rowWidgets_.append(row);
    // One entry for each row, in the same order. The lookup is by id, so a rebuilt row still
    // starts from where its predecessor stood.
    from.append(before.contains(line.id) ? std::optional<QRect>(before.value(line.id))
                                         : std::nullopt);
  }
  qDeleteAll(kept);
  applyLeast();
  // Widgets added to a parent that is already visible stay hidden until they are shown.
  for (QWidget* child : area_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->show();
  updateGeometry();
  area_->updateGeometry();
  // Lays out at once instead of on the next event: first the column, which sizes the area, then
  // the rows inside it. The transition below needs their final places.
  if (layout()) layout()->activate();
  tail_->activate();

  // The first rows to appear have no earlier places to move from, so they go straight to the
  // finished state.
  if (live && idsChanged && animates() && !before.isEmpty()) {
    // Kept rows move from where they stood; new rows appear in place.
    tail_->setTransition(std::move(from));
    transition_.set(0);
    transition_.animateTo(1, kRowMotion, appearance_ && appearance_->reducesMotion());
  } else {
    transition_.set(1);
  }
  emit rowsShown();
}

void PrompterTranscript::reportShortfall() {
  if (!options_.maxHeight || !options_.onShortfall) return;
  // With a limit of 200 and an area 163 high the callback receives 37.
  options_.onShortfall(TranscriptMetrics::shortfall(*options_.maxHeight, area_->height()));
}

}  // namespace orvane
