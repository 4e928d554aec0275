/*
 * Lets the user choose a résumé file, reads it asynchronously and hands its text to the owner's
 * callback. A click goes through choose(), read() and run(), while the state object admits one
 * read at a time and keeps the last error. render() derives the widgets from that state, so it
 * must follow each change of it.
 */
#include "ui/settings/resume_import_button.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "model/text/ui_text_settings.h"
#include "model/text/ui_text_settings_pages.h"
#include "platform/desktop/file_chooser.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/design/workbench_capsule_button.h"
#include "ui/settings/simple_settings_rules.h"

namespace orvane {

// Refuses a second read while one is running. A new read also clears the error of the previous
// one.
bool ResumeImportState::begin() {
  if (isBusy_) return false;
  isBusy_ = true;
  error_.reset();
  return true;
}

std::optional<QString> ResumeImportState::finish(
    const std::expected<QString, ResumeExtractionFailure>& result) {
  isBusy_ = false;
  if (result) return *result;
  const QString described = result.error().localizedDescription();
  // A failure that describes itself with an empty text gets a general message, so the error label
  // is never shown blank.
  error_ = described.isEmpty() ? UIText::resumeReadFailedText() : described;
  return std::nullopt;
}

ResumeImportButton::ResumeImportButton(const QString& title, bool prominent, OnText onText,
                                       platform::FileChooser& chooser, Extract extract,
                                       platform::DesktopAppearance& appearance, QWidget* parent)
    : QWidget(parent),
      title_(title),
      onText_(std::move(onText)),
      chooser_(chooser),
      extract_(std::move(extract)),
      appearance_(appearance) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  auto* line = new QHBoxLayout;
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(6);
  spinner_ = new QProgressBar(this);
  spinner_->setObjectName(QStringLiteral("orvane.resume.spinner"));
  // A range of 0 to 0 makes QProgressBar show a moving busy sign instead of a percentage.
  spinner_->setRange(0, 0);
  spinner_->setTextVisible(false);
  spinner_->setFixedSize(28, 6);
  button_ = new WorkbenchCapsuleButton(title_, prominent, DesignColor::accent, appearance_, this);
  button_->setObjectName(QStringLiteral("orvane.resume.uploadResume"));
  line->addWidget(spinner_);
  line->addWidget(button_);
  line->addStretch(1);
  column->addLayout(line);
  error_ = new QLabel(this);
  error_->setObjectName(QStringLiteral("orvane.resume.error"));
  error_->setFont(FontToken{12, QFont::Normal}.font());
  error_->setWordWrap(true);
  column->addWidget(error_);
  connect(button_, &QAbstractButton::clicked, this, &ResumeImportButton::choose);
  connect(&appearance_, &platform::DesktopAppearance::changed, this, &ResumeImportButton::render);
  render();
}

void ResumeImportButton::choose() {
  if (state_.isBusy()) return;
  // The chooser may answer after the button has been deleted; the QPointer is null by then.
  QPointer<ResumeImportButton> self(this);
  chooser_.chooseFile({.nameFilters = resumeFileNameFilters(), .startFolder = {}}, window(),
                      [self](std::expected<std::optional<QString>, QString> file) {
                        // Cancelled or failed: silent, nothing changes.
                        if (!self || !file || !*file) return;
                        self->read(**file);
                      });
}

void ResumeImportButton::read(const QString& path) {
  // Checked again because the state is not busy while a chooser is open, so another read may have
  // begun before this file arrived.
  if (!state_.begin()) return;
  render();
  (void)run(path);
}

// The path is taken by value since the caller's string may be gone when the coroutine resumes.
// After the wait, members may be used only if the button still exists; the callback and the file
// name are local copies for that reason.
QCoro::Task<void> ResumeImportButton::run(QString path) {
  QPointer<ResumeImportButton> self(this);
  // The owner's action outlives a page that closes meanwhile: the read always delivers.
  const OnText deliver = onText_;
  const QString fileName = QFileInfo(path).fileName();
  QCoro::Task<Extraction> reading = extract_(path);
  const Extraction result = co_await std::move(reading);
  if (!self) {
    if (result && deliver) deliver(*result, fileName);
    co_return;
  }
  const std::optional<QString> text = state_.finish(result);
  // The button is back to idle before the owner's code runs, and no member is touched after that
  // call.
  render();
  if (text && deliver) deliver(*text, fileName);
}

void ResumeImportButton::render() {
  const bool busy = state_.isBusy();
  button_->setText(busy ? UIText::resumeReadingText() : title_);
  button_->setEnabled(!busy);
  // The new text has another width, so the layout is told to ask for the size again.
  button_->updateGeometry();
  spinner_->setVisible(busy);
  error_->setText(state_.error().value_or(QString()));
  error_->setVisible(state_.error().has_value());
  // Resolved on every call, because render() also runs when the desktop's appearance changes.
  QPalette colours = error_->palette();
  colours.setColor(QPalette::WindowText, DesignColor::danger.resolve(colorSchemeOf(appearance_)));
  error_->setPalette(colours);
}

}  // namespace orvane
