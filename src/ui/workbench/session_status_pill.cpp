/*
 * Draws the small status widgets of the console: a status chip, a save failure notice, a button to
 * a settings page, and a capsule standing in for a locked setting. The first three follow the
 * session store: each change signal runs a refresh that reads the store again, so no copy of its
 * state is kept here. The capsule instead gets its content from its owner through setContent.
 * Wording, symbols and tints come largely from console_rules, and colours are resolved against the
 * current scheme.
 */
#include "ui/workbench/session_status_pill.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "model/text/ui_text_capture.h"
#include "model/text/ui_text_content.h"
#include "session/translation_session_store.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/design/design_icons.h"
#include "ui/notch/caption_board_model.h"
#include "ui/workbench/capture_console_rules.h"

namespace orvane {

namespace {

// Shared by the size hints and the painting below. Text must be measured in the font it is drawn
// in, or it gets clipped or leaves a gap.
constexpr FontToken kLabelFont{13, QFont::Medium};
constexpr double kSymbolSize = 14;
constexpr double kSymbolGap = 6;

}  // namespace

// The chip starts with an empty title and symbol; the refresh at the end of the constructor fills
// them in, since no signal has fired yet.
SessionStatusPill::SessionStatusPill(TranslationSessionStore& session,
                                     platform::DesktopAppearance& appearance, QWidget* parent)
    : Chip(QString(), QString(), DesignColor::textSecondary, appearance, parent),
      session_(session) {
  setObjectName(QStringLiteral("orvane.console.statusPill"));
  // A braced list needs one common type, so this works only for signals with the same signature. A
  // signal with other parameters needs its own connect.
  for (auto signal :
       {&TranslationSessionStore::isRunningChanged, &TranslationSessionStore::isStartingChanged,
        &TranslationSessionStore::isPausedChanged, &TranslationSessionStore::statusMessageChanged,
        &TranslationSessionStore::transcriptSaveFailureChanged}) {
    connect(&session_, signal, this, &SessionStatusPill::refresh);
  }
  refresh();
}

// Reads the state once and passes the same five values to all three rules, so title, symbol and
// tint describe the same moment.
void SessionStatusPill::refresh() {
  const bool running = session_.isRunning();
  const bool starting = session_.isStarting();
  const bool paused = session_.isPaused();
  const QString status = session_.statusMessage();
  const bool unsaved = session_.transcriptSaveFailure().has_value();
  const QString title = console_rules::pillTitle(running, starting, paused, status, unsaved);
  setText(title);
  setSymbolName(console_rules::pillSymbol(running, starting, paused, status, unsaved));
  setTint(console_rules::sessionStatusTint(running, starting, paused, status, unsaved));
  // The reason stays within reach after the status moved on.
  const auto failure = session_.transcriptSaveFailure();
  setToolTip(failure ? UIText::couldNotSaveTranscriptLibrary(*failure) : status);
  setAccessibleName(title);
  // Keeps the plain status even while the tooltip gives the save failure.
  setAccessibleDescription(status);
}

SaveFailureNotice::SaveFailureNotice(TranslationSessionStore& session,
                                     platform::DesktopAppearance& appearance, QWidget* parent)
    : QLabel(parent), session_(session), appearance_(appearance) {
  setObjectName(QStringLiteral("orvane.saveFailureNotice"));
  setWordWrap(true);
  // By default a label guesses whether its text is markup. Plain text makes a path containing
  // angle brackets or an ampersand appear literally.
  setTextFormat(Qt::PlainText);
  setTextInteractionFlags(Qt::TextSelectableByMouse);
  setFont(FontToken{12, QFont::Medium}.font());
  connect(&session_, &TranslationSessionStore::transcriptSaveFailureChanged, this,
          &SaveFailureNotice::refresh);
  connect(&appearance_, &platform::DesktopAppearance::changed, this, &SaveFailureNotice::refresh);
  refresh();
}

// Runs for a scheme change as well as for a failure change, because the palette holds a resolved
// colour that would otherwise go stale. Without a notice the text is cleared and the label hidden,
// which also frees its place in a layout.
void SaveFailureNotice::refresh() {
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, DesignColor::warning.resolve(colorSchemeOf(appearance_)));
  setPalette(colours);
  const std::optional<QString> notice =
      console_rules::saveFailureNotice(session_.transcriptSaveFailure());
  setText(notice.value_or(QString()));
  setVisible(notice.has_value());
}

PermissionActionButton::PermissionActionButton(TranslationSessionStore& session, HasPane hasPane,
                                               platform::DesktopAppearance& appearance,
                                               QWidget* parent)
    : QAbstractButton(parent),
      session_(session),
      hasPane_(std::move(hasPane)),
      appearance_(appearance) {
  setObjectName(QStringLiteral("orvane.console.permissionButton"));
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setText(UIText::openSoundSettings());
  setToolTip(text());
  setAccessibleName(text());
  // The pane is worked out at the click, not when connecting, so a change of audio source in
  // between leads to the right page.
  connect(this, &QAbstractButton::clicked, this, [this] { session_.openPrivacyPane(pane()); });
  connect(&session_, &TranslationSessionStore::statusMessageChanged, this,
          &PermissionActionButton::refresh);
  connect(&session_, &TranslationSessionStore::audioInputSourceChanged, this,
          &PermissionActionButton::refresh);
  connect(&appearance_, &platform::DesktopAppearance::changed, this, qOverload<>(&QWidget::update));
  refresh();
}

// Both conditions must hold: a status about permission shows no button if the desktop has no page
// to open.
bool PermissionActionButton::shows(const QString& statusMessage, bool desktopHasPane) {
  return desktopHasPane && statusMentionsPermission(statusMessage);
}

PrivacySettingsPane PermissionActionButton::pane() const {
  return permissionPaneFor(session_.audioInputSource());
}

// An empty callback counts as having the pane; calling an empty std::function would throw. The
// source matters here too, because another source can need another pane, hence the connection to
// audioInputSourceChanged.
void PermissionActionButton::refresh() {
  const bool has = hasPane_ ? hasPane_(pane()) : true;
  setVisible(shows(session_.statusMessage(), has));
}

// Symbol, gap and text with 4 units of padding on each side. A text 120 wide and 16 high gives 14
// + 6 + 120 + 8 = 148 by max(16, 14) + 8 = 24.
QSize PermissionActionButton::sizeHint() const {
  const QFontMetricsF metrics(kLabelFont.font());
  return QSizeF(kSymbolSize + kSymbolGap + metrics.horizontalAdvance(text()) + 8,
                std::max(metrics.height(), kSymbolSize) + 8)
      .toSize();
}

// The offsets must match sizeHint: the symbol starts at 4 and the text at 4 + 14 + 6 = 24, so a
// text 120 wide ends at 144 and leaves 4 of the 148 free. The base class paints nothing itself, so
// the pressed state and the focus ring are drawn here.
void PermissionActionButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ColorScheme scheme = colorSchemeOf(appearance_);
  const QColor tint = DesignColor::warning.resolve(scheme);
  painter.setOpacity(isDown() ? 0.6 : 1.0);
  const double middle = height() / 2.0;
  DesignIcons::paint(painter, QRectF(4, middle - kSymbolSize / 2, kSymbolSize, kSymbolSize),
                     QStringLiteral("lock.shield.fill"), tint);
  painter.setFont(kLabelFont.font());
  painter.setPen(tint);
  painter.drawText(QRectF(4 + kSymbolSize + kSymbolGap, 0, width(), height()),
                   Qt::AlignLeft | Qt::AlignVCenter, text());
  if (hasFocus()) {
    painter.setPen(QPen(DesignColor::accent.resolve(scheme), 2));
    painter.setBrush(Qt::NoBrush);
    // The pen is 2 wide and centred on its path, so the rectangle is inset by 1 to keep the whole
    // stroke inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
  }
}

// The Maximum policy lets a layout squeeze the capsule down to minimumSizeHint but not stretch it
// past sizeHint. The title isn't painted; it serves as the accessible name and opens the tooltip.
LockedConsoleSummary::LockedConsoleSummary(const QString& title,
                                           platform::DesktopAppearance& appearance, QWidget* parent)
    : QWidget(parent), appearance_(appearance) {
  setAccessibleName(title);
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  connect(&appearance_, &platform::DesktopAppearance::changed, this, qOverload<>(&QWidget::update));
}

// The description must be set before the tooltip, which reads it back. updateGeometry() is needed
// because sizeHint depends on the value, and update() because a new value of the same width still
// has to be repainted.
void LockedConsoleSummary::setContent(const QString& value, const QString& symbolName,
                                      std::optional<QString> spokenValue) {
  value_ = value;
  symbolName_ = symbolName;
  setAccessibleDescription(console_rules::lockedSummaryAccessibilityValue(value, spokenValue));
  setToolTip(accessibleName() + QStringLiteral(": ") + accessibleDescription());
  updateGeometry();
  update();
}

QSize LockedConsoleSummary::sizeHint() const {
  const QFontMetricsF metrics(kLabelFont.font());
  return QSizeF(2 * kSidePadding + kSymbolSize + kSymbolGap + metrics.horizontalAdvance(value_),
                kHeight)
      .toSize();
}

// Leaves 24 units for the text: 2 * 8 + 14 + 6 + 24 = 60 wide. Below the full width the value is
// elided when painted.
QSize LockedConsoleSummary::minimumSizeHint() const {
  return QSizeF(2 * kSidePadding + kSymbolSize + kSymbolGap + 24, kHeight).toSize();
}

void LockedConsoleSummary::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setOpacity(kOpacity);
  const ColorScheme scheme = colorSchemeOf(appearance_);
  // Centres the capsule if the widget is taller than it: at a height of 40 it starts at (40 - 32)
  // / 2 = 4. kHeight is a double, so the halving doesn't truncate.
  const QRectF capsule(0, (height() - kHeight) / 2, width(), kHeight);
  painter.setPen(Qt::NoPen);
  painter.setBrush(DesignColor::hover.resolve(scheme));
  painter.drawRoundedRect(capsule, kHeight / 2, kHeight / 2);
  const QColor tint = DesignColor::textTertiary.resolve(scheme);
  DesignIcons::paint(
      painter,
      QRectF(kSidePadding, capsule.center().y() - kSymbolSize / 2, kSymbolSize, kSymbolSize),
      symbolName_, tint);
  painter.setFont(kLabelFont.font());
  painter.setPen(tint);
  // What remains between the symbol and the right padding. At the minimum width of 60 that is 60 -
  // 16 - 14 - 6 = 24, and a longer value ends in an ellipsis.
  const QRectF textRect(kSidePadding + kSymbolSize + kSymbolGap, capsule.top(),
                        capsule.width() - 2 * kSidePadding - kSymbolSize - kSymbolGap,
                        capsule.height());
  painter.drawText(
      textRect, Qt::AlignLeft | Qt::AlignVCenter,
      QFontMetricsF(painter.font()).elidedText(value_, Qt::ElideRight, textRect.width()));
}

}  // namespace orvane
