/*
 * Lays out a row of icon buttons in the shared mode order and marks the one for the current form
 * active. A click passes through a rule on the shown and clicked forms before the callback runs.
 * The form is fixed at construction, so a click itself moves neither the mark nor the stored form.
 */
#include "ui/prompter/display_mode_switch.h"

#include <QHBoxLayout>

#include "model/text/ui_text_display.h"
#include "model/text/ui_text_prompter.h"
#include "ui/design/design_color.h"
#include "ui/prompter/capture_button.h"
#include "ui/prompter/prompter_controls_rules.h"

namespace orvane {

DisplayModeSwitch::DisplayModeSwitch(AnswerDisplayMode current,
                                     std::function<void(AnswerDisplayMode)> setMode,
                                     QWidget* parent)
    : QWidget(parent), current_(current), setMode_(std::move(setMode)) {
  setObjectName(QStringLiteral("orvane.prompter.displayForm"));
  setAccessibleName(UIText::prompterDisplayForm());
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  const QColor white = NotchColor::selectedLabel.resolve(ColorScheme::dark);
  for (AnswerDisplayMode mode : prompter_controls::displayModeOrder()) {
    auto* button =
        new PrompterIconButton(prompter_controls::displayModeSymbol(mode),
                               UIText::answerDisplayModeShortTitle(mode), white, 12, this);
    button->setObjectName(QStringLiteral("orvane.prompter.displayForm.") + toRaw(mode));
    button->setActive(mode == current_);
    connect(button, &QAbstractButton::clicked, this, [this, mode] {
      // An empty callback is allowed and makes the click do nothing.
      if (prompter_controls::switchCallsSetMode(current_, mode) && setMode_) setMode_(mode);
    });
    row->addWidget(button);
    buttons_.append(button);
  }
}

PrompterIconButton* DisplayModeSwitch::button(AnswerDisplayMode mode) const {
  // Buttons were appended in this same order, so a mode's index finds its button; a mode outside
  // the order gives -1 and so null.
  const qsizetype index = prompter_controls::displayModeOrder().indexOf(mode);
  return index >= 0 ? buttons_.value(index) : nullptr;
}

}  // namespace orvane
