/*
 * Builds the settings group for the current answer display mode and replaces it whole when that
 * mode changes. The stored mode decides which optional rows appear; the text rows and the layout
 * row are there in each mode. Controls load their value from the defaults as they are built and
 * hand changes to the display settings functions or to callbacks from the dependencies. A
 * notification leads to a fresh read of the stored mode, and a different one triggers the rebuild.
 */
#include "ui/prompter/display_mode_settings.h"

#include <QComboBox>
#include <QVBoxLayout>

#include "model/display_preferences.h"
#include "model/text/ui_text_display.h"
#include "model/text/ui_text_display_settings.h"
#include "model/text/ui_text_settings.h"
#include "ui/design/design_color.h"
#include "ui/design/settings_control_row.h"
#include "ui/design/settings_group.h"
#include "ui/design/toggle_switch.h"
#include "ui/design/workbench_capsule_button.h"
#include "ui/prompter/background_opacity_row.h"
#include "ui/prompter/display_settings_rules.h"
#include "ui/prompter/prompter_text_settings_rows.h"
#include "ui/windows/notch_shell_controller.h"
#include "ui/windows/prompter_model.h"

namespace orvane {

// mode_ is read through deps_, not the moved-from parameter, so deps_ has to be declared before
// mode_ in the class.
DisplayModeSettings::DisplayModeSettings(Dependencies dependencies, QWidget* parent)
    : QWidget(parent),
      deps_(std::move(dependencies)),
      mode_(storedAnswerDisplayMode(deps_.model.defaults(), deps_.screens)) {
  setObjectName(QStringLiteral("orvane.display.settings"));
  // The column must exist before rebuild() runs, which adds the group through layout().
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(24);
  rebuild();
  observer_ = deps_.notifications.addObserver(
      QString::fromLatin1(NotchShellController::kAnswerDisplayVisibilityDidChange),
      [this](const QVariantMap&) {
        const AnswerDisplayMode stored =
            storedAnswerDisplayMode(deps_.model.defaults(), deps_.screens);
        // The notification can arrive with the mode unchanged; the rows and whatever state they
        // hold are then left alone.
        if (stored == mode_) return;
        mode_ = stored;
        rebuild();
      });
}

// Makes the whole group anew for mode_. The first call, from the constructor, finds no old group
// to remove.
void DisplayModeSettings::rebuild() {
  // Off-screen while it is rebuilt, so the old rows never flash under the new ones.
  if (group_) {
    layout()->removeWidget(group_);
    group_->hide();
    // Deletion waits for the event loop, so a rebuild set off from within one of the old rows' own
    // signals does not destroy the sender while it is still running.
    group_->deleteLater();
  }
  // The old rows go with their group, and the new mode may lack some of them, so these pointers
  // are cleared and stay null for a row that is not made. The text rows, the layout row and its
  // button are reassigned on each rebuild and need no clearing.
  keepOnTop_ = nullptr;
  position_ = nullptr;
  reset_ = nullptr;
  screen_ = nullptr;
  screenPicker_ = nullptr;
  opacity_ = nullptr;

  platform::DesktopAppearance& appearance = deps_.appearance;
  UserDefaults& defaults = deps_.model.defaults();
  const display_settings::FormRows rows = display_settings::rowsFor(mode_);
  group_ = new SettingsGroup(UIText::displayFormGroupText(), false, appearance, this);
  group_->setObjectName(QStringLiteral("orvane.display.group"));

  textRows_ = new PrompterTextSettingsRows(mode_, deps_.model, appearance, group_);
  group_->addRow(textRows_);

  if (rows.keepOnTop) {
    keepOnTop_ =
        new SettingsToggleRow(UIText::keepWindowOnTopText(), UIText::keepWindowOnTopHintText(),
                              QStringLiteral("pin"), 3, appearance, group_);
    ToggleSwitch& toggle = keepOnTop_->toggle();
    toggle.setObjectName(QStringLiteral("orvane.display.keepOnTop"));
    // Set before the connection below, so loading the stored value does not write it back or
    // notify anyone.
    toggle.setChecked(loadDisplayPreferences(defaults).windowAlwaysOnTop);
    connect(&toggle, &QAbstractButton::toggled, this, [this](bool on) {
      display_settings::setWindowAlwaysOnTop(deps_.model.defaults(), deps_.notifications, on);
    });
    group_->addRow(keepOnTop_);
  }
  if (rows.positionAndSize) {
    reset_ = new WorkbenchCapsuleButton(UIText::resetPositionAndSizeText(), false,
                                        DesignColor::accent, appearance);
    reset_->setObjectName(QStringLiteral("orvane.display.resetFrame"));
    // Reads mode_ at the time of the click and does nothing when no callback was supplied.
    connect(reset_, &QAbstractButton::clicked, this, [this] {
      if (deps_.resetFrame) deps_.resetFrame(mode_);
    });
    position_ = new SettingsControlRow(
        UIText::positionAndSizeText(), UIText::positionAndSizeHintText(),
        QStringLiteral("arrow.up.left.and.arrow.down.right"), 3, reset_, appearance, group_);
    group_->addRow(position_);
  }
  if (rows.screen) {
    screenPicker_ = new QComboBox();
    screenPicker_->setObjectName(QStringLiteral("orvane.display.screen"));
    screenPicker_->setAccessibleName(UIText::screenTitleText());
    screenPicker_->setFixedWidth(250);
    // Items are added in the order of allDisplayScreenChoices(), so an index in the picker is also
    // an index in that list. Both the initial selection and the handler below depend on this.
    for (DisplayScreenChoice choice : allDisplayScreenChoices()) {
      screenPicker_->addItem(UIText::displayScreenChoiceTitle(choice), toRaw(choice));
    }
    // indexOf gives -1 for a choice outside the list, which leaves the picker with nothing
    // selected.
    screenPicker_->setCurrentIndex(
        int(allDisplayScreenChoices().indexOf(display_settings::screenChoice(defaults))));
    // activated comes only from a user's choice, not from setCurrentIndex, so code that moves the
    // selection stores nothing.
    connect(screenPicker_, &QComboBox::activated, this, [this](int index) {
      const QList<DisplayScreenChoice> choices = allDisplayScreenChoices();
      if (index < 0 || index >= choices.size()) return;
      display_settings::setScreenChoice(deps_.model.defaults(), choices[index]);
    });
    screen_ =
        new SettingsControlRow(UIText::screenTitleText(), UIText::screenChoiceHintText(),
                               QStringLiteral("display"), 3, screenPicker_, appearance, group_);
    group_->addRow(screen_);
  }
  if (rows.opacity) {
    opacity_ = new BackgroundOpacityRow(mode_, deps_.model, deps_.scheduler, appearance, group_);
    group_->addRow(opacity_);
  }
  editLayout_ =
      new WorkbenchCapsuleButton(UIText::editLayoutText(), true, DesignColor::accent, appearance);
  editLayout_->setObjectName(QStringLiteral("orvane.display.editLayout"));
  connect(editLayout_, &QAbstractButton::clicked, this, [this] {
    if (deps_.openLayout) deps_.openLayout();
  });
  layout_ = new SettingsControlRow(UIText::layoutTitleText(), UIText::layoutEditorHintText(),
                                   QStringLiteral("slider.horizontal.3"), 3, editLayout_,
                                   appearance, group_);
  group_->addRow(layout_);
  // Added only once its rows are complete, so the column takes in the finished group.
  layout()->addWidget(group_);
}

}  // namespace orvane
