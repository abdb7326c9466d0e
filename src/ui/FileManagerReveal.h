// Showing files in the user's file manager with them selected: the freedesktop file manager
// call org.freedesktop.FileManager1.ShowItems on the session bus, which the common file
// managers answer. The call is not waited for, so a file manager that is slow to start or
// never answers cannot freeze the window; when the call fails, or no file manager on the bus
// offers it, the folder is opened with the desktop's default application instead.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QDBusConnection>
#include <QUrl>

namespace quarlo {

/// Opens a folder when the file manager call cannot select the files.
using OpenFolder = std::function<void(const QUrl& folder)>;

/// Shows `paths` selected in the file manager; the fallback opens the folder of the first
/// path (the path itself when it is a folder). Nothing for no paths. The default fallback is
/// QDesktopServices.
void showItemsInFileManager(const std::vector<std::string>& paths,
                            const QDBusConnection& bus = QDBusConnection::sessionBus(), OpenFolder openFolder = {});

}  // namespace quarlo
