# The Debian package, `cpack -G DEB` in a build configured for /usr (scripts/package): the two
# programs and everything `cmake --install` puts beside them. Its dependencies are found by
# dpkg-shlibdeps from the libraries the programs link (Qt 6, ICU, SQLite, the C++ library),
# plus the Qt SVG package, whose icon and image plugins Qt loads at run time without a link.

set(CPACK_PACKAGE_NAME quarlo)
set(CPACK_PACKAGE_VENDOR Quarlo)
set(CPACK_PACKAGE_CONTACT "Quarlo developers <developers@quarlo.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "prepare CSV, tab- and pipe-delimited text for other programs")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Quarlo cleans and reshapes delimited text: CSV, tab- or pipe-delimited files\n"
    "and clipboard text. Each input file gets a pipeline of operations on its\n"
    "characters, lines and columns with a live preview, and every pipeline runs\n"
    "over files of any size on a background thread with a job log. Jobs are saved\n"
    "by name. The package holds the desktop application quarlo and the\n"
    "command-line runner quarlo-cli.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://quarlo.example)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS libqt6svg6)
# The Wayland platform plugin, and xdg-open for opening folders and the log when no file
# manager answers on the session bus.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, xdg-utils")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
