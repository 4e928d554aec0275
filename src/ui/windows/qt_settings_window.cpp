#include "ui/windows/qt_settings_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

#include "foundation/user_defaults.h"
#include "model/text/ui_text_settings.h"
#include "platform/desktop/dialog_stacking.h"
#include "platform/desktop/qt_screen_list.h"
#include "platform/desktop/rect.h"

namespace orvane {

namespace {

QRectF primaryGeometry() {
  const QScreen* primary = QGuiApplication::primaryScreen();
  return primary ? QRectF(primary->geometry()) : QRectF();
}

}  // namespace

class QtSettingsWindow::Host final : public QWidget {
 public:
  Host(QtSettingsWindow& owner, UserDefaults& defaults) : owner_(owner), defaults_(defaults) {}

  void saveFrame() {
    if (restoring_ || !isVisible()) return;
    const auto frame = platform::fromQtRect(QRectF(geometry()), primaryGeometry());
    defaults_.set(SettingsWindowController::kFrameKey, platform::rectToString(frame));
  }

  void restoreFrame() {
    restoring_ = true;
    const auto saved = defaults_.stringValue(SettingsWindowController::kFrameKey);
    const platform::Rect frame = saved ? platform::rectFromString(*saved) : platform::Rect{};
    if (frame.width >= kMinimumWidth && frame.height >= kMinimumHeight && frame.isFinite()) {
      setGeometry(platform::toQtRect(frame, primaryGeometry()).toRect());
    } else {
      QRect centred(0, 0, kContentWidth, kContentHeight);
      if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        centred.moveCenter(primary->availableGeometry().center());
      }
      setGeometry(centred);
    }
    restoring_ = false;
  }

 protected:
  void closeEvent(QCloseEvent* event) override {
    // The window is kept for the next opening.
    event->ignore();
    hide();
    if (owner_.onClose) owner_.onClose();
  }
  void keyPressEvent(QKeyEvent* event) override {
    // Reached only when nothing inside took the key (a menu, a dialog, an editor's way back).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
      event->accept();
      close();
      return;
    }
    QWidget::keyPressEvent(event);
  }
  void moveEvent(QMoveEvent* event) override {
    QWidget::moveEvent(event);
    saveFrame();
  }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    // A window manager that ignores the size hints (or none) may make it smaller than its
    // sidebar and page need: take the minimum back.
    if (width() < minimumWidth() || height() < minimumHeight()) {
      resize(size().expandedTo(minimumSize()));
      return;
    }
    saveFrame();
  }

 private:
  QtSettingsWindow& owner_;
  UserDefaults& defaults_;
  bool restoring_ = false;
};

QtSettingsWindow::QtSettingsWindow(UserDefaults& defaults, std::unique_ptr<QWidget> content)
    : host_(std::make_unique<Host>(*this, defaults)) {
  host_->setObjectName(kObjectName);
  // Opened by the user: above the answers' panels while it is active, as a dialog is.
  platform::DialogStacking::keepLikeADialog(*host_);
  host_->setWindowTitle(UIText::settingsWindowTitle());
  host_->setMinimumSize(kMinimumWidth, kMinimumHeight);
  auto* layout = new QVBoxLayout(host_.get());
  layout->setContentsMargins(0, 0, 0, 0);
  if (content) layout->addWidget(content.release());
  host_->restoreFrame();
  // Without a window manager nothing else closes it.
  auto* closeKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), host_.get());
  closeKey->setObjectName(QStringLiteral("orvane.settings.closeShortcut"));
  QObject::connect(closeKey, &QShortcut::activated, host_.get(),
                   [host = host_.get()] { host->close(); });
}

QtSettingsWindow::~QtSettingsWindow() = default;

bool QtSettingsWindow::isMinimized() const { return host_->isMinimized(); }

void QtSettingsWindow::restore() {
  host_->setWindowState(host_->windowState() & ~Qt::WindowMinimized);
}

void QtSettingsWindow::bringToFront() {
  host_->show();
  host_->raise();
  host_->activateWindow();
}

void QtSettingsWindow::close() { host_->close(); }

QWidget& QtSettingsWindow::widget() { return *host_; }

}  // namespace orvane
