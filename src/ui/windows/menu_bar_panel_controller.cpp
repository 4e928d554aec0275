/*
 * Runs the tray icon and the small popover that opens from it. Installing repairs stored item
 * settings, creates the item once and sets its icon and tooltip; the session's running and paused
 * signals then lead back to updateStatusItem. A click either toggles the shell or toggles the
 * popover, which is built on first use, kept hidden between uses and placed beside the item or the
 * pointer. The popover closes on Escape or when its window is deactivated, so much of the code
 * here is about getting focus to it and noticing when that focus goes.
 */
#include "ui/windows/menu_bar_panel_controller.h"

#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "foundation/user_defaults.h"
#include "model/text/ui_text_app.h"
#include "session/translation_session_store.h"
#include "ui/design/design_color.h"
#include "ui/design/design_icons.h"

namespace orvane {

// Paused is tested first, so a session that is both running and paused shows as paused.
TrayState trayState(bool isRunning, bool isPaused) {
  if (isPaused) return TrayState::paused;
  return isRunning ? TrayState::running : TrayState::idle;
}

QString trayTitle(TrayState state) {
  switch (state) {
    case TrayState::idle:
      return UIText::trayIdleTitle();
    case TrayState::running:
      return UIText::trayRunningTitle();
    case TrayState::paused:
      return UIText::trayPausedTitle();
  }
  return {};
}

// No value means no dot. The dark variants are used whatever the desktop's scheme, matching the
// tone of the symbol in iconFor.
std::optional<QColor> trayDotColor(TrayState state) {
  switch (state) {
    case TrayState::idle:
      return std::nullopt;
    case TrayState::running:
      return DesignColor::danger.resolve(ColorScheme::dark);
    case TrayState::paused:
      return DesignColor::paused.resolve(ColorScheme::dark);
  }
  return std::nullopt;
}

const QStringList& StatusItemDefaultsRepair::positionKeys() {
  static const QStringList keys = {
      QStringLiteral("NSStatusItem Preferred Position Item-0"),
      QStringLiteral("NSStatusItem Preferred Position OrvaneMenuBarIcon"),
  };
  return keys;
}

const QStringList& StatusItemDefaultsRepair::visibilityKeys() {
  static const QStringList keys = {
      QStringLiteral("NSStatusItem Visible Item-0"),
      QStringLiteral("NSStatusItem Visible OrvaneMenuBarIcon"),
  };
  return keys;
}

// Removes stored values that would put the item out of reach or hide it, and returns the removed
// keys. With screens of 1440 and 1920, a position of 2500 goes and 1900 stays. Without any screen
// width `widest` is 0 and every numeric position is removed.
QStringList StatusItemDefaultsRepair::repair(UserDefaults& defaults,
                                             const QList<double>& screenWidths) {
  double widest = 0;
  for (const double width : screenWidths) widest = std::max(widest, width);
  QStringList removed;
  for (const QString& key : positionKeys()) {
    const QJsonValue stored = defaults.rawValue(key);
    // A missing key or a value that is not a number is left alone.
    if (!stored.isDouble()) continue;
    const double value = stored.toDouble();
    if (!std::isfinite(value) || value < 0 || widest <= 0 || value > widest) {
      defaults.remove(key);
      removed.append(key);
    }
  }
  for (const QString& key : visibilityKeys()) {
    if (!defaults.contains(key)) continue;
    // Only a stored value that converts to false is removed; true may stay.
    if (!defaults.convertedBool(key)) {
      defaults.remove(key);
      removed.append(key);
    }
  }
  return removed;
}

MenuBarPanelController::MenuBarPanelController(Dependencies dependencies, QObject* parent)
    : QObject(parent), deps_(std::move(dependencies)) {
  // Without a GUI application there is no focus to follow. Passing `this` as context ends the
  // connection with the controller.
  if (qGuiApp != nullptr) {
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            [this](QWindow* focus) { popoverFocusMoved(focus); });
  }
}

MenuBarPanelController::~MenuBarPanelController() {
  for (const auto& connection : connections_) QObject::disconnect(connection);
}

QWidget* MenuBarPanelController::popover() const { return popover_.get(); }

bool MenuBarPanelController::isPopoverShown() const {
  return popover_ != nullptr && popover_->isVisible();
}

void MenuBarPanelController::install(TranslationSessionStore* session) {
  if (session_ != session) {
    session_ = session;
    // The old popover's content was made for the previous session, so it is dropped and
    // showPopover builds a new one when next needed.
    closePopover();
    popover_.reset();
  }
  installStatusItem();
  updateStatusItem();
  observeSession();
}

void MenuBarPanelController::installStatusItem() {
  // One item serves for the controller's life. If the factory gave none, a later install tries
  // again.
  if (item_ != nullptr) return;
  // Runs before the item is made, so the bad values are gone by the time it exists.
  StatusItemDefaultsRepair::repair(deps_.defaults,
                                   deps_.screenWidths ? deps_.screenWidths() : QList<double>{});
  item_ = deps_.makeItem ? deps_.makeItem() : nullptr;
  if (item_ == nullptr) return;
  item_->onClick = [this](const platform::StatusItemClick& click) { handleClick(click); };
  // Starts from idle; install calls updateStatusItem straight afterwards, which corrects the icon
  // if the session is already active.
  shownState_ = TrayState::idle;
  item_->setIcon(iconFor(shownState_));
  item_->setToolTip(trayTitle(shownState_));
}

void MenuBarPanelController::updateStatusItem() {
  if (item_ == nullptr) return;
  const TrayState state =
      session_ ? trayState(session_->isRunning(), session_->isPaused()) : TrayState::idle;
  // The icon is rebuilt only when the state changes, as that loads and paints several images. The
  // tooltip is compared by its own text, so it is renewed even when the state is the same.
  if (state != shownState_) {
    shownState_ = state;
    item_->setIcon(iconFor(state));
  }
  const QString title = trayTitle(state);
  if (item_->toolTip() != title) item_->setToolTip(title);
}

void MenuBarPanelController::observeSession() {
  if (observing_ || session_ == nullptr) return;
  observing_ = true;
  const auto changed = [this] {
    if (session_ == nullptr) {
      observing_ = false;
      return;
    }
    updateStatusItem();
  };
  connections_.push_back(
      connect(session_.data(), &TranslationSessionStore::isRunningChanged, this, changed));
  connections_.push_back(
      connect(session_.data(), &TranslationSessionStore::isPausedChanged, this, changed));
  // When the session is destroyed its connections are dropped and the flag is cleared, so that a
  // later install can observe a new one.
  connections_.push_back(connect(session_.data(), &QObject::destroyed, this, [this] {
    observing_ = false;
    for (const auto& connection : connections_) QObject::disconnect(connection);
    connections_.clear();
  }));
}

// Builds one icon holding the symbol in several sizes, each tinted and, unless idle, marked with a
// coloured dot. Image files that are missing or fail to load are skipped.
QIcon MenuBarPanelController::iconFor(TrayState state) {
  QIcon icon;
  const QStringList files = {QStringLiteral(":/MenuBarIcon.png"),
                             QStringLiteral(":/MenuBarIcon@2x.png"),
                             QStringLiteral(":/MenuBarIcon@3x.png")};
  // Trays have no template images: the symbol is drawn in a tone readable on dark and light bars.
  const QColor neutral = DesignColor::textSecondary.resolve(ColorScheme::dark);
  QList<QImage> images;
  for (const QString& file : files) {
    QImage image;
    if (!QFile::exists(file) || !image.load(file)) continue;
    // The reader takes "@2x" in a name for a pixel ratio; here a pixel is a pixel, so the dot
    // lands on the image at every size.
    image.setDevicePixelRatio(1);
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The mark is a black template shape: only its outline is kept, in the tray's tone.
    QPainter tint(&image);
    // SourceIn keeps the alpha already in the image and replaces its colour with the fill.
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(image.rect(), neutral);
    tint.end();
    images.append(image);
  }
  // Only if no file could be used is the symbol drawn instead, at one, two and three times the
  // icon size.
  if (images.isEmpty()) {
    for (const int scale : {1, 2, 3}) {
      images.append(DesignIcons::render(QStringLiteral("captions.bubble"),
                                        QSize(kIconSize * scale, kIconSize * scale), neutral));
    }
  }
  const std::optional<QColor> dot = trayDotColor(state);
  for (QImage image : images) {
    if (image.isNull()) continue;
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (dot) {
      // Dot measures are given in units of the plain icon size. In an image twice that wide the
      // scale is 2, so the dot ends 4 pixels from the right edge and starts 6 from the top.
      const double scale = image.width() / static_cast<double>(kIconSize);
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      const QRectF circle((kIconSize - kDotSize - 2) * scale, 3 * scale, kDotSize * scale,
                          kDotSize * scale);
      painter.setPen(QPen(QColor(0, 0, 0, 89), scale));
      painter.setBrush(*dot);
      // Pulled in by half the pen's width, so the outline stays inside the circle instead of
      // spilling over it.
      painter.drawEllipse(circle.adjusted(scale / 2, scale / 2, -scale / 2, -scale / 2));
    }
    icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

void MenuBarPanelController::handleClick(const platform::StatusItemClick& click) {
  if (item_ == nullptr) return;
  // A click with Control held counts as a right click and toggles the popover.
  if (click.button == platform::StatusItemButton::right || click.control) {
    if (isPopoverShown()) {
      closePopover();
    } else {
      showPopover();
    }
    return;
  }
  if (click.button != platform::StatusItemButton::left) return;
  // A plain left click belongs to the shell, so an open popover gives way first.
  closePopover();
  if (deps_.toggleShell) deps_.toggleShell();
}

void MenuBarPanelController::showPopover() {
  if (popover_ == nullptr) {
    // Not a Qt popup: Qt closes those whenever the application loses its activation, which the
    // shell's panel ends for a moment when a collapse takes its focus away. The popover closes
    // itself when it loses the focus it takes, or on Escape.
    popover_ = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint |
                                                      Qt::X11BypassWindowManagerHint |
                                                      Qt::WindowStaysOnTopHint);
    // The filter brings the popover's key, deactivation and layout events to eventFilter, on which
    // closing and resizing depend.
    popover_->installEventFilter(this);
    popover_->setObjectName(QStringLiteral("orvane.trayPopover"));
    auto* layout = new QVBoxLayout(popover_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    if (deps_.makePopoverContent) {
      if (auto content = deps_.makePopoverContent(session_.data())) {
        // The layout hands the content to the popover widget, which deletes it; hence the release.
        layout->addWidget(content.release());
      }
    }
  }
  fitPopover();
  const QPoint pointer = deps_.pointer ? deps_.pointer() : QCursor::pos();
  const std::optional<QRect> itemRect = item_ ? item_->geometry() : std::nullopt;
  // The anchor only selects the screen. An item that cannot tell its geometry is replaced by the
  // pointer.
  const QPoint anchor = itemRect ? itemRect->center() : pointer;
  // Stays empty if there is no screen at all, and popoverOrigin then skips its bounds.
  QRect screenRect(0, 0, 0, 0);
  if (QScreen* screen = QGuiApplication::screenAt(anchor)) {
    screenRect = screen->availableGeometry();
  } else if (QScreen* primary = QGuiApplication::primaryScreen()) {
    screenRect = primary->availableGeometry();
  }
  popover_->move(popoverOrigin(itemRect, pointer, screenRect));
  // Reset before showing, because the focus may move as soon as the window appears.
  popoverHadFocus_ = false;
  popover_->show();
  popover_->raise();
  popover_->activateWindow();
}

// Content without a usable height, 0 or less, gets the full height; taller content is cut to it.
int MenuBarPanelController::popoverHeight(int contentHeight) {
  return contentHeight > 0 ? std::min(contentHeight, kPopoverHeight) : kPopoverHeight;
}

void MenuBarPanelController::fitPopover() {
  // As high as its content, which grows by a button while a session runs: no empty lower half.
  QLayout* layout = popover_->layout();
  // Content whose height depends on its width, such as wrapped text, is measured at the popover's
  // fixed width.
  const int wanted = layout == nullptr             ? 0
                     : layout->hasHeightForWidth() ? layout->totalHeightForWidth(kPopoverWidth)
                                                   : layout->totalSizeHint().height();
  popover_->setFixedSize(kPopoverWidth, popoverHeight(wanted));
}

bool MenuBarPanelController::eventFilter(QObject* watched, QEvent* event) {
  if (watched != popover_.get()) return false;
  // Sent when the content's layout changes, so an open popover grows or shrinks with it.
  if (event->type() == QEvent::LayoutRequest) fitPopover();
  const bool escape =
      event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
  if (escape || event->type() == QEvent::WindowDeactivate) closePopover();
  // Only Escape is swallowed; the other events go on to the popover.
  return escape;
}

// Remembers whether the popover has had the focus since it was shown. Once it has, it never asks
// again, so a real loss can close it.
void MenuBarPanelController::popoverFocusMoved(QWindow* focus) {
  if (!isPopoverShown()) return;
  if (focus != nullptr && focus == popover_->windowHandle()) {
    popoverHadFocus_ = true;
    return;
  }
  // The shell folding away as the popover opens hides and shows its panel, which can take the
  // focus the popover asked for: the popover asks again, or it would stay open without the focus
  // whose loss closes it.
  if (!popoverHadFocus_) popover_->activateWindow();
}

void MenuBarPanelController::closePopover() {
  // Hides without destroying, so the content is there for the next opening.
  if (isPopoverShown()) popover_->hide();
}

QPoint MenuBarPanelController::popoverOrigin(std::optional<QRect> item, QPoint pointer,
                                             QRect screen) {
  QPoint origin =
      item ? QPoint(item->center().x() - kPopoverWidth / 2, item->bottom() + 1) : pointer;
  if (screen.isValid() && !screen.isEmpty()) {
    // A tray at the bottom of the screen: the popover opens above the item instead.
    if (origin.y() + kPopoverHeight > screen.bottom() + 1) {
      origin.setY((item ? item->top() : pointer.y()) - kPopoverHeight);
    }
    // On a screen narrower than the popover the upper limit would fall below the lower one, which
    // std::clamp does not allow; the max makes both equal and the left edge wins. The vertical
    // clamp works the same way.
    origin.setX(std::clamp(origin.x(), screen.left(),
                           std::max(screen.left(), screen.right() + 1 - kPopoverWidth)));
    origin.setY(std::clamp(origin.y(), screen.top(),
                           std::max(screen.top(), screen.bottom() + 1 - kPopoverHeight)));
  }
  return origin;
}

}  // namespace orvane
