/*
 * Shows a transcript that changes while it is on screen: added characters fade in piece by piece,
 * and other changes cross-fade from the old text to the new. StreamingTextReveal holds the text as
 * a settled part and an appearing part, and moves through the pieces on the scheduler. It reports
 * changes through a callback, which the label answers by building its HTML again from that state.
 * The label passes text on only while it is shown, and hiding it settles the text at once.
 */
#include "ui/design/streaming_transcript_text.h"

#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "foundation/text.h"

namespace orvane {
namespace {

constexpr qsizetype kMaxChunks = 14;
constexpr qsizetype kMinChunkSize = 4;
constexpr std::int64_t kRevealBudgetNs = 200'000'000;
constexpr std::int64_t kMaxStepNs = 18'000'000;
constexpr std::int64_t kUnchunkedStepNs = 120'000'000;
constexpr double kMaxFadeSeconds = 0.14;

// Splits into graphemes, so that a letter with its combining accent or a joined emoji counts as
// one character and is not torn apart between two pieces. The n + 1 boundaries give n items.
QStringList charactersOf(const QString& text) {
  const QList<qsizetype> bounds = text::graphemeBoundaries(text);
  QStringList out;
  out.reserve(bounds.size() - 1);
  for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
    out.append(text.mid(bounds[i], bounds[i + 1] - bounds[i]));
  }
  return out;
}

QString htmlColor(const QColor& color, double opacity) {
  // The colour's own alpha is scaled by the opacity, so a half transparent colour at opacity 0.5
  // is written as 0.250.
  return QStringLiteral("rgba(%1,%2,%3,%4)")
      .arg(color.red())
      .arg(color.green())
      .arg(color.blue())
      .arg(std::clamp(color.alphaF() * opacity, 0.0, 1.0), 0, 'f', 3);
}

QString escaped(const QString& text) {
  QString out = text.toHtmlEscaped();
  // Has to come after the escaping, which would otherwise turn the inserted tags into visible
  // text.
  out.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
  return out;
}

}  // namespace

StreamingTextReveal::StreamingTextReveal(Scheduler& scheduler, std::function<void()> changed)
    : scheduler_(scheduler),
      changed_(std::move(changed)),
      appearingOpacity_(scheduler, 1.0, [this] { changed_(); }),
      crossfade_(scheduler, 1.0, [this] { changed_(); }) {}

QStringList StreamingTextReveal::chunks(const QString& text) {
  const QStringList chars = charactersOf(text);
  if (chars.isEmpty()) return {};
  const qsizetype count = chars.size();
  // Rounds up so that no more than 14 pieces result, with at least 4 characters in each but the
  // last. 10 characters give max(4, 1) = 4 and pieces of 4, 4 and 2; 100 give 8 and 13 pieces, the
  // last one of 4.
  const qsizetype size = std::max(kMinChunkSize, (count + kMaxChunks - 1) / kMaxChunks);
  QStringList out;
  for (qsizetype at = 0; at < count; at += size) out << chars.mid(at, size).join(QString());
  return out;
}

Duration StreamingTextReveal::stepDelay(qsizetype chunkCount, bool chunked) {
  if (!chunked) return Duration(kUnchunkedStepNs);
  if (chunkCount <= 0) return Duration(0);
  // Shares 200 ms among the pieces, with at most 18 ms for each. 14 pieces get about 14.3 ms,
  // while 5 would get 40 ms and are held to 18.
  return Duration(std::min<std::int64_t>(kRevealBudgetNs / chunkCount, kMaxStepNs));
}

void StreamingTextReveal::cancelReveal() { step_.cancel(); }

// Makes the whole text settled, at full opacity. It leaves a pending step alone, so callers cancel
// that first, or are the last step themselves.
void StreamingTextReveal::setAt(const QString& text) {
  settled_ = text;
  appearing_.clear();
  appearingOpacity_.set(1.0);
}

void StreamingTextReveal::update(const QString& text, bool reduceMotion) {
  // Stops the running reveal before comparing. The pieces it had not reached are not lost: they
  // are missing from the shown text and so become part of the new delta.
  cancelReveal();
  const QString shown = shownText();
  if (text == shown) return;
  if (text.isEmpty() || reduceMotion) {
    crossfade_.set(1.0);
    setAt(text);
    changed_();
    return;
  }
  const QStringList next = charactersOf(text);
  if (next.size() > kMaxAnimatedLength) {
    crossfade_.set(1.0);
    setAt(text);
    changed_();
    return;
  }
  const QStringList current = charactersOf(shown);
  // Compares whole graphemes, not code units. If "e" is shown and the new text adds a combining
  // accent to it, the last item differs, so this is a replacement and not growth.
  const bool grows = current.size() < next.size() && next.first(current.size()) == current;
  if (!grows) {
    replace(text);
    return;
  }
  const QStringList delta = next.mid(current.size());
  if (delta.size() > kMaxAnimatedDelta) {
    replace(text);
    return;
  }
  const QStringList pieces =
      options_.chunked ? chunks(delta.join(QString())) : QStringList{delta.join(QString())};
  revealStep(pieces, 0, stepDelay(pieces.size(), options_.chunked));
}

// Each call settles the previous piece and starts the next one. With "Hi" settled and the pieces "
// the" and "re", step 0 shows " the" appearing, step 1 has "Hi the" settled and "re" appearing,
// and step 2 is past the end and settles "Hi there".
void StreamingTextReveal::revealStep(QStringList pieces, qsizetype index, Duration delay) {
  if (index >= pieces.size()) {
    if (!appearing_.isEmpty()) setAt(settled_ + appearing_);
    changed_();
    return;
  }
  // On the first step this also takes in a piece left half faded by a reveal that update()
  // interrupted.
  settled_ += appearing_;
  appearing_ = pieces[index];
  appearingOpacity_.set(kAppearingStartOpacity);
  // The fade lasts no longer than the step, so that a piece can reach full opacity before the next
  // call settles it.
  const double fade = std::min(kMaxFadeSeconds, toSeconds(delay));
  appearingOpacity_.animateTo(1.0, MotionToken{MotionToken::Curve::easeOut, fade}, false);
  changed_();
  // The handle is kept so that cancelReveal() can stop the chain. The list may be moved into the
  // callback because this call has already copied out its own piece.
  step_ = scheduler_.after(delay, [this, pieces = std::move(pieces), index, delay] {
    revealStep(pieces, index + 1, delay);
  });
}

void StreamingTextReveal::replace(const QString& text) {
  cancelReveal();
  // Must be read before setAt() overwrites the text it is made of.
  const QString before = shownText();
  setAt(text);
  if (options_.crossfadeSeconds > 0) {
    crossfadeFrom_ = before;
    crossfade_.set(0.0);
    crossfade_.animateTo(1.0, MotionToken{MotionToken::Curve::easeInOut, options_.crossfadeSeconds},
                         false);
  } else {
    crossfadeFrom_.clear();
    crossfade_.set(1.0);
  }
  changed_();
}

void StreamingTextReveal::disappear(const QString& text) {
  cancelReveal();
  crossfade_.set(1.0);
  crossfadeFrom_.clear();
  setAt(text);
  changed_();
}

// --- the view ------------------------------------------------------------------------------------

StreamingTranscriptText::StreamingTranscriptText(Scheduler& scheduler, QWidget* parent)
    : QLabel(parent), reveal_(scheduler, [this] { render(); }) {
  setTextFormat(Qt::RichText);
  setWordWrap(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
  setTextSelectionEnabled(true);
}

void StreamingTranscriptText::setText(const QString& text) {
  if (text == text_ && shown_) return;
  text_ = text;
  // While hidden the text is only stored, and showEvent passes it on later.
  if (shown_) reveal_.update(text_, reduceMotion_);
}

void StreamingTranscriptText::setForegroundColor(const QColor& color) {
  color_ = color;
  render();
}

void StreamingTranscriptText::setTextSelectionEnabled(bool on) {
  setTextInteractionFlags(on ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                             : Qt::NoTextInteraction);
}

void StreamingTranscriptText::setLineLimit(std::optional<int> lines, Truncation truncation) {
  lineLimit_ = lines;
  truncation_ = truncation;
  render();
}

void StreamingTranscriptText::setLineSpacing(double points) {
  lineSpacing_ = points;
  render();
}

void StreamingTranscriptText::showEvent(QShowEvent* event) {
  QLabel::showEvent(event);
  shown_ = true;
  // Text that was already settled by hideEvent equals the shown text, so showing the label again
  // does not animate it a second time. Text set in between is revealed or cross-faded from here.
  reveal_.update(text_, reduceMotion_);
}

void StreamingTranscriptText::hideEvent(QHideEvent* event) {
  QLabel::hideEvent(event);
  shown_ = false;
  reveal_.disappear(text_);
}

void StreamingTranscriptText::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  // Only a limited text depends on the width here, as its cut is computed in limited(). QLabel
  // wraps an unlimited one itself.
  if (lineLimit_) render();
}

// The lines past the limit, cut with an ellipsis at the chosen end.
QString StreamingTranscriptText::limited(const QString& text) const {
  if (!lineLimit_ || *lineLimit_ <= 0 || width() <= 0) return text;
  const QFontMetricsF metrics(font());
  QTextLayout layout(text, font());
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  int lines = 0;
  qsizetype cut = text.size();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width());
    // Notes where the last allowed line ends but goes on counting, since the total decides whether
    // anything is cut at all.
    if (++lines == *lineLimit_) cut = line.textStart() + line.textLength();
  }
  layout.endLayout();
  if (lines <= *lineLimit_) return text;
  const Qt::TextElideMode mode = truncation_ == Truncation::head     ? Qt::ElideLeft
                                 : truncation_ == Truncation::middle ? Qt::ElideMiddle
                                                                     : Qt::ElideRight;
  // Keep whole lines up to the last one, then elide that one against the rest.
  const qreal lastWidth = width() * 0.98;
  if (mode == Qt::ElideRight) {
    QString head = text.left(cut);
    qsizetype lastStart = head.size();
    // Lays out only the allowed part, so that the last line found is the last allowed one. With a
    // limit of 2 and lines of 20 characters, the part is 40 long and that line starts at 20.
    QTextLayout again(head, font());
    again.setTextOption(option);
    again.beginLayout();
    for (QTextLine line = again.createLine(); line.isValid(); line = again.createLine()) {
      line.setLineWidth(width());
      lastStart = line.textStart();
    }
    again.endLayout();
    // The last line is elided against the whole remaining text, not just its own part, so that it
    // overflows and gets its ellipsis.
    return head.left(lastStart) +
           metrics.elidedText(text.mid(lastStart), Qt::ElideRight, lastWidth);
  }
  // For a cut at the start or in the middle, the text is treated as one long line with room for
  // all allowed lines: a limit of 2 at width 300 gives 2 x 294 = 588.
  return metrics.elidedText(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')), mode,
                            lastWidth * *lineLimit_);
}

void StreamingTranscriptText::render() {
  const QString settled = reveal_.settledText();
  const QString appearing = reveal_.appearingText();
  const double fadeIn = reveal_.isCrossfading() ? reveal_.crossfadeProgress() : 1.0;
  QString body;
  if (lineLimit_) {
    // With a limit the two parts are joined before cutting, as the cut can fall in either, so the
    // appearing part does not fade on its own here.
    body = escaped(limited(settled + appearing));
  } else {
    body = escaped(settled);
    if (!appearing.isEmpty()) {
      body += QStringLiteral("<span style=\"color:%1\">%2</span>")
                  .arg(htmlColor(color_, reveal_.appearingOpacity() * fadeIn), escaped(appearing));
    }
  }
  const QString spacing =
      lineSpacing_ > 0
          ? QStringLiteral("line-height:%1px;").arg(QFontMetricsF(font()).height() + lineSpacing_)
          : QString();
  // Calls the base class on purpose: this class's own setText() would take the HTML as a new
  // transcript.
  QLabel::setText(QStringLiteral("<div style=\"color:%1;%2white-space:pre-wrap\">%3</div>")
                      .arg(htmlColor(color_, fadeIn), spacing, body));
  // Takes one picture per cross-fade. Later frames find the same old text noted in fadingFrom_ and
  // reuse it.
  if (reveal_.isCrossfading() && reveal_.crossfadeFrom() != fadingFrom_) {
    fadingFrom_ = reveal_.crossfadeFrom();
    // The old text as it stood, drawn fading out over the new.
    QLabel old;
    old.setFont(font());
    old.setWordWrap(true);
    old.setAlignment(alignment());
    old.setTextFormat(Qt::RichText);
    old.setText(QStringLiteral("<div style=\"color:%1;white-space:pre-wrap\">%2</div>")
                    .arg(htmlColor(color_, 1.0), escaped(reveal_.crossfadeFrom())));
    old.resize(size());
    fadingOut_ = old.grab();
  }
  // Drops the picture once the fade is over, so that paintEvent stops drawing it and the next fade
  // takes a new one.
  if (!reveal_.isCrossfading()) {
    fadingOut_ = QPixmap();
    fadingFrom_.clear();
  }
  update();
}

void StreamingTranscriptText::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  if (fadingOut_.isNull()) return;
  QPainter painter(this);
  // Runs against the new text's fade: at a progress of 0.3 the new text is drawn at 0.3 and the
  // old at 0.7.
  painter.setOpacity(1.0 - reveal_.crossfadeProgress());
  painter.drawPixmap(0, 0, fadingOut_);
}

}  // namespace orvane
