/*
 * Hosts the work view and places a failure card, a toast, a question dialog and a library sheet
 * over it. The model's change signals call the matching refresh method, which reads the model's
 * current state and shows, updates or hides the widget; button presses go back to the model. Card
 * and toast are positioned by hand in layoutFloating(), which also runs on toast motion and on
 * resize and tells the work view how much of it is covered. Dialog and sheet are created on demand
 * and dropped once the model withdraws them.
 */
#include "ui/notch/content_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "model/text/ui_text_capture.h"
#include "model/text/ui_text_content.h"
#include "platform/desktop/desktop_appearance.h"
#include "platform/desktop/qt_desktop_panel.h"
#include "session/translation_session_store.h"
#include "ui/design/design_color.h"
#include "ui/design/design_surface.h"
#include "ui/notch/capture_start_failure_view.h"
#include "ui/notch/notch_content_model.h"
#include "ui/notch/toast_message_view.h"

namespace orvane {

// The toast motion starts at 0, meaning fully hidden, and its callback lays out the floating
// widgets again as the value moves to or from 1.
ContentView::ContentView(Dependencies dependencies, QWidget* parent)
    : QWidget(parent),
      model_(dependencies.model),
      session_(dependencies.session),
      appearance_(dependencies.appearance),
      makeLibraryView_(std::move(dependencies.makeLibraryView)),
      isPanelOpen_(dependencies.isPanelOpen),
      toastMotion_(dependencies.scheduler, 0, [this] { layoutFloating(); }) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The factory is optional. Without it workView_ stays empty, which is why its widget and
  // functions are tested before use.
  if (dependencies.makeWorkView) {
    const ContentWorkViewRequest request{
        .session = session_,
        .workbench = dependencies.workbench,
        .isCaptionVisible = isCaptionVisible(),
        .captionViewport = model_.captionViewport(),
        .showLibrary = [this] { model_.setLibraryPresented(true); },
        .trailingAccessory = dependencies.collapseButton};
    workView_ = dependencies.makeWorkView(request, this);
  }
  if (workView_.widget) layout->addWidget(workView_.widget);

  card_ = new CaptureStartFailureView(appearance_, this);
  card_->hide();
  connect(card_, &CaptureStartFailureView::recoverRequested, &model_, &NotchContentModel::recover);
  connect(card_, &CaptureStartFailureView::dismissRequested, &model_,
          &NotchContentModel::dismissFailure);
  toast_ = new ToastMessageView(appearance_, this);
  toast_->hide();
  // The motion also settles at 1, when the toast has arrived; it is hidden only after settling at
  // 0. The second layout then drops it from the covered height.
  toastMotion_.setOnSettled([this] {
    if (toastMotion_.value() != 0) return;
    toast_->hide();
    layoutFloating();
  });

  connect(&model_, &NotchContentModel::failureCardChanged, this, &ContentView::refreshFailureCard);
  connect(&model_, &NotchContentModel::toastChanged, this, &ContentView::refreshToast);
  connect(&model_, &NotchContentModel::languageDialogChanged, this,
          &ContentView::refreshLanguageDialog);
  connect(&model_, &NotchContentModel::isLibraryPresentedChanged, this,
          &ContentView::refreshLibrarySheet);

  // The connections above report later changes, so the state already in the model is read once
  // here. The dialog is read after appear(), to match the state that call leaves behind.
  refreshFailureCard();
  refreshToast();
  // Built once at start-up: this is the content's first appearance.
  model_.appear();
  refreshLanguageDialog();
}

ContentView::~ContentView() {
  // The dialog closing with the view is no answer to it.
  isClosingDialogForStore_ = true;
  // The dialog is a child and would otherwise go with the QWidget base, after the members its
  // handlers use. Deleting a null pointer here does nothing.
  delete dialog_;
}

CaptureStartFailureView* ContentView::failureCard() const {
  // isHidden() asks whether the card itself was hidden, so a card that is due to show counts even
  // while the panel around it is not on screen.
  return card_->isHidden() ? nullptr : card_;
}

// Follows the message and not the widget: during the way out this is already null although the
// toast can still be seen.
ToastMessageView* ContentView::toast() const { return model_.toastMessage() ? toast_ : nullptr; }

// Captions count as visible when the model wants them and the panel is open. Either setter
// therefore passes the combined value on to the work view.
bool ContentView::isCaptionVisible() const { return model_.isMainCaptionVisible() && isPanelOpen_; }

void ContentView::setPanelOpen(bool open) {
  if (isPanelOpen_ == open) return;
  isPanelOpen_ = open;
  updateCaptionVisibility();
}

void ContentView::setMainCaptionVisible(bool visible) {
  if (model_.isMainCaptionVisible() == visible) return;
  model_.setMainCaptionVisible(visible);
  updateCaptionVisibility();
}

void ContentView::updateCaptionVisibility() {
  if (workView_.setCaptionVisible) workView_.setCaptionVisible(isCaptionVisible());
}

// The content is set before the card is shown, so the layout at the end measures the new message.
// Without a message the old content stays in the hidden card.
void ContentView::refreshFailureCard() {
  const std::optional<QString> message = model_.failureMessage();
  if (message) card_->setContent(*message, model_.recoveryAction());
  card_->setVisible(message.has_value());
  if (message) card_->raise();
  layoutFloating();
}

void ContentView::refreshToast() {
  const std::optional<QString> message = model_.toastMessage();
  const bool reduceMotion = appearance_.reducesMotion();
  if (message) {
    const int sequence = session_.toastSequence();
    // A toast is new when none is on screen or the session's sequence has moved on. If the
    // sequence is still 3 and just the text differs, the toast stays in place without springing in
    // again.
    const bool isNew = toast_->isHidden() || sequence != toastSequence_;
    toastSequence_ = sequence;
    toast_->setMessage(*message);
    toast_->setWarning(session_.toastIsWarning());
    toast_->show();
    toast_->raise();
    // A new toast springs in; a changed text only moves what is there.
    if (isNew) toastMotion_.animateTo(1, DesignMotion::spring, reduceMotion);
  } else if (!toast_->isHidden()) {
    // The widget stays shown with its last text while it leaves; the settled handler hides it.
    toastMotion_.animateTo(0, DesignMotion::standard, reduceMotion);
  }
  layoutFloating();
}

// Computes the places of card and toast from the current width, applies them, then reports the
// covered height. Visibility is read from the widgets, so a refresh method must show or hide its
// widget before calling this.
void ContentView::layoutFloating() {
  const bool hasCard = !card_->isHidden();
  const bool hasToast = !toast_->isHidden();
  // A toast on its way out keeps its place below the card.
  const QMargins room = DesignSurface::kConsoleShadowRoom;
  std::optional<QSizeF> toastSurface;
  if (hasToast) {
    const QSize hint = toast_->sizeHint();
    // The hint includes the shadow's room while the layout works with the bare surface. With 10 of
    // room on each side, a 120 by 60 hint gives a 100 by 40 surface.
    toastSurface = QSizeF(hint.width() - room.left() - room.right(),
                          hint.height() - room.top() - room.bottom());
  }
  auto layout =
      NotchContentFloatingLayout::make(width(),
                                       hasCard ? std::function<double(double)>([this](double w) {
                                         return card_->heightForWidth(static_cast<int>(w));
                                       })
                                               : nullptr,
                                       toastSurface);
  if (layout.card) card_->setGeometry(layout.card->toRect());
  if (layout.toast) {
    // The toast's widget keeps room for the console surface's shadow around its surface.
    const int widgetWidth = static_cast<int>(layout.toast->width()) + room.left() + room.right();
    // QWidget::heightForWidth() answers -1 when the height does not depend on the width; the
    // hint's height is used then.
    const int forWidth = toast_->heightForWidth(widgetWidth);
    const int widgetHeight = forWidth > 0 ? forWidth : toast_->sizeHint().height();
    // On its way in or out it comes from above the top edge, fading.
    const double shown = std::clamp(toastMotion_.value(), 0.0, 1.0);
    const double hiddenOffset = layout.toast->y() + widgetHeight;
    // Opacity uses the clamped value, but the position takes the raw one, so a spring running past
    // 1 can overshoot. With a surface at 12, room of 10 and a widget 60 high, the offset is 72: y
    // is -70 at 0, fully above the edge, 2 at 1, and 9 at 1.1.
    const int y = static_cast<int>(
        std::lround(layout.toast->y() - room.top() - (1 - toastMotion_.value()) * hiddenOffset));
    toast_->setGeometry(static_cast<int>(layout.toast->x()) - room.left(), y, widgetWidth,
                        widgetHeight);
    toast_->setOpacity(shown);
    // A message wrapped in a column narrower than its own line is taller than its hint.
    layout.toast->setHeight(widgetHeight - room.top() - room.bottom());
  }
  if (workView_.setCoveredHeight && workView_.widget) {
    // The toast's share follows its motion, so the work view's content can move along with it. The
    // result is converted to the work view's own coordinates: 80.2 covered with the widget at y 10
    // gives 81 - 10 = 71, and never less than 0.
    const double covered = layout.coveredHeight(hasToast ? toastMotion_.value() : 0);
    workView_.setCoveredHeight(
        std::max(0, static_cast<int>(std::ceil(covered)) - workView_.widget->y()));
  }
}

void ContentView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutFloating();
  // The sheet is in no layout, so it has to follow the view's size here.
  if (librarySheet_) librarySheet_->setGeometry(rect());
}

void ContentView::refreshLanguageDialog() {
  const bool pending = model_.isLanguageDialogPresented();
  if (!pending) {
    if (dialog_) {
      // The store withdrew the question; closing is no answer.
      QMessageBox* dialog = dialog_;
      // The member is cleared before close(), so code that runs during the closing finds no
      // current dialog. The flag spans close() because finished is emitted inside that call.
      dialog_ = nullptr;
      isClosingDialogForStore_ = true;
      dialog->close();
      isClosingDialogForStore_ = false;
      dialog->deleteLater();
    }
    return;
  }
  // An open dialog is kept and merely gets new texts below, so a repeated signal does not stack a
  // second question.
  if (!dialog_) {
    dialog_ = new QMessageBox(this);
    dialog_->setIcon(QMessageBox::Question);
    QPushButton* start = dialog_->addButton(UIText::startNewSession(), QMessageBox::AcceptRole);
    QPushButton* keep = dialog_->addButton(UIText::keepCurrentSession(), QMessageBox::RejectRole);
    keep->setObjectName(QStringLiteral("orvane.languageDialog.keepButton"));
    start->setObjectName(QStringLiteral("orvane.languageDialog.startNewButton"));
    dialog_->setDefaultButton(start);
    // Escape picks the keep button, so leaving the dialog that way does not start a new session.
    dialog_->setEscapeButton(keep);
    // The chosen action runs before the dialog's closing is handled.
    connect(dialog_, &QMessageBox::buttonClicked, this, [this, start](QAbstractButton* button) {
      if (button == start) {
        model_.startNewSession();
      } else {
        model_.keepCurrentSession();
      }
    });
    // The handler captures its own dialog because the member may by then be null or point to a
    // newer one; it clears the member only if it still names this dialog.
    connect(dialog_, &QDialog::finished, this, [this, dialog = dialog_.data()] {
      if (!isClosingDialogForStore_) model_.setLanguageDialogPresented(false);
      if (dialog_ == dialog) dialog_ = nullptr;
      dialog->deleteLater();
    });
    // open() returns at once instead of waiting for an answer, so the texts below are set right
    // after it and the answer arrives through the signals.
    dialog_->open();
  }
  dialog_->setText(NotchContentModel::languageDialogTitle());
  dialog_->setInformativeText(model_.languageDialogMessage().value_or(QString()));
}

void ContentView::refreshLibrarySheet() {
  if (!model_.isLibraryPresented()) {
    // The request to close can come from a handler inside the library view, so deletion waits for
    // the event loop instead of destroying the widget that is still running.
    if (librarySheet_) librarySheet_->deleteLater();
    librarySheet_ = nullptr;
    return;
  }
  // A repeated signal while the sheet is up keeps the existing library and its state.
  if (librarySheet_) return;
  if (!makeLibraryView_) {
    // Nothing to show the library in yet: the request closes at once.
    model_.setLibraryPresented(false);
    return;
  }
  auto* sheet = new QWidget(this);
  sheet->setAutoFillBackground(true);
  QPalette palette = sheet->palette();
  palette.setColor(QPalette::Window, DesignColor::canvas.resolve(colorSchemeOf(appearance_)));
  sheet->setPalette(palette);
  auto* layout = new QVBoxLayout(sheet);
  layout->setContentsMargins(0, 0, 0, 0);
  // The library keeps the dismiss callback and might call it late; the guarded pointer turns such
  // a call into nothing once the model is gone.
  QPointer<NotchContentModel> model(&model_);
  auto dismiss = [model] {
    if (model) model->setLibraryPresented(false);
  };
  QWidget* library = makeLibraryView_(session_, dismiss, sheet);
  if (library) {
    // Its Escape closes it, wherever the focus is in the panel.
    library->setProperty(platform::QtDesktopPanel::kSheetProperty, true);
    layout->addWidget(library, 1);
  }
  sheet->setGeometry(rect());
  sheet->show();
  sheet->raise();
  // Keys reach the sheet (Escape closes it), not the control left under it, whose window would
  // take Escape as a collapse of the panel.
  if (library && !library->isAncestorOf(QApplication::focusWidget())) {
    library->setFocus(Qt::OtherFocusReason);
  }
  librarySheet_ = sheet;
}

}  // namespace orvane
