// The application's own data folder, which holds quarlo.db and Log/LastLog.txt:
// $QUARLO_HOME when set, else $XDG_DATA_HOME/quarlo, else ~/.local/share/quarlo.
#pragma once

#include <filesystem>

namespace quarlo {

/// The data folder, created with its parents (mode 0700) when it does not exist yet. The
/// environment is read at every call, so tests can point QUARLO_HOME elsewhere. When the
/// folder cannot be created the path is still returned; the caller's own file operation then
/// fails and reports why.
std::filesystem::path applicationDataFolder();

}  // namespace quarlo
