/*
 * Builds the layout editor: module list and controls on the left, live preview and order line on
 * the right. An edit goes from a widget to editor_, which writes through the model; the model's
 * layoutsChanged then brings control back to refresh(), which redraws the widgets from the stored
 * layout. Choosing a form or a sample changes only what the editor shows. refresh() rebuilds the
 * module list or control rows when their structure no longer matches, then fills in values with
 * signals blocked, so that showing a layout never counts as an edit.
 */
#include "ui/prompter/layout_editor_view.h"

#include <QDropEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "foundation/user_defaults.h"
#include "model/text/ui_text_display.h"
#include "model/text/ui_text_layout_editor.h"
#include "platform/desktop/desktop_appearance.h"
#include "ui/design/dark_scroll_bar.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/design/design_icons.h"
#include "ui/design/segmented_control.h"
#include "ui/design/toggle_switch.h"
#include "ui/design/workbench_capsule_button.h"
#include "ui/prompter/prompter_screen_preview.h"
#include "ui/windows/prompter_model.h"

namespace orvane {

namespace {

constexpr int kLeftWidth = 400;
constexpr int kListHeight = 388;
constexpr int kLabelWidth = 70;
constexpr int kValueWidth = 48;

// The name goes on the slider, stepper, switch or note itself, not on the row around it. The
// switch has no default case, so a compiler can warn when a new row is left out; the empty result
// covers values outside the enum.
QString objectNameOf(LayoutControlRow row) {
  switch (row) {
    case LayoutControlRow::fontSize:
      return QStringLiteral("orvane.layout.fontSize");
    case LayoutControlRow::captionLines:
      return QStringLiteral("orvane.layout.captionLines");
    case LayoutControlRow::panelWidth:
      return QStringLiteral("orvane.layout.panelWidth");
    case LayoutControlRow::autoFit:
      return QStringLiteral("orvane.layout.autoFit");
    case LayoutControlRow::maxHeight:
      return QStringLiteral("orvane.layout.maxHeight");
    case LayoutControlRow::maxHeightNote:
      return QStringLiteral("orvane.layout.maxHeightNote");
    case LayoutControlRow::panelHeight:
      return QStringLiteral("orvane.layout.panelHeight");
    case LayoutControlRow::windowNote:
      return QStringLiteral("orvane.layout.windowNote");
    case LayoutControlRow::opacity:
      return QStringLiteral("orvane.layout.opacity");
  }
  return {};
}

// For the two note rows this is the whole text of the note. For the others it is the label beside
// the control and also its accessible name, so a screen reader and the screen agree.
QString labelOf(LayoutControlRow row) {
  switch (row) {
    case LayoutControlRow::fontSize:
      return UIText::layoutEditorFontSize();
    case LayoutControlRow::captionLines:
      return UIText::layoutEditorCaptionLines();
    case LayoutControlRow::panelWidth:
      return UIText::layoutEditorPanelWidth();
    case LayoutControlRow::autoFit:
      return UIText::layoutEditorAutoFit();
    case LayoutControlRow::maxHeight:
      return UIText::layoutEditorMaxHeight();
    case LayoutControlRow::panelHeight:
      return UIText::layoutEditorPanelHeight();
    case LayoutControlRow::opacity:
      return UIText::layoutEditorOpacity();
    case LayoutControlRow::maxHeightNote:
      return UIText::layoutEditorMaxHeightNote();
    case LayoutControlRow::windowNote:
      return UIText::layoutEditorWindowNote();
  }
  return {};
}

// Rows accepted here are passed to layoutSliderRange, layoutSliderValue and layoutSliderLabel, so
// a new slider row has to be known to those rules as well as to this list.
bool isSlider(LayoutControlRow row) {
  return row == LayoutControlRow::fontSize || row == LayoutControlRow::panelWidth ||
         row == LayoutControlRow::maxHeight || row == LayoutControlRow::panelHeight ||
         row == LayoutControlRow::opacity;
}

// Stores the color resolved for the given scheme, not the token. A later change of scheme does not
// reach the widget by itself: it has to be painted again or rebuilt.
void paintText(QWidget& widget, const ColorToken& token, ColorScheme scheme) {
  QPalette palette = widget.palette();
  palette.setColor(QPalette::WindowText, token.resolve(scheme));
  palette.setColor(QPalette::Text, token.resolve(scheme));
  widget.setPalette(palette);
}

// Sets text and font only. The color is left to paintText, called by the row builders for
// short-lived labels and by applyColors for the lasting ones.
QLabel* makeLabel(const QString& text, const FontToken& font, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(font.font());
  return label;
}

// Digits of equal width keep the numbers from shifting sideways while a slider moves.
QFont monospaced(double size) {
  QFont font = WorkbenchMonoLabel::monospacedFont(FontToken{size, QFont::Medium});
  return font;
}

// The caption sentences stepper: the bare number with its unit, 1 to 12.
class LineCountStepper final : public QSpinBox {
 public:
  explicit LineCountStepper(QWidget* parent) : QSpinBox(parent) {}

 protected:
  QString textFromValue(int value) const override { return UIText::layoutEditorLineCount(value); }
  // Collects the digits wherever they stand, so "12" followed by a unit gives 12, whichever side
  // the language puts the unit on. Text without digits gives 0, which QSpinBox then holds to its
  // minimum.
  int valueFromText(const QString& text) const override {
    QString digits;
    for (QChar c : text) {
      if (c.isDigit()) digits.append(c);
    }
    return digits.toInt();
  }
  // Accepts all text while typing, because the shown text contains a unit that the plain integer
  // check of QSpinBox would refuse. valueFromText and the range do the real limiting.
  QValidator::State validate(QString&, int&) const override { return QValidator::Acceptable; }
};

// The drag handle, drawn from the icon table.
class HandleGlyph final : public QWidget {
 public:
  HandleGlyph(platform::DesktopAppearance& appearance, QWidget* parent)
      : QWidget(parent), appearance_(appearance) {
    setFixedSize(16, 16);
  }

 protected:
  // Resolves the color at paint time, so the handle needs a repaint, not a new palette, to follow
  // the scheme.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    DesignIcons::paint(painter, rect(), QStringLiteral("line.3.horizontal"),
                       DesignColor::textTertiary.resolve(colorSchemeOf(appearance_)));
  }

 private:
  platform::DesktopAppearance& appearance_;
};

// Chooses the form the editor opens with. With a screen list the stored mode is read in the light
// of those screens; without one the raw key is parsed here, and a missing or unknown value gives
// the window.
AnswerDisplayMode firstMode(const PrompterModel& model, const platform::ScreenList* screens) {
  if (screens) return storedAnswerDisplayMode(model.defaults(), *screens);
  const std::optional<QString> raw =
      model.defaults().stringValue(QString::fromLatin1(kAnswerDisplayModeKey));
  return raw ? answerDisplayModeFromRaw(*raw).value_or(AnswerDisplayMode::window)
             : AnswerDisplayMode::window;
}

}  // namespace

// Rows can be dragged one at a time within the list. Both scroll bars are off, so the owner must
// keep the list tall enough for its rows; rebuildModules() does that.
LayoutModuleList::LayoutModuleList(QWidget* parent) : QListWidget(parent) {
  setDragDropMode(QAbstractItemView::InternalMove);
  setDefaultDropAction(Qt::MoveAction);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameShape(QFrame::NoFrame);
}

// Turns a drop into row numbers and hands them to the callback instead of letting Qt move items.
// The target is the gap before a row, counted with the dragged row still in place: the lower half
// of row 2 gives 3, and the empty space below the last row gives count(). Row numbers are copied
// out first, because the callback can lead to a rebuild that makes the model indexes invalid.
void LayoutModuleList::dropEvent(QDropEvent* event) {
  QList<qsizetype> rows;
  for (const QModelIndex& index : selectedIndexes()) rows.append(index.row());
  const QModelIndex target = indexAt(event->position().toPoint());
  qsizetype toRow = count();
  if (target.isValid()) {
    toRow = target.row();
    if (dropIndicatorPosition() == QAbstractItemView::BelowItem) ++toRow;
  }
  // The list is rebuilt from the layout; Qt moves nothing.
  event->setDropAction(Qt::IgnoreAction);
  // Accepted with the ignore action, the drop ends the drag as handled but not as a move, so the
  // view does not remove the dragged row afterwards.
  event->accept();
  if (dropped && !rows.isEmpty()) dropped(rows, toRow);
}

// Builds the lasting widgets once; module rows and control rows are left to refresh(). editor_ and
// sample_ are set before the body runs, since the preview is created from their form, layout and
// text.
LayoutEditorView::LayoutEditorView(Dependencies dependencies, QWidget* parent)
    : QWidget(parent),
      deps_(dependencies),
      editor_(dependencies.model, firstMode(dependencies.model, dependencies.screens)),
      sample_(storedPreviewSample(dependencies.model.defaults())) {
  setObjectName(QStringLiteral("orvane.layout"));
  platform::DesktopAppearance& appearance = deps_.appearance;
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  // The controls scroll when the window is lower than they are.
  auto* leftScroll = new QScrollArea(this);
  leftScroll->setObjectName(QStringLiteral("orvane.layout.controlsScroll"));
  leftScroll->setFrameShape(QFrame::NoFrame);
  leftScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Lets the content grow to the height of the viewport, so the stretch above the footer keeps the
  // footer at the bottom in a tall window.
  leftScroll->setWidgetResizable(true);
  // Horizontal scrolling is off, so content wider than the viewport would be cut. The 12 extra
  // pixels leave width for a vertical scroll bar beside the 400 of content.
  leftScroll->setFixedWidth(kLeftWidth + 12);
  leftScroll->viewport()->setAutoFillBackground(false);
  DarkScrollBar::follow(*leftScroll, appearance);
  auto* left = new QWidget;
  left->setAutoFillBackground(false);
  left->setFixedWidth(kLeftWidth);
  auto* column = new QVBoxLayout(left);
  column->setContentsMargins(28, 4, 28, 20);
  column->setSpacing(14);

  form_ = new SegmentedControl(appearance, DesignColor::accent, left);
  form_->setObjectName(QStringLiteral("orvane.layout.form"));
  form_->setAccessibleName(UIText::layoutEditorFormAccessibleName());
  for (AnswerDisplayMode mode : allAnswerDisplayModes()) {
    QAbstractButton* segment =
        form_->addSegment(static_cast<int>(mode), UIText::answerDisplayModeShortTitle(mode));
    segment->setObjectName(QStringLiteral("orvane.layout.form.") + toRaw(mode));
  }
  connect(form_, &SegmentedControl::segmentClicked, this,
          [this](int id) { setMode(static_cast<AnswerDisplayMode>(id)); });
  column->addWidget(form_);
  column->addWidget(new WorkbenchMonoLabel(UIText::layoutEditorModulesTitle(), appearance, left));

  modules_ = new LayoutModuleList(left);
  modules_->setObjectName(QStringLiteral("orvane.layout.modules"));
  modules_->setFixedHeight(kListHeight);
  // Only writes the new order. The rows move on screen when the model reports the changed layout,
  // and a drop in the same place changes nothing.
  modules_->dropped = [this](const QList<qsizetype>& rows, qsizetype toRow) {
    editor_.moveModules(rows, toRow);
  };
  column->addWidget(modules_);

  hint_ = makeLabel(UIText::layoutEditorModulesHint(), DesignFont::footnote, left);
  hint_->setWordWrap(true);
  column->addWidget(hint_);

  // An empty holder that stays for the life of the view, while rebuildControls() replaces the rows
  // inside it.
  controls_ = new QWidget(left);
  controlsColumn_ = new QVBoxLayout(controls_);
  controlsColumn_->setContentsMargins(0, 0, 0, 0);
  controlsColumn_->setSpacing(10);
  column->addWidget(controls_);
  column->addStretch(1);

  auto* footer = new QHBoxLayout;
  auto* reset = new QPushButton(UIText::layoutEditorReset(), left);
  reset->setObjectName(QStringLiteral("orvane.layout.reset"));
  reset->setFlat(true);
  reset->setCursor(Qt::PointingHandCursor);
  reset->setFont(DesignFont::body.font());
  connect(reset, &QPushButton::clicked, this, [this] { editor_.reset(); });
  reset_ = reset;
  footer->addWidget(reset_);
  footer->addStretch(1);
  savedNote_ = makeLabel(UIText::layoutEditorSavedNote(), DesignFont::footnote, left);
  footer->addWidget(savedNote_);
  column->addLayout(footer);
  // The scroll area takes ownership of the content here, after its layout is in place, as
  // QScrollArea needs the layout set before the widget is handed over.
  leftScroll->setWidget(left);
  row->addWidget(leftScroll);

  auto* divider = new QFrame(this);
  divider->setObjectName(QStringLiteral("orvane.layout.divider"));
  divider->setFixedWidth(1);
  row->addWidget(divider);

  auto* right = new QWidget(this);
  auto* rightColumn = new QVBoxLayout(right);
  rightColumn->setContentsMargins(20, 20, 20, 20);
  rightColumn->setSpacing(8);
  auto* header = new QHBoxLayout;
  header->addWidget(new WorkbenchMonoLabel(UIText::layoutEditorLivePreview(), appearance, right));
  header->addStretch(1);
  sampleChoice_ = new SegmentedControl(appearance, DesignColor::accent, right);
  sampleChoice_->setObjectName(QStringLiteral("orvane.layout.sample"));
  sampleChoice_->setAccessibleName(UIText::layoutEditorSampleAccessibleName());
  sampleChoice_->setMinimumWidth(190);
  sampleChoice_
      ->addSegment(static_cast<int>(PrompterPreviewSample::shortAnswer),
                   UIText::layoutEditorShortSample())
      ->setObjectName(QStringLiteral("orvane.layout.sample.short"));
  sampleChoice_
      ->addSegment(static_cast<int>(PrompterPreviewSample::longAnswer),
                   UIText::layoutEditorLongSample())
      ->setObjectName(QStringLiteral("orvane.layout.sample.long"));
  connect(sampleChoice_, &SegmentedControl::segmentClicked, this,
          [this](int id) { setSample(static_cast<PrompterPreviewSample>(id)); });
  header->addWidget(sampleChoice_);
  rightColumn->addLayout(header);
  preview_ =
      new PrompterScreenPreview(PrompterScreenPreview::Dependencies{.model = deps_.model,
                                                                    .scheduler = deps_.scheduler,
                                                                    .appearance = appearance,
                                                                    .screens = deps_.screens},
                                mode(), editor_.layout(), previewSampleAnswer(sample_), right);
  preview_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  rightColumn->addWidget(preview_, 1);
  // Starts empty; refresh() writes the order, which depends on both the layout and the form.
  order_ = makeLabel(QString(), DesignFont::footnote, right);
  order_->setObjectName(QStringLiteral("orvane.layout.order"));
  order_->setWordWrap(true);
  rightColumn->addWidget(order_);
  row->addWidget(right, 1);

  // The way back for all edits. The slots of the controls write to editor_ and leave the widgets
  // alone, so a change made elsewhere through the same model is shown just like one made here.
  connect(&deps_.model, &PrompterModel::layoutsChanged, this, &LayoutEditorView::refresh);
  // Labels in the rows hold colors resolved when they were made, so both sets of rows must be
  // built again. Clearing rows_ forces that for the controls, because the list of rows for a form
  // is never empty.
  connect(&appearance, &platform::DesktopAppearance::changed, this, [this] {
    shownModulesValid_ = false;
    rows_.clear();
    refresh();
  });
  // Must stay last: it uses the form and sample choices, the reset button, the preview, the order
  // line and the divider created above.
  refresh();
}

// Changes the edited form, not the one in force. The module rows are marked stale even if both
// forms hold equal modules, because hints, dimming and disabled switches depend on the form. An
// unchanged form still refreshes, which sets the chosen segment again.
void LayoutEditorView::setMode(AnswerDisplayMode mode) {
  if (mode != editor_.mode()) {
    editor_.setMode(mode);
    shownModulesValid_ = false;
  }
  refresh();
}

// The choice lives in this view only and is not stored. No full refresh is needed, as the layout
// is the same and just the preview text changes.
void LayoutEditorView::setSample(PrompterPreviewSample sample) {
  sample_ = sample;
  sampleChoice_->setChosenId(static_cast<int>(sample_));
  preview_->setSample(previewSampleAnswer(sample_));
}

// Null for a row the current form does not show, and also for the note rows, which are not entered
// in the map.
QWidget* LayoutEditorView::control(LayoutControlRow row) const {
  const auto found = controlWidgets_.find(row);
  return found == controlWidgets_.end() ? nullptr : found->second.data();
}

// Null when the module has no row. A caller should not keep the result across a refresh, which may
// replace the switch.
ToggleSwitch* LayoutEditorView::moduleSwitch(PrompterModule module) const {
  const auto found = switches_.find(module);
  return found == switches_.end() ? nullptr : found->second.data();
}

// Brings the widgets in line with the edited layout. The order matters: rebuilt control rows carry
// no values until updateControls() fills them, and applyColors() comes last so that it reaches new
// sliders too. Rows are rebuilt only when needed, so moving a slider keeps the slider under the
// pointer alive.
void LayoutEditorView::refresh() {
  const PrompterLayout layout = editor_.layout();
  form_->setChosenId(static_cast<int>(mode()));
  sampleChoice_->setChosenId(static_cast<int>(sample_));
  if (!shownModulesValid_ || shownModules_ != layout.modules) rebuildModules();
  if (rows_ != layoutControlRows(mode(), layout)) rebuildControls();
  updateControls();
  reset_->setEnabled(editor_.canReset());
  order_->setText(layoutOrderLine(layout, mode()));
  preview_->setMode(mode());
  preview_->setLayout(layout);
  applyColors();
}

// Recreates the rows in layout order and records what they show, so the next refresh() can skip
// the work if the modules are equal.
void LayoutEditorView::rebuildModules() {
  const PrompterLayout layout = editor_.layout();
  shownModules_ = layout.modules;
  shownModulesValid_ = true;
  // A switch may be rebuilding its own row from its click: the old rows go later.
  for (int i = 0; i < modules_->count(); ++i) {
    // Hidden at once, so that old and new rows are not seen together, and deleted when control
    // returns to the event loop, after a running click handler has finished.
    if (QWidget* old = modules_->itemWidget(modules_->item(i))) {
      old->hide();
      old->deleteLater();
    }
  }
  modules_->clear();
  // The map must not keep the outgoing switches, or updateControls() and moduleSwitch() would work
  // on rows no longer shown.
  switches_.clear();
  const ColorScheme scheme = colorSchemeOf(deps_.appearance);
  int listHeight = 0;
  for (const PrompterModuleSetting& setting : layout.modules) {
    const LayoutModuleRowLook look = layoutModuleRowLook(setting.module, mode());
    auto* rowWidget = new QWidget;
    rowWidget->setObjectName(QStringLiteral("orvane.layout.moduleRow.") + toRaw(setting.module));
    auto* line = new QHBoxLayout(rowWidget);
    line->setContentsMargins(8, 4, 8, 4);
    line->setSpacing(10);
    line->addWidget(new HandleGlyph(deps_.appearance, rowWidget));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* title = makeLabel(look.title, FontToken{14, QFont::Medium}, rowWidget);
    paintText(*title, DesignColor::textPrimary, scheme);
    QLabel* hint = makeLabel(look.hint, DesignFont::footnote, rowWidget);
    hint->setWordWrap(true);
    paintText(*hint, DesignColor::textSecondary, scheme);
    texts->addWidget(title);
    texts->addWidget(hint);
    line->addLayout(texts, 1);
    auto* toggle = new ToggleSwitch(look.title, deps_.appearance, rowWidget);
    toggle->setObjectName(QStringLiteral("orvane.layout.module.") + toRaw(setting.module));
    toggle->setCheckable(true);
    // Set before the connection below, so that building a row does not write to the layout. The
    // switch shows the stored state even where the form cannot show the module and the switch is
    // disabled.
    toggle->setChecked(layout.isEnabled(setting.module));
    toggle->setEnabled(look.available);
    // A copy for the handler, because setting refers into the local layout, which is gone by the
    // time the switch is clicked.
    const PrompterModule module = setting.module;
    connect(toggle, &QAbstractButton::toggled, this,
            [this, module](bool on) { editor_.setModuleEnabled(module, on); });
    line->addWidget(toggle);
    // An effect on the row widget dims text, handle and switch together. Rows at full opacity go
    // without one.
    if (look.opacity < 1) {
      auto* dim = new QGraphicsOpacityEffect(rowWidget);
      dim->setOpacity(look.opacity);
      rowWidget->setGraphicsEffect(dim);
    }
    switches_[module] = toggle;
    auto* item = new QListWidgetItem(modules_);
    // Without the drop flag an item is no target itself, so the drop indicator falls above or
    // below it and dropEvent() gets a gap between rows. Unavailable modules get the same flags and
    // can still be dragged.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    // The 400 of the column less its left and right margins of 28 each, which gives 344.
    const int width = kLeftWidth - 56;
    rowWidget->setFixedWidth(width);
    // The hint wraps, so the height is asked for at the fixed width. 56 is the least, and also
    // covers the negative answer of a widget whose height does not depend on its width.
    item->setSizeHint(QSize(width, std::max(56, rowWidget->heightForWidth(width))));
    modules_->setItemWidget(item, rowWidget);
    listHeight += item->sizeHint().height();
  }
  // The list does not scroll: as high as its rows, at least the usual 388.
  modules_->setFixedHeight(std::max(kListHeight, listHeight + 2));
}

// Makes one row and connects its control to editor_. Slider, stepper and switch are entered in
// controlWidgets_ without their current values, which updateControls() sets; a note row returns
// early and is entered nowhere.
QWidget* LayoutEditorView::makeControlRow(LayoutControlRow row) {
  const ColorScheme scheme = colorSchemeOf(deps_.appearance);
  auto* rowWidget = new QWidget(controls_);
  auto* line = new QHBoxLayout(rowWidget);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(8);
  if (row == LayoutControlRow::maxHeightNote || row == LayoutControlRow::windowNote) {
    QLabel* note = makeLabel(labelOf(row), DesignFont::footnote, rowWidget);
    note->setObjectName(objectNameOf(row));
    note->setWordWrap(true);
    paintText(*note, DesignColor::textTertiary, scheme);
    line->addWidget(note);
    return rowWidget;
  }
  QLabel* label = makeLabel(labelOf(row), FontToken{13, QFont::Normal}, rowWidget);
  paintText(*label, DesignColor::textPrimary, scheme);
  // 70 lines up the controls of rows with short labels; a longer translation widens its own row
  // instead of being cut.
  label->setMinimumWidth(std::max(kLabelWidth, label->sizeHint().width()));
  line->addWidget(label);
  if (isSlider(row)) {
    const LayoutSliderRange range = layoutSliderRange(row);
    auto* slider = new QSlider(Qt::Horizontal, rowWidget);
    slider->setObjectName(objectNameOf(row));
    slider->setAccessibleName(labelOf(row));
    // Comes before the connection because setting a range can move the value: a new slider stands
    // at 0, and a minimum of 180 would push it to 180 and write that to the layout.
    slider->setRange(static_cast<int>(range.minimum), static_cast<int>(range.maximum));
    slider->setSingleStep(static_cast<int>(range.step));
    slider->setPageStep(static_cast<int>(range.step));
    connect(slider, &QSlider::valueChanged, this, [this, row, range](int value) {
      // Snap to the row's step from its minimum.
      const double snapped =
          range.minimum + std::round((value - range.minimum) / range.step) * range.step;
      editor_.setSlider(row, snapped);
    });
    line->addWidget(slider, 1);
    QLabel* value = makeLabel(QString(), FontToken{12, QFont::Medium}, rowWidget);
    value->setFont(monospaced(12));
    // A fixed width keeps the slider from changing length as the number gains or loses a digit.
    value->setFixedWidth(kValueWidth);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    paintText(*value, DesignColor::textSecondary, scheme);
    line->addWidget(value);
    controlWidgets_[row] = slider;
    valueLabels_[row] = value;
  } else if (row == LayoutControlRow::captionLines) {
    line->addStretch(1);
    auto* stepper = new LineCountStepper(rowWidget);
    stepper->setObjectName(objectNameOf(row));
    stepper->setAccessibleName(labelOf(row));
    // Set before the connection for the same reason as the slider's range: moving from 0 to the
    // minimum must not count as an edit.
    stepper->setRange(PrompterLayoutBounds::minTranscriptLines,
                      PrompterLayoutBounds::maxTranscriptLines);
    stepper->setFont(monospaced(12));
    stepper->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(stepper, &QSpinBox::valueChanged, this,
            [this](int lines) { editor_.setCaptionLines(lines); });
    line->addWidget(stepper);
    controlWidgets_[row] = stepper;
  } else if (row == LayoutControlRow::autoFit) {
    QLabel* detail =
        makeLabel(UIText::layoutEditorAutoFitDetail(), DesignFont::footnote, rowWidget);
    detail->setWordWrap(true);
    paintText(*detail, DesignColor::textSecondary, scheme);
    line->addWidget(detail, 1);
    auto* toggle = new ToggleSwitch(labelOf(row), deps_.appearance, rowWidget);
    toggle->setObjectName(objectNameOf(row));
    toggle->setCheckable(true);
    connect(toggle, &QAbstractButton::toggled, this, [this](bool on) { editor_.setAutoFit(on); });
    line->addWidget(toggle);
    controlWidgets_[row] = toggle;
  }
  return rowWidget;
}

// Replaces the rows when the form or auto fit calls for a different set. rows_ is updated first,
// so the next refresh() compares against what is being built.
void LayoutEditorView::rebuildControls() {
  rows_ = layoutControlRows(mode(), editor_.layout());
  // A control may be rebuilding its own row from its signal: the old rows go later.
  while (QLayoutItem* item = controlsColumn_->takeAt(0)) {
    if (QWidget* old = item->widget()) {
      old->hide();
      old->deleteLater();
    }
    // takeAt() passes ownership of the layout item to the caller, but not the widget in it, so the
    // two are released separately.
    delete item;
  }
  controlWidgets_.clear();
  valueLabels_.clear();
  for (LayoutControlRow row : rows_) controlsColumn_->addWidget(makeControlRow(row));
}

// Writes the layout into the existing widgets. The blockers stop setValue and setChecked from
// calling the edit handlers, which would write the layout again and could rebuild the maps while
// these loops walk them.
void LayoutEditorView::updateControls() {
  const PrompterLayout layout = editor_.layout();
  for (const auto& [row, widget] : controlWidgets_) {
    if (!widget) continue;
    const QSignalBlocker quiet(widget);
    if (auto* slider = qobject_cast<QSlider*>(widget)) {
      const double value = layoutSliderValue(row, layout);
      // Rounds before narrowing to int: a per cent value a hair below 57 shows as 57, where a
      // plain cast would give 56. The label gets the unrounded value and does its own rounding.
      slider->setValue(static_cast<int>(std::lround(value)));
      if (QLabel* label = valueLabels_[row]) label->setText(layoutSliderLabel(row, value));
    } else if (auto* stepper = qobject_cast<QSpinBox*>(widget)) {
      stepper->setValue(layout.transcriptLines);
    } else if (auto* toggle = qobject_cast<ToggleSwitch*>(widget)) {
      toggle->setChecked(layout.autoFit);
    }
  }
  for (const auto& [module, toggle] : switches_) {
    if (!toggle) continue;
    const QSignalBlocker quiet(toggle);
    toggle->setChecked(layout.isEnabled(module));
  }
}

// Colors the widgets that outlive a rebuild, and the accent of the sliders. It runs on each
// refresh, so these follow a change of scheme without being recreated.
void LayoutEditorView::applyColors() {
  const ColorScheme scheme = colorSchemeOf(deps_.appearance);
  paintText(*hint_, DesignColor::textTertiary, scheme);
  paintText(*savedNote_, DesignColor::textTertiary, scheme);
  paintText(*order_, DesignColor::textSecondary, scheme);
  const QColor accent = DesignColor::accent.resolve(scheme);
  reset_->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 0; "
                                       "background: transparent; }"
                                       "QPushButton:disabled { color: %2; }")
                            .arg(accent.name(), DesignColor::textTertiary.resolve(scheme).name()));
  modules_->setStyleSheet(QStringLiteral("QListWidget { background: %1; border-radius: 10px; }"
                                         "QListWidget::item { border-bottom: 1px solid %2; }"
                                         "QListWidget::item:selected { background: transparent; }")
                              .arg(DesignColor::surface.resolve(scheme).name(),
                                   DesignColor::divider.resolve(scheme).name()));
  // Found by the name given in the constructor, and the result is used without a check, so the two
  // names must stay the same.
  findChild<QFrame*>(QStringLiteral("orvane.layout.divider"))
      ->setStyleSheet(
          QStringLiteral("background: %1;").arg(DesignColor::border.resolve(scheme).name()));
  // Searches from the holder of the controls, so it covers whichever slider rows the current form
  // has.
  for (QSlider* slider : controls_->findChildren<QSlider*>()) {
    QPalette palette = slider->palette();
    palette.setColor(QPalette::Highlight, accent);
    slider->setPalette(palette);
  }
}

}  // namespace orvane
