/*
 * Shows the capture session in a small panel: a header with a state dot and status text, two
 * chips, and a card with the main, open-panel and pause buttons. The free functions turn a phase
 * into plain button and chip contents; refresh() reads the session, calls them and hands the
 * results to the widgets. It runs at the end of the constructor and again on signals from the
 * session and the appearance. Clicks go the other way, to the session or to the caller's
 * callbacks, and change no widget here: the new state comes back through the signals. The painted
 * widgets hold a reference to the appearance, which must outlive them.
 */
#include "ui/notch/menu_bar_status_view.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "model/text/ui_text_notch.h"
#include "platform/desktop/desktop_appearance.h"
#include "session/translation_session_store.h"
#include "ui/design/brand_mark.h"
#include "ui/design/button_styles.h"
#include "ui/design/design_font.h"
#include "ui/design/design_icons.h"
#include "ui/design/surfaces.h"

namespace orvane {

namespace {

QString elided(const QString& text, const QFont& font, double width, double minimumScale,
               QFont* used) {
  // Shrinks down to `minimumScale` before it cuts.
  QFont font2 = font;
  const double natural = QFontMetricsF(font).horizontalAdvance(text);
  if (natural > width && natural > 0) {
    const double scale = std::max(minimumScale, width / natural);
    // A font has a point size or a pixel size, never both: asking for the other one is refused.
    if (font.pixelSize() > 0) {
      // int() drops the fraction, so the size is rounded down to stay within the scale: 13 at 0.82
      // is 10.66 and becomes 10. QFont refuses a pixel size of zero, hence the floor of 1.
      font2.setPixelSize(std::max(1, int(font.pixelSize() * scale)));
    } else if (font.pointSizeF() > 0) {
      font2.setPointSizeF(font.pointSizeF() * scale);
    }
  }
  *used = font2;
  return QFontMetricsF(font2).elidedText(text, Qt::ElideRight, width);
}

// A plain button that shows a chip.
class ChipButton : public QAbstractButton {
 public:
  ChipButton(const MenuBarChip& chip, const platform::DesktopAppearance& appearance,
             QWidget* parent)
      : QAbstractButton(parent), chip_(chip), appearance_(appearance) {
    setText(chip.text);
    setToolTip(chip.help);
    setAccessibleName(chip.text);
    setCursor(Qt::PointingHandCursor);
  }
  // toSize() rounds to the nearest integer, and the extra pixel is the one that paintEvent()
  // leaves free at the right and bottom: a chip 60.4 wide gives 60, then 61, of which 60 are
  // painted.
  QSize sizeHint() const override {
    const QSizeF text = QFontMetricsF(DesignFont::chip.font()).size(Qt::TextSingleLine, chip_.text);
    return chipSize(text, !chip_.systemImage.isEmpty()).toSize() + QSize(1, 1);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isDown() ? 0.78 : 1.0);
    paintChip(painter, QRectF(rect()).adjusted(0, 0, -1, -1), chip_.text, chip_.systemImage,
              chip_.tint, colorSchemeOf(appearance_));
  }

 private:
  MenuBarChip chip_;
  const platform::DesktopAppearance& appearance_;
};

// Takes a function and not a color, so each repaint asks anew: the owner only has to call update()
// when the state changes.
class StateDot : public QWidget {
 public:
  StateDot(std::function<ColorToken()> color, const platform::DesktopAppearance& appearance,
           QWidget* parent)
      : QWidget(parent), color_(std::move(color)), appearance_(appearance) {
    setFixedSize(7, 7);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color_().resolve(colorSchemeOf(appearance_)));
    painter.drawEllipse(QRectF(rect()));
  }

 private:
  std::function<ColorToken()> color_;
  const platform::DesktopAppearance& appearance_;
};

class RaisedCard : public QWidget {
 public:
  RaisedCard(const platform::DesktopAppearance& appearance, QWidget* parent)
      : QWidget(parent), appearance_(appearance) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintRaisedSurface(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5),
                       colorSchemeOf(appearance_));
  }

 private:
  const platform::DesktopAppearance& appearance_;
};

// Idle, running and paused have fixed texts. The phases in transition leave the switch and show
// the session's own status message.
QString phaseSubtitle(CapturePhase phase, const QString& statusMessage) {
  switch (phase) {
    case CapturePhase::idle:
      return UIText::menuBarReady();
    case CapturePhase::running:
      return UIText::menuBarLive();
    case CapturePhase::paused:
      return UIText::menuBarPaused();
    case CapturePhase::starting:
    case CapturePhase::reconnecting:
    case CapturePhase::finishing:
      break;
  }
  return statusMessage;
}

}  // namespace

ColorToken menuBarStateDotColor(CapturePhase phase) {
  switch (phase) {
    case CapturePhase::idle:
      return DesignColor::textSecondary;
    case CapturePhase::running:
      return DesignColor::success;
    default:
      return DesignColor::warning;
  }
}

// Title and icon have to match what the click handler in the constructor below does: start when
// idle, stop or cancel otherwise. The fields are given by position, and the last flag is whether
// the button is enabled.
IconPanelButtonContent menuBarMainButton(CapturePhase phase, const QString& statusMessage) {
  const QString subtitle = phaseSubtitle(phase, statusMessage);
  switch (phase) {
    case CapturePhase::idle:
      return {QStringLiteral("play.fill"),
              UIText::menuBarStart(),
              subtitle,
              DesignColor::accent,
              true,
              true};
    case CapturePhase::starting:
    case CapturePhase::reconnecting:
      return {QStringLiteral("xmark"),
              UIText::menuBarCancel(),
              subtitle,
              DesignColor::danger,
              false,
              true};
    case CapturePhase::running:
    case CapturePhase::paused:
      return {QStringLiteral("stop.fill"),
              UIText::menuBarStop(),
              subtitle,
              DesignColor::danger,
              false,
              true};
    case CapturePhase::finishing:
      break;
  }
  // Reached for finishing. A disabled button emits no clicked(), so a click cannot ask a finishing
  // session to stop again.
  return {QStringLiteral("hourglass"),
          UIText::menuBarFinishing(),
          subtitle,
          DesignColor::danger,
          false,
          false};
}

IconPanelButtonContent menuBarOpenPanelButton() {
  return {QStringLiteral("macwindow"),
          UIText::menuBarOpenPanel(),
          QString(),
          DesignColor::textSecondary,
          false,
          true};
}

// Gives nothing while no session runs, and the view then hides the button. The title follows
// `isPaused` but the subtitle follows the phase, so a phase in transition shows the status message
// under either title. Finishing keeps the button in place but disabled.
std::optional<IconPanelButtonContent> menuBarPauseButton(const CaptureControlState& state,
                                                         const QString& statusMessage) {
  if (!state.isRunning) return std::nullopt;
  const auto phase = capturePhase(state);
  const QString subtitle = phaseSubtitle(phase, statusMessage);
  const bool enabled = !state.isFinishing;
  if (state.isPaused) {
    return IconPanelButtonContent{QStringLiteral("play.fill"),
                                  UIText::menuBarResume(),
                                  subtitle,
                                  DesignColor::accent,
                                  true,
                                  enabled};
  }
  return IconPanelButtonContent{QStringLiteral("pause.fill"),
                                UIText::menuBarPause(),
                                subtitle,
                                DesignColor::warning,
                                false,
                                enabled};
}

MenuBarChip menuBarSettingsChip() {
  return {UIText::menuBarSettings(), QStringLiteral("gearshape"), DesignColor::textSecondary,
          UIText::menuBarOpenSettings()};
}

MenuBarChip menuBarQuitChip() {
  return {UIText::menuBarQuitChip(), QStringLiteral("power"), DesignColor::danger,
          UIText::menuBarQuitHelp()};
}

IconPanelButtonLabel::IconPanelButtonLabel(const platform::DesktopAppearance& appearance,
                                           QWidget* parent)
    : QAbstractButton(parent), appearance_(appearance) {
  setCursor(Qt::PointingHandCursor);
  setMinimumHeight(38);
  // The fixed height comes from sizeHint(), so whatever changes the hint must call
  // updateGeometry(), as setContent() does for a subtitle that comes or goes.
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void IconPanelButtonLabel::setContent(const IconPanelButtonContent& content) {
  content_ = content;
  setEnabled(content.isEnabled);
  setToolTip(content.title);
  // The button paints its texts itself, without setText(), so a screen reader knows it by the name
  // and description set here.
  setAccessibleName(content.title);
  setAccessibleDescription(content.subtitle);
  updateGeometry();
  update();
}

// The 12 is the inset of 6 above and below in paintEvent(), the 1 the gap between the lines;
// change them together with the painting. Heights of 17 and 14 give 17 + 1 + 14 + 12 = 44; a title
// alone gives 29, which is raised to 38.
QSize IconPanelButtonLabel::sizeHint() const {
  const double titleHeight =
      QFontMetricsF(DesignFont::body.withWeight(QFont::DemiBold).font()).height();
  const double subtitleHeight =
      content_.subtitle.isEmpty()
          ? 0
          : 1 + QFontMetricsF(DesignFont::footnote.withWeight(QFont::Medium).font()).height();
  return QSize(200, std::max(38, int(std::ceil(titleHeight + subtitleHeight + 12))));
}

void IconPanelButtonLabel::enterEvent(QEnterEvent* event) {
  hovering_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void IconPanelButtonLabel::leaveEvent(QEvent* event) {
  hovering_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void IconPanelButtonLabel::paintEvent(QPaintEvent*) {
  const auto scheme = colorSchemeOf(appearance_);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setOpacity(!isEnabled() ? 0.5 : isDown() ? 0.78 : 1.0);
  const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  paintInteractiveSurface(painter, bounds, content_.isSelected, hovering_ ? 1.0 : 0.0,
                          content_.tint, scheme);
  const QRectF inner = QRectF(rect()).adjusted(8, 6, -8, -6);
  const QColor tint = content_.tint.resolve(scheme);
  // The icon, 16 wide, sits in a column of 22 with 3 on either side; the text starts 9 after that
  // column.
  const QRectF icon(inner.left() + 3, inner.center().y() - 8, 16, 16);
  if (!DesignIcons::paint(painter, icon, content_.systemImage, tint)) {
    // A symbol the icon table lacks ("hourglass"): a plain window outline keeps
    // the row's icon column filled.
    painter.save();
    painter.setPen(QPen(tint, 1.5));
    painter.setBrush(Qt::NoBrush);
    const QRectF frame = icon.adjusted(1, 2.5, -1, -2.5);
    painter.drawRoundedRect(frame, 2, 2);
    painter.drawLine(QPointF(frame.left(), frame.top() + 3.5),
                     QPointF(frame.right(), frame.top() + 3.5));
    painter.restore();
  }
  const QRectF chevron(inner.right() - 9, inner.center().y() - 4.5, 9, 9);
  DesignIcons::paint(painter, chevron, QStringLiteral("chevron.right"),
                     DesignColor::textTertiary.resolve(scheme));
  const double textLeft = inner.left() + 22 + 9;
  // At a width of 200, `inner` runs from 8 to 192, the chevron starts at 183 and the text at 39,
  // which leaves 183 - 9 - 39 = 135.
  const double textWidth = chevron.left() - 9 - textLeft;
  const QFont titleFont = DesignFont::body.withWeight(QFont::DemiBold).font();
  const QFont subtitleFont = DesignFont::footnote.withWeight(QFont::Medium).font();
  const double titleHeight = QFontMetricsF(titleFont).height();
  const double subtitleHeight =
      content_.subtitle.isEmpty() ? 0 : 1 + QFontMetricsF(subtitleFont).height();
  // Centers title and subtitle as one block. The heights are those of the fonts at full size, so
  // the rows stay put when elided() picks a smaller one.
  double y = inner.center().y() - (titleHeight + subtitleHeight) / 2;
  QFont used;
  QString title = elided(content_.title, titleFont, textWidth, 0.82, &used);
  painter.setFont(used);
  painter.setPen(DesignColor::textPrimary.resolve(scheme));
  painter.drawText(QRectF(textLeft, y, textWidth, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   title);
  if (!content_.subtitle.isEmpty()) {
    // subtitleHeight includes the gap of 1: it is added to the position here and taken off the
    // rectangle below.
    y += titleHeight + 1;
    const QString subtitle = elided(content_.subtitle, subtitleFont, textWidth, 0.78, &used);
    painter.setFont(used);
    painter.setPen(tint);
    painter.drawText(QRectF(textLeft, y, textWidth, subtitleHeight - 1),
                     Qt::AlignLeft | Qt::AlignVCenter, subtitle);
  }
}

MenuBarStatusView::MenuBarStatusView(Dependencies dependencies, QWidget* parent)
    : QWidget(parent), deps_(std::move(dependencies)), session_(&deps_.session) {
  setFixedWidth(kWidth);
  const auto scheme = [this] { return colorSchemeOf(deps_.appearance); };
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(16, 16, 16, 16);
  root->setSpacing(12);

  auto* header = new QHBoxLayout();
  header->setSpacing(12);
  header->addWidget(new BrandMark(40, BrandIconCache::shared(), this));
  auto* titles = new QVBoxLayout();
  titles->setSpacing(4);
  title_ = new QLabel(QStringLiteral("Orvane"), this);
  title_->setFont(DesignFont::title.font());
  titles->addWidget(title_);
  auto* stateRow = new QHBoxLayout();
  stateRow->setSpacing(8);
  dot_ = new StateDot([this] { return stateDotColor(); }, deps_.appearance, this);
  stateRow->addWidget(dot_, 0, Qt::AlignVCenter);
  status_ = new QLabel(this);
  status_->setFont(DesignFont::footnote.font());
  status_->setWordWrap(true);
  stateRow->addWidget(status_, 1);
  titles->addLayout(stateRow);
  header->addLayout(titles, 1);
  root->addLayout(header);

  auto* chips = new QHBoxLayout();
  chips->setSpacing(12);
  settingsChip_ = new ChipButton(menuBarSettingsChip(), deps_.appearance, this);
  quitChip_ = new ChipButton(menuBarQuitChip(), deps_.appearance, this);
  settingsChip_->setObjectName(QStringLiteral("orvane.tray.settingsChip"));
  quitChip_->setObjectName(QStringLiteral("orvane.tray.quitChip"));
  chips->addWidget(settingsChip_);
  chips->addStretch();
  chips->addWidget(quitChip_);
  root->addLayout(chips);
  connect(settingsChip_, &QAbstractButton::clicked, this, [this] {
    if (deps_.openSettings) deps_.openSettings();
  });
  connect(quitChip_, &QAbstractButton::clicked, this, [this] {
    if (deps_.requestQuit) deps_.requestQuit();
  });

  card_ = new RaisedCard(deps_.appearance, this);
  auto* cardColumn = new QVBoxLayout(card_);
  cardColumn->setContentsMargins(8, 8, 8, 8);
  cardColumn->setSpacing(4);
  mainButton_ = new IconPanelButtonLabel(deps_.appearance, card_);
  openPanelButton_ = new IconPanelButtonLabel(deps_.appearance, card_);
  pauseButton_ = new IconPanelButtonLabel(deps_.appearance, card_);
  mainButton_->setObjectName(QStringLiteral("orvane.tray.mainButton"));
  openPanelButton_->setObjectName(QStringLiteral("orvane.tray.openPanelButton"));
  pauseButton_->setObjectName(QStringLiteral("orvane.tray.pauseButton"));
  cardColumn->addWidget(mainButton_);
  cardColumn->addWidget(openPanelButton_);
  cardColumn->addWidget(pauseButton_);
  root->addWidget(card_);
  root->addStretch();

  // Reads the phase at the click and not from the button's last content. When idle, the caller's
  // own start function takes the place of the session's if there is one; in the other phases
  // Cancel and Stop both come down to stopIfActive().
  connect(mainButton_, &QAbstractButton::clicked, this, [this] {
    if (!session_) return;
    if (phase() == CapturePhase::idle) {
      if (deps_.startSession) {
        deps_.startSession();
      } else {
        session_->startSession();
      }
    } else {
      session_->stopIfActive();
    }
  });
  connect(openPanelButton_, &QAbstractButton::clicked, this, [this] {
    if (deps_.openPanel) deps_.openPanel();
  });
  connect(pauseButton_, &QAbstractButton::clicked, this, [this] {
    if (!session_) return;
    if (session_->isPaused()) {
      session_->resumeSession();
    } else {
      session_->pauseSession();
    }
  });

  // The four signals share one signature, which the list needs to deduce a single type; a signal
  // with other parameters needs its own connect(). A change that fires several of them refreshes
  // several times with the same result, since refresh() sets the widgets from the current state.
  for (auto signal :
       {&TranslationSessionStore::isRunningChanged, &TranslationSessionStore::isStartingChanged,
        &TranslationSessionStore::isPausedChanged,
        &TranslationSessionStore::statusMessageChanged}) {
    connect(session_, signal, this, [this] { refresh(); });
  }
  // The label palettes hold resolved colors, so a change of color scheme needs refresh() and not a
  // mere repaint.
  connect(&deps_.appearance, &platform::DesktopAppearance::changed, this, [this] { refresh(); });
  (void)scheme;
  // Last, because refresh() uses the labels, the dot and the buttons made above.
  refresh();
}

CapturePhase MenuBarStatusView::phase() const {
  return session_ ? capturePhase(captureControlState(*session_)) : CapturePhase::idle;
}

// One snapshot of the state feeds both the main and the pause button, so the two agree. Without a
// session the last contents stay as they are.
void MenuBarStatusView::refresh() {
  if (!session_) return;
  const auto scheme = colorSchemeOf(deps_.appearance);
  const auto state = captureControlState(*session_);
  const auto current = capturePhase(state);
  const QString& message = session_->statusMessage();

  QPalette titlePalette = title_->palette();
  titlePalette.setColor(QPalette::WindowText, DesignColor::textPrimary.resolve(scheme));
  title_->setPalette(titlePalette);
  QPalette statusPalette = status_->palette();
  statusPalette.setColor(QPalette::WindowText, DesignColor::textSecondary.resolve(scheme));
  status_->setPalette(statusPalette);
  // At most two lines: the rest is cut with an ellipsis.
  const QFontMetricsF metrics(status_->font());
  // What the row leaves for the text: 32 for the outer margins, 40 for the brand mark, 12 and 8
  // for the spacings and 7 for the dot, 99 in all. Keep it in step with the constructor's layout.
  const double lineWidth = kWidth - 32 - 40 - 12 - 7 - 8;
  // Word wrap can leave the end of the first line unused, so 20 is held back from the width of two
  // lines: with a line of 200, text is cut beyond 380.
  const QString twoLines = metrics.elidedText(message, Qt::ElideRight, lineWidth * 2 - 20);
  status_->setText(twoLines);
  status_->setMaximumHeight(int(std::ceil(metrics.lineSpacing() * 2)));

  mainButton_->setContent(menuBarMainButton(current, message));
  openPanelButton_->setContent(menuBarOpenPanelButton());
  const auto pause = menuBarPauseButton(state, message);
  // A hidden widget takes no room in the layout, so the card closes up. The content is set only
  // when there is one to read.
  pauseButton_->setVisible(pause.has_value());
  if (pause) pauseButton_->setContent(*pause);
  dot_->update();
  update();
}

void MenuBarStatusView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), DesignColor::canvas.resolve(colorSchemeOf(deps_.appearance)));
}

}  // namespace orvane
