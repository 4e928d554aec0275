/*
 * Moves the application's data to another folder and reports progress and result through
 * properties. moveData works out both layouts, queues the copy on the pool, and in the completion
 * changes the stored key, then refreshes the layout and flags from the settings. While isWorking_
 * is set, a second move, the chooser and the not-shown message are all held back. The setters emit
 * only when a value really changes.
 */
#include "ui/settings/data_folder_model.h"

#include "model/text/ui_text_library.h"
#include "platform/desktop/clipboard.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <expected>
#include <memory>

#include "foundation/background.h"
#include "foundation/files.h"
#include "foundation/user_defaults.h"
#include "model/data_location_failure.h"
#include "model/data_migration.h"
#include "model/text/ui_text_data_folder.h"
#include "platform/desktop/file_chooser.h"
#include "platform/desktop/workspace.h"

namespace orvane {

DataFolderModel::DataFolderModel(Dependencies dependencies, QObject* parent)
    : QObject(parent), deps_(std::move(dependencies)) {
  // Assigned directly and not through the setters, as nothing can be connected to the signals yet.
  layout_ = DataLayout::current(deps_.defaults, deps_.bundleIdentifier, deps_.bases);
  isCustom_ = DataLayout::usesCustomFolder(deps_.defaults);
}

QString DataFolderModel::successMessage(qint64 copied, qint64 kept) {
  // The pieces are joined without separators, so each text has to bring its own punctuation and
  // spacing.
  QString text = UIText::dataFolderSwitched(copied);
  if (kept > 0) text += UIText::dataFolderKeptExisting(kept);
  return text + UIText::dataFolderTakesEffect();
}

void DataFolderModel::chooseFolder(QWidget* parent) {
  if (isWorking_) return;
  QPointer<DataFolderModel> self(this);
  deps_.chooser.chooseFolder({.message = UIText::dataFolderChooseMessage(),
                              .confirmTitle = UIText::dataFolderChooseConfirm(),
                              .allowsNewFolders = true,
                              .startFolder = {}},
                             parent, [self](std::optional<QString> folder) {
                               // A cancel comes as an empty optional and must stop here, because
                               // moveData takes an empty one as the default location. The model
                               // may also be gone by the time the chooser answers, which turns the
                               // guarded pointer null.
                               if (self && folder) self->moveData(std::move(folder));
                             });
}

void DataFolderModel::moveData(std::optional<QString> folder) {
  if (isWorking_) return;
  setIsWorking(true);
  setMessage(UIText::dataFolderCopying());
  setFailed(false);
  // The settings are read here, on the main thread; the pool touches only the file system.
  const DataLayout source =
      DataLayout::current(deps_.defaults, deps_.bundleIdentifier, deps_.bases);
  const DataLayout target =
      DataLayout::forFolder(folder, deps_.defaults, deps_.bundleIdentifier, deps_.bases);
  using Outcome = std::expected<DataMigration::Report, DataLocationFailure>;
  // Shared by both closures: the work fills it and the completion reads it. The outer optional is
  // empty until relocate has returned, the inner value tells success from failure.
  auto outcome = std::make_shared<std::optional<Outcome>>();
  QPointer<DataFolderModel> self(this);
  deps_.pool.dispatch(
      [source, target, outcome] { *outcome = DataMigration::relocate(source, target); },
      [self, folder, outcome] {
        if (!self || !outcome->has_value()) return;
        DataFolderModel& model = *self;
        const Outcome& result = **outcome;
        const QString key = QString::fromLatin1(DataLayout::kDataFolderKey);
        // The key changes only after a successful copy, so a failed one leaves the application
        // reading from the source folder.
        if (result) {
          if (folder) {
            model.deps_.defaults.set(key, *folder);
          } else {
            model.deps_.defaults.remove(key);
          }
        }
        model.setIsWorking(false);
        // Has to follow the change of the key, since refresh derives the layout and isCustom from
        // the stored settings.
        model.refresh();
        if (!result) {
          model.setFailed(true);
          model.setMessage(result.error().localizedDescription());
          return;
        }
        model.setNeedsRestart(true);
        model.setMessage(successMessage(result->copiedFiles, result->keptExisting));
      });
}

void DataFolderModel::revealDataFolder() {
  // A folder that cannot be made is still asked for: the file manager says what it finds.
  (void)files::makeDirectories(layout_.supportRoot);
  if (!deps_.workspace.openFolder(layout_.supportRoot)) notShown(layout_.supportRoot);
}

void DataFolderModel::reveal(const DataLayout::Item& item) {
  const QString path = item.path(layout_);
  // For a missing item this goes up one level, from "<root>/job-context.md" to "<root>", and
  // creates nothing.
  const QString shown = QFileInfo::exists(path) ? path : QFileInfo(path).absolutePath();
  if (!deps_.workspace.revealFile(shown)) notShown(shown);
}

// Says nothing while a move runs, so the progress text stays until the completion replaces it. The
// path is offered for copying only when there is a clipboard to take it.
void DataFolderModel::notShown(const QString& path) {
  // Silence would look like a button that does nothing.
  if (isWorking_) return;
  setMessage(UIText::libraryNoFileManager(path),
             deps_.clipboard ? std::optional(path) : std::nullopt);
}

void DataFolderModel::copyPath() {
  if (copyablePath_ && deps_.clipboard) deps_.clipboard->putPlainText(*copyablePath_);
}

void DataFolderModel::refresh() {
  setLayout(DataLayout::current(deps_.defaults, deps_.bundleIdentifier, deps_.bases));
  setIsCustom(DataLayout::usesCustomFolder(deps_.defaults));
}

void DataFolderModel::relaunch() {
  if (deps_.relaunch) deps_.relaunch();
}

void DataFolderModel::setLayout(DataLayout value) {
  if (layout_ == value) return;
  layout_ = std::move(value);
  emit layoutChanged();
}

void DataFolderModel::setIsCustom(bool value) {
  if (isCustom_ == value) return;
  isCustom_ = value;
  emit isCustomChanged();
}

void DataFolderModel::setIsWorking(bool value) {
  if (isWorking_ == value) return;
  isWorking_ = value;
  emit isWorkingChanged();
}

// Text and path change together: a call without a path clears the old one, so copyPath cannot hand
// out a folder that an earlier message named. A change of the path alone also emits
// messageChanged, as the path has no signal of its own.
void DataFolderModel::setMessage(std::optional<QString> value,
                                 std::optional<QString> copyablePath) {
  if (message_ == value && copyablePath_ == copyablePath) return;
  message_ = std::move(value);
  copyablePath_ = std::move(copyablePath);
  emit messageChanged();
}

void DataFolderModel::setFailed(bool value) {
  if (failed_ == value) return;
  failed_ = value;
  emit failedChanged();
}

void DataFolderModel::setNeedsRestart(bool value) {
  if (needsRestart_ == value) return;
  needsRestart_ = value;
  emit needsRestartChanged();
}

}  // namespace orvane
