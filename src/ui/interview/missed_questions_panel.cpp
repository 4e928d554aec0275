/*
 * Draws the card of unprepared questions and the dialog that shows what a save would write.
 * Neither keeps state of its own about the questions: ticks and buttons call the model, and the
 * model's changed signal makes the panel build its whole card anew. A change of appearance
 * rebuilds both, since label colours are fixed when a label is made. The dialog follows the
 * model's preview: followPreview() opens it when a preview exists and closes it when the preview
 * is gone. Save and Cancel therefore act on the model, and the dialog's end comes back from there.
 */
#include "ui/interview/missed_questions_panel.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "model/text/ui_text_bank.h"
#include "model/text/ui_text_missed_questions.h"
#include "ui/design/border_rule.h"
#include "ui/design/dark_scroll_bar.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/design/retired_widget.h"
#include "ui/design/workbench_capsule_button.h"
#include "ui/interview/field_frame.h"

namespace orvane {

namespace {

// Object names share one prefix so that widgets can be looked up by name. Rows repeat the same
// names, so a name such as "skip" isn't unique. The argument is read as Latin-1; keep it plain
// ASCII.
QString name(const char* control) {
  return QStringLiteral("orvane.missedQuestions.") + QString::fromLatin1(control);
}

// Gives the colour for the scheme at the time of the call. A stored result goes stale when the
// scheme changes, so callers either ask while painting or get rebuilt.
QColor colour(const ColorToken& token, const platform::DesktopAppearance& appearance) {
  return token.resolve(colorSchemeOf(appearance));
}

// A wrapping plain-text label in one font and colour of the scheme of the moment; the views
// here are rebuilt when the appearance changes.
QLabel* label(const QString& text, FontToken font, const ColorToken& tint,
              const platform::DesktopAppearance& appearance, QWidget* parent,
              bool selectable = false) {
  auto* shown = new QLabel(text, parent);
  shown->setFont(font.font());
  shown->setWordWrap(true);
  // Questions, answers and paths are shown as they are. With Qt's automatic detection, text that
  // looks like HTML would be rendered as markup.
  shown->setTextFormat(Qt::PlainText);
  QPalette colours = shown->palette();
  colours.setColor(QPalette::WindowText, colour(tint, appearance));
  colours.setColor(QPalette::Text, colour(tint, appearance));
  shown->setPalette(colours);
  if (selectable) shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return shown;
}

// A text button without frame or fill, as plain as a link.
class PlainButton : public QAbstractButton {
 public:
  // The appearance is kept by reference and read at each paint, so it must outlive the button.
  PlainButton(const QString& text, FontToken font, const ColorToken& tint,
              const platform::DesktopAppearance& appearance, QWidget* parent)
      : QAbstractButton(parent), tint_(tint), appearance_(appearance) {
    setText(text);
    setFont(font.font());
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(text);
  }

  // QAbstractButton has no size of its own for its text, so it is measured here with a little
  // room: a text 40 wide and 15 high gives 44 by 17.
  QSize sizeHint() const override {
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(text()) + 4, metrics.height() + 2);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QColor shown = colour(tint_, appearance_);
    // Both dimmings multiply the token's own alpha, so a tint that is already translucent stays
    // lighter than a solid one.
    if (isDown()) shown.setAlphaF(shown.alphaF() * 0.6);
    if (!isEnabled()) shown.setAlphaF(shown.alphaF() * 0.4);
    painter.setPen(shown);
    painter.drawText(rect(), Qt::AlignCenter, text());
  }

 private:
  ColorToken tint_;
  const platform::DesktopAppearance& appearance_;
};

// The row's tick: an outlined rounded square, filled with the accent and checked when on.
class TickBox : public QAbstractButton {
 public:
  // Paints itself completely and has no text, so buildRow() must set an accessible name.
  TickBox(const platform::DesktopAppearance& appearance, QWidget* parent)
      : QAbstractButton(parent), appearance_(appearance) {
    setCheckable(true);
    setFixedSize(18, 18);
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Insetting by 1.5 leaves a box of 15 by 15 in the 18 by 18 widget, with room for the outline
    // and for the focus ring around it.
    const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    if (isChecked()) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(colour(DesignColor::accent, appearance_));
      painter.drawRoundedRect(box, 4, 4);
      QPen mark(colour(DesignColor::onAccent, appearance_), 2);
      mark.setCapStyle(Qt::RoundCap);
      mark.setJoinStyle(Qt::RoundJoin);
      painter.setPen(mark);
      // The box runs from 1.5 to 16.5, so the check goes from (5, 9) down to (8, 13) and up to
      // (13.5, 5). The points hang on the box's edges and need adjusting if the fixed size
      // changes.
      const QPointF points[] = {{box.left() + 3.5, box.center().y()},
                                {box.left() + 6.5, box.bottom() - 3.5},
                                {box.right() - 3, box.top() + 3.5}};
      painter.drawPolyline(points, 3);
    } else {
      painter.setPen(QPen(colour(DesignColor::textTertiary, appearance_), 1.5));
      painter.setBrush(Qt::NoBrush);
      painter.drawRoundedRect(box, 4, 4);
    }
    // Drawn for both states, outside the box. The inset of 0.5 keeps the one-pixel line inside the
    // widget, where it isn't clipped.
    if (hasFocus()) {
      painter.setPen(QPen(colour(DesignColor::accent, appearance_), 1));
      painter.setBrush(Qt::NoBrush);
      painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    }
  }

 private:
  const platform::DesktopAppearance& appearance_;
};

// Makes a click on the question's text tick or untick its row, as a checkbox label does.
class TogglesOnClick : public QObject {
 public:
  // The tick isn't owned. Label and tick sit in the same row and go together, so the pointer stays
  // good while the filter is in use.
  TogglesOnClick(QAbstractButton* tick, QObject* parent) : QObject(parent), tick_(tick) {}
  // Acts when the left button is released and swallows that event; everything else goes on to the
  // label. toggle() sends the same toggled signal as a click on the box, so the model hears of
  // both in one way.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      tick_->toggle();
      return true;
    }
    return false;
  }

 private:
  QAbstractButton* tick_;
};

// The text serves as accessible name too, while objectName is the fixed handle that doesn't change
// with the language.
WorkbenchCapsuleButton* capsule(const QString& text, const char* objectName, bool prominent,
                                platform::DesktopAppearance& appearance, QWidget* parent) {
  auto* button =
      new WorkbenchCapsuleButton(text, prominent, DesignColor::accent, appearance, parent);
  button->setObjectName(name(objectName));
  button->setAccessibleName(text);
  return button;
}

// Sets the colours on the widget's palette, from which children without colours of their own
// inherit. The colours are resolved now, so this has to run again after a change of scheme.
void paintWindow(QWidget& widget, const platform::DesktopAppearance& appearance) {
  QPalette colours = widget.palette();
  colours.setColor(QPalette::Window, colour(DesignColor::canvas, appearance));
  colours.setColor(QPalette::WindowText, colour(DesignColor::textPrimary, appearance));
  colours.setColor(QPalette::Base, colour(DesignColor::surface, appearance));
  colours.setColor(QPalette::Text, colour(DesignColor::textPrimary, appearance));
  widget.setPalette(colours);
}

// Draft and copy on the left, preview on the right; in a narrow host the buttons go onto as
// many rows as they need instead of widening it.
class ActionRow : public QWidget {
 public:
  explicit ActionRow(QWidget* parent) : QWidget(parent), grid_(new QGridLayout(this)) {
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(8);
    grid_->setVerticalSpacing(8);
    // The host's width decides the rows, so the buttons must not set a minimum width.
    grid_->setSizeConstraint(QLayout::SetNoConstraint);
  }

  // `leading` may start with the progress indicator.
  void setButtons(QList<QWidget*> leading, QWidget* trailing) {
    // Call this once, before the row is shown: place() uses trailing_ without a null check, and it
    // does nothing when the mode stays the same, so a second set of buttons might not be laid out.
    leading_ = std::move(leading);
    trailing_ = trailing;
    // Without a width yet, a very large one stands in and gives the single row. The first
    // resizeEvent() then decides by the real width.
    place(width() > 0 ? width() : 10000);
  }

  // A minimum width of 0 lets the host get narrower than the buttons side by side; otherwise the
  // row could never reach its narrow modes.
  QSize minimumSizeHint() const override { return QSize(0, QWidget::minimumSizeHint().height()); }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    place(width());
  }

 private:
  // Adds 8 for each gap, the same as the grid's horizontal spacing; change both together. The
  // max() keeps an empty list at 0 instead of -8.
  int widthOf(const QList<QWidget*>& widgets) const {
    int total = 0;
    for (QWidget* widget : widgets) total += widget->sizeHint().width();
    return total + 8 * static_cast<int>(std::max<qsizetype>(0, widgets.size() - 1));
  }

  void place(int available) {
    QList<QWidget*> all = leading_;
    all.append(trailing_);
    // 0: one row; 1: the preview below; 2: one button a row.
    int mode = 2;
    // The extra 24 keeps a visible gap before the preview button. If the leading widgets need 254
    // and all of them 400, there is one row from 424 up, the preview moves below from 254 to 423,
    // and under 254 each widget gets its own row.
    if (widthOf(all) + 24 <= available) {
      mode = 0;
    } else if (widthOf(leading_) <= available) {
      mode = 1;
    }
    // Resizes come often and mostly keep the mode. Stopping here avoids taking the grid apart
    // again and setting off another layout pass.
    if (mode == mode_) return;
    mode_ = mode;
    // Takes the widgets out of the grid but doesn't delete them; they remain children of this row
    // and are added again below.
    for (QWidget* widget : all) grid_->removeWidget(widget);
    // The grid keeps its columns when they become empty, so a stretch from the former mode would
    // still push the buttons apart.
    for (int column = 0; column < grid_->columnCount(); ++column)
      grid_->setColumnStretch(column, 0);
    if (mode == 2) {
      int row = 0;
      for (QWidget* widget : all) grid_->addWidget(widget, row++, 0, Qt::AlignLeft);
      return;
    }
    int column = 0;
    for (QWidget* widget : leading_) grid_->addWidget(widget, 0, column++, Qt::AlignVCenter);
    if (mode == 0) {
      // An empty column takes the spare width and pushes the preview to the right: with two
      // leading buttons, column 2 stretches and the preview sits in column 3.
      grid_->setColumnStretch(column, 1);
      grid_->addWidget(trailing_, 0, column + 1, Qt::AlignVCenter);
    } else {
      grid_->setColumnStretch(column, 1);
      // Spans the leading columns and the stretching one, three in all for two leading buttons, so
      // that a wide preview button doesn't widen the column of the first button.
      grid_->addWidget(trailing_, 1, 0, 1, column + 1, Qt::AlignLeft);
    }
  }

  QGridLayout* grid_;
  QList<QWidget*> leading_;
  QWidget* trailing_ = nullptr;
  // Matches none of the modes 0 to 2, so the first place() always lays the widgets out.
  int mode_ = -1;
};

}  // namespace

// --- the preview ---

MissedQuestionsPreviewDialog::MissedQuestionsPreviewDialog(MissedQuestionsModel& model,
                                                           platform::DesktopAppearance& appearance,
                                                           QWidget* parent)
    : QDialog(parent), model_(model), appearance_(appearance) {
  setObjectName(name("preview"));
  // Blocks the window that holds the panel, but not the application's other windows.
  setWindowModality(Qt::WindowModal);
  setWindowTitle(UIText::previewBeforeSaving());
  // The size doesn't follow the content: long lists and drafts scroll inside the dialog.
  setFixedSize(kWidth, kHeight);
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Escape, the close button and Cancel all end here: nothing is written.
  connect(this, &QDialog::rejected, &model_, &MissedQuestionsModel::cancelPreview);
  connect(&appearance_, &platform::DesktopAppearance::changed, this,
          &MissedQuestionsPreviewDialog::rebuild);
  rebuild();
}

// Enter saves wherever the dialog gets the key, and returning early keeps QDialog from pressing a
// default button as well. The keypad's Enter carries KeypadModifier and so needs the second test.
// With Ctrl or Shift held nothing is saved here, and Escape goes on to QDialog, which rejects.
void MissedQuestionsPreviewDialog::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      model_.append();
      return;
    }
  }
  QDialog::keyPressEvent(event);
}

void MissedQuestionsPreviewDialog::rebuild() {
  const auto& preview = model_.preview();
  // The preview may already be gone when the appearance changes while the dialog is closing. The
  // old body then stays, since there is nothing to fill a new one with.
  if (!preview) return;
  paintWindow(*this, appearance_);
  if (body_) retireWidget(body_);
  body_ = new QWidget(this);
  layout()->addWidget(body_);
  auto* stack = new QVBoxLayout(body_);
  stack->setContentsMargins(20, 20, 20, 20);
  stack->setSpacing(12);

  stack->addWidget(label(UIText::previewBeforeSaving(), FontToken{17, QFont::DemiBold},
                         DesignColor::textPrimary, appearance_, body_));
  // Counts both kinds together: one added and one replaced question give 2.
  QLabel* count =
      label(UIText::questionsAddedOrUpdated(preview->added.size() + preview->replaced.size()),
            FontToken{13, QFont::Normal}, DesignColor::textPrimary, appearance_, body_);
  count->setObjectName(name("previewCount"));
  stack->addWidget(count);
  QLabel* file =
      label(UIText::targetFile(preview->targetPath.value_or(QString())),
            FontToken{12, QFont::Normal}, DesignColor::textSecondary, appearance_, body_, true);
  file->setObjectName(name("previewFile"));
  stack->addWidget(file);
  // Tells what saving will do to the disk: an existing bank gets the note about its backup,
  // otherwise the text says that the company has no file yet.
  QLabel* policy =
      label(preview->fileExists ? UIText::bankBackupNote() : UIText::noCompanyBankFileYet(),
            FontToken{12, QFont::Normal}, DesignColor::textSecondary, appearance_, body_);
  policy->setObjectName(name("previewPolicy"));
  stack->addWidget(policy);

  // Made without a parent, because the scroll area takes ownership in setWidget() below.
  auto* list = new QWidget;
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins(0, 0, 8, 0);
  column->setSpacing(4);
  const FontToken listFont{13, QFont::Normal};
  // The signs tell new questions from replaced ones even for someone who can't tell the two
  // colours apart.
  for (const QString& title : preview->added) {
    QLabel* line =
        label(QStringLiteral("+ ") + title, listFont, DesignColor::success, appearance_, list);
    line->setObjectName(name("previewAdded"));
    column->addWidget(line);
  }
  for (const QString& title : preview->replaced) {
    QLabel* line =
        label(QStringLiteral("~ ") + title, listFont, DesignColor::warning, appearance_, list);
    line->setObjectName(name("previewReplaced"));
    column->addWidget(line);
  }
  column->addSpacing(4);
  column->addWidget(new BorderRule(Qt::Horizontal, appearance_, list));
  column->addSpacing(4);
  // Shows the Markdown source itself, with its marks, because label() sets plain text. It can be
  // selected for copying.
  QLabel* markdown =
      label(preview->markdown, listFont, DesignColor::textSecondary, appearance_, list, true);
  markdown->setFont(WorkbenchMonoLabel::monospacedFont(FontToken{12, QFont::Normal}));
  markdown->setObjectName(name("previewMarkdown"));
  column->addWidget(markdown);
  column->addStretch(1);

  auto* scroll = new QScrollArea(body_);
  scroll->setObjectName(name("previewList"));
  // The list takes the viewport's width, so its labels wrap there. That is why the horizontal
  // scroll bar can stay off without hiding text.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  scroll->viewport()->setAutoFillBackground(false);
  scroll->setWidget(list);
  // Has to come after setWidget(), which turns the automatic background on. Otherwise the list
  // would cover the dialog's canvas colour with a fill of its own.
  list->setAutoFillBackground(false);
  scroll->setMinimumHeight(kListMinimumHeight);
  if (colorSchemeOf(appearance_) == ColorScheme::dark) DarkScrollBar::apply(*scroll);
  stack->addWidget(scroll, 1);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  buttons->addStretch(1);
  WorkbenchCapsuleButton* cancel =
      capsule(UIText::missedQuestionsCancel(), "previewCancel", false, appearance_, body_);
  // Goes through reject(), so the button takes the same path as Escape: rejected is sent and the
  // model drops the preview.
  connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
  buttons->addWidget(cancel);
  WorkbenchCapsuleButton* save =
      capsule(UIText::missedQuestionsSave(), "previewSave", true, appearance_, body_);
  // Doesn't close the dialog. append() clears the model's preview, and the panel's followPreview()
  // closes the dialog in answer.
  connect(save, &QAbstractButton::clicked, &model_, &MissedQuestionsModel::append);
  buttons->addWidget(save);
  stack->addLayout(buttons);
  // A child added to a parent that is already visible stays hidden until it is shown, which
  // matters on each rebuild after the first.
  body_->show();
}

// --- the panel ---

MissedQuestionsPanel::MissedQuestionsPanel(Scope scope, MissedQuestionsModel::Services services,
                                           platform::DesktopAppearance& appearance, QWidget* parent)
    : QWidget(parent),
      appearance_(appearance),
      model_(new MissedQuestionsModel(std::move(scope), std::move(services), this)),
      outer_(new QVBoxLayout(this)) {
  setObjectName(name("panel"));
  // Always its whole height: a short host squeezes its other content, never the rows.
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // The labels wrap, so the height depends on the width; the layout asks for the height at the
  // given width and the Fixed policy then holds it.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  outer_->setContentsMargins(0, 0, 0, 0);
  connect(model_, &MissedQuestionsModel::changed, this, &MissedQuestionsPanel::rebuild);
  connect(model_, &MissedQuestionsModel::previewChanged, this,
          &MissedQuestionsPanel::followPreview);
  connect(&appearance_, &platform::DesktopAppearance::changed, this,
          &MissedQuestionsPanel::rebuild);
  // Builds the card at once, so the panel has its content and a size before it is first shown.
  rebuild();
}

// The dialog is a child of the window, so Qt wouldn't delete it along with the panel. It also
// refers to the model, which is the panel's child and is destroyed after this body; the dialog
// therefore has to go first.
MissedQuestionsPanel::~MissedQuestionsPanel() { delete dialog_; }

// Runs each time the panel is shown, also after its window was minimised, so appear() has to bear
// being called again.
void MissedQuestionsPanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  model_->appear();
}

void MissedQuestionsPanel::rebuild() {
  // A rebuild often starts from a click inside this very card, such as Skip, and that widget's
  // signal is still being handled. So the old card is handed to retireWidget() and not deleted on
  // the spot.
  if (body_) retireWidget(body_);
  body_ = new FieldFrame(DesignColor::surface, DesignColor::border, 14, appearance_, this);
  body_->setObjectName(name("card"));
  outer_->addWidget(body_);
  auto* column = new QVBoxLayout(body_);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(10);

  // One copy serves the count, the empty check and the rows, so they agree with each other.
  const QList<MissedQuestion> items = model_->items();
  auto* header = new QHBoxLayout;
  header->setSpacing(8);
  QLabel* title = label(model_->title(), FontToken{15, QFont::DemiBold}, DesignColor::textPrimary,
                        appearance_, body_);
  title->setObjectName(name("title"));
  // A wrapping label could be broken into several lines beside the stretch; the title and the
  // count should stay on one.
  title->setWordWrap(false);
  header->addWidget(title, 0, Qt::AlignBaseline);
  QLabel* count = label(UIText::questionCount(items.size()), FontToken{12, QFont::Normal},
                        DesignColor::textSecondary, appearance_, body_);
  count->setObjectName(name("count"));
  count->setWordWrap(false);
  header->addWidget(count, 0, Qt::AlignBaseline);
  header->addStretch(1);
  column->addLayout(header);
  QLabel* explanation = label(UIText::missedQuestionsExplanation(), FontToken{12, QFont::Normal},
                              DesignColor::textSecondary, appearance_, body_);
  explanation->setObjectName(name("explanation"));
  column->addWidget(explanation);

  // Without questions there are no buttons and no note, just the line that says so.
  if (items.isEmpty()) {
    QLabel* empty = label(UIText::allQuestionsInBank(), FontToken{13, QFont::Normal},
                          DesignColor::textTertiary, appearance_, body_);
    empty->setObjectName(name("empty"));
    column->addWidget(empty);
  } else {
    auto* rows = new QVBoxLayout;
    rows->setSpacing(8);
    for (const MissedQuestion& item : items) rows->addWidget(buildRow(item, body_));
    column->addLayout(rows);
    column->addWidget(buildActions(body_));
    const std::optional<MissedQuestionsModel::Note> note = model_->note();
    // Comparing an optional with a value gives false when it is empty, so without a note both
    // flags are off and no check is needed. A missing company stands out in the warning colour,
    // and the general remark about AI drafts is set smaller.
    const bool amber = note == MissedQuestionsModel::Note::chooseCompany;
    const bool small = note == MissedQuestionsModel::Note::aiDrafts;
    QLabel* shown =
        label(model_->noteText(), FontToken{small ? 11.0 : 12.0, QFont::Normal},
              amber ? DesignColor::warning : DesignColor::textTertiary, appearance_, body_);
    shown->setObjectName(name("note"));
    column->addWidget(shown);
  }
  // Failures and the message stand outside the branch above, because a successful save can empty
  // the list and its confirmation must still be seen.
  for (const QString& failure : model_->failures()) {
    QLabel* line =
        label(failure, FontToken{12, QFont::Normal}, DesignColor::danger, appearance_, body_, true);
    line->setObjectName(name("failure"));
    column->addWidget(line);
  }
  if (const auto& message = model_->message()) {
    QLabel* line = label(*message, FontToken{12, QFont::Normal}, DesignColor::success, appearance_,
                         body_, true);
    line->setObjectName(name("message"));
    column->addWidget(line);
  }
  body_->show();
}

// Builds one question's line and, if there is a draft, the box below it. The row keeps the
// question's id and not the question, and every action goes to the model by that id.
QWidget* MissedQuestionsPanel::buildRow(const MissedQuestion& question, QWidget* parent) {
  auto* row = new QWidget(parent);
  row->setObjectName(name("row"));
  auto* column = new QVBoxLayout(row);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);

  auto* line = new QHBoxLayout;
  line->setSpacing(8);
  auto* tick = new TickBox(appearance_, row);
  tick->setObjectName(name("select"));
  // Set before the signal is connected. The other way round, building a ticked row would call
  // setSelected() and could start another rebuild in the middle of this one.
  tick->setChecked(model_->isSelected(question.id));
  tick->setAccessibleName(question.question);
  // Copied because the question belongs to the list in rebuild(), which is gone by the time
  // someone clicks.
  const QUuid id = question.id;
  // The model is the receiver, so the connection ends when either the tick or the model is
  // destroyed, and the lambda can't reach a deleted model.
  connect(tick, &QAbstractButton::toggled, model_,
          [model = model_, id](bool on) { model->setSelected(id, on); });
  line->addWidget(tick, 0, Qt::AlignTop);
  QLabel* text = label(question.question, FontToken{14, QFont::Medium}, DesignColor::textPrimary,
                       appearance_, row);
  text->setObjectName(name("question"));
  text->setBuddy(tick);
  text->setCursor(Qt::PointingHandCursor);
  // A buddy passes on keyboard shortcuts but not clicks, so the filter is needed as well. The
  // label owns it, and both go at the next rebuild.
  text->installEventFilter(new TogglesOnClick(tick, text));
  line->addWidget(text, 1, Qt::AlignTop);
  line->addSpacing(8);
  if (model_->showsDates()) {
    QLabel* date = label(UIText::missedQuestionDate(question.askedAt), FontToken{11, QFont::Normal},
                         DesignColor::textTertiary, appearance_, row);
    date->setObjectName(name("date"));
    date->setWordWrap(false);
    line->addWidget(date, 0, Qt::AlignTop);
  }
  auto* skip = new PlainButton(UIText::missedQuestionSkip(), FontToken{12, QFont::Normal},
                               DesignColor::textSecondary, appearance_, row);
  skip->setObjectName(name("skip"));
  connect(skip, &QAbstractButton::clicked, model_, [model = model_, id] { model->skip(id); });
  line->addWidget(skip, 0, Qt::AlignTop);
  column->addLayout(line);

  // The box appears as soon as the model holds a draft for this id, whether or not the row is
  // ticked.
  if (const std::optional<MissingBankDraft> draft = model_->draft(id)) {
    auto* indent = new QHBoxLayout;
    indent->setContentsMargins(22, 0, 0, 0);
    auto* box = new FieldFrame(DesignColor::accentTint.withOpacity(0.5), std::nullopt, 10,
                               appearance_, row);
    box->setObjectName(name("draft"));
    auto* texts = new QVBoxLayout(box);
    texts->setContentsMargins(10, 10, 10, 10);
    texts->setSpacing(3);
    QLabel* japanese = label(draft->sampleAnswerJA, FontToken{13, QFont::Normal},
                             DesignColor::textPrimary, appearance_, box, true);
    japanese->setObjectName(name("draftJapanese"));
    texts->addWidget(japanese);
    // The Chinese text is optional; without it the box holds the Japanese answer alone.
    if (draft->sampleAnswerZH) {
      QLabel* chinese = label(*draft->sampleAnswerZH, FontToken{12, QFont::Normal},
                              DesignColor::textSecondary, appearance_, box, true);
      chinese->setObjectName(name("draftChinese"));
      texts->addWidget(chinese);
    }
    indent->addWidget(box);
    column->addLayout(indent);
  }
  return row;
}

QWidget* MissedQuestionsPanel::buildActions(QWidget* parent) {
  auto* actions = new ActionRow(parent);
  QList<QWidget*> leading;
  // The indicator goes first in the leading list, so ActionRow counts its width when it chooses
  // the rows.
  if (model_->isGenerating()) {
    auto* progress = new QProgressBar(actions);
    progress->setObjectName(name("drafting"));
    // A range from 0 to 0 makes Qt show a busy bar without a percentage: the model reports the end
    // of a run, not its single steps.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedSize(28, 4);
    leading.append(progress);
  }
  WorkbenchCapsuleButton* draft =
      capsule(model_->isGenerating() ? UIText::drafting() : UIText::draftAnswers(), "draftAnswers",
              true, appearance_, actions);
  if (!model_->isGenerating()) draft->setSymbolName(QStringLiteral("sparkles"));
  // The three enabled states are read once, while building. They stay right because the model's
  // changed signal builds new buttons, so a change in the model that affects them has to send it.
  draft->setEnabled(model_->canGenerate());
  connect(draft, &QAbstractButton::clicked, model_, &MissedQuestionsModel::generate);
  leading.append(draft);
  WorkbenchCapsuleButton* copy =
      capsule(UIText::copyPromptForYourAI(), "copyPrompt", false, appearance_, actions);
  copy->setEnabled(model_->canCopyPrompt());
  connect(copy, &QAbstractButton::clicked, model_, &MissedQuestionsModel::copyPrompt);
  leading.append(copy);
  WorkbenchCapsuleButton* preview =
      capsule(UIText::previewAndAdd(), "previewAndAdd", false, appearance_, actions);
  preview->setEnabled(model_->canPreview());
  connect(preview, &QAbstractButton::clicked, model_, &MissedQuestionsModel::openPreview);
  actions->setButtons(leading, preview);
  return actions;
}

// Brings the dialog in line with the model: it opens one when a preview appears and closes it when
// the preview is gone, whoever dropped it.
void MissedQuestionsPanel::followPreview() {
  if (model_->preview()) {
    // One dialog at a time; an open one is kept as it is.
    if (dialog_) return;
    // The whole window is the parent, not the panel, so the window-modal dialog blocks the rest of
    // that window too.
    dialog_ = new MissedQuestionsPreviewDialog(*model_, appearance_, window());
    // open() returns at once, unlike exec(), so no nested event loop runs inside the model's
    // signal.
    dialog_->open();
    return;
  }
  if (dialog_) {
    // Escape has hidden it already; Save and a preview dropped elsewhere close it here.
    MissedQuestionsPreviewDialog* closing = dialog_;
    // Cleared before accept(), so that a signal sent while closing finds no dialog here and can't
    // close it a second time.
    dialog_ = nullptr;
    // Uses accept() because reject() would send rejected and so call cancelPreview() on a preview
    // that is already gone.
    if (closing->isVisible()) closing->accept();
    // This may run inside the dialog's own key press, Save click or rejected signal, so the
    // deletion waits until control is back in the event loop.
    closing->deleteLater();
  }
}

}  // namespace orvane
