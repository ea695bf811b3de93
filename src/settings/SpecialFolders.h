#pragma once

#include <QString>

class IFolderPicker;

// Shell folders by a small index, as the desktop program, the application
// search and Setup share them. Paths come without a trailing separator ("/"
// itself excepted); empty for an unknown index or a folder that has no path.
//
//   0  system applications folder (/usr/share/applications when listed in
//      XDG_DATA_DIRS, else the first system entry)
//   1  the user's applications folder (~/.local/share/applications)
//   2  the same (the user's programs)
//   3  the file-system root "/" (the computer's drives)
//   4  desktop directory (XDG desktop folder)
//   5  documents (XDG documents folder)
//   6  per-user configuration folder ($XDG_CONFIG_HOME, default ~/.config),
//      which holds the per-user data folder
//   7  empty: Linux desktops have no favourites folder (GTK's bookmarks are a
//      file, not a folder)
//   8  templates (XDG_TEMPLATES_DIR of user-dirs.dirs; empty when not set)
//   9  desktop (XDG desktop folder)
//
// Reads the environment and the XDG configuration on each call; any thread.
QString GetSpecialFolder(int index);

// Shows the picker rooted at the folder of index 1 to 9 with the title as its
// caption; any other index (or a root without a path) returns empty without
// a dialog.
QString BrowseForFolder(IFolderPicker &picker, const QString &title, int rootIndex,
                        const QString &initialFolder);
