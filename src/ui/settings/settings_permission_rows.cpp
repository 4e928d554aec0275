/*
 * Builds two kinds of settings row whose trailing control follows a status: one for a permission,
 * one for a downloadable language asset. Free functions assemble the control before the base row
 * is constructed, and the constructors then find its parts again by object name. setStatus() and
 * setAvailability() store the new status and redraw from it. Colours are resolved for the current
 * scheme when painted, so both rows repaint from their stored status when the appearance changes.
 */
#include "ui/settings/settings_permission_rows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>

#include "model/text/settings_text.h"
#include "model/text/ui_text_content.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/design/design_icons.h"
#include "ui/design/workbench_capsule_button.h"
#include "ui/settings/settings_view_model.h"

namespace orvane {

namespace {

// Returns the same widget through `out` and as the result. The box has no parent yet, since the
// row that will hold it is not constructed when the control is built.
QWidget* controlBox(QWidget*& out) {
  out = new QWidget;
  auto* row = new QHBoxLayout(out);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(10);
  return out;
}

// SettingsPermissionRow looks up the object names set here, so a changed name must change there
// too. `symbol` and `state` stay empty until the first setStatus().
QWidget* permissionControl(platform::DesktopAppearance& appearance) {
  QWidget* box = nullptr;
  controlBox(box);
  auto* symbol = new QLabel(box);
  symbol->setObjectName(QStringLiteral("symbol"));
  symbol->setFixedSize(16, 16);
  auto* state = new QLabel(box);
  state->setObjectName(QStringLiteral("state"));
  state->setFont(FontToken{13, QFont::DemiBold}.font());
  auto* open = new WorkbenchCapsuleButton(UIText::openSoundSettings(), false, DesignColor::accent,
                                          appearance, box);
  open->setObjectName(QStringLiteral("openSettings"));
  auto* row = static_cast<QHBoxLayout*>(box->layout());
  row->addWidget(symbol);
  row->addWidget(state);
  row->addWidget(open);
  return box;
}

QWidget* assetControl(platform::DesktopAppearance& appearance) {
  QWidget* box = nullptr;
  controlBox(box);
  auto* progress = new QProgressBar(box);
  progress->setObjectName(QStringLiteral("progress"));
  // A range of 0 to 0 puts a QProgressBar into its busy mode, which shows activity without a
  // percentage.
  progress->setRange(0, 0);
  progress->setTextVisible(false);
  progress->setFixedSize(40, 8);
  auto* status = new QLabel(box);
  status->setObjectName(QStringLiteral("status"));
  status->setFont(FontToken{13, QFont::DemiBold}.font());
  auto* button = new WorkbenchCapsuleButton(QString(), false, DesignColor::accent, appearance, box);
  button->setObjectName(QStringLiteral("action"));
  box->layout()->addWidget(progress);
  box->layout()->addWidget(status);
  box->layout()->addWidget(button);
  return box;
}

// Changes the text colour alone and keeps the rest of the label's palette. The token becomes a
// fixed colour here, so a later scheme change needs another call.
void paintLabel(QLabel& label, ColorToken token, const platform::DesktopAppearance& appearance) {
  QPalette colours = label.palette();
  colours.setColor(QPalette::WindowText, token.resolve(colorSchemeOf(appearance)));
  label.setPalette(colours);
}

}  // namespace

SettingsPermissionRow::SettingsPermissionRow(const QString& title, const QString& detail,
                                             const QString& systemImage,
                                             std::function<void()> openSettings,
                                             platform::DesktopAppearance& appearance,
                                             QWidget* parent)
    : SettingsControlRow(title, detail, systemImage, 3, permissionControl(appearance), appearance,
                         parent),
      appearance_(appearance) {
  // The control was made in the base class's initialiser, before these members could be set. Both
  // lookups must come before setStatus() below, which uses the pointers.
  state_ = trailing().findChild<QLabel*>(QStringLiteral("state"));
  open_ = trailing().findChild<QAbstractButton*>(QStringLiteral("openSettings"));
  open_->setAccessibleName(title + QStringLiteral(", ") + open_->text());
  connect(open_, &QAbstractButton::clicked, this, [openSettings = std::move(openSettings)] {
    if (openSettings) openSettings();
  });
  setStatus(SettingsPermissionState::unknown, false);
  connect(&appearance_, &platform::DesktopAppearance::changed, this,
          &SettingsPermissionRow::applyColors);
}

void SettingsPermissionRow::setStatus(SettingsPermissionState status, bool offersButton) {
  status_ = status;
  const SettingsPermissionPresentation shown = presentation(status);
  state_->setText(shown.label);
  state_->setAccessibleName(label().titleLabel().text() + QStringLiteral(": ") + shown.label);
  open_->setVisible(offersButton);
  applyColors();
}

void SettingsPermissionRow::applyColors() {
  const SettingsPermissionPresentation shown = presentation(status_);
  paintLabel(*state_, shown.color, appearance_);
  if (auto* symbol = trailing().findChild<QLabel*>(QStringLiteral("symbol"))) {
    const qreal scale = devicePixelRatioF();
    // Renders at device resolution: at a scale of 1.5 the image is 24 pixels wide and, tagged with
    // that ratio, covers 16 logical units, the label's fixed size. A fractional product is cut
    // off, so 1.1 gives 17 pixels.
    const int pixels = static_cast<int>(16 * scale);
    QImage image = DesignIcons::render(shown.systemImage, QSize(pixels, pixels),
                                       shown.color.resolve(colorSchemeOf(appearance_)));
    image.setDevicePixelRatio(scale);
    symbol->setPixmap(QPixmap::fromImage(image));
  }
}

SettingsAssetAvailabilityRow::SettingsAssetAvailabilityRow(const QString& title,
                                                           std::function<void()> relaunch,
                                                           std::function<void()> download,
                                                           platform::DesktopAppearance& appearance,
                                                           QWidget* parent)
    : SettingsControlRow(title, QStringLiteral(" "), QStringLiteral("clock"), 3,
                         assetControl(appearance), appearance, parent),
      relaunch_(std::move(relaunch)),
      download_(std::move(download)),
      appearance_(appearance) {
  status_ = trailing().findChild<QLabel*>(QStringLiteral("status"));
  progress_ = trailing().findChild<QProgressBar*>(QStringLiteral("progress"));
  button_ = trailing().findChild<QAbstractButton*>(QStringLiteral("action"));
  // Renamed only after the lookup above, which still needs the name given by assetControl().
  button_->setObjectName(QStringLiteral("orvane.settings.assetAction"));
  // The action is worked out again from the stored availability at click time. relaunch_ is called
  // without a test of its own, so assetRowControl() must answer reopen only when told that a
  // relaunch callback exists. Download and retry both go to download_.
  connect(button_, &QAbstractButton::clicked, this, [this] {
    if (assetRowControl(availability_, relaunch_ != nullptr) == AssetRowControl::reopen) {
      relaunch_();
    } else if (download_) {
      download_();
    }
  });
  setAvailability(availability_);
  connect(&appearance_, &platform::DesktopAppearance::changed, this,
          [this] { setAvailability(availability_); });
}

void SettingsAssetAvailabilityRow::setAvailability(const ModelAvailability& availability) {
  availability_ = availability;
  const AssetRowControl control = assetRowControl(availability, relaunch_ != nullptr);
  const QString word = assetStatusWord(availability.state);
  status_->setText(word);
  status_->setAccessibleName(word);
  // Danger is the fallback: a state not named in the switch is painted as a problem, including one
  // added later.
  ColorToken color = DesignColor::danger;
  switch (availability.state) {
    case ModelAvailabilityState::checking:
      color = DesignColor::textSecondary;
      break;
    case ModelAvailabilityState::installed:
      color = DesignColor::success;
      break;
    case ModelAvailabilityState::downloadRequired:
    case ModelAvailabilityState::downloading:
      color = DesignColor::warning;
      break;
    default:
      break;
  }
  paintLabel(*status_, color, appearance_);
  progress_->setVisible(control == AssetRowControl::progress);
  button_->setVisible(control == AssetRowControl::reopen || control == AssetRowControl::download ||
                      control == AssetRowControl::retry);
  // Other controls leave the old caption in place, which is not seen because the button was hidden
  // just above.
  switch (control) {
    case AssetRowControl::reopen:
      button_->setText(SettingsText::reopenButton());
      break;
    case AssetRowControl::download:
      button_->setText(SettingsText::downloadButton());
      break;
    case AssetRowControl::retry:
      button_->setText(SettingsText::retryButton());
      break;
    default:
      break;
  }
  button_->setAccessibleName(label().titleLabel().text() + QLatin1Char(' ') + button_->text());
  // The pointer is tested because a row may have no detail label. An empty detail hides the label
  // and, below, clears the tooltip.
  if (QLabel* detail = label().detailLabel()) {
    detail->setText(availability.detail);
    detail->setVisible(!availability.detail.isEmpty());
  }
  setToolTip(availability.detail);
}

// isVisibleTo() asks whether the button would show once the row does, so the answer also holds
// while the settings page is closed, when isVisible() would be false.
QAbstractButton* SettingsAssetAvailabilityRow::actionButton() const {
  return button_->isVisibleTo(const_cast<SettingsAssetAvailabilityRow*>(this)) ? button_ : nullptr;
}

bool SettingsAssetAvailabilityRow::showsProgress() const {
  return progress_->isVisibleTo(const_cast<SettingsAssetAvailabilityRow*>(this));
}

}  // namespace orvane
