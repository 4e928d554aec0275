#pragma once

#include <QString>

// The freedesktop folders that stand in for Application Support, Preferences and Documents.
namespace orvane::app_paths {

// $XDG_DATA_HOME (default ~/.local/share).
QString dataHome();
// $XDG_CONFIG_HOME (default ~/.config).
QString configHome();
// $XDG_CACHE_HOME (default ~/.cache).
QString cacheHome();
// $XDG_STATE_HOME (default ~/.local/state).
QString stateHome();
// $XDG_RUNTIME_DIR; empty when it is not set to an absolute path.
QString runtimeFolder();
// $XDG_DATA_HOME/Orvane: the application's support folder.
QString supportFolder();
// $XDG_CONFIG_HOME/Orvane/defaults.json: where the user defaults live.
QString defaultsFile();
// The user's documents folder (XDG_DOCUMENTS_DIR, else ~/Documents).
QString documentsFolder();
// The temporary folder ($TMPDIR, else /tmp).
QString tempFolder();
QString homeFolder();

}  // namespace orvane::app_paths
