/*
 * Lets the user choose where answers appear, with one card per display mode and a small drawing on
 * each. A click goes to the model, which stores the mode and posts a notification. The page
 * observes that same notification, so a change made elsewhere also ends in reread() and render().
 * Cards do not decide their own selection: render() sets it by comparing each card's mode with the
 * model's. The drawing code takes its colours from the current scheme, and a change of appearance
 * triggers a repaint.
 */
#include "ui/settings/display_placement_page.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "model/display_preferences.h"
#include "model/text/ui_text_display.h"
#include "model/text/ui_text_settings.h"
#include "model/text/ui_text_settings_pages.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/settings/simple_settings_rules.h"
#include "ui/windows/notch_shell_controller.h"

namespace orvane {

// --- the decisions ---

DisplayPlacementModel::DisplayPlacementModel(Dependencies dependencies)
    : deps_(std::move(dependencies)),
      mode_(storedAnswerDisplayMode(deps_.defaults, deps_.screens)),
      recommended_(recommendedPlacement(hasNotchedScreen(deps_.screens))) {}

// Stores the mode before telling anyone, because observers such as the page below respond by
// reading the stored value; posting first would hand them the old one. There is no test for an
// unchanged mode, so choosing the current card again still shows the display and posts.
void DisplayPlacementModel::select(AnswerDisplayMode mode) {
  mode_ = mode;
  persistAnswerDisplayMode(mode, deps_.defaults);
  // The callback is optional, and calling an empty std::function would throw.
  if (deps_.showAnswerDisplay) deps_.showAnswerDisplay();
  deps_.notifications.post(
      QString::fromLatin1(NotchShellController::kAnswerDisplayVisibilityDidChange));
}

// Only the mode is read again. The recommendation is worked out once, in the constructor.
void DisplayPlacementModel::reread() {
  mode_ = storedAnswerDisplayMode(deps_.defaults, deps_.screens);
}

// --- the glyph ---

namespace {

// A rectangle with continuous-looking corners: rounded only where asked.
QPainterPath roundedPath(const QRectF& rect, double top, double bottom) {
  // Runs clockwise from the top left, with the rectangle's own corner as the control point of each
  // curve. A radius of 0 lets the straight lines meet in the corner. For 52 x 24 with radii 0 and
  // 7, the right side stops at y 17 and curves to x 45 on the bottom edge. The two radii together
  // must not exceed the height, nor twice either one the width.
  QPainterPath path;
  path.moveTo(rect.left() + top, rect.top());
  path.lineTo(rect.right() - top, rect.top());
  if (top > 0) path.quadTo(rect.topRight(), QPointF(rect.right(), rect.top() + top));
  path.lineTo(rect.right(), rect.bottom() - bottom);
  if (bottom > 0) path.quadTo(rect.bottomRight(), QPointF(rect.right() - bottom, rect.bottom()));
  path.lineTo(rect.left() + bottom, rect.bottom());
  if (bottom > 0) path.quadTo(rect.bottomLeft(), QPointF(rect.left(), rect.bottom() - bottom));
  path.lineTo(rect.left(), rect.top() + top);
  if (top > 0) path.quadTo(rect.topLeft(), QPointF(rect.left() + top, rect.top()));
  path.closeSubpath();
  return path;
}

QRectF centredRect(const QRectF& in, double width, double height) {
  return {in.center().x() - width / 2, in.center().y() - height / 2, width, height};
}

}  // namespace

PlacementGlyph::PlacementGlyph(AnswerDisplayMode mode, bool selected,
                               platform::DesktopAppearance& appearance, QWidget* parent)
    : QWidget(parent), mode_(mode), selected_(selected), appearance_(appearance) {
  setFixedSize(kSize);
  // Lets clicks pass through to the widget underneath, so a glyph lying on a button does not
  // swallow them.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // update() has several overloads; qOverload<>() picks the one without arguments, which repaints
  // the whole widget.
  connect(&appearance_, &platform::DesktopAppearance::changed, this, qOverload<>(&QWidget::update));
}

void PlacementGlyph::setSelected(bool selected) {
  if (selected_ == selected) return;
  selected_ = selected;
  update();
}

// Needs no widget, so both PlacementGlyph and PlacementCard draw through it. save() and restore()
// hand the painter back with the caller's settings.
void PlacementGlyph::paint(QPainter& painter, const QRectF& rect, AnswerDisplayMode mode,
                           bool selected, ColorScheme scheme) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor tint = (selected ? DesignColor::accent : DesignColor::textTertiary).resolve(scheme);
  QPainterPath screen;
  screen.addRoundedRect(rect, 6, 6);
  painter.fillPath(screen, DesignColor::canvas.resolve(scheme));
  // The outline inside the shape: half a point in from its edge.
  QPainterPath outline;
  // The radius shrinks with the inset, 6 - 0.5 = 5.5, which keeps the outline's corners concentric
  // with those of the filled shape.
  outline.addRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 5.5, 5.5);
  painter.strokePath(outline, QPen(DesignColor::borderStrong.resolve(scheme), 1));
  switch (mode) {
    case AnswerDisplayMode::notch: {
      // Hangs from the top edge, centred by half its width of 52. Its top corners stay square so
      // that it joins the edge without a gap.
      const QRectF notch(rect.center().x() - 26, rect.top(), 52, 24);
      painter.fillPath(roundedPath(notch, 0, 7), tint);
      break;
    }
    case AnswerDisplayMode::window: {
      const QRectF frame = centredRect(rect, 56, 36);
      QPainterPath window;
      window.addRoundedRect(frame, 4, 4);
      painter.strokePath(window, QPen(tint, 2));
      // The stroke of 2 reaches 1 beyond the frame on each side. The bar therefore starts 1
      // further out and is 2 wider, 58 over a frame of 56, and covers the stroke along the top.
      const QRectF bar(frame.left() - 1, frame.top() - 1, frame.width() + 2, 7);
      painter.fillPath(roundedPath(bar, 3, 0), tint);
      break;
    }
    case AnswerDisplayMode::captionBar: {
      const double bottom = rect.bottom() - 9;
      QPainterPath lower;
      lower.addRoundedRect(QRectF(rect.center().x() - 23, bottom - 4, 46, 4), 2, 2);
      QPainterPath upper;
      upper.addRoundedRect(QRectF(rect.center().x() - 33, bottom - 4 - 3 - 5, 66, 5), 2, 2);
      painter.fillPath(upper, tint);
      QColor faded = tint;
      // Scales the alpha the tint already has, so a tint that is partly transparent stays fainter
      // in proportion.
      faded.setAlphaF(tint.alphaF() * 0.55);
      painter.fillPath(lower, faded);
      break;
    }
  }
  painter.restore();
}

void PlacementGlyph::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  paint(painter, QRectF(QPointF(0, 0), QSizeF(kSize)), mode_, selected_,
        colorSchemeOf(appearance_));
}

// --- the card ---

namespace {

constexpr int kCardPadding = 10;
constexpr int kCardSpacing = 8;
constexpr FontToken kBadgeFont{10, QFont::Medium};

FontToken titleFont(bool selected) { return {13, selected ? QFont::DemiBold : QFont::Normal}; }

}  // namespace

PlacementCard::PlacementCard(AnswerDisplayMode mode, bool recommended,
                             platform::DesktopAppearance& appearance, QWidget* parent)
    : QAbstractButton(parent), mode_(mode), recommended_(recommended), appearance_(appearance) {
  setObjectName(QStringLiteral("orvane.placement.") + toRaw(mode));
  setText(UIText::answerDisplayModeShortTitle(mode));
  setAccessibleName(text());
  // The card is not a checkable button, so a click cannot change its look by itself. The page
  // calls setSelected() once the model has the new mode.
  setCheckable(false);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(&appearance_, &platform::DesktopAppearance::changed, this, qOverload<>(&QWidget::update));
}

void PlacementCard::setSelected(bool selected) {
  if (selected_ == selected) return;
  selected_ = selected;
  // As the button has no checked state to report, the selection is passed to assistive tools as a
  // description.
  setAccessibleDescription(selected ? QStringLiteral("selected") : QString());
  update();
}

// Measures with the heavier title font even when the card is not selected, so the hint stays the
// same when the selection moves. The height adds up the same parts that paintEvent() stacks:
// padding of 10 above and below, the glyph, a gap of 8 and the taller of title and badge. The
// title's width is not counted.
QSize PlacementCard::sizeHint() const {
  const QFontMetrics title(titleFont(true).font());
  const int height = kCardPadding * 2 + PlacementGlyph::kSize.height() + kCardSpacing +
                     std::max(title.height(), QFontMetrics(kBadgeFont.font()).height() + 2);
  return {PlacementGlyph::kSize.width() + kCardPadding * 2, height};
}

QSize PlacementCard::minimumSizeHint() const { return sizeHint(); }

void PlacementCard::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ColorScheme scheme = colorSchemeOf(appearance_);
  const QRectF bounds = QRectF(rect());
  QPainterPath card;
  card.addRoundedRect(bounds, 12, 12);
  painter.fillPath(card,
                   (selected_ ? DesignColor::accentTint : DesignColor::surface).resolve(scheme));
  const double line = selected_ ? 1.5 : 1.0;
  QPainterPath border;
  // Insets the border by half its width so that the stroke stays inside the card. Selected, the
  // line of 1.5 gives an inset of 0.75 and a radius of 11.25; otherwise they are 0.5 and 11.5.
  border.addRoundedRect(bounds.adjusted(line / 2, line / 2, -line / 2, -line / 2), 12 - line / 2,
                        12 - line / 2);
  painter.strokePath(
      border, QPen((selected_ ? DesignColor::accent : DesignColor::border).resolve(scheme), line));

  const QRectF glyph(bounds.center().x() - PlacementGlyph::kSize.width() / 2.0, kCardPadding,
                     PlacementGlyph::kSize.width(), PlacementGlyph::kSize.height());
  PlacementGlyph::paint(painter, glyph, mode_, selected_, scheme);

  const QColor textColour =
      (selected_ ? DesignColor::accent : DesignColor::textPrimary).resolve(scheme);
  const QFont title = titleFont(selected_).font();
  const QFontMetricsF titleMetrics(title);
  const double titleWidth = titleMetrics.horizontalAdvance(text());
  const QFont badgeFont = kBadgeFont.font();
  const QFontMetricsF badgeMetrics(badgeFont);
  const QString badge = UIText::suggestedPlacementText();
  // The extra 10 leaves 5 on each side of the badge text. Without a recommendation the width and
  // the gap are both 0, so the title is centred alone.
  const double badgeWidth = recommended_ ? badgeMetrics.horizontalAdvance(badge) + 10 : 0;
  const double gap = recommended_ ? 5 : 0;
  const double lineTop = glyph.bottom() + kCardSpacing;
  const double lineHeight = std::max(titleMetrics.height(), badgeMetrics.height() + 2);
  // Centres title, gap and badge as one group: with widths of 60, 5 and 55, the group of 120
  // starts 60 left of the middle.
  double x = bounds.center().x() - (titleWidth + gap + badgeWidth) / 2;
  // A narrow card keeps the title whole first and lets the badge go.
  const bool badgeFits = titleWidth + gap + badgeWidth <= bounds.width() - 2 * kCardPadding;
  // The title is centred again on its own. If it is wider than the card, it runs over both sides
  // equally.
  if (!badgeFits) x = bounds.center().x() - titleWidth / 2;
  painter.setFont(title);
  painter.setPen(textColour);
  // The spare unit of width keeps rounding of the measured text from clipping the last letter.
  painter.drawText(QRectF(x, lineTop, titleWidth + 1, lineHeight),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
  if (recommended_ && badgeFits) {
    // Centres the pill in the text line, whose height may be that of a taller title. A radius of
    // half the pill's height makes its ends round.
    const QRectF pill(x + titleWidth + gap, lineTop + (lineHeight - badgeMetrics.height() - 2) / 2,
                      badgeWidth, badgeMetrics.height() + 2);
    QPainterPath capsule;
    capsule.addRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    painter.fillPath(capsule, DesignColor::accentTint.resolve(scheme));
    painter.setFont(badgeFont);
    // The pen still holds the title's colour, so title and badge text match.
    painter.drawText(pill, Qt::AlignCenter | Qt::TextSingleLine, badge);
  }
}

// --- the page ---

DisplayPlacementPage::DisplayPlacementPage(DisplayPlacementModel::Dependencies dependencies,
                                           platform::DesktopAppearance& appearance,
                                           std::function<QWidget*(QWidget* parent)> displaySettings,
                                           QWidget* parent)
    : QWidget(parent), model_(dependencies) {
  setObjectName(QStringLiteral("orvane.placement.page"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(24);

  auto* grid = new QWidget(this);
  // At most 620 wide, at the leading edge.
  grid->setMaximumWidth(620);
  grid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* cells = new QGridLayout(grid);
  cells->setContentsMargins(0, 0, 0, 0);
  cells->setHorizontalSpacing(16);
  cells->setVerticalSpacing(16);
  int index = 0;
  for (AnswerDisplayMode mode : allAnswerDisplayModes()) {
    auto* card = new PlacementCard(mode, mode == model_.recommended(), appearance, grid);
    // An explicit minimum overrides the card's minimumSizeHint() in the layout, so the cards can
    // become narrower than their glyph and do not force the page wide.
    card->setMinimumWidth(10);
    cells->addWidget(card, 0, index);
    cells->setColumnStretch(index, 1);
    ++index;
    cards_.append(card);
    // Draws at once and does not count on the notification coming back. A further render() from
    // the observer does no harm, as setSelected() ignores an equal value.
    connect(card, &QAbstractButton::clicked, this, [this, mode] {
      model_.select(mode);
      render();
    });
  }
  column->addWidget(grid);

  auto* lines = new QWidget(this);
  auto* lineColumn = new QVBoxLayout(lines);
  lineColumn->setContentsMargins(0, 0, 0, 0);
  lineColumn->setSpacing(4);
  description_ = new QLabel(lines);
  description_->setObjectName(QStringLiteral("orvane.placement.description"));
  description_->setFont(FontToken{14, QFont::Normal}.font());
  description_->setWordWrap(true);
  auto* note = new QLabel(UIText::captureHiddenNoteText(), lines);
  note->setObjectName(QStringLiteral("orvane.placement.captureNote"));
  note->setFont(DesignFont::footnote.font());
  note->setWordWrap(true);
  // Used once directly for the first colours, because the signal only reports later changes.
  const auto paint = [note, &appearance] {
    QPalette colours = note->palette();
    colours.setColor(QPalette::WindowText,
                     DesignColor::textTertiary.resolve(colorSchemeOf(appearance)));
    note->setPalette(colours);
  };
  paint();
  // With the label as context object, Qt drops the connection when the label is deleted, and the
  // lambda does not touch a dead pointer.
  connect(&appearance, &platform::DesktopAppearance::changed, note, paint);
  lineColumn->addWidget(description_);
  lineColumn->addWidget(note);
  column->addWidget(lines);
  // Both steps are optional: the callback may be empty, and it may return null when there is no
  // block to add.
  if (displaySettings) {
    if (QWidget* block = displaySettings(this)) column->addWidget(block);
  }
  column->addStretch(1);

  // model_ took a copy of the dependencies, so they can still be used here. The handler rereads
  // before drawing, since other code may have changed the stored mode.
  observer_ = dependencies.notifications.addObserver(
      QString::fromLatin1(NotchShellController::kAnswerDisplayVisibilityDidChange),
      [this](const QVariantMap&) {
        model_.reread();
        render();
      });
  render();
}

// Gives null for a mode that has no card, so callers must be ready for that.
PlacementCard* DisplayPlacementPage::card(AnswerDisplayMode mode) const {
  for (PlacementCard* card : cards_) {
    if (card->mode() == mode) return card;
  }
  return nullptr;
}

// Safe to repeat: when the choice moves, only the card that loses it and the card that gains it
// repaint.
void DisplayPlacementPage::render() {
  for (PlacementCard* card : cards_) card->setSelected(card->mode() == model_.mode());
  description_->setText(UIText::answerDisplayModeDescription(model_.mode()));
}

}  // namespace orvane
