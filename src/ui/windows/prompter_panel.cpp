#include "ui/windows/prompter_panel.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/desktop/qt_screen_list.h"

namespace orvane {

namespace {

QRectF primaryGeometry() {
  const QScreen* primary = QGuiApplication::primaryScreen();
  return primary ? QRectF(primary->geometry()) : QRectF();
}

class QtPrompterPanel final : public QWidget, public PrompterPanel {
 public:
  explicit QtPrompterPanel(AnswerDisplayMode mode) : mode_(mode) {
    // The window form takes the focus when clicked, as a window does; the bar never.
    Qt::WindowFlags flags = Qt::Tool;
    if (mode == AnswerDisplayMode::captionBar) {
      flags |= Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint | Qt::WindowDoesNotAcceptFocus;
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
    if (content_) {
      layout()->addWidget(content_);
      content_->installEventFilter(this);
    }
    applyMinimum();
  }

 protected:
  void moveEvent(QMoveEvent* event) override {
    QWidget::moveEvent(event);
    if (onFrameChanged) onFrameChanged();
  }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    // The fixed rows' insets are known once laid out.
    applyMinimum();
    // Made smaller than its minimum from outside (a window manager that ignores the hints):
    // taken back, so that the fixed rows show whole.
    if (width() < minimumWidth() || height() < minimumHeight()) {
      resize(size().expandedTo(minimumSize()));
      return;
    }
    if (onFrameChanged) onFrameChanged();
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The content's fixed rows may change (another language, another layout).
    if (watched == content_ && event->type() == QEvent::LayoutRequest) applyMinimum();
    return QWidget::eventFilter(watched, event);
  }
  bool event(QEvent* event) override {
    if (event->type() == QEvent::LayoutRequest) applyMinimum();
    return QWidget::event(event);
  }
  void closeEvent(QCloseEvent* event) override {
    // The controller tears the panel down itself.
    event->ignore();
    if (onClose) onClose();
  }

 private:
  void applyMinimum() {
    QSize content =
        content_ ? content_->minimumSizeHint().expandedTo(content_->minimumSize()) : QSize();
    if (content_) {
      for (const QWidget* row : content_->findChildren<QWidget*>()) {
        if (!row->property(kFixedRowProperty).toBool() || row->isHidden()) continue;
        const int inset = std::max(0, row->mapTo(content_, QPoint(0, 0)).x());
        content.setWidth(std::max(content.width(), row->sizeHint().width() + 2 * inset));
      }
    }
    const platform::Size minimum = prompterPanelMinimum(
        mode_, platform::Size{double(content.width()), double(content.height())});
    const QSize size(int(std::ceil(minimum.width)), int(std::ceil(minimum.height)));
    if (minimumSize() != size) setMinimumSize(size);
  }

  AnswerDisplayMode mode_;
  QWidget* content_ = nullptr;
};

}  // namespace

platform::Size prompterPanelMinimum(AnswerDisplayMode mode, platform::Size contentMinimum) {
  const platform::Size form = minimumWindowSize(mode);
  // The caption bar is sized by its own grip and need; its floor is the form's.
  if (mode == AnswerDisplayMode::captionBar) return form;
  const auto valid = [](double value) { return std::isfinite(value) ? value : 0.0; };
  return {std::max(form.width, valid(contentMinimum.width)),
          std::max(form.height, valid(contentMinimum.height))};
}

std::unique_ptr<PrompterPanel> makeQtPrompterPanel(AnswerDisplayMode mode) {
  return std::make_unique<QtPrompterPanel>(mode);
}

}  // namespace orvane
