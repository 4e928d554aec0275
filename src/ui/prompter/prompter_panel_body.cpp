/*
 * Paints one rounded, partly see-through panel and places a content view, and in one case a meter,
 * on it by hand without a QLayout. The constructor fixes form, layout and shadow strength for the
 * widget's life, so a changed layout needs a new body. Geometry then flows down from resizeEvent
 * through placeChildren, while a change in the content's needs flows up through event and
 * minimumSizeHint.
 */
#include "ui/prompter/prompter_panel_body.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "platform/desktop/desktop_appearance.h"
#include "ui/design/design_color.h"
#include "ui/design/listening_meter.h"
#include "ui/prompter/prompter_content_view.h"
#include "ui/windows/prompter_panel_style.h"

namespace orvane {

PrompterPanelBody::PrompterPanelBody(AnswerDisplayMode mode, const PrompterLayout& layout,
                                     PrompterSource source, PrompterEnvironment environment,
                                     Scheduler& scheduler, platform::DesktopAppearance& appearance,
                                     QWidget* parent)
    : QWidget(parent),
      mode_(mode),
      layout_(layout),
      shadowStrength_(prompterTextShadowStrength(layout.opacity)) {
  setAttribute(Qt::WA_TranslucentBackground);
  // Read before source is moved into the content view below; after that source.live can no longer
  // be relied on.
  TranslationSessionStore* session = source.live ? source.live->session.data() : nullptr;
  content_ = new PrompterContentView(mode, layout_, std::move(source), std::move(environment),
                                     scheduler, &appearance, this);
  if (shadowStrength_ > 0) {
    // One effect per widget: the wider of the two shadows, at the stronger opacity.
    auto* shadow = new QGraphicsDropShadowEffect(content_);
    shadow->setOffset(0, 0);
    shadow->setBlurRadius(3.5 * 2);
    QColor colour = NotchColor::black.resolve(ColorScheme::dark);
    // At a layout opacity of 0.62 the strength is 0.36, so the shadow's alpha is 0.85 * 0.36 =
    // 0.306.
    colour.setAlphaF(0.85 * shadowStrength_);
    shadow->setColor(colour);
    content_->setGraphicsEffect(shadow);
  }
  if (mode == AnswerDisplayMode::captionBar && !layout_.isEnabled(PrompterModule::status)) {
    meter_ = new SourceListeningMeter(session, scheduler, appearance, this);
  }
  placeChildren();
}

void PrompterPanelBody::placeChildren() {
  const PanelPaddings paddings = prompterPanelPaddings(mode_);
  const QRect all = rect();
  content_->setGeometry(all.adjusted(int(paddings.leading), int(paddings.top),
                                     -int(paddings.trailing), -int(paddings.bottom)));
  if (meter_) {
    const QSize size = meter_->sizeHint();
    meter_->setGeometry(int(10.5), (all.height() - size.height()) / 2, size.width(), size.height());
  }
}

QSize PrompterPanelBody::minimumSizeHint() const {
  const PanelPaddings paddings = prompterPanelPaddings(mode_);
  // Rounds the summed paddings up, while placeChildren cuts each one down to whole pixels, so at
  // this height the content does not get less than its own minimum.
  return {0, content_->minimumContentHeight() + int(std::ceil(paddings.top + paddings.bottom))};
}

bool PrompterPanelBody::event(QEvent* event) {
  // A child whose parent has no layout posts LayoutRequest to that parent; updateGeometry()
  // repeats this one level up.
  if (event->type() == QEvent::LayoutRequest) updateGeometry();
  return QWidget::event(event);
}

void PrompterPanelBody::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeChildren();
}

void PrompterPanelBody::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const double radius = prompterPanelCornerRadius(mode_);
  QPainterPath shape;
  // The inset is half the 0.5 pen width, so the stroke's outer edge falls on the widget's edge
  // instead of being clipped.
  shape.addRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), radius, radius);
  QColor fill = NotchColor::black.resolve(ColorScheme::dark);
  fill.setAlphaF(layout_.opacity);
  painter.fillPath(shape, fill);
  QColor outline = NotchColor::hairline.resolve(ColorScheme::dark);
  outline.setAlphaF(0.7);
  painter.setPen(QPen(outline, 0.5));
  painter.drawPath(shape);
}

}  // namespace orvane
