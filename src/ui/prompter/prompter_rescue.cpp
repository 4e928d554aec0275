/*
 * Shows one chip per rescue phrase and, below the chips, a card for the phrase held in the
 * prompter model's selection. Control runs in a loop through the model: a chip click or the card's
 * close button writes a changed selection, selectionChanged calls refresh, and refresh marks the
 * chips and rebuilds or removes the card. The view keeps no selection of its own, so a change made
 * elsewhere through the model shows up in the same way.
 */
#include "ui/prompter/prompter_rescue.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "model/text/ui_text_prompter_controls.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/prompter/capture_button.h"
#include "ui/prompter/copyable_row.h"
#include "ui/prompter/prompter_choice_chip.h"
#include "ui/prompter/prompter_flow_layout.h"
#include "ui/prompter/prompter_label.h"
#include "ui/prompter/prompter_modules_rules.h"
#include "ui/windows/prompter_model.h"

namespace orvane {

PrompterRescue::PrompterRescue(double fontSize, PrompterModel& model, const QString& phraseFile,
                               Clipboard* clipboard, QWidget* parent)
    : QWidget(parent),
      fontSize_(fontSize),
      model_(model),
      clipboard_(clipboard),
      phrases_(phraseFile.isEmpty() ? NotchRescuePhrase::builtIn()
                                    : NotchRescuePhrase::load(phraseFile)) {
  setObjectName(QStringLiteral("orvane.prompter.rescue"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(8);
  auto* flowBox = new QWidget(this);
  flowBox->setObjectName(QStringLiteral("orvane.prompter.rescueChips"));
  flowBox->setAccessibleName(UIText::prompterRescuePhrases());
  auto* flow = new PrompterFlowLayout(6, flowBox);
  for (const NotchRescuePhrase& phrase : phrases_) {
    auto* chip = new PrompterChoiceChip(phrase.label, 10, 5, std::nullopt, flowBox);
    chip->setObjectName(QStringLiteral("orvane.prompter.rescueChip"));
    // The lambda holds its own copy of the phrase. It edits a copy of the whole selection and
    // hands that back, so whatever else is selected is kept.
    connect(chip, &QAbstractButton::clicked, this, [this, phrase] {
      NotchAnswerSelection selection = model_.selection();
      selection.toggleRescue(phrase);
      model_.setSelection(selection);
    });
    flow->addWidget(chip);
    // Chips are appended in phrase order, because refresh pairs chips_[i] with phrases_[i].
    chips_.append(chip);
  }
  column_->addWidget(flowBox);
  connect(&model_, &PrompterModel::selectionChanged, this, &PrompterRescue::refresh);
  // The signal covers later changes only; a phrase already selected when the view is made needs
  // this first call.
  refresh();
}

void PrompterRescue::refresh() {
  const std::optional<NotchRescuePhrase>& shown = model_.selection().rescue;
  for (qsizetype i = 0; i < chips_.size(); ++i) {
    chips_[i]->setSelected(shown && *shown == phrases_[i]);
  }
  // A card already showing this phrase is kept, so a selection change that concerns something else
  // does not rebuild it.
  if (card_ != nullptr && shown && card_->property("phrase").toString() == shown->label &&
      card_->text() == shown->ja) {
    return;
  }
  // The labels and the close button are children of the card and go with it, which is why close_
  // is cleared too. With no card yet, deleting null does nothing.
  delete card_;
  card_ = nullptr;
  close_ = nullptr;
  if (!shown) return;

  card_ = new CopyableRow(shown->ja, clipboard_, this);
  card_->setObjectName(QStringLiteral("orvane.prompter.rescueCard"));
  // Stored for the early return above, which reads it back to recognise the card.
  card_->setProperty("phrase", shown->label);
  auto* stack = new QVBoxLayout(card_);
  stack->setContentsMargins(12, 12, 12, 12);
  stack->setSpacing(5);
  const prompter_modules::RescueCardFonts fonts = prompter_modules::rescueCardFonts(fontSize_);
  const QList<QLabel*> lines{
      prompterWrappedLabel(shown->label, DesignFont::chip, NotchColor::textSecondary, card_),
      prompterWrappedLabel(shown->ja, FontToken{fonts.ja, QFont::DemiBold}, NotchColor::textPrimary,
                           card_),
      prompterWrappedLabel(shown->kana, FontToken{fonts.kana, QFont::Normal},
                           NotchColor::textSecondary, card_),
      prompterWrappedLabel(shown->zh, FontToken{fonts.zh, QFont::Normal}, NotchColor::textSecondary,
                           card_)};
  lines[0]->setObjectName(QStringLiteral("orvane.prompter.rescueLabel"));
  lines[1]->setObjectName(QStringLiteral("orvane.prompter.rescueJa"));
  lines[2]->setObjectName(QStringLiteral("orvane.prompter.rescueKana"));
  lines[3]->setObjectName(QStringLiteral("orvane.prompter.rescueZh"));
  auto* close = new CaptureButton(card_);
  close->setObjectName(QStringLiteral("orvane.prompter.rescueClose"));
  close->setSymbol(QStringLiteral("xmark"));
  close->setLabel(UIText::prompterCloseRescuePhrase());
  close->setTint(NotchColor::textSecondary.resolve(ColorScheme::dark));
  close->setAction([this] {
    NotchAnswerSelection selection = model_.selection();
    selection.rescue.reset();
    model_.setSelection(selection);
  });
  close_ = close;
  // The label's row ends in the close button, at the card's top trailing corner.
  auto* header = new QHBoxLayout;
  header->setSpacing(0);
  header->addWidget(lines[0], 1);
  header->addWidget(close, 0, Qt::AlignTop | Qt::AlignRight);
  stack->addLayout(header);
  for (QLabel* line : lines) {
    card_->adopt(line);
    // The label already sits in the header row, and adding it here would move it out.
    if (line != lines[0]) stack->addWidget(line);
  }
  column_->addWidget(card_);
  // A child added to a parent that is already visible starts out hidden.
  card_->show();
}

}  // namespace orvane
