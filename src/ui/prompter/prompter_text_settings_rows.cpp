/*
 * Lets the user set the answer's text size and the number of caption sentences for one display
 * mode. The model's layout is the only truth: a moved control writes into it, and refresh() then
 * reads it back into both controls and the value label. Changes made elsewhere come in through the
 * model's signal and use the same refresh(). Colours follow the desktop appearance on a separate
 * path.
 */
#include "ui/prompter/prompter_text_settings_rows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "model/text/ui_text_display_settings.h"
#include "model/text/ui_text_settings.h"
#include "ui/design/design_color.h"
#include "ui/design/settings_control_row.h"
#include "ui/design/workbench_capsule_button.h"
#include "ui/prompter/display_settings_rules.h"
#include "ui/windows/prompter_model.h"

namespace orvane {

namespace {

constexpr FontToken kValueFont{12, QFont::Medium};

}  // namespace

PrompterTextSettingsRows::PrompterTextSettingsRows(AnswerDisplayMode mode, PrompterModel& model,
                                                   platform::DesktopAppearance& appearance,
                                                   QWidget* parent)
    : QWidget(parent), mode_(mode), model_(model), appearance_(appearance) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* size = new QWidget(this);
  auto* sizeRow = new QHBoxLayout(size);
  sizeRow->setContentsMargins(0, 0, 0, 0);
  sizeRow->setSpacing(10);
  fontSlider_ = new QSlider(Qt::Horizontal, size);
  fontSlider_->setObjectName(QStringLiteral("orvane.display.textSize"));
  // A QSlider knows whole numbers only, so the bounds are cut to integers and the size moves in
  // whole steps.
  fontSlider_->setRange(int(PrompterLayoutBounds::minFontSize),
                        int(PrompterLayoutBounds::maxFontSize));
  fontSlider_->setSingleStep(1);
  // Page keys and clicks in the groove would otherwise jump by Qt's default of ten.
  fontSlider_->setPageStep(1);
  fontSlider_->setFixedWidth(180);
  fontSlider_->setAccessibleName(UIText::textSizeTitleText());
  fontValue_ = new QLabel(size);
  fontValue_->setObjectName(QStringLiteral("orvane.display.textSizeValue"));
  fontValue_->setFont(WorkbenchMonoLabel::monospacedFont(kValueFont));
  // A fixed width with right alignment keeps the slider from shifting when the number of digits
  // changes.
  fontValue_->setFixedWidth(44);
  fontValue_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  sizeRow->addWidget(fontSlider_, 0, Qt::AlignVCenter);
  sizeRow->addWidget(fontValue_, 0, Qt::AlignVCenter);
  textSizeRow_ =
      new SettingsControlRow(UIText::textSizeTitleText(), UIText::textSizeHintText(),
                             QStringLiteral("textformat.size"), 3, size, appearance, this);
  column->addWidget(textSizeRow_);

  lines_ = new QSpinBox(this);
  lines_->setObjectName(QStringLiteral("orvane.display.captionSentences"));
  lines_->setRange(PrompterLayoutBounds::minTranscriptLines,
                   PrompterLayoutBounds::maxTranscriptLines);
  lines_->setSingleStep(1);
  lines_->setFont(WorkbenchMonoLabel::monospacedFont(kValueFont));
  lines_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  lines_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lines_->setMinimumWidth(64);
  lines_->setAccessibleName(UIText::captionSentencesTitleText());
  captionRow_ =
      new SettingsControlRow(UIText::captionSentencesTitleText(), UIText::lineCountHintText(),
                             QStringLiteral("text.alignleft"), 3, lines_, appearance, this);
  column->addWidget(captionRow_);

  // Connected only after the ranges are set, because setRange may move a control's value;
  // connected earlier, that move would be written into the stored layout.
  connect(fontSlider_, &QSlider::valueChanged, this, [this](int value) {
    display_settings::updateLayout(
        model_, mode_, [value](PrompterLayout& layout) { layout.answerFontSize = value; });
    refresh();
  });
  connect(lines_, &QSpinBox::valueChanged, this, [this](int value) {
    display_settings::updateLayout(
        model_, mode_, [value](PrompterLayout& layout) { layout.transcriptLines = value; });
    refresh();
  });
  connect(&model_, &PrompterModel::layoutsChanged, this, &PrompterTextSettingsRows::refresh);
  connect(&appearance_, &platform::DesktopAppearance::changed, this,
          &PrompterTextSettingsRows::applyColors);
  // Fills the controls and colours for the first time, since the signals above report only later
  // changes.
  refresh();
  applyColors();
}

// Runs after each change by the user and again for each layout signal, so it must be harmless to
// repeat: it only reads the model and sends nothing back.
void PrompterTextSettingsRows::refresh() {
  const PrompterLayout layout = model_.layout(mode_);
  {
    // Without the blocker, setValue would emit valueChanged, whose handler writes the layout and
    // calls refresh() again. The slider still moves and repaints while its signals are blocked.
    const QSignalBlocker quiet(fontSlider_);
    fontSlider_->setValue(display_settings::fontSliderPosition(layout.answerFontSize));
  }
  // Shows the size from the layout, not the slider's position, which is a converted value.
  fontValue_->setText(UIText::pointSizeValueText(layout.answerFontSize));
  // This blocker holds to the end of the function, which is enough as the stepper is set last.
  const QSignalBlocker quiet(lines_);
  lines_->setValue(layout.transcriptLines);
}

// Starts from each control's present palette and replaces single roles, so the roles not named
// here keep their values. Colours are resolved for one scheme at a time, hence the rerun on each
// appearance change.
void PrompterTextSettingsRows::applyColors() {
  const ColorScheme scheme = colorSchemeOf(appearance_);
  QPalette slider = fontSlider_->palette();
  slider.setColor(QPalette::Highlight, DesignColor::accent.resolve(scheme));
  fontSlider_->setPalette(slider);
  // The stepper needs more roles than the slider: Base lies behind the digits, Button and
  // ButtonText serve the arrows, and Highlight marks selected digits.
  QPalette stepper = lines_->palette();
  stepper.setColor(QPalette::Base, DesignColor::surface.resolve(scheme));
  stepper.setColor(QPalette::Button, DesignColor::surface.resolve(scheme));
  stepper.setColor(QPalette::Text, DesignColor::textPrimary.resolve(scheme));
  stepper.setColor(QPalette::ButtonText, DesignColor::textPrimary.resolve(scheme));
  stepper.setColor(QPalette::Highlight, DesignColor::accent.resolve(scheme));
  lines_->setPalette(stepper);
  QPalette value = fontValue_->palette();
  value.setColor(QPalette::WindowText, DesignColor::textSecondary.resolve(scheme));
  fontValue_->setPalette(value);
}

}  // namespace orvane
