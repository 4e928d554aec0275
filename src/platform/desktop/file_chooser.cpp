#include "platform/desktop/file_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <memory>
#include <utility>

namespace orvane::platform {

void QtFileChooser::chooseFolder(const FolderRequest& request, QWidget* parent,
                                 FolderAnswer answer) {
  auto* dialog = new QFileDialog(parent);
  dialog->setObjectName(QString::fromLatin1(kDialogObjectName));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowModality(parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  dialog->setOption(QFileDialog::ShowDirsOnly, true);
  dialog->setOption(QFileDialog::ReadOnly, !request.allowsNewFolders);
  dialog->setFileMode(QFileDialog::Directory);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setDirectory(request.startFolder.isEmpty() ? QDir::homePath() : request.startFolder);
  if (!request.confirmTitle.isEmpty()) {
    dialog->setLabelText(QFileDialog::Accept, request.confirmTitle);
  }
  if (!request.message.isEmpty()) {
    dialog->setWindowTitle(request.message);
    // The dialog's own grid has no message line: put it above everything else.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout())) {
      auto* line = new QLabel(request.message, dialog);
      line->setObjectName(QStringLiteral("orvane.fileChooser.message"));
      line->setWordWrap(true);
      grid->addWidget(line, grid->rowCount(), 0, 1, grid->columnCount());
    }
  }
  // Exactly one answer, whichever way the dialog closes.
  auto shared = std::make_shared<FolderAnswer>(std::move(answer));
  QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, shared](int result) {
    if (!*shared) return;
    FolderAnswer reply = std::exchange(*shared, nullptr);
    const QStringList chosen = dialog->selectedFiles();
    if (result == QDialog::Accepted && !chosen.isEmpty()) {
      reply(QDir::cleanPath(chosen.first()));
    } else {
      reply(std::nullopt);
    }
  });
  dialog->open();
}

void QtFileChooser::chooseFile(const FileRequest& request, QWidget* parent, FileAnswer answer) {
  auto* dialog = new QFileDialog(parent);
  dialog->setObjectName(QString::fromLatin1(kDialogObjectName));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowModality(parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setDirectory(request.startFolder.isEmpty() ? QDir::homePath() : request.startFolder);
  if (!request.nameFilters.isEmpty()) dialog->setNameFilters(request.nameFilters);
  if (!request.confirmTitle.isEmpty()) {
    dialog->setLabelText(QFileDialog::Accept, request.confirmTitle);
  }
  if (!request.message.isEmpty()) dialog->setWindowTitle(request.message);
  auto shared = std::make_shared<FileAnswer>(std::move(answer));
  QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, shared](int result) {
    if (!*shared) return;
    FileAnswer reply = std::exchange(*shared, nullptr);
    const QStringList chosen = dialog->selectedFiles();
    if (result == QDialog::Accepted && !chosen.isEmpty()) {
      reply(std::optional<QString>(QDir::cleanPath(chosen.first())));
    } else {
      reply(std::optional<QString>());
    }
  });
  dialog->open();
}

}  // namespace orvane::platform
