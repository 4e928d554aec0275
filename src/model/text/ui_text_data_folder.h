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

// What a recognition and translation model does.
QString intelligenceModelDetail(IntelligenceModel model);

}  // namespace orvane::UIText
