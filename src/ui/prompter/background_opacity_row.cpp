/*
 * Lets the user set the background opacity of one display mode and see the effect on a small
 * sample panel. A slider move is written into the shared model; the row then reads the value back,
 * and the model's layoutsChanged signal refreshes the row and rebuilds the sample, so changes made
 * elsewhere show up too. The sample keeps a hidden panel body as a child and paints a scaled
 * picture of it over a striped backdrop.
 */
#include "ui/prompter/background_opacity_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "model/text/ui_text_settings.h"
#include "session/translation_session_store.h"
#include "ui/design/design_color.h"
#include "ui/design/settings_control_row.h"
#include "ui/design/workbench_capsule_button.h"
#include "ui/prompter/display_settings_rules.h"
#include "ui/prompter/prompter_panel_body.h"
#include "ui/windows/prompter_model.h"

namespace orvane {

// --- the sample ---

QString BackgroundOpacitySample::sampleAnswer() {
  return QStringLiteral("私(わたし)の強(つよ)みは、／調整力(ちょうせいりょく)です。");
}

PrompterEnvironment BackgroundOpacitySample::environment() {
  PrompterEnvironment environment;
  environment.sampleAnswer = sampleAnswer();
  environment.sampleGist = UIText::sampleStrengthText();
  // The sample never moves the notch window.
  environment.fitSink = [](std::optional<PrompterFitReport>) {};
  return environment;
}

BackgroundOpacitySample::BackgroundOpacitySample(AnswerDisplayMode mode, PrompterModel& model,
                                                 Scheduler& scheduler,
                                                 platform::DesktopAppearance& appearance,
                                                 QWidget* parent)
    : QWidget(parent), mode_(mode), model_(model), scheduler_(scheduler), appearance_(appearance) {
  setObjectName(QStringLiteral("orvane.display.opacitySample"));
  setFixedHeight(kHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The sample is only a picture: mouse events pass through to the widget behind it, and it takes
  // no focus.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  connect(&model_, &PrompterModel::layoutsChanged, this, &BackgroundOpacitySample::rebuild);
  connect(&appearance_, &platform::DesktopAppearance::changed, this, qOverload<>(&QWidget::update));
  rebuild();
}

QSize BackgroundOpacitySample::panelSize() const {
  // A sample wider than the limit keeps its full height and shows the panel centred, with the
  // backdrop on both sides.
  return {std::min(width(), kMaximumPanelWidth), height()};
}

void BackgroundOpacitySample::rebuild() {
  // The body receives its layout and environment when it is constructed, so a changed layout is
  // shown by building a new body in place of the old one.
  delete body_;
  PrompterEnvironment sample = environment();
  // Without a session the environment keeps its default target language.
  if (const TranslationSessionStore* session = model_.session()) {
    sample.sampleTargetLanguage = session->targetLanguage().id;
  }
  body_ = new PrompterPanelBody(mode_, model_.layout(mode_), PrompterSource::sample(),
                                std::move(sample), scheduler_, appearance_, this);
  // Drawn scaled in paintEvent; the widget itself never shows.
  body_->hide();
  // A rebuild comes without a resize event, so the new body has to be given its size here.
  body_->resize(panelSize());
  update();
}

void BackgroundOpacitySample::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (body_) body_->resize(panelSize());
}

void BackgroundOpacitySample::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF all = QRectF(rect());
  QPainterPath shape;
  shape.addRoundedRect(all, 10, 10);
  painter.save();
  // The clip holds the gradient, the stripes and the panel within the rounded corners. It ends
  // with restore, so the outline is drawn without it.
  painter.setClipPath(shape);
  QLinearGradient gradient(all.topLeft(), all.topRight());
  gradient.setColorAt(0, QColor::fromRgbF(0.93f, 0.96f, 0.99f));
  gradient.setColorAt(1, QColor::fromRgbF(0.62f, 0.75f, 0.87f));
  painter.fillRect(all, gradient);
  const double stripe = all.width() / 6;
  // Six equal bands, each 50 wide in a sample of 300: even ones are lightened and odd ones
  // darkened, so a transparent panel shows both through it.
  for (int index = 0; index < 6; ++index) {
    const QRectF band(all.left() + index * stripe, all.top(), stripe, all.height());
    painter.fillRect(
        band, index % 2 == 1 ? QColor::fromRgbF(0, 0, 0, 0.18f) : QColor::fromRgbF(1, 1, 1, 0.35f));
  }
  if (body_) {
    const qreal ratio = devicePixelRatioF();
    // The picture gets twice the pixels it needs on screen and is scaled down smoothly. With a
    // scale of 0.5 and a screen ratio of 2, a body 400 wide takes 800 pixels; the image ratio of 2
    // set below makes that 400 logical units again, so the body fills it exactly.
    QImage image(body_->size() * kScale * ratio * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(kScale * ratio * 2);
    // A new QImage holds undefined pixels, and what the body leaves unpainted must let the stripes
    // through.
    image.fill(Qt::transparent);
    // Passing DrawChildren alone leaves out the window background, which render would otherwise
    // paint by default behind the panel.
    body_->render(&image, {}, {}, QWidget::DrawChildren);
    const QSizeF drawn = QSizeF(body_->size()) * kScale;
    const QRectF target(all.center().x() - drawn.width() / 2, all.center().y() - drawn.height() / 2,
                        drawn.width(), drawn.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
  }
  painter.restore();
  QPen outline(DesignColor::border.resolve(colorSchemeOf(appearance_)), 1);
  painter.setPen(outline);
  // Moved in by half a pixel so that the 1 wide pen stays inside the widget; the radius shrinks
  // from 10 to 9.5 to match the clipped shape.
  painter.drawRoundedRect(all.adjusted(0.5, 0.5, -0.5, -0.5), 9.5, 9.5);
}

// --- the row ---

BackgroundOpacityRow::BackgroundOpacityRow(AnswerDisplayMode mode, PrompterModel& model,
                                           Scheduler& scheduler,
                                           platform::DesktopAppearance& appearance, QWidget* parent)
    : QWidget(parent), mode_(mode), model_(model), appearance_(appearance) {
  setObjectName(QStringLiteral("orvane.display.opacityRow"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);

  auto* controls = new QWidget(this);
  auto* line = new QHBoxLayout(controls);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(10);
  slider_ = new QSlider(Qt::Horizontal, controls);
  slider_->setObjectName(QStringLiteral("orvane.display.opacity"));
  slider_->setRange(display_settings::kOpacityMinimumPosition,
                    display_settings::kOpacityMaximumPosition);
  slider_->setSingleStep(1);
  // The default page step is 10; with 1, the page keys move a single position just like the arrow
  // keys.
  slider_->setPageStep(1);
  slider_->setFixedWidth(200);
  slider_->setAccessibleName(UIText::backgroundTransparencyText());
  percent_ = new QLabel(controls);
  percent_->setObjectName(QStringLiteral("orvane.display.opacityValue"));
  percent_->setFont(WorkbenchMonoLabel::monospacedFont(FontToken{12, QFont::Medium}));
  // A fixed width keeps the row from shifting as the number of digits changes.
  percent_->setFixedWidth(44);
  percent_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  line->addWidget(slider_, 0, Qt::AlignVCenter);
  line->addWidget(percent_, 0, Qt::AlignVCenter);
  row_ = new SettingsControlRow(
      UIText::backgroundTransparencyText(), UIText::backgroundTransparencyHintText(),
      QStringLiteral("circle.lefthalf.filled"), 3, controls, appearance, this);
  column->addWidget(row_);
  sample_ = new BackgroundOpacitySample(mode, model, scheduler, appearance, this);
  column->addWidget(sample_);

  connect(slider_, &QSlider::valueChanged, this, [this](int position) {
    const double opacity = display_settings::opacityForSliderPosition(position);
    display_settings::updateLayout(model_, mode_,
                                   [opacity](PrompterLayout& layout) { layout.opacity = opacity; });
    // Reads the stored opacity back, so the slider and the label show what the model holds and not
    // what was asked for.
    refresh();
  });
  connect(&model_, &PrompterModel::layoutsChanged, this, &BackgroundOpacityRow::refresh);
  connect(&appearance_, &platform::DesktopAppearance::changed, this,
          &BackgroundOpacityRow::applyColors);
  // The first position comes from the model, and since refresh blocks the slider's signal, opening
  // the row writes nothing back.
  refresh();
  applyColors();
}

void BackgroundOpacityRow::refresh() {
  const double opacity = model_.layout(mode_).opacity;
  {
    // Otherwise setValue would emit valueChanged, and the handler would write the opacity of the
    // slider position into the model in place of the exact stored value. The scope ends the block,
    // so the user's next move is heard.
    const QSignalBlocker quiet(slider_);
    slider_->setValue(display_settings::opacitySliderPosition(opacity));
  }
  percent_->setText(display_settings::opacityPercentText(opacity));
}

// Palettes store resolved colours, so they have to be set again whenever the appearance changes.
// The sample repaints through its own connection.
void BackgroundOpacityRow::applyColors() {
  const ColorScheme scheme = colorSchemeOf(appearance_);
  QPalette slider = slider_->palette();
  slider.setColor(QPalette::Highlight, DesignColor::accent.resolve(scheme));
  slider_->setPalette(slider);
  QPalette value = percent_->palette();
  value.setColor(QPalette::WindowText, DesignColor::textSecondary.resolve(scheme));
  percent_->setPalette(value);
}

}  // namespace orvane
