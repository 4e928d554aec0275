/*
 * Shows a two-step sheet: copy a prompt filled with a company name, then paste or load the answer,
 * check it and save it. The model holds the state. Widgets write user input into it, and its
 * change signals call the show and refresh methods that bring the widgets up to date, so a click
 * handler rarely touches another widget itself. Both pages must exist before those signals are
 * connected, because the slots use their widgets. The result area is rebuilt from scratch whenever
 * the result or the saved message changes, while the fields, the editor and the error label live
 * as long as the sheet.
 */
#include "ui/interview/custom_bank_sheet.h"

#include <QComboBox>
#include <QDialog>
#include <QDragEnterEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "model/text/ui_text_bank_import.h"
#include "model/text/ui_text_bank_views.h"
#include "platform/desktop/clipboard.h"
#include "platform/desktop/file_chooser.h"
#include "ui/design/dark_scroll_bar.h"
#include "ui/design/segmented_control.h"
#include "ui/design/workbench_capsule_button.h"
#include "ui/interview/bank_view_widgets.h"
#include "ui/interview/custom_bank_prompt.h"

namespace orvane {

namespace {

using bank_views::label;
using Step = CustomBankImportModel::Step;

constexpr FontToken kSmall{12, QFont::Normal};
constexpr FontToken kLabel{13, QFont::Medium};
// Questions listed under the findings before an ellipsis stands for the rest.
constexpr int kPreviewLines = 8;

// Object names share one prefix: name("check") gives "orvane.customBank.check".
QString name(const char* control) {
  return QStringLiteral("orvane.customBank.") + QLatin1String(control);
}

// The type name becomes the selector of the rule, so the border and padding apply to that widget
// class and not to unrelated children. Colors are resolved for the scheme at the time of the call,
// so a caller must build the style again when the appearance changes.
QString boxStyle(const char* type, platform::DesktopAppearance& appearance, int borderWidth,
                 const ColorToken& borderColor, const ColorToken& textColor) {
  const ColorScheme scheme = colorSchemeOf(appearance);
  return QStringLiteral(
             "%1 { background: %2; color: %3; border: %4px solid %5; border-radius: 8px;"
             " padding: 4px; }")
      .arg(QLatin1String(type), DesignColor::surface.resolve(scheme).name(),
           textColor.resolve(scheme).name(), QString::number(borderWidth),
           borderColor.resolve(scheme).name());
}

// Styles the field now and again on each appearance change. The field is the context of the
// connection, so the connection ends with it; the appearance is held by reference and must outlive
// the field.
void styleField(QLineEdit* field, platform::DesktopAppearance& appearance) {
  auto apply = [field, &appearance] {
    const ColorScheme scheme = colorSchemeOf(appearance);
    field->setStyleSheet(
        QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3;"
                       " border-radius: 6px; padding: 4px 6px; }")
            .arg(DesignColor::surface.resolve(scheme).name(),
                 DesignColor::textPrimary.resolve(scheme).name(),
                 DesignColor::fieldBorder.resolve(scheme).name()));
  };
  apply();
  QObject::connect(&appearance, &platform::DesktopAppearance::changed, field, apply);
}

// Strips spaces and tabs but no line breaks, unlike QString::trimmed(). For " \ta " begin stops at
// 2 and end at 3, which leaves "a". In a blank text begin runs up to end, the second loop does
// nothing and the result is empty.
QString trimmedSpacesAndTabs(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
  while (begin < end && blank(text[begin])) ++begin;
  while (end > begin && blank(text[end - 1])) --end;
  return text.sliced(begin, end - begin);
}

// A value and its caption, as one item of the numbers row.
QWidget* numberItem(const QString& value, const QString& caption,
                    platform::DesktopAppearance& appearance, QWidget* parent) {
  auto* item = new QWidget(parent);
  auto* row = new QHBoxLayout(item);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  row->addWidget(label(value, {18, QFont::DemiBold}, DesignColor::textPrimary, appearance, item), 0,
                 Qt::AlignBottom);
  row->addWidget(label(caption, kSmall, DesignColor::textSecondary, appearance, item), 0,
                 Qt::AlignBottom);
  return item;
}

// Shared by the width measurement and the label that draws the name; with two different fonts the
// measured column would not fit the text.
QFont findingSectionFont() { return WorkbenchMonoLabel::monospacedFont({11, QFont::Medium}); }

// The section column is as wide as its widest name, within bounds: no name is cut.
int findingSectionWidth(const QList<CustomBankIssue>& issues) {
  const QFontMetrics metrics(findingSectionFont());
  int widest = 64;
  for (const CustomBankIssue& issue : issues) {
    // The 2 extra pixels keep a name from filling the label to its very edge.
    widest = std::max(widest, metrics.horizontalAdvance(issue.section) + 2);
  }
  // A widest name of 100 pixels gives a column of 102, short names give the minimum of 64, and one
  // of 200 is held at 180, where findingRow() wraps it.
  return std::min(widest, 180);
}

// Builds one line of icon, section name and message. The caller passes the same section width for
// all rows of a list, so that the messages start at one left edge.
QWidget* findingRow(const CustomBankIssue& issue, int sectionWidth,
                    platform::DesktopAppearance& appearance, QWidget* parent) {
  auto* row = new QWidget(parent);
  row->setObjectName(name("finding"));
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(6);
  QString symbol;
  // The starting colors are those of a fixed issue; the error and warning cases below replace what
  // differs.
  ColorToken symbolColor = DesignColor::success;
  ColorToken messageColor = DesignColor::textPrimary;
  QString message = issue.message;
  switch (issue.level) {
    case CustomBankIssue::Level::error:
      symbol = QStringLiteral("xmark.octagon.fill");
      symbolColor = DesignColor::danger;
      messageColor = DesignColor::danger;
      break;
    case CustomBankIssue::Level::warning:
      symbol = QStringLiteral("exclamationmark.triangle.fill");
      symbolColor = DesignColor::warning;
      break;
    case CustomBankIssue::Level::fixed:
      symbol = QStringLiteral("wand.and.stars");
      // Fixed issues alone get a prefix on their message; errors and warnings are told apart by
      // icon and color.
      message = UIText::customBankFixedPrefix(issue.message);
      break;
  }
  auto* icon = new bank_views::SymbolView(symbol, 11, symbolColor, appearance, row);
  line->addWidget(icon, 0, Qt::AlignTop);
  auto* section = new QLabel(issue.section, row);
  section->setFont(findingSectionFont());
  bank_views::tint(section, DesignColor::textTertiary, appearance);
  section->setFixedWidth(sectionWidth);
  section->setWordWrap(true);
  section->setObjectName(name("finding.section"));
  line->addWidget(section, 0, Qt::AlignTop);
  auto* text = label(message, kSmall, messageColor, appearance, row);
  text->setObjectName(name("finding.message"));
  text->setWordWrap(true);
  // The row never grows wider than the list: a long unbroken word is cut, the row is not.
  QSizePolicy policy = text->sizePolicy();
  // Ignored takes the label's own width out of the layout's sums, and the stretch of 1 below then
  // gives it whatever the icon and the section column leave.
  policy.setHorizontalPolicy(QSizePolicy::Ignored);
  text->setSizePolicy(policy);
  line->addWidget(text, 1, Qt::AlignTop);
  return row;
}

}  // namespace

// A plain text editor that also takes dropped files. Drags that carry URLs are handled here and
// end in onFileDropped; other drags go to the base class and behave as ordinary text drops.
BankDropEditor::BankDropEditor(platform::DesktopAppearance& appearance, QWidget* parent)
    : QPlainTextEdit(parent), appearance_(appearance) {
  setAcceptDrops(true);
  applyStyle();
  DarkScrollBar::follow(*this, appearance_);
  connect(&appearance_, &platform::DesktopAppearance::changed, this, &BankDropEditor::applyStyle);
}

// Runs at construction, on an appearance change and when the drop state flips, so the border
// reflects both: 2 pixels in the accent color under a file drag, else 1 pixel in the normal border
// color.
void BankDropEditor::applyStyle() {
  setStyleSheet(boxStyle("QPlainTextEdit", appearance_, isDropTargeted_ ? 2 : 1,
                         isDropTargeted_ ? DesignColor::accent : DesignColor::border,
                         DesignColor::textPrimary));
}

void BankDropEditor::setDropTargeted(bool targeted) {
  // Setting a style sheet makes Qt style the widget anew, so an unchanged state returns early.
  if (isDropTargeted_ == targeted) return;
  isDropTargeted_ = targeted;
  applyStyle();
}

// Accepts a drag with URLs whatever they point to; whether the first one is a local file is
// decided in dropEvent().
void BankDropEditor::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) {
    setDropTargeted(true);
    event->acceptProposedAction();
    return;
  }
  QPlainTextEdit::dragEnterEvent(event);
}

// URL drags are accepted here as well and kept from the base class, whose handling is meant for
// text dropped at a cursor position.
void BankDropEditor::dragMoveEvent(QDragMoveEvent* event) {
  if (event->mimeData()->hasUrls()) {
    event->acceptProposedAction();
    return;
  }
  QPlainTextEdit::dragMoveEvent(event);
}

void BankDropEditor::dragLeaveEvent(QDragLeaveEvent* event) {
  setDropTargeted(false);
  QPlainTextEdit::dragLeaveEvent(event);
}

void BankDropEditor::dropEvent(QDropEvent* event) {
  // A drop brings no leave event, so the highlight is cleared here, before the branches, and is
  // off on all the ways out.
  setDropTargeted(false);
  const QMimeData* data = event->mimeData();
  if (!data->hasUrls()) {
    QPlainTextEdit::dropEvent(event);
    return;
  }
  const QList<QUrl> urls = data->urls();
  // Covers a URL format that yields no entries, since first() needs a list that is not empty.
  if (urls.isEmpty()) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  // Only the first item; one that is no local file is dropped without a word.
  const QUrl& first = urls.first();
  // onFileDropped may be unset, and calling an empty std::function would throw.
  if (first.isLocalFile() && onFileDropped) onFileDropped(first.toLocalFile());
}

// Takes ownership of the model, and keeps a copy of the dependencies, whose appearance, clipboard
// and file chooser are used for as long as the sheet lives. Either callback may be empty; each is
// tested before it is called.
CustomBankSheet::CustomBankSheet(std::unique_ptr<CustomBankImportModel> model,
                                 std::function<void(const QString&)> onSaved,
                                 std::function<void()> dismiss, Dependencies dependencies,
                                 QWidget* parent)
    : QWidget(parent),
      model_(std::move(model)),
      onSaved_(std::move(onSaved)),
      dismiss_(std::move(dismiss)),
      deps_(dependencies) {
  setObjectName(name("sheet"));
  setFixedSize(kWidth, kHeight);
  platform::DesktopAppearance& appearance = deps_.appearance;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 24);
  column->setSpacing(16);

  // Header.
  auto* header = new QHBoxLayout;
  header->setSpacing(12);
  auto* titles = new QVBoxLayout;
  titles->setSpacing(4);
  titles->addWidget(label(UIText::customBankTitle(), {20, QFont::DemiBold},
                          DesignColor::textPrimary, appearance, this));
  QLabel* subtitle = label(UIText::customBankSubtitle(), {13, QFont::Normal},
                           DesignColor::textSecondary, appearance, this);
  subtitle->setWordWrap(true);
  titles->addWidget(subtitle);
  header->addLayout(titles, 1);
  auto* close = new WorkbenchCapsuleButton(UIText::customBankClose(), false, DesignColor::accent,
                                           appearance, this);
  close->setObjectName(name("close"));
  connect(close, &QAbstractButton::clicked, this, [this] {
    if (dismiss_) dismiss_();
  });
  header->addWidget(close, 0, Qt::AlignTop);
  column->addLayout(header);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  // With this context Escape also works while the focus is in a field or the editor inside the
  // sheet.
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, [this] {
    if (dismiss_) dismiss_();
  });

  // Step picker.
  steps_ = new SegmentedControl(appearance, DesignColor::accent, this);
  steps_->setObjectName(name("step"));
  steps_->addSegment(0, UIText::customBankStepPrompt())->setObjectName(name("step.prompt"));
  steps_->addSegment(1, UIText::customBankStepImport())->setObjectName(name("step.import"));
  // A click sets the step in the model and nothing more; showStep() then moves the picker and the
  // page together, as it does for a step change from elsewhere.
  connect(steps_, &SegmentedControl::segmentClicked, this,
          [this](int id) { model_->setStep(id == 0 ? Step::prompt : Step::importing); });
  column->addWidget(steps_, 0, Qt::AlignLeft);

  stack_ = new QStackedWidget(this);
  // The order of the pages matters: the prompt is index 0 and the import index 1, as in the
  // segment ids and in showStep().
  stack_->addWidget(makePromptStep());
  stack_->addWidget(makeImportStep());
  column->addWidget(stack_, 1);

  auto* divider = new bank_views::HairlineBox(true, false, appearance, this);
  divider->setFixedHeight(1);
  column->addWidget(divider);
  auto* privacy = new QHBoxLayout;
  privacy->setSpacing(6);
  privacy->addWidget(new bank_views::SymbolView(QStringLiteral("lock"), 12,
                                                DesignColor::textTertiary, appearance, this),
                     0, Qt::AlignVCenter);
  QLabel* note =
      label(UIText::customBankPrivacyNote(), kSmall, DesignColor::textTertiary, appearance, this);
  note->setObjectName(name("privacy"));
  note->setWordWrap(true);
  privacy->addWidget(note, 1);
  column->addLayout(privacy);

  // Connected after both pages are built, because the slots below use copy_, editor_, the company
  // fields and the result host.
  connect(model_.get(), &CustomBankImportModel::stepChanged, this, &CustomBankSheet::showStep);
  connect(model_.get(), &CustomBankImportModel::companyChanged, this,
          &CustomBankSheet::companyEdited);
  connect(model_.get(), &CustomBankImportModel::didCopyChanged, this, [this] {
    copy_->setText(model_->didCopy() ? UIText::customBankCopied() : UIText::customBankCopyPrompt());
    // The two captions can differ in width, so the layout is told to ask for the size again.
    copy_->updateGeometry();
  });
  connect(model_.get(), &CustomBankImportModel::pastedChanged, this, [this] {
    // Typing comes back here through setPasted(), with the editor already equal to the model.
    // Without the comparison, setPlainText() would run on each keystroke, throw the cursor to the
    // start and clear the undo history.
    if (editor_->toPlainText() != model_->pasted()) editor_->setPlainText(model_->pasted());
    refreshCheckButton();
  });
  // The check button is refreshed along with the result because its prominence depends on whether
  // there is one.
  connect(model_.get(), &CustomBankImportModel::resultChanged, this, [this] {
    refreshCheckButton();
    refreshResult();
  });
  connect(model_.get(), &CustomBankImportModel::savedMessageChanged, this,
          &CustomBankSheet::refreshResult);
  connect(model_.get(), &CustomBankImportModel::saveErrorChanged, this,
          &CustomBankSheet::refreshError);
  connect(&appearance, &platform::DesktopAppearance::changed, this, [this] { update(); });
  // The signals report later changes only, so the state the model arrived with is shown by hand
  // once. This also creates the first check button.
  showStep();
  refreshCheckButton();
  refreshResult();
  refreshError();
}

// Builds the first page: company field, copy button, a read-only preview of the filled prompt and
// the way on to the import step. Starting values come from the model, so an already set company
// shows at once.
QWidget* CustomBankSheet::makePromptStep() {
  platform::DesktopAppearance& appearance = deps_.appearance;
  auto* page = new QWidget(this);
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  auto* row = new QHBoxLayout;
  row->setSpacing(10);
  row->addWidget(
      label(UIText::customBankTargetCompany(), kLabel, DesignColor::textPrimary, appearance, page));
  promptCompany_ = new QLineEdit(model_->company(), page);
  promptCompany_->setObjectName(name("promptCompany"));
  promptCompany_->setPlaceholderText(UIText::customBankPromptCompanyPlaceholder());
  promptCompany_->setMaximumWidth(320);
  styleField(promptCompany_, appearance);
  // textEdited fires for user input and not for setText(), so companyEdited() can write into this
  // field without starting another round.
  connect(promptCompany_, &QLineEdit::textEdited, this,
          [this](const QString& text) { model_->setCompany(text); });
  row->addWidget(promptCompany_, 1);
  row->addStretch(0);
  copy_ = new WorkbenchCapsuleButton(
      model_->didCopy() ? UIText::customBankCopied() : UIText::customBankCopyPrompt(), true,
      DesignColor::accent, appearance, page);
  copy_->setObjectName(name("copyPrompt"));
  // Without a clipboard the button stays visible but disabled; copyPrompt() tests the pointer as
  // well.
  copy_->setEnabled(deps_.clipboard != nullptr);
  connect(copy_, &QAbstractButton::clicked, this, &CustomBankSheet::copyPrompt);
  row->addWidget(copy_);
  column->addLayout(row);

  preview_ = new QPlainTextEdit(page);
  preview_->setObjectName(name("preview"));
  preview_->setReadOnly(true);
  // Must come after setReadOnly(), which sets interaction flags of its own. Keyboard selection is
  // added so that part of the prompt can be picked without a mouse.
  preview_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  preview_->setFont(kSmall.font());
  preview_->setPlainText(filledPrompt());
  auto style = [this, &appearance] {
    preview_->setStyleSheet(
        boxStyle("QPlainTextEdit", appearance, 1, DesignColor::border, DesignColor::textSecondary));
  };
  style();
  // The preview is the context object, so the style is no longer applied once the preview is gone.
  connect(&appearance, &platform::DesktopAppearance::changed, preview_, style);
  DarkScrollBar::follow(*preview_, appearance);
  column->addWidget(preview_, 1);

  auto* hintRow = new QHBoxLayout;
  hintRow->setSpacing(10);
  QLabel* hint =
      label(UIText::customBankHint(), kSmall, DesignColor::textSecondary, appearance, page);
  hint->setWordWrap(true);
  hintRow->addWidget(hint, 1);
  auto* next = new WorkbenchCapsuleButton(UIText::customBankNext(), false, DesignColor::accent,
                                          appearance, page);
  next->setObjectName(name("next"));
  connect(next, &QAbstractButton::clicked, this, [this] { model_->setStep(Step::importing); });
  hintRow->addWidget(next, 0, Qt::AlignVCenter);
  column->addLayout(hintRow);
  return page;
}

// Builds the second page: company field, file and check buttons, the editor, the host of the
// result and the save error. The result host starts with an empty column, which refreshResult()
// fills.
QWidget* CustomBankSheet::makeImportStep() {
  platform::DesktopAppearance& appearance = deps_.appearance;
  auto* page = new QWidget(this);
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  auto* row = new QHBoxLayout;
  row->setSpacing(10);
  row->addWidget(
      label(UIText::customBankCompanyName(), kLabel, DesignColor::textPrimary, appearance, page));
  importCompany_ = new QLineEdit(model_->company(), page);
  importCompany_->setObjectName(name("importCompany"));
  importCompany_->setPlaceholderText(UIText::customBankImportCompanyPlaceholder());
  importCompany_->setMaximumWidth(300);
  styleField(importCompany_, appearance);
  // Both company fields write to the same model value, and companyEdited() carries it over to the
  // other one.
  connect(importCompany_, &QLineEdit::textEdited, this,
          [this](const QString& text) { model_->setCompany(text); });
  row->addWidget(importCompany_, 1);
  row->addStretch(0);
  // Without a file chooser the button is left out altogether, unlike the copy button, which is
  // disabled.
  if (deps_.fileChooser) {
    auto* choose = new WorkbenchCapsuleButton(UIText::customBankChooseFile(), false,
                                              DesignColor::accent, appearance, page);
    choose->setObjectName(name("chooseFile"));
    connect(choose, &QAbstractButton::clicked, this, &CustomBankSheet::chooseFile);
    row->addWidget(choose);
  }
  // A lasting holder for the check button, so that a replacement made by refreshCheckButton()
  // lands at the same place in the row.
  checkSlot_ = new QWidget(page);
  auto* slot = new QHBoxLayout(checkSlot_);
  slot->setContentsMargins(0, 0, 0, 0);
  row->addWidget(checkSlot_);
  column->addLayout(row);

  editor_ = new BankDropEditor(appearance, page);
  editor_->setObjectName(name("editor"));
  editor_->setFont(WorkbenchMonoLabel::monospacedFont({12, QFont::Normal}));
  editor_->setPlaceholderText(UIText::customBankEditorPlaceholder());
  editor_->setMinimumHeight(150);
  // Filled before textChanged is connected, so the starting text is not written back to the model.
  editor_->setPlainText(model_->pasted());
  connect(editor_, &QPlainTextEdit::textChanged, this,
          [this] { model_->setPasted(editor_->toPlainText()); });
  // A dropped file goes through the same loadFile() as one picked with the chooser.
  editor_->onFileDropped = [this](const QString& path) { model_->loadFile(path); };
  column->addWidget(editor_, 1);

  resultHost_ = new QWidget(page);
  resultHost_->setObjectName(name("result"));
  auto* result = new QVBoxLayout(resultHost_);
  result->setContentsMargins(0, 0, 0, 0);
  result->setSpacing(10);
  column->addWidget(resultHost_, 1);

  // The error label sits outside the result host, so rebuilding the result neither removes nor
  // clears it.
  error_ = label(QString(), kSmall, DesignColor::danger, appearance, page);
  error_->setObjectName(name("saveError"));
  error_->setWordWrap(true);
  error_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  column->addWidget(error_);
  return page;
}

// The preview and the clipboard both take their text from here, so what is copied matches what is
// shown.
QString CustomBankSheet::filledPrompt() const { return filledCustomBankPrompt(model_->company()); }

// Numbers the questions from 1. Ten entries give Q1 to Q8 and an ellipsis line; exactly eight give
// no ellipsis, and none give an empty string.
QString CustomBankSheet::questionPreview(const CustomBankDocument& document) {
  QStringList lines;
  for (qsizetype i = 0; i < document.entries.size() && i < kPreviewLines; ++i) {
    // The number is put in before the question is appended, so a "%1" inside a question stays as
    // written.
    lines.append(QStringLiteral("Q%1 ").arg(i + 1) + document.entries[i].question);
  }
  QString text = lines.join(u'\n');
  if (document.entries.size() > kPreviewLines) text += QStringLiteral("\n…");
  return text;
}

// Opens the sheet in a window-modal dialog and returns at once, without waiting for it to close.
// The dialog deletes itself on closing, and the sheet and its model go with it, so a caller that
// keeps the returned pointer should hold it in a QPointer. With no widget to open over, the dialog
// has no parent.
QDialog* CustomBankSheet::present(QWidget* over, std::unique_ptr<CustomBankImportModel> model,
                                  std::function<void(const QString&)> onSaved,
                                  Dependencies dependencies) {
  auto* dialog = new QDialog(over ? over->window() : nullptr);
  dialog->setObjectName(name("dialog"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowModality(Qt::WindowModal);
  dialog->setWindowTitle(UIText::customBankTitle());
  auto* layout = new QVBoxLayout(dialog);
  layout->setContentsMargins(0, 0, 0, 0);
  // The dismiss callback holds this guarded pointer, so a call after the dialog is gone does
  // nothing.
  QPointer<QDialog> guard(dialog);
  auto* sheet = new CustomBankSheet(
      std::move(model), std::move(onSaved),
      [guard] {
        if (guard) guard->close();
      },
      dependencies, dialog);
  layout->addWidget(sheet);
  dialog->setFixedSize(kWidth, kHeight);
  dialog->open();
  return dialog;
}

void CustomBankSheet::paintEvent(QPaintEvent*) {
  // The color is resolved on each paint, so the update() connected to the appearance change is
  // enough to recolor the background.
  QPainter(this).fillRect(rect(), DesignColor::canvas.resolve(colorSchemeOf(deps_.appearance)));
}

// Any step other than importing shows the prompt page.
void CustomBankSheet::showStep() {
  const bool importing = model_->step() == Step::importing;
  steps_->setChosenId(importing ? 1 : 0);
  stack_->setCurrentIndex(importing ? 1 : 0);
}

void CustomBankSheet::copyPrompt() {
  if (!deps_.clipboard) return;
  // Builds the prompt from the model again and does not read it back from the preview widget.
  deps_.clipboard->putPlainText(filledPrompt());
  // Changes the caption of the button by way of didCopyChanged.
  model_->setDidCopy(true);
}

// The chosen path arrives in a callback, possibly after the sheet has closed, so the callback
// holds a guarded pointer and tests it before it uses the model.
void CustomBankSheet::chooseFile() {
  if (!deps_.fileChooser) return;
  platform::FileChooser::FileRequest request{.nameFilters = {UIText::customBankFileFilter()},
                                             .startFolder = {},
                                             .message = UIText::customBankFileMessage(),
                                             .confirmTitle = UIText::customBankFileConfirm()};
  QPointer<CustomBankSheet> self(this);
  deps_.fileChooser->chooseFile(request, this,
                                [self](std::expected<std::optional<QString>, QString> file) {
                                  // The outer value tells whether the chooser succeeded, the inner
                                  // one whether it gave a path. Without both, the pasted text and
                                  // the result stay as they are.
                                  if (!self || !file || !*file) return;
                                  self->model_->loadFile(**file);
                                });
}

// Runs for a name typed in either field and for one set in the model. The field being typed in
// already holds the text, and skipping it keeps its cursor in place, since setText() would move it
// to the end.
void CustomBankSheet::companyEdited() {
  const QString& company = model_->company();
  if (promptCompany_->text() != company) promptCompany_->setText(company);
  if (importCompany_->text() != company) importCompany_->setText(company);
  preview_->setPlainText(filledPrompt());
  // The result always belongs to the name in the field while the import step shows it.
  if (model_->step() == Step::importing && model_->result()) model_->check();
}

// The check button is prominent until there is a result; after that the import button is the main
// action. A change of prominence is made by building a new button, and an unchanged one keeps the
// button and updates only whether it is enabled. The first call, from the constructor, finds no
// button and creates it.
void CustomBankSheet::refreshCheckButton() {
  const bool prominent = !model_->result().has_value();
  if (!check_ || check_->isProminent() != prominent) {
    // The old button may be the one whose click got here: let it finish first.
    if (check_) {
      bank_views::retire(check_);
    }
    check_ = new WorkbenchCapsuleButton(UIText::customBankCheck(), prominent, DesignColor::accent,
                                        deps_.appearance, checkSlot_);
    check_->setObjectName(name("check"));
    connect(check_, &QAbstractButton::clicked, this, [this] { model_->check(); });
    checkSlot_->layout()->addWidget(check_);
  }
  // Stands outside the branch because a new button starts out enabled. Text of nothing but
  // whitespace counts as nothing to check.
  check_->setEnabled(!model_->pasted().trimmed().isEmpty());
}

// Clears the result column and builds it again from the model: the numbers, the findings with a
// question preview, the choice of mode where it applies, and the save row. Nothing built here is
// kept in a member, so a new part needs no update code, but it loses its own state, such as the
// scroll position, at each rebuild.
void CustomBankSheet::refreshResult() {
  platform::DesktopAppearance& appearance = deps_.appearance;
  auto* column = static_cast<QVBoxLayout*>(resultHost_->layout());
  // The import button stands in this column, and saving from its click can lead back here through
  // savedMessageChanged. Its widgets are therefore retired and not deleted on the spot.
  bank_views::retireAll(column);
  const std::optional<CustomBankCheck>& result = model_->result();
  resultHost_->setVisible(result.has_value());
  // With a result, the pasted text gives its height to the findings.
  editor_->setMinimumHeight(result ? 96 : 150);
  editor_->setMaximumHeight(result ? 96 : QWIDGETSIZE_MAX);
  if (!result) return;
  const CustomBankDocument& document = result->document;

  auto* numbers = new QHBoxLayout;
  numbers->setSpacing(18);
  bool hasNotes = false;
  for (const QString& note : document.notes) {
    // One note with more than spaces and tabs is enough for a yes; a list of blank notes counts as
    // no card.
    if (!trimmedSpacesAndTabs(note).isEmpty()) hasNotes = true;
  }
  numbers->addWidget(numberItem(QString::number(document.entries.size()),
                                UIText::customBankQuestionsLabel(document.entries.size()),
                                appearance, resultHost_));
  numbers->addWidget(numberItem(QString::number(document.reverseQuestions.size()),
                                UIText::customBankReverseLabel(document.reverseQuestions.size()),
                                appearance, resultHost_));
  numbers->addWidget(numberItem(hasNotes ? UIText::customBankYes() : UIText::customBankNo(),
                                UIText::customBankQuickCardLabel(), appearance, resultHost_));
  numbers->addWidget(numberItem(QString::number(result->toConfirmCount()),
                                UIText::customBankToConfirmLabel(), appearance, resultHost_));
  numbers->addStretch(1);
  auto* numbersBox = new QWidget(resultHost_);
  numbersBox->setObjectName(name("numbers"));
  // setLayout() also moves the items, created with the result host as parent, into this box.
  numbersBox->setLayout(numbers);
  // A layout set directly on a widget takes default margins from the style, which would indent
  // this row against the others.
  numbers->setContentsMargins(0, 0, 0, 0);
  column->addWidget(numbersBox);

  auto* scroll = new QScrollArea(resultHost_);
  scroll->setObjectName(name("findings"));
  // Room for several findings before the list scrolls; the pasted text gives way instead.
  scroll->setMinimumHeight(150);
  // The list follows the width of the viewport, which is what makes the messages wrap. With the
  // horizontal bar off, there would be no way to reach anything wider.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  DarkScrollBar::follow(*scroll, appearance);
  auto* findings = new QWidget(scroll);
  findings->setAutoFillBackground(false);
  scroll->viewport()->setAutoFillBackground(false);
  auto* list = new QVBoxLayout(findings);
  list->setContentsMargins(0, 0, 0, 0);
  list->setSpacing(4);
  // Puts the errors first, then the warnings, then the fixes, whatever their order in the result.
  QList<CustomBankIssue> issues = result->errors() + result->warnings() + result->fixes();
  // A clean result still gets one row that says so. It is added before the column is measured, so
  // its section name counts toward the width.
  if (result->issues.isEmpty()) {
    issues.append({.level = CustomBankIssue::Level::fixed,
                   .section = UIText::bankSectionWhole(),
                   .message = UIText::customBankNoIssues()});
  }
  const int sectionWidth = findingSectionWidth(issues);
  for (const CustomBankIssue& issue : issues)
    list->addWidget(findingRow(issue, sectionWidth, appearance, findings));
  if (!document.entries.isEmpty()) {
    QLabel* preview =
        label(questionPreview(document), kSmall, DesignColor::textSecondary, appearance, findings);
    preview->setObjectName(name("questionPreview"));
    preview->setContentsMargins(0, 6, 0, 0);
    // A question of a pasted line runs long: it wraps inside the list as the findings do.
    preview->setWordWrap(true);
    QSizePolicy policy = preview->sizePolicy();
    // Keeps the longest question from setting the width of the list, as for the messages in
    // findingRow().
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    preview->setSizePolicy(policy);
    list->addWidget(preview);
  }
  // Takes up the spare height, so that a few rows stay together at the top.
  list->addStretch(1);
  scroll->setWidget(findings);
  // QScrollArea::setWidget() turns automatic filling on for its widget, so it has to be switched
  // off again after that call.
  findings->setAutoFillBackground(false);
  column->addWidget(scroll, 1);

  auto* save = new QHBoxLayout;
  save->setSpacing(12);
  auto* modeRow = new QHBoxLayout;
  modeRow->setSpacing(12);
  // Once saved, the file on disk holds the bank just saved: it is no other bank to merge into.
  const std::optional<qint64> existing =
      model_->savedMessage() ? std::nullopt : model_->existingCount();
  // The choice appears when there is a bank to merge into or overwrite and the result can be
  // imported; otherwise it would have no effect.
  if (existing && result->isImportable()) {
    QLabel* text = label(UIText::customBankExisting(document.company, *existing), kSmall,
                         DesignColor::warning, appearance, resultHost_);
    text->setObjectName(name("existing"));
    modeRow->addWidget(text);
    auto* mode = new QComboBox(resultHost_);
    mode->setObjectName(name("mode"));
    mode->addItem(UIText::customBankModeMerge());
    mode->addItem(UIText::customBankModeOverwrite());
    mode->setMaximumWidth(360);
    mode->setCurrentIndex(model_->mode() == CustomBankImport::SaveMode::merge ? 0 : 1);
    // activated fires when the user picks an entry, not for setCurrentIndex(). The indexes follow
    // the order of the addItem() calls: 0 merges, 1 overwrites.
    connect(mode, &QComboBox::activated, this, [this](int index) {
      model_->setMode(index == 0 ? CustomBankImport::SaveMode::merge
                                 : CustomBankImport::SaveMode::overwrite);
    });
    modeRow->addWidget(mode);
    modeRow->addStretch(1);
    auto* modeBox = new QWidget(resultHost_);
    modeBox->setObjectName(name("modeRow"));
    modeRow->setContentsMargins(0, 0, 0, 0);
    modeBox->setLayout(modeRow);
    column->addWidget(modeBox);
  } else {
    // Without a box to take it over, this layout has no parent that would delete it.
    delete modeRow;
  }
  if (const std::optional<QString>& saved = model_->savedMessage()) {
    save->addWidget(new bank_views::SymbolView(QStringLiteral("checkmark.circle.fill"), 12,
                                               DesignColor::success, appearance, resultHost_));
    QLabel* text =
        label(*saved, {12, QFont::Medium}, DesignColor::success, appearance, resultHost_);
    text->setObjectName(name("saved"));
    save->addWidget(text);
  }
  save->addStretch(1);
  WorkbenchCapsuleButton* action = nullptr;
  // After a save, Done takes the place of Import, so the same result can't be imported a second
  // time from this row.
  if (model_->savedMessage()) {
    action = new WorkbenchCapsuleButton(UIText::customBankDone(), true, DesignColor::accent,
                                        appearance, resultHost_);
    action->setObjectName(name("done"));
    connect(action, &QAbstractButton::clicked, this, [this] {
      if (dismiss_) dismiss_();
    });
  } else {
    action = new WorkbenchCapsuleButton(UIText::customBankImport(), true, DesignColor::accent,
                                        appearance, resultHost_);
    action->setObjectName(name("import"));
    action->setEnabled(result->isImportable());
    connect(action, &QAbstractButton::clicked, this, [this] {
      // The callback may close the host: keep nothing of this frame after it.
      if (const std::optional<QString> company = model_->save(); company && onSaved_) {
        onSaved_(*company);
      }
    });
  }
  save->addWidget(action);
  auto* saveBox = new QWidget(resultHost_);
  saveBox->setObjectName(name("saveRow"));
  save->setContentsMargins(0, 0, 0, 0);
  saveBox->setLayout(save);
  column->addWidget(saveBox);
}

// Without an error the label is hidden as well as emptied, because a visible empty label would
// still take up a line and its spacing.
void CustomBankSheet::refreshError() {
  const std::optional<QString>& error = model_->saveError();
  error_->setText(error.value_or(QString()));
  error_->setVisible(error.has_value());
}

}  // namespace orvane
