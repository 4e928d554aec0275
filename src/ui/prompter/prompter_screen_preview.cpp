/*
 * Draws a reduced picture of a screen with the prompter panel on it, using a graphics scene laid
 * out at full screen size and a view that scales it down. The geometry object decides where things
 * go: the setters update it and call rebuildPanel, which puts a new panel widget into a proxy and
 * ends in placePanel. Fit reports travel the other way, from the content through fitSink to
 * fitReported, which posts another placePanel. A shared generation number ties each of these
 * callbacks to the panel it was made for, so one left over from a replaced panel or a destroyed
 * preview does nothing.
 */
#include "ui/prompter/prompter_screen_preview.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsItem>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <cmath>

#include "model/text/ui_text_layout_editor.h"
#include "platform/desktop/desktop_appearance.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/design/design_icons.h"
#include "ui/design/notch_shape.h"
#include "ui/design/scroll_edges.h"
#include "ui/prompter/prompter_content_view.h"
#include "ui/prompter/prompter_panel_body.h"
#include "ui/windows/prompter_model.h"
#include "ui/windows/prompter_source.h"

namespace orvane {

namespace {

// These sizes are in full-size screen units, and the view's transform shrinks them with the rest
// of the picture: at a scale of 0.5 this radius of 22 appears as 11.
constexpr double kScreenCorner = 22;
constexpr double kNotchCorner = 10;
constexpr NotchShape kPanelShape{12, 24};
constexpr double kSidePadding = 12;
constexpr double kContentSide = 18;
constexpr double kContentTop = 6;
constexpr double kContentBottom = 14;

// Channels run from 0 to 1, and an alpha of 1 is opaque.
QColor rgb(double red, double green, double blue, double alpha = 1) {
  return QColor::fromRgbF(static_cast<float>(red), static_cast<float>(green),
                          static_cast<float>(blue), static_cast<float>(alpha));
}

// The notch form's panel as the notch answer window draws it: the outline hanging from the top
// edge, a header beside the notch with the recording dot, a clock and the collapse chevron, and
// the content under it.
class NotchPanelReplica final : public QWidget {
 public:
  NotchPanelReplica(double opacity, double notchWidth, double notchHeight)
      : opacity_(opacity), notchWidth_(notchWidth), notchHeight_(notchHeight) {
    // Only the outline is painted, so the area around it has to stay transparent for the desktop
    // picture to show through.
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
  }

  // Places the content at once, since no resize need follow. The replica keeps only a guarded
  // pointer; the content is owned through its widget parent.
  void setContent(QWidget* content) {
    content_ = content;
    placeContent();
  }

 protected:
  void resizeEvent(QResizeEvent*) override { placeContent(); }

  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    const QPainterPath outline = kPanelShape.path(bounds);
    painter.fillPath(outline, rgb(0, 0, 0, opacity_));
    QPen pen(NotchColor::hairline.resolve(std::nullopt));
    pen.setWidthF(0.5);
    painter.strokePath(outline, pen);
    // The header row: two halves beside a clear gap as wide as the notch.
    const double half = (bounds.width() - 2 * kSidePadding - notchWidth_) / 2;
    const QRectF left(kSidePadding + 12, 0, std::max(half - 12, 0.0), notchHeight_);
    const double dot = 7;
    painter.setPen(Qt::NoPen);
    painter.setBrush(prompterRecordingRed.resolve(std::nullopt));
    painter.drawEllipse(QRectF(left.left(), left.center().y() - dot / 2, dot, dot));
    const QFont clock = FontToken{12, QFont::DemiBold}.font();
    painter.setFont(clock);
    painter.setPen(Qt::white);
    painter.drawText(left.adjusted(dot + 6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("12:48"));
    const double chevron = 11;
    // Ends 24 units from the right edge, mirroring the dot's distance from the left edge.
    const QRectF right(bounds.width() - kSidePadding - 12 - chevron, (notchHeight_ - chevron) / 2,
                       chevron, chevron);
    DesignIcons::paint(painter, right, QStringLiteral("chevron.up"), rgb(1, 1, 1, 0.6));
  }

 private:
  // Insets the content by 12 + 18 = 30 at each side, 6 below the header row and 14 above the
  // bottom edge. A 704 by 340 panel with a notch 32 high gives x 30, y 38, width 644 and height
  // 288. Sizes stop at 0 when the panel is too small.
  void placeContent() {
    if (!content_) return;
    const double x = kSidePadding + kContentSide;
    const double y = notchHeight_ + kContentTop;
    content_->setGeometry(
        QRectF(x, y, std::max(width() - 2 * x, 0.0), std::max(height() - y - kContentBottom, 0.0))
            .toRect());
  }

  double opacity_;
  double notchWidth_;
  double notchHeight_;
  QPointer<QWidget> content_;
};

}  // namespace

// The desktop under the panel: wallpaper, a placeholder window and the menu bar, clipped to the
// screen's rounded corners (the panel is its child, clipped alike), and the notch over it all.
class ScreenPreviewDesktopItem final : public QGraphicsItem {
 public:
  ScreenPreviewDesktopItem() { setFlag(QGraphicsItem::ItemClipsChildrenToShape); }

  void setScreen(const QSizeF& size, double menuBarHeight) {
    // Has to come before size_ changes, because boundingRect depends on it and the scene must
    // learn of the change first.
    prepareGeometryChange();
    size_ = size;
    menuBarHeight_ = menuBarHeight;
  }

  QRectF boundingRect() const override { return {QPointF(0, 0), size_}; }

  QPainterPath shape() const override {
    QPainterPath path;
    path.addRoundedRect(boundingRect(), kScreenCorner, kScreenCorner);
    return path;
  }

  void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The item's clipping flag cuts only its children, so its own painting needs this clip to keep
    // to the rounded corners.
    painter->setClipPath(shape());
    const QRectF screen = boundingRect();
    QLinearGradient wallpaper(screen.topLeft(), screen.bottomLeft());
    wallpaper.setColorAt(0, rgb(0.36, 0.48, 0.66));
    wallpaper.setColorAt(1, rgb(0.78, 0.84, 0.92));
    painter->fillRect(screen, wallpaper);
    const QSizeF card(0.56 * screen.width(), 0.5 * screen.height());
    // Centred, then moved down by the height of the menu bar. On a 1512 by 982 screen with a bar
    // of 24, the card is 846.72 by 491 and its top lies at 491 - 245.5 + 24 = 269.5.
    const QRectF window(QPointF(screen.center().x() - card.width() / 2,
                                screen.center().y() - card.height() / 2 + menuBarHeight_),
                        card);
    painter->setPen(Qt::NoPen);
    painter->setBrush(rgb(1, 1, 1, 0.28));
    painter->drawRoundedRect(window, 14, 14);
    const double symbol = 90;
    DesignIcons::paint(
        *painter, QRectF(window.center() - QPointF(symbol / 2, symbol / 2), QSizeF(symbol, symbol)),
        QStringLiteral("person.crop.rectangle"), rgb(1, 1, 1, 0.5));
    painter->fillRect(QRectF(0, 0, screen.width(), menuBarHeight_), rgb(0, 0, 0, 0.22));
    painter->restore();
  }

 private:
  QSizeF size_;
  double menuBarHeight_ = 24;
};

PrompterScreenPreview::PrompterScreenPreview(Dependencies dependencies, AnswerDisplayMode mode,
                                             const PrompterLayout& layout, const QString& sample,
                                             QWidget* parent)
    : QWidget(parent),
      deps_(dependencies),
      geometry_(dependencies.screens),
      sample_(sample),
      scene_(new QGraphicsScene(this)),
      view_(new QGraphicsView(scene_, this)),
      desktop_(new ScreenPreviewDesktopItem) {
  setObjectName(QStringLiteral("orvane.layout.preview"));
  // The geometry needs its mode and layout before rebuildPanel reads them at the end of this
  // constructor.
  geometry_.start(mode, layout);
  // The scene takes ownership of the desktop item, and with it of the proxy and the notch shape,
  // which are its children.
  scene_->addItem(desktop_);
  view_->setFrameShape(QFrame::NoFrame);
  view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view_->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  view_->setInteractive(false);
  view_->setFocusPolicy(Qt::NoFocus);
  view_->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                        QPainter::TextAntialiasing);
  view_->setStyleSheet(QStringLiteral("background: transparent"));
  // A view that is not interactive still receives mouse events itself; this passes them on to the
  // widget beneath.
  view_->setAttribute(Qt::WA_TransparentForMouseEvents);
  setAccessibleName(UIText::layoutPreviewAccessibleName(mode));
  rebuildPanel();
}

PrompterScreenPreview::~PrompterScreenPreview() {
  // The panel's reports stop before the scene takes it down.
  ++*generation_;
}

void PrompterScreenPreview::setMode(AnswerDisplayMode mode) {
  if (mode == geometry_.mode()) return;
  geometry_.setMode(mode);
  setAccessibleName(UIText::layoutPreviewAccessibleName(mode));
  rebuildPanel();
}

void PrompterScreenPreview::setLayout(const PrompterLayout& layout) {
  if (layout == geometry_.layout()) return;
  geometry_.setLayout(layout);
  rebuildPanel();
}

void PrompterScreenPreview::setSample(const QString& sample) {
  if (sample == sample_) return;
  sample_ = sample;
  // Told before the new content exists, so that a fit report from that content comes after the
  // change of sample and not before it.
  geometry_.sampleChanged();
  rebuildPanel();
}

double PrompterScreenPreview::scale() const {
  return previewScale(geometry_.screenSize(), QSizeF(size()));
}

QRectF PrompterScreenPreview::panelRectOnScreen() const {
  return geometry_.mode() == AnswerDisplayMode::notch ? geometry_.notchFrame()
                                                      : geometry_.panelFrame();
}

void PrompterScreenPreview::fitReported(std::optional<PrompterFitReport> report) {
  // A report that applyFitReport turns down ends here. Placing the panel resizes its content,
  // which can bring another report, so this is also where that cycle comes to rest.
  if (!geometry_.applyFitReport(report)) return;
  // Not inside the content's own layout pass.
  deps_.scheduler.post(
      [self = this, generation = std::weak_ptr<int>(generation_), seen = *generation_] {
        // By the time the task runs, the preview may be gone, and then the lock gives null, or the
        // panel may have been replaced, and then the numbers differ. The raw self pointer is used
        // only once both are ruled out.
        const std::shared_ptr<int> live = generation.lock();
        if (live && *live == seen) self->placePanel();
      });
}

void PrompterScreenPreview::rebuildPanel() {
  // Raised before the teardown, so a report the old panel sends while it is being deleted already
  // counts as out of date.
  ++*generation_;
  if (proxy_) {
    // The proxy deletes the panel with it.
    delete proxy_;
    proxy_ = nullptr;
  }
  // Both pointers led into the panel just deleted with the proxy.
  panel_ = nullptr;
  notchContent_ = nullptr;
  const AnswerDisplayMode mode = geometry_.mode();
  const PrompterLayout& layout = geometry_.layout();
  PrompterEnvironment environment;
  environment.sampleAnswer = sample_;
  environment.defaults = &deps_.model.defaults();
  environment.selectionModel = &deps_.model;
  // The generation dies with the preview, before its children go.
  environment.fitSink = [self = this, generation = std::weak_ptr<int>(generation_),
                         seen = *generation_](std::optional<PrompterFitReport> report) {
    const std::shared_ptr<int> live = generation.lock();
    if (live && *live == seen) self->fitReported(report);
  };
  // The bar height the content asks for is dropped, because the panel's size here comes from the
  // geometry.
  environment.barNeedSink = [](double) {};
  if (mode == AnswerDisplayMode::notch) {
    const ScreenPreviewMetrics& metrics = geometry_.metrics();
    auto* replica = new NotchPanelReplica(layout.opacity, metrics.notchSize.width(),
                                          metrics.notchSize.height());
    // Has to be set before the environment is moved into the content below.
    environment.visibleHeight = geometry_.screenSize().height();
    notchContent_ =
        new PrompterContentView(mode, layout, PrompterSource::sample(), std::move(environment),
                                deps_.scheduler, &deps_.appearance, replica);
    replica->setContent(notchContent_);
    panel_ = replica;
  } else {
    panel_ = new PrompterPanelBody(mode, layout, PrompterSource::sample(), std::move(environment),
                                   deps_.scheduler, deps_.appearance);
  }
  panel_->setAttribute(Qt::WA_TransparentForMouseEvents);
  proxy_ = new QGraphicsProxyWidget(desktop_);
  // The proxy accepts only a widget without a parent, which is why the panel is created without
  // one, and it owns the widget from here on.
  proxy_->setWidget(panel_);
  // Effects nested in a proxied widget draw nothing there: the picture goes without the fades.
  // The fade has no meta-object of its own: findChildren would hand back every effect.
  for (QGraphicsEffect* effect : panel_->findChildren<QGraphicsEffect*>()) {
    if (auto* fade = dynamic_cast<EdgeFadeEffect*>(effect)) fade->suppress();
  }
  // Above the desktop's own painting and below the notch shape, which placePanel puts at 2.
  proxy_->setZValue(1);
  if (mode == AnswerDisplayMode::window) {
    // Set on the proxy and not on the panel inside it, where an effect would draw nothing. The
    // proxy takes ownership of it.
    auto* shadow = new QGraphicsDropShadowEffect;
    shadow->setBlurRadius(36);
    shadow->setOffset(0, 8);
    shadow->setColor(rgb(0, 0, 0, 0.35));
    proxy_->setGraphicsEffect(shadow);
  }
  placePanel();
}

void PrompterScreenPreview::placePanel() {
  const QSizeF screen = geometry_.screenSize();
  desktop_->setScreen(screen, geometry_.metrics().menuBarHeight);
  scene_->setSceneRect(QRectF(QPointF(0, 0), screen));
  // Removes the notch shape left by the previous call, since this method runs again on each resize
  // and accepted fit report. The proxy is the one child that stays. The loop walks a list returned
  // by value, so deleting items does not disturb it.
  for (QGraphicsItem* item : desktop_->childItems()) {
    if (item != proxy_) delete item;
  }
  const QRectF frame = panelRectOnScreen();
  if (proxy_) {
    proxy_->setPos(frame.topLeft());
    proxy_->resize(frame.size());
  }
  if (geometry_.mode() == AnswerDisplayMode::notch) {
    // The top corners are square, where the notch meets the screen edge, and the bottom ones are
    // curved. For a notch from x = 656 to 856 and y = 0 to 32, the right side runs down to y = 22
    // and the curve ends at x = 846.
    const QRectF notch = geometry_.notchRect();
    QPainterPath path;
    path.moveTo(notch.topLeft());
    path.lineTo(notch.topRight());
    path.lineTo(notch.right(), notch.bottom() - kNotchCorner);
    path.quadTo(notch.bottomRight(), notch.bottomRight() - QPointF(kNotchCorner, 0));
    path.lineTo(notch.left() + kNotchCorner, notch.bottom());
    path.quadTo(notch.bottomLeft(), notch.bottomLeft() - QPointF(0, kNotchCorner));
    path.closeSubpath();
    auto* item = new QGraphicsPathItem(path, desktop_);
    item->setBrush(Qt::black);
    item->setPen(Qt::NoPen);
    // Over the proxy's 1, so the notch covers the gap that the panel leaves in its header.
    item->setZValue(2);
  }
  view_->setGeometry(rect());
  const double s = scale();
  // Replaces the previous transform, so repeated calls do not multiply the scale.
  view_->setTransform(QTransform::fromScale(s, s));
}

void PrompterScreenPreview::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A new widget size changes only the scale of the picture, so the panel is placed again and not
  // rebuilt.
  placePanel();
}

}  // namespace orvane
