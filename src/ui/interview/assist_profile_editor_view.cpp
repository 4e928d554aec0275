/*
 * Builds the persona editor: a searchable list beside an intro, an action bar and a scrolling
 * form, all working on one AssistProfileEditorState. Clicks, typing and the save shortcut go to
 * the state or through it to the store. Their signals come back to refresh(), which evaluates once
 * and updates the buttons, the form and, when needed, the rows. The list model holds ready-made
 * entries that the delegate paints. The delete dialog follows the state's confirmation flag, and
 * applyColors() sets the palettes again when the appearance changes.
 */
#include "ui/interview/assist_profile_editor_view.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include "interview/persona/assist_profile_store.h"
#include "model/text/ui_text_persona_editor.h"
#include "ui/design/dark_scroll_bar.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/design/design_icons.h"
#include "ui/design/workbench_capsule_button.h"
#include "ui/interview/assist_profile_form_view.h"
#include "ui/interview/field_frame.h"

namespace orvane {

namespace {

// The search field uses this font too, so a change here alters both the rows and the field above
// them.
constexpr FontToken kRowFont{13, QFont::Normal};
constexpr FontToken kTagLineFont{10.5, QFont::Normal};
constexpr FontToken kHeaderFont{10.5, QFont::Medium};
constexpr int kRowPaddingX = 10;
constexpr int kRowPaddingY = 7;
// Counted in sizeHint() and again in paintRow(). The two must add up the same way, or the tag line
// is cut off or leaves a gap.
constexpr int kRowTagSpacing = 3;

// Paints the list's lines from their entries: headers in the monospaced caption, rows with the
// pin, the name and the tag line, the selected row on the accent tint.
class PersonaListDelegate : public QStyledItemDelegate {
 public:
  PersonaListDelegate(platform::DesktopAppearance& appearance, QObject* parent)
      : QStyledItemDelegate(parent), appearance_(appearance) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // A borrowed pointer into the model's list, good only until the next setEntries(). It is null
    // when the index has no entry, and then the line gets no height.
    const auto entry = index.data(PersonaListModel::kEntryRole).value<const PersonaListEntry*>();
    const int width = option.rect.width();
    if (!entry) return {width, 0};
    switch (entry->kind) {
      case PersonaListEntry::Kind::noMatch:
        return {width, QFontMetrics(DesignFont::footnote.font()).height() + 8};
      case PersonaListEntry::Kind::header:
        return {width, QFontMetrics(headerFont()).height() + 10};
      case PersonaListEntry::Kind::row: {
        // With a name line of 16 px and a tag line of 13 px, a row without tags is 16 + 2 * 7 = 30
        // high and one with tags 30 + 3 + 13 = 46.
        int height = QFontMetrics(kRowFont.font()).height() + 2 * kRowPaddingY;
        if (!entry->tagLine.isEmpty()) {
          height += kRowTagSpacing + QFontMetrics(kTagLineFont.font()).height();
        }
        return {width, height};
      }
    }
    // Reached only by a kind outside the three cases above.
    return {width, 0};
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const auto entry = index.data(PersonaListModel::kEntryRole).value<const PersonaListEntry*>();
    if (!entry) return;
    // Resolved at every paint and not stored, so a repaint is enough after the appearance changes.
    const ColorScheme scheme = colorSchemeOf(appearance_);
    // The view uses one painter for many rows. paintRow() may lower its opacity, and without the
    // matching restore() a disabled row would dim the rows painted after it.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect rect = option.rect;
    switch (entry->kind) {
      case PersonaListEntry::Kind::noMatch:
        painter->setFont(DesignFont::footnote.font());
        painter->setPen(DesignColor::textTertiary.resolve(scheme));
        painter->drawText(rect.adjusted(kRowPaddingX, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          entry->text);
        break;
      case PersonaListEntry::Kind::header:
        painter->setFont(headerFont());
        painter->setPen(DesignColor::textSecondary.resolve(scheme));
        // The top is moved down by 6 and the caption centred in the rest. Of the 10 px that
        // sizeHint() adds, 8 end up above the text and 2 below, which keeps a header close to its
        // own rows.
        painter->drawText(
            rect.adjusted(kRowPaddingX, 6, -kRowPaddingX, 0),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            QFontMetrics(headerFont())
                .elidedText(entry->text, Qt::ElideRight, rect.width() - 2 * kRowPaddingX));
        break;
      case PersonaListEntry::Kind::row:
        paintRow(*painter, rect, *entry, scheme);
        break;
    }
    painter->restore();
  }

 private:
  static QFont headerFont() { return WorkbenchMonoLabel::monospacedFont(kHeaderFont); }

  void paintRow(QPainter& painter, const QRect& rect, const PersonaListEntry& entry,
                ColorScheme scheme) const {
    // Set before anything is drawn, so the tint, the pin and both text lines fade together.
    if (!entry.isEnabled) painter.setOpacity(0.45);
    if (entry.isSelected) {
      QPainterPath path;
      path.addRoundedRect(QRectF(rect), 8, 8);
      painter.fillPath(path, DesignColor::accentTint.resolve(scheme));
    }
    QFont nameFont = kRowFont.font();
    if (entry.isSelected) nameFont.setWeight(QFont::DemiBold);
    // Measured after the weight is set: the selected name is demi-bold and wider, and eliding it
    // with the normal weight's metrics could let it run past the edge.
    const QFontMetrics nameMetrics(nameFont);
    int x = rect.left() + kRowPaddingX;
    // QRect::right() is left + width - 1. A row at 0 with width 200 gives 199 - 10 = 189, so the
    // text has 189 - 10 = 179 px, or 163 behind a pin.
    const int right = rect.right() - kRowPaddingX;
    const int nameTop = rect.top() + kRowPaddingY;
    if (entry.isDefault) {
      // Centres the 10 px pin on the name line. Dividing by 2.0 keeps half pixels: a line height
      // of 17 gives an offset of 3.5.
      const QRectF pin(x, nameTop + (nameMetrics.height() - 10) / 2.0, 10, 10);
      DesignIcons::paint(painter, pin, QStringLiteral("pin.fill"),
                         DesignColor::accent.resolve(scheme));
      // The pin's width plus a gap of 6. Only the name moves; the tag line starts again from the
      // row's own left edge.
      x += 10 + 6;
    }
    painter.setFont(nameFont);
    painter.setPen(
        (entry.isSelected ? DesignColor::accent : DesignColor::textPrimary).resolve(scheme));
    painter.drawText(QRect(x, nameTop, right - x, nameMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     nameMetrics.elidedText(entry.text, Qt::ElideRight, right - x));
    if (entry.tagLine.isEmpty()) return;
    const QFont tagFont = kTagLineFont.font();
    const QFontMetrics tagMetrics(tagFont);
    const int tagTop = nameTop + nameMetrics.height() + kRowTagSpacing;
    const int tagLeft = rect.left() + kRowPaddingX;
    painter.setFont(tagFont);
    painter.setPen(DesignColor::textTertiary.resolve(scheme));
    painter.drawText(QRect(tagLeft, tagTop, right - tagLeft, tagMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     tagMetrics.elidedText(entry.tagLine, Qt::ElideRight, right - tagLeft));
  }

  platform::DesktopAppearance& appearance_;
};

}  // namespace

void PersonaListModel::setEntries(QList<PersonaListEntry> entries) {
  // The list is replaced as a whole, so a reset is announced and views drop the indexes they hold.
  // Entry pointers taken before this call must not be used after it.
  beginResetModel();
  entries_ = std::move(entries);
  endResetModel();
}

int PersonaListModel::rowCount(const QModelIndex& parent) const {
  // The list is flat: only the invalid root index has rows. Counting rows under an item would make
  // it look like a tree.
  return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant PersonaListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= entries_.size()) return {};
  const PersonaListEntry& entry = entries_[index.row()];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return entry.text;
    case Qt::ToolTipRole:
      // Headers and the no-match line get no tooltip. Both branches are spelled as QVariant
      // because the conditional needs one common type.
      return entry.kind == PersonaListEntry::Kind::row ? QVariant(entry.help) : QVariant();
    case kEntryRole:
      // Hands out the address and not a copy, so the delegate can read every field of the entry
      // through a single role.
      return QVariant::fromValue(&entry);
    default:
      return {};
  }
}

Qt::ItemFlags PersonaListModel::flags(const QModelIndex& index) const {
  if (!index.isValid() || index.row() >= entries_.size()) return Qt::NoItemFlags;
  const PersonaListEntry& entry = entries_[index.row()];
  // Headers, the no-match line and disabled rows get no flags at all, which is also what
  // clickRow() tests before it simulates a click.
  if (entry.kind != PersonaListEntry::Kind::row || !entry.isEnabled) return Qt::NoItemFlags;
  // Left without the selectable flag: the selected row is decided by the store and drawn from the
  // entry, so the view keeps no selection of its own.
  return Qt::ItemIsEnabled;
}

AssistProfileEditorView::AssistProfileEditorView(AssistProfileStore& store,
                                                 platform::DesktopAppearance& appearance,
                                                 QWidget* parent)
    : QWidget(parent),
      store_(store),
      appearance_(appearance),
      state_(new AssistProfileEditorState(store, this)),
      model_(new PersonaListModel(this)) {
  setObjectName(QStringLiteral("orvane.personaEditor"));
  setAutoFillBackground(true);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(kPaneSpacing);
  // The two panes create the widgets that applyColors() and refresh() use without checks, so both
  // must be built before those calls at the end of the constructor.
  row->addWidget(listPane(), 0);
  row->addWidget(formPane(), 1);

  auto* saveShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
  // The shortcut works only while the focus is in this editor or one of its children, so it does
  // not take the keys from the rest of the window. With nothing to save, the state ignores it.
  saveShortcut->setContext(Qt::WidgetWithChildrenShortcut);
  connect(saveShortcut, &QShortcut::activated, state_, &AssistProfileEditorState::save);

  connect(state_, &AssistProfileEditorState::draftChanged, this, [this] {
    form_->showDraft();
    refresh();
  });
  // A new search text changes which rows are shown while the store stays the same, so the list has
  // to be marked by hand or refresh() would leave it alone.
  connect(state_, &AssistProfileEditorState::queryChanged, this, [this] {
    listDirty_ = true;
    refresh();
  });
  connect(state_, &AssistProfileEditorState::confirmingDeleteChanged, this,
          &AssistProfileEditorView::showConfirmation);
  // The state connected its own handler to this signal in its constructor, and Qt calls slots in
  // the order they were connected. The draft is thus reloaded before refresh() evaluates; the
  // other way round, the old draft would first be compared with the new persona.
  connect(&store_, &AssistProfileStore::libraryChanged, this, [this] {
    listDirty_ = true;
    refresh();
  });
  connect(&store_, &AssistProfileStore::saveErrorChanged, this, &AssistProfileEditorView::refresh);
  connect(&store_, &AssistProfileStore::readProblemChanged, this,
          &AssistProfileEditorView::refresh);
  connect(&appearance_, &platform::DesktopAppearance::changed, this,
          &AssistProfileEditorView::applyColors);
  applyColors();
  refresh();
}

AssistProfileEditorView::~AssistProfileEditorView() {
  // As a child widget the box would go with the view anyway, but only in the base destructor,
  // after this class's members are gone. Deleting it here ends it while they still exist.
  if (confirmation_) delete confirmation_.data();
}

QWidget* AssistProfileEditorView::listPane() {
  auto* pane = new QWidget(this);
  pane->setFixedWidth(kListWidth);
  auto* column = new QVBoxLayout(pane);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);

  auto* field =
      new FieldFrame(DesignColor::surface, DesignColor::fieldBorder, 8, appearance_, pane);
  auto* fieldRow = new QHBoxLayout(field);
  fieldRow->setContentsMargins(10, 7, 10, 7);
  fieldRow->setSpacing(6);
  auto* glass = new QLabel(field);
  glass->setObjectName(QStringLiteral("orvane.personaEditor.searchGlass"));
  glass->setFixedSize(12, 12);
  search_ = new QLineEdit(field);
  search_->setObjectName(QStringLiteral("orvane.personaEditor.searchField"));
  // Read by applyColors(), which makes the field's own background transparent so that the frame
  // around it shows.
  search_->setProperty("bareField", true);
  search_->setFrame(false);
  search_->setFont(kRowFont.font());
  search_->setPlaceholderText(UIText::personaSearchPlaceholder());
  search_->setAccessibleName(UIText::personaSearchPlaceholder());
  clearSearch_ = new QToolButton(field);
  clearSearch_->setObjectName(QStringLiteral("orvane.personaEditor.clearSearch"));
  clearSearch_->setAutoRaise(true);
  clearSearch_->setAccessibleName(UIText::personaClearSearch());
  clearSearch_->setToolTip(UIText::personaClearSearch());
  clearSearch_->setIconSize(QSize(12, 12));
  clearSearch_->setFixedSize(16, 16);
  clearSearch_->setCursor(Qt::PointingHandCursor);
  clearSearch_->setVisible(false);
  fieldRow->addWidget(glass);
  fieldRow->addWidget(search_, 1);
  fieldRow->addWidget(clearSearch_);
  column->addWidget(field);
  // textChanged also fires when the clear button empties the field from code; textEdited would
  // not, and the old query would stay in force.
  connect(search_, &QLineEdit::textChanged, state_, &AssistProfileEditorState::setQuery);
  connect(clearSearch_, &QToolButton::clicked, this, [this] { search_->clear(); });

  list_ = new QListView(pane);
  list_->setObjectName(QStringLiteral("orvane.personaEditor.list"));
  list_->setModel(model_);
  // The view does not take ownership of a delegate, so the list is given as its parent to have it
  // deleted.
  list_->setItemDelegate(new PersonaListDelegate(appearance_, list_));
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setSpacing(1);
  list_->setMouseTracking(true);
  list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setLayoutMode(QListView::Batched);
  // Batched mode lays out 64 lines at a time and returns to the event loop in between, so a long
  // library does not block the window.
  list_->setBatchSize(64);
  list_->viewport()->setAutoFillBackground(false);
  DarkScrollBar::follow(*list_, appearance_);
  column->addWidget(list_, 1);
  connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) {
    if (!index.isValid() || index.row() >= model_->entries().size()) return;
    const PersonaListEntry& entry = model_->entries()[index.row()];
    if (entry.kind == PersonaListEntry::Kind::row && entry.isEnabled) state_->select(entry.id);
  });
  return pane;
}

QWidget* AssistProfileEditorView::formPane() {
  auto* pane = new QWidget(this);
  auto* column = new QVBoxLayout(pane);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);

  auto* introBox = new FieldFrame(DesignColor::accentTint, std::nullopt, 8, appearance_, pane);
  auto* introLayout = new QVBoxLayout(introBox);
  introLayout->setContentsMargins(10, 10, 10, 10);
  auto* intro = new QLabel(UIText::personaEditorIntro(), introBox);
  intro->setObjectName(QStringLiteral("orvane.personaEditor.intro"));
  // Names a colour that applyColors() looks up. A name it does not list leaves the widget with the
  // inherited palette, so a new tone has to be added there as well.
  intro->setProperty("tone", QStringLiteral("secondary"));
  intro->setFont(DesignFont::footnote.font());
  intro->setWordWrap(true);
  introLayout->addWidget(intro);
  column->addWidget(introBox);

  auto* bar = new QHBoxLayout;
  bar->setSpacing(8);
  const auto capsule = [this, pane](const QString& text, bool prominent) {
    return new WorkbenchCapsuleButton(text, prominent, DesignColor::accent, appearance_, pane);
  };
  new_ = capsule(UIText::personaNew(), false);
  duplicate_ = capsule(UIText::personaDuplicate(), false);
  delete_ = capsule(UIText::personaDelete(), false);
  unsaved_ = new QLabel(UIText::personaUnsaved(), pane);
  unsaved_->setProperty("tone", QStringLiteral("amber"));
  unsaved_->setFont(WorkbenchMonoLabel::monospacedFont({11, QFont::Medium}));
  discard_ = capsule(UIText::personaDiscard(), false);
  save_ = capsule(UIText::personaSave(), true);
  // Repeats the key sequence of the shortcut made in the constructor, so change both together.
  // NativeText shows it in the platform's own form, which on macOS is the Command key.
  save_->setToolTip(QKeySequence(Qt::CTRL | Qt::Key_S).toString(QKeySequence::NativeText));
  new_->setObjectName(QStringLiteral("orvane.personaEditor.newButton"));
  duplicate_->setObjectName(QStringLiteral("orvane.personaEditor.duplicateButton"));
  delete_->setObjectName(QStringLiteral("orvane.personaEditor.deleteButton"));
  unsaved_->setObjectName(QStringLiteral("orvane.personaEditor.unsaved"));
  discard_->setObjectName(QStringLiteral("orvane.personaEditor.discardButton"));
  save_->setObjectName(QStringLiteral("orvane.personaEditor.saveButton"));
  bar->addWidget(new_);
  bar->addWidget(duplicate_);
  bar->addWidget(delete_);
  // Pushes the unsaved label, Discard and Save to the far end. When the first two are hidden, Save
  // stays where it is at the edge.
  bar->addStretch(1);
  bar->addWidget(unsaved_);
  bar->addWidget(discard_);
  bar->addWidget(save_);
  column->addLayout(bar);
  // The buttons call the state directly, and it checks its own rule again before it acts. No
  // handler here updates a widget; that is left to refresh() when the signals come back.
  connect(new_, &QAbstractButton::clicked, state_, &AssistProfileEditorState::addProfile);
  connect(duplicate_, &QAbstractButton::clicked, state_,
          &AssistProfileEditorState::duplicateProfile);
  connect(delete_, &QAbstractButton::clicked, state_, &AssistProfileEditorState::requestDelete);
  connect(discard_, &QAbstractButton::clicked, state_, &AssistProfileEditorState::discard);
  connect(save_, &QAbstractButton::clicked, state_, &AssistProfileEditorState::save);

  auto* scroll = new QScrollArea(pane);
  scroll->setObjectName(QStringLiteral("orvane.personaEditor.formScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  // The form takes the width of the viewport, which is why the horizontal scroll bar can stay off.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  DarkScrollBar::follow(*scroll, appearance_);
  form_ = new AssistProfileFormView(*state_, appearance_);
  form_->setAutoFillBackground(false);
  // The form was created without a parent; from here on the scroll area owns it.
  scroll->setWidget(form_);
  column->addWidget(scroll, 1);
  return pane;
}

void AssistProfileEditorView::refresh() {
  // Evaluated once for the whole pass, so the buttons, the form and the rows agree and the draft
  // is composed and compared only one time.
  const AssistProfileEditorState::Evaluation now = state_->evaluate();
  new_->setEnabled(now.canAddOrDuplicate());
  duplicate_->setEnabled(now.canAddOrDuplicate());
  delete_->setEnabled(now.canDelete());
  unsaved_->setVisible(now.hasUnsavedChanges);
  discard_->setVisible(now.hasUnsavedChanges);
  save_->setEnabled(now.canSave());
  form_->showStore(now.isDefault);
  clearSearch_->setVisible(!state_->query().isEmpty());
  // Typing changes the rows only when the unsaved state flips.
  if (listDirty_ || listShowsUnsaved_ != now.hasUnsavedChanges) {
    // Stored before rebuildList(), which reads this member to make the rows. Set afterwards, the
    // rows would show the previous unsaved state and the next refresh would see no reason to
    // correct them.
    listShowsUnsaved_ = now.hasUnsavedChanges;
    listDirty_ = false;
    rebuildList();
  }
}

void AssistProfileEditorView::rebuildList() {
  model_->setEntries(personaListEntries(store_.library(), state_->query(), listShowsUnsaved_));
}

// Sends the list's own clicked signal, so the call runs through the same handler as a mouse click.
// An id that is disabled or hidden by the search does nothing.
void AssistProfileEditorView::clickRow(const QUuid& id) {
  const QList<PersonaListEntry>& entries = model_->entries();
  for (qsizetype i = 0; i < entries.size(); ++i) {
    if (entries[i].kind == PersonaListEntry::Kind::row && entries[i].id == id) {
      const QModelIndex index = model_->index(static_cast<int>(i));
      if (model_->flags(index).testFlag(Qt::ItemIsEnabled)) emit list_->clicked(index);
      // Ids name one persona each, so the first match ends the search. It must also end because
      // the click can rebuild the model, and the loop may not go on over replaced rows.
      return;
    }
  }
}

void AssistProfileEditorView::showConfirmation() {
  // The flag can be cleared without the dialog, so the box is closed from here. The cancelDelete()
  // that a close brings finds the flag already false and emits nothing, which keeps the two from
  // calling each other in a circle.
  if (!state_->isConfirmingDelete()) {
    if (confirmation_) confirmation_->close();
    return;
  }
  auto* box = new QMessageBox(this);
  // The box deletes itself once closed, so a new one is built, with the current name in its text,
  // each time the confirmation is asked for.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setIcon(QMessageBox::Warning);
  box->setText(state_->deleteConfirmationTitle());
  QPushButton* destroy = box->addButton(UIText::personaDelete(), QMessageBox::DestructiveRole);
  box->addButton(QMessageBox::Cancel);
  // Return then cancels, and deleting takes a deliberate click on the other button.
  box->setDefaultButton(QMessageBox::Cancel);
  // finished is emitted for a button, for Escape and for closing the box. Whatever is not the
  // delete button counts as a cancel, so the state's flag never stays set without a dialog.
  connect(box, &QMessageBox::finished, this, [this, box, destroy] {
    if (box->clickedButton() == destroy) {
      state_->confirmDelete();
    } else {
      state_->cancelDelete();
    }
  });
  confirmation_ = box;
  // open() returns at once and does not run an event loop of its own; the answer arrives through
  // the finished handler above.
  box->open();
}

void AssistProfileEditorView::applyColors() {
  const ColorScheme scheme = colorSchemeOf(appearance_);
  const auto resolve = [scheme](const ColorToken& color) { return color.resolve(scheme); };
  // Starts from the current palette, so roles that are not set below keep their values.
  QPalette colours = palette();
  colours.setColor(QPalette::Window, resolve(DesignColor::canvas));
  colours.setColor(QPalette::WindowText, resolve(DesignColor::textPrimary));
  colours.setColor(QPalette::Base, resolve(DesignColor::surface));
  colours.setColor(QPalette::AlternateBase, resolve(DesignColor::hover));
  colours.setColor(QPalette::Text, resolve(DesignColor::textPrimary));
  colours.setColor(QPalette::PlaceholderText, resolve(DesignColor::textTertiary));
  colours.setColor(QPalette::Button, resolve(DesignColor::surface));
  colours.setColor(QPalette::ButtonText, resolve(DesignColor::textPrimary));
  colours.setColor(QPalette::Highlight, resolve(DesignColor::accent));
  colours.setColor(QPalette::HighlightedText, resolve(DesignColor::onAccent));
  colours.setColor(QPalette::ToolTipBase, resolve(DesignColor::surface));
  colours.setColor(QPalette::ToolTipText, resolve(DesignColor::textPrimary));
  colours.setColor(QPalette::Light, resolve(DesignColor::hover));
  colours.setColor(QPalette::Midlight, resolve(DesignColor::border));
  colours.setColor(QPalette::Mid, resolve(DesignColor::fieldBorder));
  colours.setColor(QPalette::Dark, resolve(DesignColor::borderStrong));
  colours.setColor(QPalette::Shadow, resolve(DesignColor::shadow));
  // Comes before the loop: children inherit these colours, and the palettes copied there already
  // contain them when single roles are replaced.
  setPalette(colours);

  // Labels and buttons take their role's colour; fields inside a drawn outline show through.
  const auto tone = [&](const QString& name) -> std::optional<QColor> {
    if (name == u"primary") return resolve(DesignColor::textPrimary);
    if (name == u"secondary") return resolve(DesignColor::textSecondary);
    if (name == u"amber") return resolve(DesignColor::warning);
    if (name == u"red") return resolve(DesignColor::danger);
    if (name == u"accent") return resolve(DesignColor::accent);
    return std::nullopt;
  };
  // The search goes through all levels and so reaches the form inside the scroll area. A widget
  // with a tone has to exist before this runs, or it waits for the next appearance change.
  for (QWidget* child : findChildren<QWidget*>()) {
    if (const auto color = tone(child->property("tone").toString())) {
      QPalette own = child->palette();
      own.setColor(QPalette::WindowText, *color);
      own.setColor(QPalette::ButtonText, *color);
      child->setPalette(own);
    }
    // Separate from the tone test, so a widget may have both properties; the palette is read again
    // and keeps the roles set just above.
    if (child->property("bareField").toBool()) {
      QPalette own = child->palette();
      own.setColor(QPalette::Base, Qt::transparent);
      own.setColor(QPalette::Text, resolve(DesignColor::textPrimary));
      own.setColor(QPalette::PlaceholderText, resolve(DesignColor::textTertiary));
      child->setPalette(own);
    }
  }

  // The label is not kept as a member but found by the object name given in listPane(), so the two
  // strings must stay the same.
  findChild<QLabel*>(QStringLiteral("orvane.personaEditor.searchGlass"))
      ->setPixmap(QPixmap::fromImage(DesignIcons::render(
          QStringLiteral("magnifyingglass"), QSize(12, 12), resolve(DesignColor::textTertiary))));
  // Drawn at 24 px for an icon shown at 12, which gives a display with two device pixels per unit
  // its full detail.
  clearSearch_->setIcon(QIcon(QPixmap::fromImage(DesignIcons::render(
      QStringLiteral("xmark.circle.fill"), QSize(24, 24), resolve(DesignColor::textTertiary)))));
  // The delegate picks its colours while painting and the model has not changed, so a repaint is
  // enough and the rows need no rebuild.
  list_->viewport()->update();
}

}  // namespace orvane
