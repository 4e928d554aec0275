#include "ui/windows/prompter_panel.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/desktop/qt_screen_list.h"

namespace orvane {

namespace {

QRectF primaryGeometry() {
  const QScreen* primary = QGuiApplication::primaryScreen();
  return primary ? QRectF(primary->geometry()) : QRectF();
}

class QtPrompterPanel final : public QWidget, public PrompterPanel {
 public:
  explicit QtPrompterPanel(AnswerDisplayMode mode) {
    Qt::WindowFlags flags = Qt::Tool | Qt::WindowDoesNotAcceptFocus;
    if (mode == AnswerDisplayMode::captionBar) {
      flags |= Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint;
      setAttribute(Qt::WA_TranslucentBackground);
    } else {
      flags |= Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    }
    setWindowFlags(flags);
    setWindowTitle(QStringLiteral("Orvane"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setProperty("orvanePanel", true);
    const platform::Size minimum = minimumWindowSize(mode);
    setMinimumSize(int(minimum.width), int(minimum.height));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
  }

  platform::Rect frame() const override {
    return platform::fromQtRect(QRectF(geometry()), primaryGeometry());
  }
  void setFrame(const platform::Rect& frame) override {
    setGeometry(platform::toQtRect(frame, primaryGeometry()).toRect());
  }
  void orderFront() override {
    if (!QWidget::isVisible()) show();
    raise();
  }
  void orderOut() override { hide(); }
  bool isVisible() const override { return QWidget::isVisible(); }
  void setLevel(PrompterPanelLevel level) override {
    const bool onTop = level != PrompterPanelLevel::normal;
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) return;
    // Changing a flag hides a shown window; it comes back where it was.
    const bool shown = QWidget::isVisible();
    const QRect kept = geometry();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    setGeometry(kept);
    if (shown) show();
  }
  void setContent(std::unique_ptr<QWidget> content) override {
    delete content_;
    content_ = content.release();
    if (content_) layout()->addWidget(content_);
  }

 protected:
  void moveEvent(QMoveEvent* event) override {
    QWidget::moveEvent(event);
    if (onFrameChanged) onFrameChanged();
  }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    if (onFrameChanged) onFrameChanged();
  }
  void closeEvent(QCloseEvent* event) override {
    // The controller tears the panel down itself.
    event->ignore();
    if (onClose) onClose();
  }

 private:
  QWidget* content_ = nullptr;
};

}  // namespace

std::unique_ptr<PrompterPanel> makeQtPrompterPanel(AnswerDisplayMode mode) {
  return std::make_unique<QtPrompterPanel>(mode);
}

}  // namespace orvane
