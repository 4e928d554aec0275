/*
 * Shows a company's interview draft as a list of cards and turns clicks on them into changes of
 * the stored draft. The page builds widgets, while the model decides and writes: a click calls the
 * model, the model saves through the store, and the store's signal comes back as changed, which
 * leads to rebuild. Opening or cancelling an edit saves nothing and signals editingChanged, with
 * the same rebuild behind it. Text being typed lives in the model, so it outlasts the card that
 * shows it. A rebuild can run inside the click that caused it, so old cards are hidden at once and
 * deleted later.
 */
#include "ui/briefing/draft_page.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

#include "briefing/briefing_workflow.h"
#include "model/text/ui_text_briefing_import.h"
#include "platform/desktop/desktop_appearance.h"
#include "ui/briefing/briefing_page_kit.h"
#include "ui/briefing/rewrite_effort_picker.h"
#include "ui/design/dark_scroll_bar.h"

namespace orvane {

using Status = CompanyDraftItem::Status;

// Folds three sources into one changed signal, so a listener need not know whether the draft, the
// save message or a job phase moved. Store and workflow are kept as references and must outlive
// the model.
DraftPageModel::DraftPageModel(BriefingStore::Company company, BriefingStore& store,
                               BriefingWorkflow& workflow, QObject* parent)
    : QObject(parent), company_(std::move(company)), store_(store), workflow_(workflow) {
  connect(&store_, &BriefingStore::draftRevisionChanged, this, &DraftPageModel::changed);
  connect(&store_, &BriefingStore::saveErrorChanged, this, &DraftPageModel::changed);
  connect(&workflow_, &BriefingWorkflow::phasesChanged, this, &DraftPageModel::changed);
}

// Asks the store on each call and finds the draft by company name, whereas the job phases below
// are found by company key.
std::optional<CompanyInterviewDraft> DraftPageModel::draft() const {
  return store_.loadDraft(company_.name);
}

QString DraftPageModel::title() const { return UIText::draftPageTitle(company_.name); }

QString DraftPageModel::generateTitle() const {
  return draft() ? UIText::draftRegenerate() : UIText::draftGenerate();
}

bool DraftPageModel::isWorking() const {
  const auto phase = workflow_.draftPhase(company_.key);
  return phase && phase->state == BriefingWorkflow::Phase::State::working;
}

std::optional<QString> DraftPageModel::failure() const {
  const auto phase = workflow_.draftPhase(company_.key);
  if (!phase || phase->state != BriefingWorkflow::Phase::State::failed) return std::nullopt;
  return phase->message;
}

const QString& DraftPageModel::saveError() const { return store_.saveError(); }

// Finds the item by id, because its position may have changed since the card was built, and saves
// the whole draft. It emits nothing itself: the store's signal brings the page up to date.
void DraftPageModel::setStatus(Status status, const QUuid& id) {
  auto stored = draft();
  if (!stored) return;
  for (CompanyDraftItem& item : stored->items) {
    if (item.id != id) continue;
    // The reset below runs for pending too, so keeping the original also discards hand-written
    // text. The suggestion is untouched and shows again.
    item.status = status;
    // Adopting an edited item drops the hand-written text.
    item.editedText.reset();
    store_.saveDraft(*stored);
    return;
  }
}

// Sets the text before the signal, since the page rebuilds during the emit and fills the editor
// from editText_. An edited item resumes from its own text, also when that is empty; otherwise the
// suggestion is the starting point.
void DraftPageModel::beginEditing(const CompanyDraftItem& item) {
  editText_ = item.status == Status::edited && item.editedText ? *item.editedText : item.suggestion;
  editing_ = item.id;
  emit editingChanged();
}

// Leaves the suggestion as it is, so a later adopt or keep-original can return to it.
void DraftPageModel::saveEditedText(const QString& text, const QUuid& id) {
  auto stored = draft();
  if (!stored) return;
  for (CompanyDraftItem& item : stored->items) {
    if (item.id != id) continue;
    item.status = Status::edited;
    item.editedText = text;
    store_.saveDraft(*stored);
    return;
  }
}

// Saves while editing_ is still set, so a rebuild caused by the save still draws the editor; the
// signal at the end then swaps it for the plain card. The text comes from editText_, not from the
// widget.
void DraftPageModel::finishEditing(const QUuid& id) {
  saveEditedText(editText_, id);
  editing_.reset();
  emit editingChanged();
}

// Leaves editText_ alone: with no item being edited it is not shown, and the next beginEditing
// overwrites it.
void DraftPageModel::cancelEditing() {
  editing_.reset();
  emit editingChanged();
}

void DraftPageModel::generate() { workflow_.generateDraft(company_); }

QString DraftPageModel::badge(Status status) {
  switch (status) {
    case Status::pending:
      return UIText::draftStatusPending();
    case Status::adopted:
      return UIText::draftStatusAdopted();
    case Status::edited:
      return UIText::draftStatusEdited();
  }
  // Reached only by a value outside the three cases, which gets an empty badge.
  return {};
}

ColorToken DraftPageModel::badgeColor(Status status) {
  return status == Status::pending ? DesignColor::textTertiary : DesignColor::success;
}

// Tests whether edited text is present, not whether it has characters: an edit saved as empty
// shows as empty, while an edited item with no stored text falls back to the suggestion.
QString DraftPageModel::shownSuggestion(const CompanyDraftItem& item) {
  if (item.status == Status::edited && item.editedText) return *item.editedText;
  return item.suggestion;
}

// Together with canKeepOriginal this gives: pending can be adopted but not kept, adopted can be
// kept but not adopted, and edited allows both, as either choice drops the edit.
bool DraftPageModel::canAdopt(const CompanyDraftItem& item) {
  return item.status != Status::adopted;
}

bool DraftPageModel::canKeepOriginal(const CompanyDraftItem& item) {
  return item.status != Status::pending;
}

namespace {

// A rounded box on a surface colour with a 1-point border, repainted with the appearance.
class Card : public QWidget {
 public:
  Card(ColorToken fill, double radius, const platform::DesktopAppearance& appearance,
       QWidget* parent)
      : QWidget(parent), fill_(fill), radius_(radius), appearance_(appearance) {
    // With the card as context the connection ends when the card is deleted, which matters because
    // cards are replaced while the appearance object lives on.
    connect(&appearance_, &platform::DesktopAppearance::changed, this, [this] { update(); });
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const ColorScheme scheme = colorSchemeOf(appearance_);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(DesignColor::border.resolve(scheme), 1));
    painter.setBrush(fill_.resolve(scheme));
    // A 1-wide pen is centred on its path, so the path moves in by half a pixel to keep the border
    // inside the widget. For a 100 by 40 card it runs from 0.5 to 99.5 and from 0.5 to 39.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
  }

 private:
  ColorToken fill_;
  double radius_;
  const platform::DesktopAppearance& appearance_;
};

// The item's kind on an accent capsule.
class KindChip : public QLabel {
 public:
  KindChip(const QString& kind, const platform::DesktopAppearance& appearance, QWidget* parent)
      : QLabel(kind, parent), appearance_(appearance) {
    setFont(FontToken{12, QFont::Bold}.font());
    setContentsMargins(10, 3, 10, 3);
    setObjectName(QStringLiteral("orvane.briefingDraft.kind"));
    connect(&appearance_, &platform::DesktopAppearance::changed, this, [this] { applyColor(); });
    applyColor();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    const ColorScheme scheme = colorSchemeOf(appearance_);
    {
      // The inner block ends this painter before QLabel starts its own, since a widget can have
      // only one active painter at a time. The capsule goes first so that the text lands on top.
      QPainter painter(this);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setPen(Qt::NoPen);
      painter.setBrush(DesignColor::accent.resolve(scheme));
      // Half the height makes the ends semicircles: a chip 22 high gets a radius of 11.
      const double r = height() / 2.0;
      painter.drawRoundedRect(QRectF(rect()), r, r);
    }
    QLabel::paintEvent(event);
  }

 private:
  // The capsule looks up its colour at each paint, but the text colour sits in the palette and has
  // to be written again when the appearance changes.
  void applyColor() {
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText,
                    DesignColor::onAccent.resolve(colorSchemeOf(appearance_)));
    setPalette(colors);
    update();
  }

  const platform::DesktopAppearance& appearance_;
};

// Plain text format keeps Qt from treating stored text as rich text, so a tag such as <b> appears
// as typed.
BriefingPageLabel* wrapped(const QString& text, FontToken font, ColorToken color,
                           const platform::DesktopAppearance& appearance, QWidget* parent,
                           bool selectable = false) {
  auto* label = new BriefingPageLabel(text, font, color, appearance, parent);
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  if (selectable) label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

DraftPage::DraftPage(BriefingStore::Company company, BriefingStore& store,
                     BriefingWorkflow& workflow, std::function<void()> close,
                     const platform::DesktopAppearance& appearance, QWidget* parent)
    : QWidget(parent), model_(std::move(company), store, workflow), appearance_(appearance) {
  setObjectName(QStringLiteral("orvane.briefing.draftPage"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // The title comes from the model because company has already been moved into it by the
  // initializer list.
  header_ = new BriefingPageHeader(model_.title(), std::move(close), appearance, this);
  column->addWidget(header_);

  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("orvane.briefingDraft.scroll"));
  // Makes the content follow the viewport's width, so long labels wrap instead of running out
  // sideways, where there is no scroll bar.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  DarkScrollBar::apply(*scroll);
  auto* content = new QWidget(scroll);
  content->setAutoFillBackground(false);
  auto* stack = new QVBoxLayout(content);
  stack->setContentsMargins(24, 24, 24, 24);
  stack->setSpacing(14);

  stack->addWidget(wrapped(UIText::draftPageExplanation(), BriefingPageFont::explanation,
                           DesignColor::textSecondary, appearance, content));
  // The picker reads and writes the effort through these two functions, so the workflow holds the
  // value. The connection below refreshes the picker when the effort is changed from elsewhere.
  picker_ = new RewriteEffortPicker(
      {.get = [&workflow] { return workflow.rewriteEffort(); },
       .set = [&workflow](RewriteEffort effort) { workflow.setRewriteEffort(effort); }},
      appearance, content);
  connect(&workflow, &BriefingWorkflow::rewriteEffortChanged, picker_,
          [this] { picker_->refresh(); });
  stack->addWidget(picker_);

  auto* actions = new QHBoxLayout();
  actions->setSpacing(10);
  generate_ = new BriefingPageButton(model_.generateTitle(), DesignColor::accent, true, appearance,
                                     content);
  generate_->setObjectName(QStringLiteral("orvane.briefingDraft.generate"));
  actions->addWidget(generate_);
  working_ = new QWidget(content);
  working_->setObjectName(QStringLiteral("orvane.briefingDraft.working"));
  auto* workingRow = new QHBoxLayout(working_);
  workingRow->setContentsMargins(0, 0, 0, 0);
  workingRow->setSpacing(6);
  auto* spinner = new QProgressBar(working_);
  // A range of 0 to 0 puts the bar in Qt's busy state, which shows activity without a percentage.
  spinner->setRange(0, 0);
  spinner->setTextVisible(false);
  spinner->setFixedSize(28, 6);
  workingRow->addWidget(spinner);
  workingRow->addWidget(new BriefingPageLabel(UIText::draftWorking(), BriefingPageFont::notice,
                                              DesignColor::textSecondary, appearance, working_));
  actions->addWidget(working_);
  actions->addStretch(1);
  stack->addLayout(actions);

  failure_ = wrapped({}, BriefingPageFont::explanation, DesignColor::danger, appearance, content);
  failure_->setObjectName(QStringLiteral("orvane.briefingDraft.failure"));
  stack->addWidget(failure_);
  saveError_ = wrapped({}, BriefingPageFont::explanation, DesignColor::danger, appearance, content);
  saveError_->setObjectName(QStringLiteral("orvane.briefingDraft.saveError"));
  stack->addWidget(saveError_);

  cardList_ = new QWidget(content);
  auto* cards = new QVBoxLayout(cardList_);
  cards->setContentsMargins(0, 0, 0, 0);
  cards->setSpacing(14);
  stack->addWidget(cardList_);
  stack->addStretch(1);
  scroll->setWidget(content);
  // The scroll area paints its content's background: the card's shows through instead.
  content->setAutoFillBackground(false);
  column->addWidget(scroll, 1);

  connect(generate_, &QAbstractButton::clicked, this, [this] { model_.generate(); });
  // Both model signals end in rebuild, which works out for itself what is out of date. The direct
  // call afterwards sets the first texts and visibility, so it must come after the widgets it
  // touches exist.
  connect(&model_, &DraftPageModel::changed, this, [this] { rebuild(); });
  connect(&model_, &DraftPageModel::editingChanged, this, [this] { rebuild(); });
  rebuild();
}

QList<QWidget*> DraftPage::cards() const {
  QList<QWidget*> found;
  for (const QPointer<QWidget>& card : cards_) {
    if (card) found.append(card);
  }
  return found;
}

// Works in two stages: button, busy row and messages are refreshed on every call, while the cards
// are replaced only if the draft or the edited item differs from what was last shown.
void DraftPage::rebuild() {
  generate_->setText(model_.generateTitle());
  generate_->setEnabled(!model_.isWorking());
  working_->setVisible(model_.isWorking());
  const auto failure = model_.failure();
  failure_->setText(failure.value_or(QString()));
  failure_->setVisible(failure.has_value());
  saveError_->setText(model_.saveError());
  saveError_->setVisible(!model_.saveError().isEmpty());

  // Cards are made again only when what they show changed: an open editor keeps its cursor
  // while another job's phase moves.
  auto draft = model_.draft();
  if (built_ && draft == shownDraft_ && model_.editing() == shownEditing_) return;
  built_ = true;
  shownDraft_ = draft;
  shownEditing_ = model_.editing();
  // A button of an old card may be the one that asked for this.
  for (QWidget* card : cards()) {
    // Deletion waits for the event loop, so the old card is hidden and taken out of the layout
    // now; otherwise it would stand beside its replacement.
    card->hide();
    cardList_->layout()->removeWidget(card);
    // The clicked handler owns the id or item it passed to the model by reference, so deleting the
    // button here would pull that from under the running call.
    card->deleteLater();
  }
  cards_.clear();
  // The old editor still exists until its deferred deletion, so the pointer would not become null
  // by itself yet.
  editor_ = nullptr;
  if (!draft) return;
  for (const CompanyDraftItem& item : draft->items) {
    QWidget* card = makeCard(item, cardList_);
    cards_.append(card);
    cardList_->layout()->addWidget(card);
  }
}

// Builds one card from a snapshot of the item. Nothing in it is updated later: a change to the
// item produces a new card.
QWidget* DraftPage::makeCard(const CompanyDraftItem& item, QWidget* parent) {
  auto* card = new Card(DesignColor::surface, 12, appearance_, parent);
  card->setObjectName(QStringLiteral("orvane.briefingDraft.card"));
  auto* rows = new QVBoxLayout(card);
  rows->setContentsMargins(16, 16, 16, 16);
  rows->setSpacing(10);

  auto* head = new QHBoxLayout();
  head->addWidget(new KindChip(item.kind, appearance_, card));
  head->addStretch(1);
  auto* badge = new BriefingPageLabel(DraftPageModel::badge(item.status), BriefingPageFont::notice,
                                      DraftPageModel::badgeColor(item.status), appearance_, card);
  badge->setObjectName(QStringLiteral("orvane.briefingDraft.status"));
  head->addWidget(badge);
  rows->addLayout(head);

  auto* original = new QVBoxLayout();
  original->setSpacing(4);
  original->addWidget(new BriefingPageLabel(UIText::draftOriginal(), FontToken{11, QFont::DemiBold},
                                            DesignColor::textTertiary, appearance_, card));
  auto* originalText =
      wrapped(item.original.isEmpty() ? UIText::draftNoOriginal() : item.original,
              BriefingPageFont::explanation, DesignColor::textSecondary, appearance_, card, true);
  originalText->setObjectName(QStringLiteral("orvane.briefingDraft.original"));
  original->addWidget(originalText);
  rows->addLayout(original);

  auto* arrow = new BriefingPageLabel(QStringLiteral("↓"), FontToken{14, QFont::DemiBold},
                                      DesignColor::accent, appearance_, card);
  rows->addWidget(arrow);

  auto* suggestion = new QVBoxLayout();
  suggestion->setSpacing(4);
  suggestion->addWidget(new BriefingPageLabel(UIText::draftSuggestion(),
                                              FontToken{11, QFont::DemiBold}, DesignColor::accent,
                                              appearance_, card));
  // With no edit open the optional is empty and equals no id, so the card takes the read-only
  // form.
  const bool editing = model_.editing() == item.id;
  if (editing) {
    auto* editor = new QPlainTextEdit(card);
    editor->setObjectName(QStringLiteral("orvane.briefingDraft.editor"));
    editor->setFont(BriefingPageFont::transcript.font());
    editor->setMinimumHeight(110);
    // Uses the model's text rather than the item's, so typed words return if the draft changes and
    // the cards are rebuilt. Filling before connecting keeps this from counting as typing.
    editor->setPlainText(model_.editText());
    const ColorScheme scheme = colorSchemeOf(appearance_);
    editor->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: 1px solid %3; "
                       "border-radius: 8px; padding: 6px; }")
            .arg(DesignColor::canvas.resolve(scheme).name(),
                 DesignColor::textPrimary.resolve(scheme).name(),
                 DesignColor::border.resolve(scheme).name()));
    // setEditText emits no signal, so a keystroke does not rebuild the card under the cursor.
    connect(editor, &QPlainTextEdit::textChanged, this,
            [this, editor] { model_.setEditText(editor->toPlainText()); });
    suggestion->addWidget(editor);
    editor_ = editor;
  } else {
    auto* shown = wrapped(DraftPageModel::shownSuggestion(item), BriefingPageFont::transcript,
                          DesignColor::textPrimary, appearance_, card, true);
    shown->setObjectName(QStringLiteral("orvane.briefingDraft.suggestion"));
    suggestion->addWidget(shown);
  }
  rows->addLayout(suggestion);

  if (!item.reason.isEmpty()) {
    auto* reason = wrapped(UIText::draftReason(item.reason), BriefingPageFont::notice,
                           DesignColor::textSecondary, appearance_, card);
    reason->setObjectName(QStringLiteral("orvane.briefingDraft.reason"));
    rows->addWidget(reason);
  }
  if (!item.evidence.isEmpty()) {
    auto* evidence = wrapped(UIText::draftEvidence(item.evidence), BriefingPageFont::notice,
                             DesignColor::textTertiary, appearance_, card);
    evidence->setObjectName(QStringLiteral("orvane.briefingDraft.evidence"));
    rows->addWidget(evidence);
  }

  auto* buttons = new QHBoxLayout();
  buttons->setSpacing(8);
  // The handlers run long after this call, when the item reference is no longer valid, so they
  // hold copies: the id for most, the whole item for editing, which needs its texts.
  const QUuid id = item.id;
  // Capturing by reference is fine here because add is called only within this function; the
  // action itself is moved into the connection.
  const auto add = [&](const QString& title, ColorToken color, bool filled, const char* name,
                       bool enabled, std::function<void()> action) {
    auto* button = new BriefingPageButton(title, color, filled, appearance_, card);
    button->setObjectName(QString::fromLatin1(name));
    button->setEnabled(enabled);
    connect(button, &QAbstractButton::clicked, this, std::move(action));
    buttons->addWidget(button);
  };
  // An open editor swaps the three choices for save and cancel, so this item cannot be adopted
  // from its card in the middle of an edit.
  if (editing) {
    add(UIText::draftSaveEdit(), DesignColor::accent, true, "orvane.briefingDraft.saveEdit", true,
        [this, id] { model_.finishEditing(id); });
    add(UIText::draftCancelEdit(), DesignColor::textSecondary, false,
        "orvane.briefingDraft.cancelEdit", true, [this] { model_.cancelEditing(); });
  } else {
    add(UIText::draftAdopt(), DesignColor::accent, true, "orvane.briefingDraft.adopt",
        DraftPageModel::canAdopt(item), [this, id] { model_.setStatus(Status::adopted, id); });
    add(UIText::draftEdit(), DesignColor::accent, false, "orvane.briefingDraft.edit", true,
        [this, item] { model_.beginEditing(item); });
    add(UIText::draftKeepOriginal(), DesignColor::textSecondary, false,
        "orvane.briefingDraft.keepOriginal", DraftPageModel::canKeepOriginal(item),
        [this, id] { model_.setStatus(Status::pending, id); });
  }
  buttons->addStretch(1);
  rows->addLayout(buttons);
  return card;
}

}  // namespace orvane
