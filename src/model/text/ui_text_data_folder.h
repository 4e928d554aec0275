#pragma once

// Texts of the data folder (relocation failures) and of the model choice in the session
// settings.

#include <QString>

#include "model/intelligence_model.h"

namespace orvane::UIText {

// Data folder relocation failures. The argument (a path, an error message) is shown as given,
// also in Traditional Chinese.
QString dataFolderNotWritable(const QString& path);
QString dataFolderCopyFailed(const QString& description);
QString dataFolderSameLocation();
QString dataFolderNested();

// The data folder page of the settings.
QString dataFolderTitle();
QString dataFolderCustomLocation();
QString dataFolderDefaultLocation();
QString dataFolderCustomDetail();
QString dataFolderDefaultDetail();
QString dataFolderChangeLocation();
QString dataFolderRestoreDefault();
QString dataFolderRestartNow();
QString dataFolderCopying();
// The folder chooser's message line and confirm button.
QString dataFolderChooseMessage();
QString dataFolderChooseConfirm();
// The three pieces of the success message, each converted on its own.
QString dataFolderSwitched(qint64 copiedFiles);
QString dataFolderKeptExisting(qint64 keptFiles);
QString dataFolderTakesEffect();
QString dataFolderNote();

// What a recognition and translation model does.
QString intelligenceModelDetail(IntelligenceModel model);

}  // namespace orvane::UIText
