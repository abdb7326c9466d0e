// Names of the user defaults keys that the main window reads and writes, spelled as they
// are stored. No defaults are registered: every reader supplies its own fallback (an absent
// boolean reads false).
#pragma once

namespace quarlo::keys {

inline constexpr const char* LastOpenedFiles = "LastOpenedFiles";     // bookmark data, list order
inline constexpr const char* LastOperations = "LastOperations";       // file path -> operation records
inline constexpr const char* LastSelectedFileIndex = "LastSelectedFileIndex";
inline constexpr const char* DontAutoSplit = "DontAutoSplit";
inline constexpr const char* OutputFolderBookmark = "OutputFolderBookmark";
inline constexpr const char* DontOpenOutputFolderAfterComplete = "DontOpenOutputFolderAfterComplete";
inline constexpr const char* OpenLastLogAfterComplete = "OpenLastLogAfterComplete";
inline constexpr const char* QuitAfterComplete = "QuitAfterComplete";
inline constexpr const char* kLastOpenedWindows = "kLastOpenedWindows";  // window bits of the shown windows
inline constexpr const char* kLastKeyWindow = "kLastKeyWindow";          // window bit of the key window
inline constexpr const char* WebSiteBaseURL = "WebSiteBaseURL";          // the maker's web site, for Help

}  // namespace quarlo::keys
