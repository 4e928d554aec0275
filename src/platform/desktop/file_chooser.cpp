#include "platform/desktop/file_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMimeDatabase>
#include <QSet>
#include <memory>
#include <utility>

namespace orvane::platform {

namespace {

// The message above everything else: the dialog's own grid has no message line.
void addMessage(QFileDialog& dialog, const QString& message) {
  if (message.isEmpty()) return;
  dialog.setWindowTitle(message);
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
    auto* line = new QLabel(message, &dialog);
    line->setObjectName(QStringLiteral("orvane.fileChooser.message"));
    line->setWordWrap(true);
    grid->addWidget(line, grid->rowCount(), 0, 1, grid->columnCount());
  }
}

// Where a dialog opens: a start folder that is not there would open it in the working folder.
QString openingFolder(const QString& startFolder) {
  return !startFolder.isEmpty() && QFileInfo(startFolder).isDir() ? startFolder : QDir::homePath();
}

}  // namespace

QString FileChooser::nameFilter(const QString& title, const QStringList& mimeTypes) {
  const QMimeDatabase database;
  const QList<QMimeType> all = database.allMimeTypes();
  QStringList patterns;
  QSet<QString> seen;
  const auto add = [&](const QMimeType& type) {
    for (const QString& pattern : type.globPatterns()) {
      // Only plain "*.ext" patterns: the chooser matches names, not file contents.
      if (!pattern.startsWith(QLatin1String("*.")) || pattern.mid(2).contains(u'*')) continue;
      if (seen.contains(pattern)) continue;
      seen.insert(pattern);
      patterns.append(pattern);
    }
  };
  for (const QString& name : mimeTypes) {
    if (name.endsWith(QLatin1String("/*"))) {
      const QString group = name.left(name.size() - 1);
      for (const QMimeType& type : all) {
        if (type.name().startsWith(group)) add(type);
      }
    } else if (const QMimeType type = database.mimeTypeForName(name); type.isValid()) {
      add(type);
    }
  }
  if (patterns.isEmpty()) return {};
  return title + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

void QtFileChooser::chooseFiles(const FilesRequest& request, QWidget* parent, FilesAnswer answer) {
  auto* dialog = new QFileDialog(parent);
  dialog->setObjectName(QString::fromLatin1(kDialogObjectName));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowModality(parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  dialog->setFileMode(QFileDialog::ExistingFiles);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setDirectory(openingFolder(request.startFolder));
  if (const QString filter = nameFilter(request.message, request.mimeTypes); !filter.isEmpty()) {
    dialog->setNameFilter(filter);
  }
  addMessage(*dialog, request.message);
  auto shared = std::make_shared<FilesAnswer>(std::move(answer));
  QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, shared](int result) {
    if (!*shared) return;
    FilesAnswer reply = std::exchange(*shared, nullptr);
    QStringList chosen = dialog->selectedFiles();
    if (result != QDialog::Accepted || chosen.isEmpty()) return reply(std::nullopt);
    for (QString& path : chosen) path = QDir::cleanPath(path);
    reply(chosen);
  });
  dialog->open();
}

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
  dialog->setDirectory(openingFolder(request.startFolder));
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
  dialog->setDirectory(openingFolder(request.startFolder));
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

void QtFileChooser::chooseSavePath(const SaveRequest& request, QWidget* parent, SaveAnswer answer) {
  auto* dialog = new QFileDialog(parent);
  dialog->setObjectName(QString::fromLatin1(kDialogObjectName));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowModality(parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  dialog->setOption(QFileDialog::ReadOnly, !request.allowsNewFolders);
  dialog->setFileMode(QFileDialog::AnyFile);
  // The save mode asks before it replaces a file.
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setDirectory(openingFolder(request.startFolder));
  if (!request.proposedName.isEmpty()) dialog->selectFile(request.proposedName);
  auto shared = std::make_shared<SaveAnswer>(std::move(answer));
  QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, shared](int result) {
    if (!*shared) return;
    SaveAnswer reply = std::exchange(*shared, nullptr);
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
