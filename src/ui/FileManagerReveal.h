// Showing files in the user's file manager with them selected: the freedesktop file manager
// call org.freedesktop.FileManager1.ShowItems on the session bus, which the common file
// managers answer. The call is not waited for, so a file manager that is slow to start or
// never answers cannot freeze the window; when the call fails, or no file manager on the bus
// offers it, the folder is opened with the desktop's default application instead. Whether a
// file manager offers the call is asked of the bus itself, which always answers at once.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QDBusConnection>
#include <QUrl>

namespace quarlo {

/// Opens a folder when the file manager call cannot select the files; false when the desktop
/// could not open it.
using OpenFolder = std::function<bool(const QUrl& folder)>;

/// Shows `paths` selected in the file manager; the fallback opens the folder of the first
/// path (the path itself when it is a folder). The default fallback is QDesktopServices.
/// Returns false when it is known at once that nothing could show them: no file manager on
/// the bus offers the call and the folder could not be opened. A file manager that is asked
/// answers later; when it refuses, the folder is opened then. True for no paths.
bool showItemsInFileManager(const std::vector<std::string>& paths,
                            const QDBusConnection& bus = QDBusConnection::sessionBus(), OpenFolder openFolder = {});

}  // namespace quarlo
