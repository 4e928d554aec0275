/*
 * Builds the fixed-size language-pack dialog and turns its input into two callbacks. Cancel and
 * reject() call `cancel_` and leave the window open, while a request to close asks `shouldClose_`
 * and is ignored when that refuses. Neither callback is checked before use, so both must be set:
 * calling an empty std::function throws.
 */
#include "ui/windows/translation_asset_download_window.h"

#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

TranslationAssetDownloadWindow::TranslationAssetDownloadWindow(
    const TranslationAssetDownloadTexts& texts, std::function<bool()> shouldClose,
    std::function<void()> cancel)
    : shouldClose_(std::move(shouldClose)), cancel_(std::move(cancel)) {
  setWindowTitle(texts.title);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(kWidth, kHeight);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 24, 24, 24);
  layout->setSpacing(16);
  layout->setAlignment(Qt::AlignCenter);

  auto* pair = new QLabel(texts.pair, this);
  QFont headline = pair->font();
  headline.setBold(true);
  pair->setFont(headline);
  pair->setAlignment(Qt::AlignCenter);
  pair->setObjectName(QStringLiteral("pair"));
  layout->addWidget(pair);

  auto* progress = new QProgressBar(this);
  progress->setRange(0, 0);  // indeterminate
  progress->setTextVisible(false);
  progress->setMaximumHeight(6);
  layout->addWidget(progress);

  auto* progressText = new QLabel(texts.progress, this);
  progressText->setAlignment(Qt::AlignCenter);
  progressText->setWordWrap(true);
  progressText->setObjectName(QStringLiteral("progress"));
  layout->addWidget(progressText);

  auto* cancelButton = new QPushButton(texts.cancel, this);
  cancelButton->setObjectName(QStringLiteral("cancel"));
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
  // Cancel.
  cancelButton->setAutoDefault(false);
  connect(cancelButton, &QPushButton::clicked, this, [this] { cancel_(); });
  layout->addWidget(cancelButton, 0, Qt::AlignCenter);
}

void TranslationAssetDownloadWindow::closeNow() {
  // Set before close(), which delivers closeEvent() before it returns.
  closing_ = true;
  close();
}

// Does not pass the event on to QDialog::closeEvent(), which calls reject() on a visible dialog
// and would report a cancel even from closeNow().
void TranslationAssetDownloadWindow::closeEvent(QCloseEvent* event) {
  if (closing_ || shouldClose_()) {
    event->accept();
  } else {
    event->ignore();
  }
}

// Escape acts as Cancel.
void TranslationAssetDownloadWindow::reject() { cancel_(); }

}  // namespace orvane
